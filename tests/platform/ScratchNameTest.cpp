// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <string>

#include "platform/Processes.h"
#include "platform/ScratchName.h"

namespace hushline {
namespace {

TEST(ScratchName, NamesCarryTheMakersProcessIdAndReadBack) {
    EXPECT_EQ(ScratchName::Staging("/etc/hosts", 4321, 77), "/etc/.hosts.hushline-4321-77");
    EXPECT_EQ(ScratchName::StagingMaker(".hosts.hushline-4321-77", "hosts"), 4321);
    EXPECT_EQ(ScratchName::Temporary("ts_tmp_host_tshl_2021", 1234, 4321), "ts_tmp_host_tshl_2021_1234.hushline-4321");
    EXPECT_EQ(ScratchName::TemporaryMaker("ts_tmp_host_tshl_2021_1234.hushline-4321", "ts_tmp_host_tshl_2021"), 4321);
    // Random numbers start at 0.
    EXPECT_EQ(ScratchName::StagingMaker(".hosts.hushline-9-0", "hosts"), 9);
    EXPECT_EQ(ScratchName::TemporaryMaker("ts_tmp_host_tshl_2021_0.hushline-9", "ts_tmp_host_tshl_2021"), 9);
}

struct ForeignName {
    const char* entry;
};

class NotAStagingName : public ::testing::TestWithParam<ForeignName> {};

// Anything but the exact form names no maker, so a sweep leaves it alone.
TEST_P(NotAStagingName, NamesNoMaker) { EXPECT_EQ(ScratchName::StagingMaker(GetParam().entry, "hosts"), 0); }

INSTANTIATE_TEST_SUITE_P(
    Table, NotAStagingName,
    ::testing::Values(ForeignName{"hosts"}, ForeignName{".hosts"}, ForeignName{".hosts.hushline-"},
                      ForeignName{".hosts.hushline-12"}, ForeignName{".hosts.hushline-12-"},
                      ForeignName{".hosts.hushline--3"}, ForeignName{".hosts.hushline-0-3"},
                      ForeignName{".hosts.hushline-012-3"}, ForeignName{".hosts.hushline-12-03"},
                      ForeignName{".hosts.hushline-12-3x"}, ForeignName{".hosts.hushline-12-3-4"},
                      ForeignName{".hosts.hushline-+12-3"}, ForeignName{".hosts.hushline-99999999999-3"},
                      ForeignName{".hosts.hushline-4294967296-3"}, ForeignName{".hosts.allow.hushline-12-3"},
                      ForeignName{".hostsx.hushline-12-3"}, ForeignName{"~hosts.hushline-12-3"},
                      ForeignName{"..hosts.hushline-12-3"}, ForeignName{".hosts.hushline-12-3 "},
                      ForeignName{".hosts.swp"}, ForeignName{"ts_tmp_host_tshl_2021_1.hushline-12"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

class NotATemporaryName : public ::testing::TestWithParam<ForeignName> {};

TEST_P(NotATemporaryName, NamesNoMaker) {
    EXPECT_EQ(ScratchName::TemporaryMaker(GetParam().entry, "ts_tmp_host_tshl_2021"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotATemporaryName,
    ::testing::Values(
        // The form of earlier versions, without a process id: whose it was cannot be told.
        ForeignName{"ts_tmp_host_tshl_2021_1234"}, ForeignName{"ts_tmp_host_tshl_2021_1234.hushline-"},
        ForeignName{"ts_tmp_host_tshl_2021_.hushline-12"}, ForeignName{"ts_tmp_host_tshl_2021_x.hushline-12"},
        ForeignName{"ts_tmp_host_tshl_2021_1.hushline-12.bak"}, ForeignName{"ts_tmp_host_tshl_2021_1.hushline-0"},
        ForeignName{"ts_tmp_host_tshl_2022_1.hushline-12"}, ForeignName{"xts_tmp_host_tshl_2021_1.hushline-12"},
        ForeignName{"ts_tmp_host_tshl_2021__1.hushline-12"}, ForeignName{".hosts.hushline-12-1"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Processes, TellALiveProcessFromOneThatIsGone) {
    EXPECT_TRUE(Processes::Exists(Processes::CurrentId()));
    EXPECT_EQ(Processes::CurrentId(), static_cast<std::int64_t>(getpid()));
    // Ids that kill() would read as process groups are never makers.
    EXPECT_FALSE(Processes::Exists(0));
    EXPECT_FALSE(Processes::Exists(-1));
    EXPECT_FALSE(Processes::Exists(std::int64_t{1} << 40));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pause();
        _exit(0);
    }
    EXPECT_TRUE(Processes::Exists(child));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_FALSE(Processes::Exists(child));
}

}  // namespace
}  // namespace hushline
