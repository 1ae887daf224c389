// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/CustomNetworkChange.h"
#include "engine/NetworkModel.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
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

}  // namespace
}  // namespace hushline
