// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/SelfElevation.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

constexpr const char* kInstalled = "/usr/bin/hushline";

using RecordingRunner = test::RecordingProcessRunner;

// A PATH folder with stand-ins for pkexec and xhost, and a home folder.
class Elevation : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(dir.File("bin").c_str(), 0755);
        ::mkdir(dir.File("home").c_str(), 0755);
        for (const char* name : {"pkexec", "xhost"}) AddProgram(name);
    }
    void AddProgram(const std::string& name) {
        test::WriteBytes(Bin(name), "#!/bin/sh\n");
        ::chmod(Bin(name).c_str(), 0755);
    }
    std::string Bin(const std::string& name) const { return dir.File("bin/" + name); }

    SelfElevation::Inputs Inputs(std::vector<std::string> environment) const {
        SelfElevation::Inputs inputs;
        inputs.effectiveUid = 1000;
        inputs.executablePath = kInstalled;
        inputs.installedExecutable = kInstalled;
        environment.push_back("PATH=/nonexistent:" + dir.File("bin"));
        environment.push_back("HOME=" + dir.File("home"));
        inputs.environment = std::move(environment);
        return inputs;
    }
    SelfElevation::Plan PlanFor(const SelfElevation::Inputs& inputs) const {
        return SelfElevation::PlanFor(inputs, FileSystem::Default());
    }

    test::TempDir dir;
};

TEST_F(Elevation, X11StartsTheInstalledProgramThroughPkexecWithTheDisplay) {
    const SelfElevation::Plan plan = PlanFor(Inputs({"DISPLAY=:0", "XAUTHORITY=/run/user/1000/gdm/Xauthority"}));
    ASSERT_EQ(plan.step, SelfElevation::Step::Elevate);
    EXPECT_EQ(plan.pkexec.arguments, (std::vector<std::string>{Bin("pkexec"), kInstalled}));
    EXPECT_FALSE(plan.pkexec.user) << "pkexec itself runs as the caller";
    EXPECT_EQ(EnvironmentValue(plan.pkexec.environment, "DISPLAY"), ":0");
    EXPECT_EQ(EnvironmentValue(plan.pkexec.environment, "XAUTHORITY"), "/run/user/1000/gdm/Xauthority");
    EXPECT_FALSE(plan.grant) << "an X11 session gives root no extra access";
    EXPECT_FALSE(plan.revoke);
}

TEST_F(Elevation, X11WithoutXauthorityHandsOnTheUsersCookieFileWhenThereIsOne) {
    EXPECT_EQ(EnvironmentValue(PlanFor(Inputs({"DISPLAY=:0"})).pkexec.environment, "XAUTHORITY"), "");
    test::WriteBytes(dir.File("home/.Xauthority"), "cookie");
    const SelfElevation::Plan plan = PlanFor(Inputs({"DISPLAY=:0"}));
    ASSERT_EQ(plan.step, SelfElevation::Step::Elevate);
    EXPECT_EQ(EnvironmentValue(plan.pkexec.environment, "XAUTHORITY"), dir.File("home/.Xauthority"));
}

