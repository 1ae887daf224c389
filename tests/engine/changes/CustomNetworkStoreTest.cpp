// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/changes/CustomNetworkChange.h"
#include "engine/networks/NetworkModel.h"
#include "engine/schedule/ScheduleStore.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Result = CustomNetworkResult;

// The pair and one more network, as StoredPair stores them.
constexpr const char* kPair = "Foo=foo.example FOO=upper.example Bar=bar.example";

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> Sorted(std::vector<std::string> words) {
    std::sort(words.begin(), words.end());
    return words;
}

// A settings.db that holds "Foo" and "FOO" (a letter-case rename makes such a pair), and
// the model loaded from it, as a window or a command starts.
class StoredPair : public ::testing::Test {
protected:
    void SetUp() override {
        model->InitCatalogue();
        ASSERT_EQ(store.LoadSettings(*model), LoadOutcome::Created);
        for (const std::string& row : Words(kPair)) {
            const std::size_t equals = row.find('=');
            ASSERT_EQ(store.InsertCustomNetwork(*model, row.substr(0, equals), row.substr(equals + 1)),
                      StoreOutcome::Saved);
        }
    }
    test::Rows Stored() const {
        return test::Query(dir.Paths().settingsFile, "SELECT Name, SiteList FROM CustomSites ORDER BY rowid");
    }
    // "name=list" of every stored row, in the file's order, joined by spaces.
    std::string StoredText() const {
        std::string text;
        for (const test::Row& row : Stored()) text += (text.empty() ? "" : " ") + row[0] + "=" + row[1];
        return text;
    }

    test::TempDir dir;
    SettingsStore store{dir.Paths().settingsFile, FileSystem::Default()};
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
};

