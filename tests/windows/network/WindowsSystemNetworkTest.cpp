// SPDX-License-Identifier: GPL-3.0-or-later
// A change through the front door with Windows' own network, in the private network: the
// DNS client is asked for the newly blocked names, what can be closed is closed, and the
// change succeeds and is not held up by a name server that never answers; check asks
// getaddrinfo.
// Windows Sockets before anything that brings windows.h in (GoogleTest does).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/changes/BlockChange.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/SystemNetwork.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/windows/network/LocalNetwork.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;
using Server = test::LocalNameServer;

const std::vector<Server::Record> kForumAtTheSite = {
    {"forum.example", "A", test::kSiteV4},
    {"forum.example", "AAAA", test::kSiteV6},
};

class WindowsSystemNetworkTest : public test::PrivateNetworkTest {
protected:
    void SetUp() override {
        test::PrivateNetworkTest::SetUp();
        if (IsSkipped()) return;
        test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\r\n");
        model->InitCatalogue();
        model->AddCustom("Forum", "forum.example", 0);
        actions = std::make_unique<Actions>(FileSystem::Default(), store, paths);
        actions->SetSystemNetwork(SystemNetwork::Default());
    }

    BlockOutcome::Result Apply(const char* status) {
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Forum"), status);
        return actions->Apply(rows, *model).result;
    }

    test::TempDir dir;
    SystemPaths paths = dir.Paths();
    test::FakeNetworkStore store;
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    std::unique_ptr<Actions> actions;
};

TEST_F(WindowsSystemNetworkTest, ABlockAsksTheDnsClientForTheNewNamesAndClosesWhatItCan) {
    const Server server(kForumAtTheSite);
    ASSERT_TRUE(server.Listening());
    test::Connection site = test::Connect(test::kSiteV4, 0);
    test::Connection other = test::Connect(test::kOtherSiteV4, 0);
    ASSERT_TRUE(site.ok && other.ok);

    ASSERT_EQ(Apply(kStatusBlocked), BlockOutcome::Result::Written);
    EXPECT_NE(test::ReadBytes(paths.hostsFile).find("0.0.0.0 forum.example"), std::string::npos);
    const std::vector<std::string> questions = server.Questions();
    for (const char* question : {"forum.example A", "forum.example AAAA"})
        EXPECT_NE(std::find(questions.begin(), questions.end(), question), questions.end()) << question;
    // Another site's connection is never touched; the site's is closed where the system
    // can (not under Wine).
    EXPECT_TRUE(test::StillConnected(other));
    ::testing::Test::RecordProperty("site's connection", test::StillConnected(site) ? "open" : "closed");

    ASSERT_EQ(Apply(kStatusNotBlocked), BlockOutcome::Result::Written);
    EXPECT_EQ(test::ReadBytes(paths.hostsFile).find("forum.example"), std::string::npos);
    SystemNetwork::Default()->RemoveFence();
    test::Close(site);
    test::Close(other);
}

TEST_F(WindowsSystemNetworkTest, ANameServerThatNeverAnswersHoldsTheChangeUpByTheLookupsBoundAtMost) {
    const Server server(kForumAtTheSite, Server::Replies::None);
    ASSERT_TRUE(server.Listening());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Apply(kStatusBlocked), BlockOutcome::Result::Written);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_NE(test::ReadBytes(paths.hostsFile).find("0.0.0.0 forum.example"), std::string::npos);
    EXPECT_FALSE(server.Questions().empty());
    // The DNS client would wait for several seconds (the margin is for a loaded machine).
    EXPECT_LT(took, 4s);
    EXPECT_EQ(store.saves, 1);
}

TEST_F(WindowsSystemNetworkTest, CheckNamesTheBlockedNamesTheResolverAnswersWithTheSitesAddresses) {
    const Server server(kForumAtTheSite);
    ASSERT_TRUE(server.Listening());
    model->AddCustom("Gone", "gone.example", 1);
    ASSERT_EQ(Apply(kStatusBlocked), BlockOutcome::Result::Written);
    // The test's hosts file is no hosts file of the system: the resolver answers from DNS.
    const Actions::ResolverCheckResult result = actions->CheckResolver(*model);
    ASSERT_TRUE(result.asked);
    std::vector<std::string> shown;
    for (const ResolverCheck::Stray& stray : result.strays) {
        std::string line = stray.host + (stray.answered ? ":" : " (no answer):");
        std::vector<std::string> addresses;
        for (const IpAddress& address : stray.addresses) addresses.push_back(address.ToString());
        std::sort(addresses.begin(), addresses.end());
        for (const std::string& address : addresses) line += " " + address;
        shown.push_back(line);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"forum.example: 192.0.2.10 2001:db8::10", "www.forum.example:",
                                               "gone.example:", "www.gone.example:"}));
}

}  // namespace
}  // namespace hushline
