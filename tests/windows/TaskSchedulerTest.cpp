// SPDX-License-Identifier: GPL-3.0-or-later
// Task Scheduler through its COM interface, with a task of the test's own name that the
// test takes away again. Task Scheduler keeps each task as a file of that name in
// system32\Tasks of the Windows folder (Wine does too), which the test looks at.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "engine/schedule/ScheduledTasks.h"
#include "platform/Processes.h"
#include "platform/SystemPaths.h"
#include "platform/Win32TaskScheduler.h"
#include "tests/support/FileBytes.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;

class TaskSchedulerTest : public ::testing::Test {
protected:
    void TearDown() override { scheduler.Remove(name); }

    std::string TaskFile() const { return SystemPaths::WindowsDirectory() + "\\system32\\Tasks\\" + name; }

    Win32TaskScheduler scheduler;
    const std::string name = "Hushline test task " + std::to_string(Processes::CurrentId());
};

TEST_F(TaskSchedulerTest, ATaskIsMadeFoundAndTakenAway) {
    ASSERT_TRUE(scheduler.Available()) << scheduler.LastError();
    EXPECT_FALSE(scheduler.Exists(name));
    // The guard's definition for a program in a folder with a blank and an ampersand,
    // as an administrator may name the folder of the install.
    const std::string program = "C:\\Program Files\\A & B\\hushline-cli.exe";
    const ScheduledTasks tasks(scheduler, program);
    ASSERT_TRUE(scheduler.Register(name, tasks.DefinitionOf(SystemScheduler::Job::Guard))) << scheduler.LastError();
    EXPECT_TRUE(scheduler.Exists(name));
    ASSERT_TRUE(fs::exists(TaskFile()));
    // Task Scheduler read the definition whole: its description (which Wine keeps, though
    // not its triggers or action) ends with the command.
    const std::string kept = test::ReadBytes(TaskFile());
    const std::string command = tasks.CommandOf(SystemScheduler::Job::Guard);
    EXPECT_TRUE(kept.find(command) != std::string::npos ||
                kept.find("\"C:\\Program Files\\A &amp; B\\hushline-cli.exe\" guard run") != std::string::npos)
        << kept;

    // Made anew over itself, as every switch on does.
    EXPECT_TRUE(scheduler.Register(name, tasks.DefinitionOf(SystemScheduler::Job::Guard))) << scheduler.LastError();
    EXPECT_TRUE(scheduler.Remove(name)) << scheduler.LastError();
    EXPECT_FALSE(scheduler.Exists(name));
    EXPECT_FALSE(fs::exists(TaskFile()));
    EXPECT_TRUE(scheduler.Remove(name)) << "a task that is not there is taken away already";
    EXPECT_EQ(scheduler.LastError(), "");
}

TEST_F(TaskSchedulerTest, ADefinitionTheSchedulerCannotReadIsRefusedWithItsReason) {
    EXPECT_FALSE(scheduler.Register(name, "<Task version=\"1.2\"><Actions>"));
    EXPECT_NE(scheduler.LastError(), "");
    EXPECT_FALSE(scheduler.Exists(name));
}

}  // namespace
}  // namespace hushline
