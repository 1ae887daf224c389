// SPDX-License-Identifier: GPL-3.0-or-later
// Windows' tasks as the engine switches them: what the timetable's and the guard's rules
// make of them, and what each task is given. Task Scheduler itself is tried under Wine
// (tests/windows/TaskSchedulerTest.cpp); here it records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkModel.h"
#include "engine/schedule/ScheduledTasks.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingTaskScheduler.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Job = SystemScheduler::Job;
constexpr const char* kProgram = "C:\\Program Files\\Tessaly\\Hushline\\hushline-cli.exe";

// The front door on a timetable in memory, with the tasks of the installed program.
class Tasks : public ::testing::Test {
protected:
    Tasks()
        : stored(std::make_unique<NetworkModel>()),
          actions(FileSystem::Default(), store, dir.Paths()),
          tasks(scheduler, kProgram) {
        stored->InitCatalogue();
        store.stored = stored.get();
        test::WriteBytes(dir.Paths().hostsFile, "127.0.0.1 localhost\n");
        actions.SetSystemScheduler(&tasks);
    }

    // An entry that holds from 00:00 to 00:01 on no day: it blocks nothing now.
    static ScheduleEntry Entry() {
        ScheduleEntry entry;
        entry.networks = {"Facebook"};
        entry.days = 0x01;
        entry.startMinute = 0;
        entry.endMinute = 1;
        return entry;
    }
    std::vector<std::string> Registered() const {
        std::vector<std::string> names;
        for (const auto& [name, definition] : scheduler.registered) names.push_back(name);
        return names;
    }

    test::TempDir dir;
    std::unique_ptr<NetworkModel> stored;
    test::FakeNetworkStore store;
    Actions actions;
    test::RecordingTaskScheduler scheduler;
    ScheduledTasks tasks;
};

TEST_F(Tasks, AnEntryMakesTheTimetablesTaskWhichOutlivesTheLastEntry) {
    const ScheduleOutcome added = actions.AddToSchedule(Entry());
    ASSERT_EQ(added.result, ScheduleOutcome::Result::Done);
    EXPECT_EQ(added.timer, TimerState::Enabled);
    EXPECT_EQ(Registered(), std::vector<std::string>{kTimetableTaskName});

    // The installer made it and the uninstall takes it: the last entry leaves it alone,
    // and its runs find nothing due.
    const ScheduleOutcome removed = actions.RemoveFromSchedule(added.entry.id);
    ASSERT_EQ(removed.result, ScheduleOutcome::Result::Done);
    EXPECT_EQ(removed.timer, TimerState::Untouched);
    EXPECT_TRUE(scheduler.removed.empty());
    EXPECT_EQ(scheduler.tasks.count(kTimetableTaskName), 1u);
}

TEST_F(Tasks, ATaskTheSchedulerRefusesIsSaidAndTheEntryStays) {
    scheduler.registers = false;
    const ScheduleOutcome added = actions.AddToSchedule(Entry());
    EXPECT_EQ(added.result, ScheduleOutcome::Result::Done);
    EXPECT_EQ(added.timer, TimerState::EnableFailed);
    EXPECT_EQ(store.schedule.entries.size(), 1u);
    EXPECT_EQ(tasks.LastError(), "refused");

    scheduler.available = false;
    EXPECT_EQ(actions.AddToSchedule(Entry()).timer, TimerState::NoSystemd);
    EXPECT_EQ(scheduler.registered.size(), 1u) << "a scheduler that does not answer is asked nothing more";
}

TEST_F(Tasks, TheGuardIsItsOwnTask) {
    EXPECT_FALSE(actions.GuardIsOn());
    EXPECT_EQ(actions.GuardOn(), HostsGuard::Switch::Done);
    EXPECT_TRUE(actions.GuardIsOn());
    EXPECT_EQ(Registered(), std::vector<std::string>{kGuardTaskName});
    EXPECT_EQ(actions.GuardOff(), HostsGuard::Switch::Done);
    EXPECT_FALSE(actions.GuardIsOn());
    EXPECT_EQ(scheduler.removed, std::vector<std::string>{kGuardTaskName});

    scheduler.registers = false;
    EXPECT_EQ(actions.GuardOn(), HostsGuard::Switch::Failed);
    scheduler.available = false;
    EXPECT_EQ(actions.GuardOn(), HostsGuard::Switch::NoSystemd);
    EXPECT_FALSE(actions.GuardIsOn());
}

// The installer's "tasks on" and "tasks off".
struct JobsCase {
    const char* what;
    std::vector<std::string> before;  // the tasks there before
    bool available;
    bool registers;
    const char* removeRefused;
    bool on;  // tasks on, else tasks off
    JobSwitch outcome;
    std::vector<std::string> registered;
    std::vector<std::string> removed;
    std::vector<std::string> left;  // the tasks there afterwards, by name
};

void PrintTo(const JobsCase& c, std::ostream* os) { *os << c.what; }

class InstallerTasks : public Tasks, public ::testing::WithParamInterface<JobsCase> {};

