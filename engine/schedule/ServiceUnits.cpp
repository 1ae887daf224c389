// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/ServiceUnits.h"

#include <utility>

#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"

namespace hushline {

// Switches systemd units by running systemctl and goes by its exit code alone, where 0 means yes
// or done. Enable, Disable and IsEnabled put the arguments together, and Systemctl adds the
// program's name and a small environment of its own. The runner and the file system are held by
// reference and must outlive this object.
ServiceUnits::ServiceUnits(ProcessRunner& runner, FileSystem& files, std::string systemdRunFolder)
    : m_runner(runner), m_files(files), m_systemdRunFolder(std::move(systemdRunFolder)) {}

bool ServiceUnits::SystemdRunning() { return m_files.Attributes(m_systemdRunFolder).directory; }

int ServiceUnits::Systemctl(std::vector<std::string> arguments) {
    ProcessRequest request;
    request.arguments.push_back("systemctl");
    request.arguments.push_back("--quiet");
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    // Only what systemctl needs: it runs with administrator rights.
    request.environment = {std::string("PATH=") + kSearchPath, "LC_ALL=C"};
    return m_runner.Run(request);
}

bool ServiceUnits::Enable(const std::vector<std::string>& units) {
    std::vector<std::string> arguments = {"enable", "--now"};
    arguments.insert(arguments.end(), units.begin(), units.end());
    // All units go into one call, so there is one result for them together.
    return Systemctl(std::move(arguments)) == 0;
}

bool ServiceUnits::Disable(const std::vector<std::string>& units) {
    std::vector<std::string> arguments = {"disable", "--now"};
    arguments.insert(arguments.end(), units.begin(), units.end());
    return Systemctl(std::move(arguments)) == 0;
}

bool ServiceUnits::IsEnabled(const std::string& unit) { return Systemctl({"is-enabled", unit}) == 0; }

std::vector<std::string> ServiceUnits::UnitsOf(Job job) {
    if (job == Job::Timetable) return {kScheduleTimer};
    // The path unit must stay first, because IsOn asks about the front one only.
    return {kGuardPath, kGuardService};
}

}  // namespace hushline