TEST_F(Elevation, WaylandGoesThroughXWaylandWithRootsAccessGrantedAndTakenBack) {
    const SelfElevation::Plan plan = PlanFor(Inputs({"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}));
    ASSERT_EQ(plan.step, SelfElevation::Step::Elevate);
    EXPECT_EQ(plan.pkexec.arguments, (std::vector<std::string>{Bin("pkexec"), kInstalled}));
    EXPECT_EQ(EnvironmentValue(plan.pkexec.environment, "DISPLAY"), ":1");
    ASSERT_TRUE(plan.grant);
    ASSERT_TRUE(plan.revoke);
    EXPECT_EQ(plan.grant->arguments, (std::vector<std::string>{Bin("xhost"), "+SI:localuser:root"}));
    EXPECT_EQ(plan.revoke->arguments, (std::vector<std::string>{Bin("xhost"), "-SI:localuser:root"}));
    EXPECT_EQ(EnvironmentValue(plan.grant->environment, "DISPLAY"), ":1");
}

TEST_F(Elevation, CasesThatDoNotElevate) {
    struct Case {
        const char* label;
        unsigned uid;
        const char* executable;
        std::vector<std::string> environment;
        SelfElevation::Step step;
    };
    const Case cases[] = {
        {"already root", 0, kInstalled, {"DISPLAY=:0"}, SelfElevation::Step::RunHere},
        {"a build folder's copy",
         1000,
         "/home/me/hushline/build/app/hushline",
         {"DISPLAY=:0"},
         SelfElevation::Step::RunHere},
        {"no display at all", 1000, kInstalled, {}, SelfElevation::Step::RunHere},
        {"Wayland without XWayland", 1000, kInstalled, {"WAYLAND_DISPLAY=wayland-0"}, SelfElevation::Step::NoXWayland},
    };
    for (const Case& c : cases) {
        SelfElevation::Inputs inputs = Inputs(c.environment);
        inputs.effectiveUid = c.uid;
        inputs.executablePath = c.executable;
        EXPECT_EQ(PlanFor(inputs).step, c.step) << c.label;
    }
}

TEST_F(Elevation, WithoutPkexecTheProgramSaysSo) {
    ASSERT_EQ(::unlink(Bin("pkexec").c_str()), 0);
    EXPECT_EQ(PlanFor(Inputs({"DISPLAY=:0"})).step, SelfElevation::Step::PkexecMissing);
    // A file of that name that cannot be run is no pkexec either.
    test::WriteBytes(Bin("pkexec"), "");
    ::chmod(Bin("pkexec").c_str(), 0644);
    EXPECT_EQ(PlanFor(Inputs({"DISPLAY=:0"})).step, SelfElevation::Step::PkexecMissing);
}

TEST_F(Elevation, WithoutXhostWaylandStillElevatesOnTheSessionsOwnAccess) {
    ASSERT_EQ(::unlink(Bin("xhost").c_str()), 0);
    const SelfElevation::Plan plan = PlanFor(Inputs({"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}));
    EXPECT_EQ(plan.step, SelfElevation::Step::Elevate);
    EXPECT_FALSE(plan.grant);
}

TEST_F(Elevation, RelaunchRunsGrantPkexecRevokeAndEndsWithTheElevatedCopysStatus) {
    const SelfElevation::Plan plan = PlanFor(Inputs({"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:1"}));
    struct Case {
        int pkexecStatus;
        int exitStatus;
    };
    // 126: the password prompt was dismissed, which ends quietly; -1: pkexec never ran.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{126, 0}, Case{127, 127}, Case{ProcessRunner::kNotStarted, 1}}) {
        RecordingRunner runner;
        runner.statuses = {0, c.pkexecStatus, 0};
        EXPECT_EQ(SelfElevation::Relaunch(plan, runner), c.exitStatus) << c.pkexecStatus;
        ASSERT_EQ(runner.ran.size(), 3u);
        EXPECT_EQ(runner.ran[0].arguments.back(), "+SI:localuser:root");
        EXPECT_EQ(runner.ran[1].arguments[0], Bin("pkexec"));
        EXPECT_EQ(runner.ran[2].arguments.back(), "-SI:localuser:root") << "taken back whatever pkexec said";
        EXPECT_TRUE(runner.started.empty()) << "nothing is left running, no window of its own";
    }
}

TEST(FindProgram, LooksInAbsoluteFoldersOfThePathOnly) {
    EXPECT_EQ(FindProgram("sh", "/nonexistent:/bin"), "/bin/sh");
    EXPECT_EQ(FindProgram("sh", ""), "");
    EXPECT_EQ(FindProgram("sh", "bin:."), "") << "relative folders would mean the working directory";
    EXPECT_EQ(FindProgram("/bin/sh", ""), "/bin/sh");
    EXPECT_EQ(FindProgram("/nonexistent/sh", "/bin"), "");
    EXPECT_EQ(FindProgram("", "/bin"), "");
}

TEST(EnvironmentEntries, ReadAndSetByName) {
    std::vector<std::string> environment = {"PATH=/bin", "PATHLIKE=x", "EMPTY="};
    EXPECT_EQ(EnvironmentValue(environment, "PATH"), "/bin");
    EXPECT_EQ(EnvironmentValue(environment, "PATHL"), "");
    EXPECT_EQ(EnvironmentValue(environment, "EMPTY"), "");
    SetEnvironmentValue(environment, "PATH", "/usr/bin");
    SetEnvironmentValue(environment, "NEW", "1");
    EXPECT_EQ(environment, (std::vector<std::string>{"PATH=/usr/bin", "PATHLIKE=x", "EMPTY=", "NEW=1"}));
}

}  // namespace
}  // namespace hushline
