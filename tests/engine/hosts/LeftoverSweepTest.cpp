// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/LeftoverSweep.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/ScratchName.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RewriteRows.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A process that stays until the test ends it; its id is a live maker.
class LiveProcess {
public:
    LiveProcess() : m_pid(fork()) {
        if (m_pid == 0) {
            pause();
            _exit(0);
        }
    }
    ~LiveProcess() {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::int64_t Id() const { return m_pid; }

private:
    pid_t m_pid;
};

// The leftovers of a run that was killed: a child makes a staging copy beside the hosts
// file and a temporary copy in the temporary folder, with the names its own rewrite
// gives them, and is killed before it can remove them.
std::pair<std::string, std::string> LeftoversOfAKilledRun(const SystemPaths& paths) {
    int ready[2];
    if (pipe(ready) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        FileSystem& files = FileSystem::Default();
        auto staging = files.OpenForWriting(files.StagingPath(paths.hostsFile), FileSystem::WriteMode::CreateNew);
        const std::string temp =
            paths.tempDir + ScratchName::Temporary(HostsRewrite::kTempPrefix, 7, Processes::CurrentId());
        const bool made = staging != nullptr && staging->Append("half a hosts file") && files.CreateExclusive(temp);
        const char done = made ? 'y' : 'n';
        if (write(ready[1], &done, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char done = 'n';
    const bool told = read(ready[0], &done, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!told || done != 'y') return {};
    const std::string id = std::to_string(child);
    std::string staging;
    std::string temp;
    for (const std::string& name : Entries(fs::path(paths.hostsFile).parent_path().string()))
        if (name.rfind(".hosts.hushline-" + id + "-", 0) == 0) staging = name;
    for (const std::string& name : Entries(paths.tempDir))
        if (name.size() > id.size() + 10 && name.substr(name.size() - id.size() - 10) == ".hushline-" + id) temp = name;
    return {staging, temp};
}

TEST(LeftoverSweep, TheNextRewriteRemovesWhatAKilledRunLeft) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    const auto [staging, temp] = LeftoversOfAKilledRun(paths);
    ASSERT_FALSE(staging.empty());
    ASSERT_FALSE(temp.empty());
    ASSERT_TRUE(fs::exists(dir.File(staging)));
    ASSERT_TRUE(fs::exists(paths.tempDir + temp));

    ASSERT_TRUE(test::BlockNetwork("Mix", paths) == RewriteOutcome::Written);
    EXPECT_EQ(Entries(dir.Path()), (std::set<std::string>{"hosts", "tmp"}));
    EXPECT_TRUE(Entries(paths.tempDir).empty());
    EXPECT_NE(ReadBytes(paths.hostsFile).find("0.0.0.0 www.mix.com"), std::string::npos);
}

// Only plain files of Hushline's forms whose maker is gone: the files of a process that
// still runs, links and folders with such names, other names and the files of other
// programs stay, and no link is followed.
TEST(LeftoverSweep, LeavesEverythingElseAlone) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "precious\n");
    const auto [deadStaging, deadTemp] = LeftoversOfAKilledRun(paths);
    ASSERT_FALSE(deadStaging.empty());
    const std::string dead = deadStaging.substr(16, deadStaging.find('-', 16) - 16);
    LiveProcess live;
    const std::string alive = std::to_string(live.Id());

    const std::set<std::string> keptBeside = {
        ".hosts.hushline-" + alive + "-1",  // a staging copy in use
        ".hosts.hushline-" + dead + "-2",   // a link with a leftover's name
        ".hosts.hushline-" + dead + "-3",   // a folder with a leftover's name
        ".hosts.hushline-" + dead + "-x",   // not quite the form
        ".hosts.hushline-" + dead,          // nor this
        ".other.hushline-" + dead + "-4",   // the staging form of another file
        ".hosts.swp",                       // an editor's
        "hosts.bak",
    };
    WriteBytes(dir.File(".hosts.hushline-" + alive + "-1"), "in use");
    fs::create_symlink(victim, dir.File(".hosts.hushline-" + dead + "-2"));
    fs::create_directory(dir.File(".hosts.hushline-" + dead + "-3"));
    for (const char* suffix : {"-x", ""}) WriteBytes(dir.File(".hosts.hushline-" + dead + suffix), "");
    for (const std::string& name :
         {".other.hushline-" + dead + "-4", std::string(".hosts.swp"), std::string("hosts.bak")})
        WriteBytes(dir.File(name), "");

    const std::string prefix = HostsRewrite::kTempPrefix;
    const std::set<std::string> keptInTemp = {
        prefix + "_5.hushline-" + alive,  // in use
        prefix + "_6.hushline-" + dead,   // a link
        prefix + "_1234",                 // an earlier version's, whose maker cannot be told
        "unrelated.hushline-" + dead,
    };
    WriteBytes(paths.tempDir + prefix + "_5.hushline-" + alive, "");
    fs::create_symlink(victim, paths.tempDir + prefix + "_6.hushline-" + dead);
    WriteBytes(paths.tempDir + prefix + "_1234", "");
    WriteBytes(paths.tempDir + "unrelated.hushline-" + dead, "");

    EXPECT_EQ(LeftoverSweep(FileSystem::Default()).Run(paths.hostsFile, paths.tempDir, prefix), 2);
    std::set<std::string> beside = keptBeside;
    beside.insert({"hosts", "tmp", "victim"});
    EXPECT_EQ(Entries(dir.Path()), beside);
    EXPECT_EQ(Entries(paths.tempDir), keptInTemp);
    EXPECT_TRUE(fs::is_symlink(dir.File(".hosts.hushline-" + dead + "-2")));
    EXPECT_TRUE(fs::is_directory(dir.File(".hosts.hushline-" + dead + "-3")));
    EXPECT_EQ(ReadBytes(victim), "precious\n");
}

// The staging copies are made beside the file a link at the hosts path points to, and
// that is where they are swept.
TEST(LeftoverSweep, FollowsTheHostsLinkToWhereTheStagingCopiesAre) {
    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    fs::create_directory(dir.File("real"));
    WriteBytes(dir.File("real/hosts"), "127.0.0.1 localhost\n");
    fs::create_symlink(dir.File("real/hosts"), paths.hostsFile);
    SystemPaths realPaths = paths;
    realPaths.hostsFile = dir.File("real/hosts");
    const auto [staging, temp] = LeftoversOfAKilledRun(realPaths);
    ASSERT_FALSE(staging.empty());
    ASSERT_TRUE(test::BlockNetwork("Mix", paths) == RewriteOutcome::Written);
    EXPECT_EQ(Entries(dir.File("real")), std::set<std::string>{"hosts"});
    EXPECT_TRUE(fs::is_symlink(paths.hostsFile));
}

}  // namespace
}  // namespace hushline
