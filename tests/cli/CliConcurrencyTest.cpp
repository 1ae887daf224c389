// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/file.h>

#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/networks/Catalogue.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"

namespace hushline::test {
namespace {

// Commands started together on the same hosts file and settings.db, as scripts and a
// second terminal may: each one must find the others' changes stored and keep them.
class CliConcurrency : public CliFixture {
protected:
    // Runs every command at the same moment, each in a process of its own.
    std::vector<CliRun> RunTogether(const std::vector<std::vector<std::string>>& commands) const {
        std::vector<CliRun> runs(commands.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < commands.size(); ++i)
            threads.emplace_back([this, &runs, &commands, i] { runs[i] = Run(commands[i]); });
        for (std::thread& thread : threads) thread.join();
        return runs;
    }

    static void ExpectAllSucceeded(const std::vector<CliRun>& runs) {
        for (const CliRun& run : runs) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(run.err, "") << "no store failure, no lock refused";
        }
    }

    // The host lines of the section, as a set: the order of custom networks follows the
    // order in which the processes stored them.
    std::set<std::string> SectionLines() const {
        std::set<std::string> lines;
        std::istringstream hosts(Hosts());
        std::string line;
        bool inside = false;
        while (std::getline(hosts, line)) {
            if (line.find("Hushline Start") != std::string::npos) inside = true;
            else if (line.find("Hushline End") != std::string::npos) inside = false;
            else if (inside && !line.empty()) lines.insert(line);
        }
        return lines;
    }
    static std::set<std::string> Lines(const std::string& joined) {
        std::set<std::string> lines;
        std::istringstream text(joined);
        std::string line;
        while (std::getline(text, line))
            if (!line.empty()) lines.insert(line);
        return lines;
    }
};

TEST_F(CliConcurrency, EightBlockCommandsAtOnceAllHold) {
    CreateSettings();
    const std::vector<std::string> networks = {"Facebook", "Twitter", "YouTube", "Reddit",
                                               "TikTok",   "Tumblr",  "Flickr",  "Medium"};
    const std::vector<std::string> others = {"Badoo", "Meetup", "Tinder", "Snapchat"};
    std::vector<std::string> expected;
    // Round by round: all eight blocked; then four of them unblocked while four others are
    // blocked; then everything that is left unblocked again, eight at once each time.
    const std::vector<std::vector<std::pair<std::string, bool>>> rounds = {
        {{"Facebook", true}, {"Twitter", true}, {"YouTube", true}, {"Reddit", true},
         {"TikTok", true}, {"Tumblr", true}, {"Flickr", true}, {"Medium", true}},
        {{"Facebook", false}, {"Twitter", false}, {"YouTube", false}, {"Reddit", false},
         {"Badoo", true}, {"Meetup", true}, {"Tinder", true}, {"Snapchat", true}},
        {{"TikTok", false}, {"Tumblr", false}, {"Flickr", false}, {"Medium", false},
         {"Badoo", false}, {"Meetup", false}, {"Tinder", false}, {"Snapchat", false}},
    };
    std::set<std::string> blocked;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::vector<std::string>> commands;
        for (const auto& [name, block] : rounds[round]) {
            commands.push_back({block ? "block" : "unblock", name});
            if (block) blocked.insert(name);
            else blocked.erase(name);
        }
        ExpectAllSucceeded(RunTogether(commands));
        std::vector<std::string> stored;
        for (int i = 0; i < Catalogue::kCount; ++i)
            if (blocked.count(Catalogue::Name(i)) > 0) stored.push_back(Catalogue::Name(i));
        EXPECT_EQ(BlockedBuiltins(), stored);
        EXPECT_EQ(Hosts(), HostsWithSection(LinesOf({blocked.begin(), blocked.end()})));
        EXPECT_TRUE(TempDirIsEmpty());
    }
}

TEST_F(CliConcurrency, EightCustomNetworkChangesAtOnceAllHold) {
    CreateSettings();
    std::vector<std::vector<std::string>> adds;
    for (int i = 0; i < 8; ++i)
        adds.push_back({"add", "Net" + std::to_string(i), "net" + std::to_string(i) + ".example"});
    ExpectAllSucceeded(RunTogether(adds));
    ASSERT_EQ(CustomSites().size(), 8u);

    // Four go, four are blocked, at the same moment.
    std::vector<std::vector<std::string>> changes;
    for (int i = 0; i < 4; ++i) changes.push_back({"remove", "Net" + std::to_string(i)});
    for (int i = 4; i < 8; ++i) changes.push_back({"block", "Net" + std::to_string(i)});
    ExpectAllSucceeded(RunTogether(changes));

    Rows expected;
    for (int i = 4; i < 8; ++i) expected.push_back({"Net" + std::to_string(i), "1", "net" + std::to_string(i) + ".example"});
    Rows stored = CustomSites();
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);
    std::string lines;
    for (int i = 4; i < 8; ++i) {
        const std::string host = "net" + std::to_string(i) + ".example";
        lines += LinesFor({host, "www." + host});
    }
    EXPECT_EQ(SectionLines(), Lines(lines));
}

// Another program holds the lock beyond the wait: the change is refused with its message
// and nothing is written.
TEST_F(CliConcurrency, ALockHeldBeyondTheWaitRefusesTheChange) {
    CreateSettings();
    ASSERT_EQ(Run({"block", "twitter"}).exitCode, 0);
    const std::string hostsBefore = Hosts();
    const int holder = ::open((settingsPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const CliRun run = Run({"block", "facebook"});
    const CliRun add = Run({"add", "Forum", "forum.example"});
    ::close(holder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string(kMessageChangeLocked) + "\n");
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_EQ(add.err, std::string(kMessageChangeLocked) + "\n");
    EXPECT_EQ(Hosts(), hostsBefore);
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Twitter"});
    EXPECT_EQ(CustomSites(), Rows{});
    // Once it is let go, the next change goes through.
    EXPECT_EQ(Run({"block", "facebook"}).exitCode, 0);
    EXPECT_EQ(BlockedBuiltins(), (std::vector<std::string>{"Facebook", "Twitter"}));
}

}  // namespace
}  // namespace hushline::test
