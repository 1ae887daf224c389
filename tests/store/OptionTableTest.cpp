// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/networks/NetworkModel.h"
#include "engine/networks/OptionStore.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::Query;
using test::Rows;

class OptionTableTest : public ::testing::Test {
protected:
    // A settings.db as the first start makes it.
    void Start() {
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        ASSERT_EQ(store.LoadSettings(*model), LoadOutcome::Created);
    }

    bool Loaded(Option option) {
        bool on = !OptionStore::DefaultOf(option);
        EXPECT_TRUE(store.Options().LoadOption(option, on));
        return on;
    }

    test::TempDir dir;
    std::string path = dir.File("settings.db");
    SettingsStore store{path, FileSystem::Default(), {std::chrono::milliseconds(5000), std::chrono::milliseconds(100)}};
};

TEST_F(OptionTableTest, EachOptionHasItsDefaultUntilItIsStoredAndThenWhatWasStored) {
    // Before the first start, and in a file that has never held a switch.
    EXPECT_TRUE(Loaded(Option::CloseConnections));
    EXPECT_FALSE(Loaded(Option::BrowserPolicies));
    Start();
    EXPECT_TRUE(Loaded(Option::CloseConnections));
    EXPECT_FALSE(Loaded(Option::BrowserPolicies));

    ASSERT_EQ(store.Options().SaveOption(Option::CloseConnections, false), StoreOutcome::Saved);
    EXPECT_FALSE(Loaded(Option::CloseConnections));
    EXPECT_FALSE(Loaded(Option::BrowserPolicies));
    ASSERT_EQ(store.Options().SaveOption(Option::BrowserPolicies, true), StoreOutcome::Saved);
    ASSERT_EQ(store.Options().SaveOption(Option::CloseConnections, true), StoreOutcome::Saved);
    EXPECT_TRUE(Loaded(Option::CloseConnections));
    EXPECT_TRUE(Loaded(Option::BrowserPolicies));

    // One row per switch, however often it was saved.
    EXPECT_EQ(Query(path, "SELECT Name, Value FROM Options ORDER BY Name"),
              (Rows{{"bBrowserPolicies", "1"}, {"bCloseConnections", "1"}}));
}

TEST_F(OptionTableTest, TheSwitchesLeaveTheNetworksTablesAsTheyWere) {
    Start();
    const Rows settings = Query(path, "SELECT * FROM Settings");
    const Rows custom = Query(path, "SELECT * FROM CustomSites");
    ASSERT_EQ(store.Options().SaveOption(Option::BrowserPolicies, true), StoreOutcome::Saved);
    EXPECT_EQ(Query(path, "SELECT * FROM Settings"), settings);
    EXPECT_EQ(Query(path, "SELECT * FROM CustomSites"), custom);
}

TEST_F(OptionTableTest, NoFileIsMadeToStoreASwitchAndAnUnreadableOneSaysSo) {
    EXPECT_EQ(store.Options().SaveOption(Option::BrowserPolicies, true), StoreOutcome::NotFound);
    EXPECT_FALSE(std::filesystem::exists(path));

    std::ofstream(path) << "not a database, though long enough to look like one's header";
    bool on = true;
    EXPECT_FALSE(store.Options().LoadOption(Option::BrowserPolicies, on));
    EXPECT_TRUE(on);
    EXPECT_NE(store.Options().SaveOption(Option::BrowserPolicies, true), StoreOutcome::Saved);
}

TEST_F(OptionTableTest, AWriteLockOfAnotherProgramFailsTheSaveAndKeepsTheStoredValue) {
    Start();
    ASSERT_EQ(store.Options().SaveOption(Option::CloseConnections, false), StoreOutcome::Saved);
    {
        test::SqlWriteLock lock(path);
        EXPECT_EQ(store.Options().SaveOption(Option::CloseConnections, true), StoreOutcome::Failed);
    }
    EXPECT_FALSE(Loaded(Option::CloseConnections));
}

}  // namespace
}  // namespace hushline