// Remove and Update change the row named exactly as asked; only a name that matches no row
// exactly falls back to the first one that matches ignoring case.
TEST_F(StoredPair, RemoveAndUpdateChangeTheRowOfTheExactName) {
    struct Case {
        const char* what;
        enum { Update, Remove } action;
        const char* oldName;
        const char* name;
        const char* siteList;
        Result result;
        const char* stored;  // name=list of every stored row, in the file's order
    };
    const Case cases[] = {
        {"RemoveUpper", Case::Remove, "FOO", "", "", Result::Done, "Foo=foo.example Bar=bar.example"},
        {"RemoveMixed", Case::Remove, "Foo", "", "", Result::Done, "FOO=upper.example Bar=bar.example"},
        {"RemoveOtherCase", Case::Remove, "foo", "", "", Result::Done, "FOO=upper.example Bar=bar.example"},
        {"UpdateUpperList", Case::Update, "FOO", "FOO", "new.example", Result::Done,
         "Foo=foo.example FOO=new.example Bar=bar.example"},
        {"UpdateMixedName", Case::Update, "Foo", "Baz", "foo.example", Result::Done,
         "Baz=foo.example FOO=upper.example Bar=bar.example"},
        {"UpdateUpperCase", Case::Update, "FOO", "FOo", "upper.example", Result::Done,
         "Foo=foo.example FOo=upper.example Bar=bar.example"},
        {"UpdateToTheOther", Case::Update, "FOO", "Foo", "upper.example", Result::NameTaken, kPair},
        {"UpdateIntoThePair", Case::Update, "Bar", "foo", "bar.example", Result::NameTaken, kPair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto working = std::make_unique<NetworkModel>(*model);
        CustomNetworkChange change(store, *working);
        const CustomNetworkOutcome outcome =
            c.action == Case::Remove ? change.Remove(c.oldName) : change.Update(c.oldName, c.name, c.siteList);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(StoredText(), c.stored);
        // The model follows settings.db, in its own order.
        std::vector<std::string> modelled;
        for (std::uint32_t j = 0; j < working->customCount; ++j)
            modelled.push_back(std::string(working->customNames[j]) + "=" + working->customSiteLists[j]);
        EXPECT_EQ(Sorted(modelled), Sorted(Words(c.stored)));

        // Back to the pair for the next case.
        test::Exec(dir.Paths().settingsFile, "DELETE FROM CustomSites");
        for (const std::string& row : Words(kPair)) {
            const std::size_t equals = row.find('=');
            test::Exec(dir.Paths().settingsFile, "INSERT INTO CustomSites VALUES ('" + row.substr(0, equals) +
                                                     "', 0, '" + row.substr(equals + 1) + "')");
        }
    }
}

// A website list that the next load would skip (one character long) is refused: stored, it
// would only make a row that no window shows and no change finds.
TEST_F(StoredPair, AListTheLoadWouldSkipIsRefusedAsInvalid) {
    for (const char* list : {"2", ".", " 2 ,", "2,,"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(CustomNetworkChange(store, *model).Add("Short", list).result, Result::InvalidList);
        EXPECT_EQ(CustomNetworkChange(store, *model).Update("Bar", "Bar", list).result, Result::InvalidList);
    }
    // The "2" is still welcome at the head of a longer list.
    EXPECT_EQ(CustomNetworkChange(store, *model).Add("Two", "2,two.example").result, Result::Done);
    EXPECT_EQ(StoredText(), std::string(kPair) + " Two=2,two.example");
}

// Rows an earlier version stored but that no load takes (a one-character list, a name or a
// list too long for the model, a row past the hundredth) can still be removed by name.
TEST_F(StoredPair, RemoveTakesAwayARowThatTheLoadSkips) {
    const std::string longName(120, 'L');
    test::Exec(dir.Paths().settingsFile, "INSERT INTO CustomSites VALUES ('Orphan', 1, '2')");
    test::Exec(dir.Paths().settingsFile, "INSERT INTO CustomSites VALUES ('Empty', 0, NULL)");
    test::Exec(dir.Paths().settingsFile, "INSERT INTO CustomSites VALUES ('" + longName + "', 0, 'l.example')");
    ASSERT_TRUE(store.ReloadNetworks(*model));
    ASSERT_EQ(model->FindCustom("Orphan"), -1);

    for (const std::string& name : {std::string("orphan"), std::string("Empty"), longName}) {
        SCOPED_TRACE(name.substr(0, 10));
        const CustomNetworkOutcome outcome = CustomNetworkChange(store, *model).Remove(name);
        EXPECT_EQ(outcome.result, Result::Done);
        EXPECT_FALSE(outcome.rewriteNeeded) << "its lines never reached the hosts file";
    }
    EXPECT_EQ(StoredText(), kPair);
    EXPECT_EQ(CustomNetworkChange(store, *model).Remove("Orphan").result, Result::UnknownNetwork);
    EXPECT_EQ(model->customCount, 3u);

    // The 101st row: a load stops at a hundred.
    std::string fill;
    for (int i = 0; i < NetworkModel::kMaxCustom - 3; ++i)
        fill += "INSERT INTO CustomSites VALUES ('Net" + std::to_string(i) + "', 0, 'n.example');";
    test::Exec(dir.Paths().settingsFile, fill + "INSERT INTO CustomSites VALUES ('Extra', 0, 'x.example')");
    EXPECT_EQ(CustomNetworkChange(store, *model).Remove("Extra").result, Result::Done);
    EXPECT_EQ(model->customCount, 100u);
    EXPECT_EQ(test::One(dir.Paths().settingsFile, "SELECT count(*) FROM CustomSites WHERE Name = 'Extra'"), "0");
}

// ---------------------------------------------------------------------------------------
// The timetable follows the custom networks it names.

// The timetable as one text: "id:name,name" for each entry in id order, "id:*" for one
// about every network, joined by spaces.
std::string EntriesText(ScheduleStore& schedule) {
    std::vector<ScheduleEntry> entries;
    if (!schedule.LoadSchedule(entries)) return "<unreadable>";
    std::string text;
    for (const ScheduleEntry& entry : entries) {
        std::string names;
        for (const std::string& name : entry.networks) names += (names.empty() ? "" : ",") + name;
        text += (text.empty() ? "" : " ") + std::to_string(entry.id) + ":" + (entry.allNetworks ? "*" : names);
    }
    return text;
}

ScheduleEntry DailyEntry(std::vector<std::string> networks) {
    ScheduleEntry entry;
    entry.networks = std::move(networks);
    entry.allNetworks = entry.networks.empty();
    entry.days = ScheduleEntry::kEveryDay;
    entry.startMinute = 540;
    entry.endMinute = 1020;
    return entry;
}

// settings.db, or the store in memory that the engine's tests use, which must keep the
// same rule: Games, and the pair Foo and FOO, with entries naming them, a built-in
// network, and every network.
enum class StoreKind { SettingsDb, Memory };

class TimetableFollows : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        model->InitCatalogue();
        if (GetParam() == StoreKind::SettingsDb) {
            settingsDb = std::make_unique<SettingsStore>(dir.Paths().settingsFile, FileSystem::Default());
            ASSERT_EQ(settingsDb->LoadSettings(*model), LoadOutcome::Created);
        }
        for (const std::string& row : Words("Games=games.example Foo=foo.example FOO=upper.example")) {
            const std::size_t equals = row.find('=');
            ASSERT_EQ(Store().InsertCustomNetwork(*model, row.substr(0, equals), row.substr(equals + 1)),
                      StoreOutcome::Saved);
        }
        for (const std::vector<std::string>& names :
             {std::vector<std::string>{"Games", "Facebook"}, std::vector<std::string>{"games"},
              std::vector<std::string>{"Foo"}, std::vector<std::string>{}, std::vector<std::string>{"Twitter"}}) {
            ScheduleEntry entry = DailyEntry(names);
            ASSERT_EQ(Store().Schedule().AddScheduleEntry(entry), StoreOutcome::Saved);
        }
        ASSERT_EQ(EntriesText(Store().Schedule()), "1:Games,Facebook 2:games 3:Foo 4:* 5:Twitter");
    }
    NetworkStore& Store() { return settingsDb ? static_cast<NetworkStore&>(*settingsDb) : memory; }
    // The network's website list as the model holds it, so that an update changes the name alone.
    std::string ListOf(const std::string& name) const {
        const int index = model->FindCustom(name.c_str());
        return index < 0 ? std::string("none.example") : std::string(model->customSiteLists[index]);
    }

    test::TempDir dir;
    std::unique_ptr<SettingsStore> settingsDb;
    test::FakeNetworkStore memory;
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
};

