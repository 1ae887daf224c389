// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SelfElevation.h"

#include <unistd.h>

#include "platform/FileSystem.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

// The access for root on the X display that XWayland serves, by user name rather than by
// cookie, so that nothing of the user's has to be handed to root.
constexpr const char* kGrantRoot = "+SI:localuser:root";
constexpr const char* kRevokeRoot = "-SI:localuser:root";

}  // namespace

SelfElevation::Plan SelfElevation::PlanFor(const Inputs& inputs, FileSystem& files) {
    Plan plan;
    // Only the installed program has the polkit action that lets its copy reach the
    // display; a copy in a build folder runs as it is started (with sudo, or without rights).
    if (inputs.effectiveUid == 0 || inputs.executablePath.empty() ||
        inputs.executablePath != inputs.installedExecutable)
        return plan;
    const std::vector<std::string>& environment = inputs.environment;
    const std::string display = EnvironmentValue(environment, "DISPLAY");
    const bool wayland = !EnvironmentValue(environment, "WAYLAND_DISPLAY").empty();
    if (display.empty() && !wayland) return plan;  // no desktop: the toolkit says so itself
    if (wayland && display.empty()) {
        plan.step = Step::NoXWayland;
        return plan;
    }

    const std::string searchPath = EnvironmentValue(environment, "PATH");
    const std::string pkexec = FindProgram("pkexec", searchPath);
    if (pkexec.empty()) {
        plan.step = Step::PkexecMissing;
        return plan;
    }

    plan.step = Step::Elevate;
    plan.pkexec.arguments = {pkexec, inputs.executablePath};
    plan.pkexec.environment = environment;
    // pkexec hands DISPLAY and XAUTHORITY to the copy (the action allows a window); where
    // the session relies on the default cookie file, root must be told where it is.
    const std::string home = EnvironmentValue(environment, "HOME");
    if (EnvironmentValue(environment, "XAUTHORITY").empty() && !home.empty()) {
        const std::string cookies = home + "/.Xauthority";
        if (files.Attributes(cookies).regularFile) SetEnvironmentValue(plan.pkexec.environment, "XAUTHORITY", cookies);
    }
    if (wayland) {
        const std::string xhost = FindProgram("xhost", searchPath);
        if (!xhost.empty()) {
            plan.grant = ProcessRequest{{xhost, kGrantRoot}, environment, std::nullopt, {}};
            plan.revoke = ProcessRequest{{xhost, kRevokeRoot}, environment, std::nullopt, {}};
        }
    }
    return plan;
}

SelfElevation::Inputs SelfElevation::ThisProcess() {
    Inputs inputs;
    inputs.effectiveUid = static_cast<unsigned>(::geteuid());
    inputs.executablePath = SystemPaths::ExecutablePath();
    inputs.environment = CurrentEnvironment();
    return inputs;
}

int SelfElevation::Relaunch(const Plan& plan, ProcessRunner& runner) {
    if (plan.grant) runner.Run(*plan.grant);
    const int status = runner.Run(plan.pkexec);
    if (plan.revoke) runner.Run(*plan.revoke);
    if (status == kPromptDismissed) return 0;
    if (status == ProcessRunner::kNotStarted) return 1;
    return status;
}

}  // namespace hushline