const std::string kTimetable = kTimetableTaskName;
const std::string kGuard = kGuardTaskName;

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerTasks,
    ::testing::Values(
        JobsCase{"TheFirstInstallMakesTheTimetablesTask", {}, true, true, "", true, JobSwitch::Done, {kTimetable}, {},
                 {kTimetable}},
        // An upgrade may have put the program elsewhere: the guard's task is made anew.
        JobsCase{"AnUpgradeMakesTheGuardsTaskAnewWhenItIsOn", {kTimetable, kGuard}, true, true, "", true,
                 JobSwitch::Done, {kTimetable, kGuard}, {}, {kGuard, kTimetable}},
        JobsCase{"ARefusalFailsTheInstallersCall", {kGuard}, true, false, "", true, JobSwitch::Failed, {kTimetable},
                 {}, {kGuard}},
        JobsCase{"NoSchedulerNoTask", {}, false, true, "", true, JobSwitch::NotRunning, {}, {}, {}},
        JobsCase{"TheUninstallTakesBoth", {kTimetable, kGuard}, true, true, "", false, JobSwitch::Done, {},
                 {kGuard, kTimetable}, {}},
        // One refusal leaves no more behind than it must.
        JobsCase{"ARefusedRemovalStillTakesTheOther", {kTimetable, kGuard}, true, true, kGuardTaskName,
                 false, JobSwitch::Failed, {}, {kGuard, kTimetable}, {kGuard}}),
    [](const ::testing::TestParamInfo<JobsCase>& info) { return std::string(info.param.what); });

TEST_P(InstallerTasks, SwitchAsTheInstallerNeeds) {
    const JobsCase& c = GetParam();
    for (const std::string& name : c.before) scheduler.tasks[name] = "as an earlier version made it";
    scheduler.available = c.available;
    scheduler.registers = c.registers;
    scheduler.removeRefused = c.removeRefused;

    EXPECT_EQ(c.on ? actions.SwitchJobsOn() : actions.SwitchJobsOff(), c.outcome);
    EXPECT_EQ(Registered(), c.registered);
    EXPECT_EQ(scheduler.removed, c.removed);
    std::vector<std::string> left;
    for (const auto& [name, definition] : scheduler.tasks) left.push_back(name);
    EXPECT_EQ(left, c.left);
    if (c.registers) {
        for (const auto& [name, definition] : scheduler.registered)
            EXPECT_EQ(scheduler.tasks[name], tasks.DefinitionOf(name == kGuard ? Job::Guard : Job::Timetable)) << name;
    }

    Actions unmanaged(FileSystem::Default(), store, dir.Paths());
    EXPECT_EQ(c.on ? unmanaged.SwitchJobsOn() : unmanaged.SwitchJobsOff(), JobSwitch::Unmanaged);
}

// What Task Scheduler is given: the installed program, quoted, as SYSTEM, every minute
// and at start-up, and text that stays text whatever the install's folder is called.
TEST(TaskDefinition, RunsTheInstalledProgramAsSystemEveryMinuteAndAtStartUp) {
    test::RecordingTaskScheduler scheduler;
    const struct {
        Job job;
        const char* task;
        const char* arguments;
    } jobs[] = {{Job::Timetable, kTimetableTaskName, "schedule run"},
                {Job::Guard, kGuardTaskName, "guard run"}};
    // A folder an administrator may choose: blanks, markup characters, letters beyond ASCII
    // (never a double quote, which no Windows path holds).
    const std::string folder = "D:\\Tools & <Caf\xc3\xa9>\\";
    const ScheduledTasks tasks(scheduler, folder + "hushline-cli.exe");
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.task);
        EXPECT_EQ(ScheduledTasks::TaskOf(job.job), std::string(job.task));
        const std::string command = tasks.CommandOf(job.job);
        EXPECT_EQ(command, "\"" + folder + "hushline-cli.exe\" " + job.arguments);

        const std::string xml = tasks.DefinitionOf(job.job);
        const std::string escapedProgram = "&quot;D:\\Tools &amp; &lt;Caf\xc3\xa9&gt;\\hushline-cli.exe&quot;";
        EXPECT_NE(xml.find("<Command>" + escapedProgram + "</Command>"), std::string::npos) << xml;
        EXPECT_NE(xml.find(std::string("<Arguments>") + job.arguments + "</Arguments>"), std::string::npos);
        // Whoever reads the task, and a Task Scheduler that keeps only its description,
        // finds the command on the description's last line.
        EXPECT_NE(xml.find("\n" + escapedProgram + " " + job.arguments + "</Description>"), std::string::npos) << xml;
        for (const char* part : {"<UserId>S-1-5-18</UserId>", "<BootTrigger>", "<Interval>PT1M</Interval>",
                                 "<StartWhenAvailable>true</StartWhenAvailable>",
                                 "<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>",
                                 "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"})
            EXPECT_NE(xml.find(part), std::string::npos) << part;
        // Every & begins an entity, and no < or > of the folder is left as markup.
        for (std::size_t at = xml.find('&'); at != std::string::npos; at = xml.find('&', at + 1)) {
            const std::string rest = xml.substr(at, 6);
            EXPECT_TRUE(rest.rfind("&amp;", 0) == 0 || rest.rfind("&lt;", 0) == 0 || rest.rfind("&gt;", 0) == 0 ||
                        rest.rfind("&quot;", 0) == 0)
                << rest;
        }
        EXPECT_EQ(xml.find("<Caf"), std::string::npos);
    }
}

}  // namespace
}  // namespace hushline