TEST_P(TimetableFollows, ARenameCarriesEveryEntryAlongAndARemovalTakesTheNameOut) {
    struct Step {
        const char* what;
        enum { Update, Remove } action;
        const char* name;
        const char* newName;
        const char* siteList;  // null: the network's own, so that only the name changes
        const char* entries;   // EntriesText afterwards
    };
    const Step steps[] = {
        {"Renamed", Step::Update, "Games", "Gaming", nullptr, "1:Gaming,Facebook 2:Gaming 3:Foo 4:* 5:Twitter"},
        // "Foo" also names FOO, which keeps it.
        {"OneOfThePairRenamed", Step::Update, "Foo", "Bar", nullptr,
         "1:Gaming,Facebook 2:Gaming 3:Foo,Bar 4:* 5:Twitter"},
        {"LetterCaseAlone", Step::Update, "Gaming", "GAMING", nullptr,
         "1:GAMING,Facebook 2:GAMING 3:Foo,Bar 4:* 5:Twitter"},
        {"TheListAlone", Step::Update, "GAMING", "GAMING", "other.example",
         "1:GAMING,Facebook 2:GAMING 3:Foo,Bar 4:* 5:Twitter"},
        // An entry left naming no network goes.
        {"Removed", Step::Remove, "gaming", "", nullptr, "1:Facebook 3:Foo,Bar 4:* 5:Twitter"},
        {"TheOtherOfThePairRemoved", Step::Remove, "FOO", "", nullptr, "1:Facebook 3:Bar 4:* 5:Twitter"},
        {"TheLastNameRemoved", Step::Remove, "Bar", "", nullptr, "1:Facebook 4:* 5:Twitter"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        CustomNetworkChange change(Store(), *model);
        const std::string list = step.siteList != nullptr ? std::string(step.siteList) : ListOf(step.name);
        const CustomNetworkOutcome outcome =
            step.action == Step::Remove ? change.Remove(step.name) : change.Update(step.name, step.newName, list);
        ASSERT_EQ(outcome.result, Result::Done);
        EXPECT_EQ(EntriesText(Store().Schedule()), step.entries);
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, TimetableFollows, ::testing::Values(StoreKind::SettingsDb, StoreKind::Memory),
                         [](const ::testing::TestParamInfo<StoreKind>& info) {
                             return std::string(info.param == StoreKind::SettingsDb ? "SettingsDb" : "Memory");
                         });

// The custom network and the timetable change in one transaction: when the timetable
// refuses its part half-way (a trigger, as a full disk would), neither changes.
TEST(TimetableFollowsInOneTransaction, AFailureHalfWayLeavesBothAsTheyWere) {
    struct Case {
        const char* what;
        const char* refused;  // the statement on Schedule that fails
        bool remove;
    };
    const Case cases[] = {
        {"RenameOfAnEntry", "UPDATE", false},
        {"RemovalFromAnEntry", "UPDATE", true},
        {"RemovalOfAnEntry", "DELETE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.Paths().settingsFile;
        SettingsStore store(path, FileSystem::Default());
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        ASSERT_EQ(store.LoadSettings(*model), LoadOutcome::Created);
        ASSERT_EQ(store.InsertCustomNetwork(*model, "Games", "games.example"), StoreOutcome::Saved);
        for (const std::vector<std::string>& names :
             {std::vector<std::string>{"Games", "Facebook"}, std::vector<std::string>{"Games"}}) {
            ScheduleEntry entry = DailyEntry(names);
            ASSERT_EQ(store.Schedule().AddScheduleEntry(entry), StoreOutcome::Saved);
        }
        test::Exec(path, std::string("CREATE TRIGGER refuse BEFORE ") + c.refused +
                             " ON Schedule BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const test::Rows custom = test::Query(path, "SELECT * FROM CustomSites");
        const test::Rows schedule = test::Query(path, "SELECT * FROM Schedule");
        const auto before = std::make_unique<NetworkModel>(*model);

        CustomNetworkChange change(store, *model);
        const CustomNetworkOutcome outcome =
            c.remove ? change.Remove("Games") : change.Update("Games", "Gaming", "games.example");
        EXPECT_EQ(outcome.result, Result::Failed);
        EXPECT_EQ(outcome.failure, ChangeFailure::Store(StoreOutcome::Failed));
        EXPECT_EQ(test::Query(path, "SELECT * FROM CustomSites"), custom);
        EXPECT_EQ(test::Query(path, "SELECT * FROM Schedule"), schedule);
        EXPECT_TRUE(model->SameNetworksAs(*before));
        // Once the timetable takes it again, the same change goes through.
        test::Exec(path, "DROP TRIGGER refuse");
        EXPECT_EQ((c.remove ? change.Remove("Games") : change.Update("Games", "Gaming", "games.example")).result,
                  Result::Done);
    }
}

}  // namespace
}  // namespace hushline
