// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/networks/NetworkModel.h"
#include "engine/schedule/ScheduleNameChange.h"

namespace hushline {
namespace {

using Names = std::vector<std::string>;

ScheduleEntry Naming(int id, Names networks) {
    ScheduleEntry entry;
    entry.id = id;
    entry.networks = std::move(networks);
    return entry;
}

// One entry before a rename or a removal of the custom network `name`, and what becomes
// of it: its new names, or gone (nullopt), or untouched (the same names).
struct FollowCase {
    const char* what;
    Names before;
    std::string name;
    std::optional<std::string> newName;  // none: removed
    Names others;                        // every other network of the list
    std::optional<Names> after;          // none: the entry goes
};

class FollowCases : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowCases, LeaveNoEntryNamingANetworkThatIsGone) {
    const FollowCase& c = GetParam();
    const std::vector<ScheduleEntry> entries = {Naming(4, c.before)};
    const ScheduleNameChange change = c.newName ? ScheduleNameChange::ForRename(entries, c.name, *c.newName, c.others)
                                                : ScheduleNameChange::ForRemoval(entries, c.name, c.others);
    std::vector<ScheduleEntry> applied = entries;
    change.ApplyTo(applied);
    if (!c.after) {
        EXPECT_EQ(change.emptied, std::vector<int>{4});
        EXPECT_TRUE(change.renamed.empty());
        EXPECT_TRUE(applied.empty());
        return;
    }
    EXPECT_TRUE(change.emptied.empty());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].networks, *c.after);
    // Only an entry whose names change is written again.
    EXPECT_EQ(change.renamed.size(), *c.after == c.before ? 0u : 1u);
    EXPECT_EQ(change.IsEmpty(), *c.after == c.before);
}

const Names kList = {"Facebook", "Twitter", "Forum"};

INSTANTIATE_TEST_SUITE_P(
    ScheduleNameChange, FollowCases,
    ::testing::Values(
        FollowCase{"RenameCarriesTheNameInItsPlace",
                   {"Facebook", "Games", "Twitter"},
                   "Games",
                   "Gaming",
                   kList,
                   Names{"Facebook", "Gaming", "Twitter"}},
        FollowCase{"RenameFindsTheNameIgnoringCase", {"games"}, "Games", "Gaming", kList, Names{"Gaming"}},
        FollowCase{"LetterCaseAloneIsARenameToo", {"Games"}, "Games", "GAMES", kList, Names{"GAMES"}},
        FollowCase{"LetterCaseAloneWhileATwinAnswers", {"Games"}, "Games", "GAMES", {"games"}, Names{"GAMES"}},
        // A custom network named as a built-in one: the entry held both, and still holds
        // the built-in one after the rename.
        FollowCase{"ABuiltInTwinKeepsTheOldName", {"Facebook"}, "Facebook", "Fb", kList, Names{"Facebook", "Fb"}},
        FollowCase{"AStoredPairKeepsTheOldName", {"Foo"}, "FOO", "Bar", {"Foo"}, Names{"Foo", "Bar"}},
        FollowCase{
            "ANewNameTheEntryHoldsIsNamedOnce", {"Games", "twitter"}, "Games", "Twitter", kList, Names{"Twitter"}},
        FollowCase{"RenameLeavesAnEntryOfOthersAlone",
                   {"Facebook", "Twitter"},
                   "Games",
                   "Gaming",
                   kList,
                   Names{"Facebook", "Twitter"}},
        FollowCase{"RemovalTakesTheNameOut",
                   {"Facebook", "GAMES", "Twitter"},
                   "Games",
                   std::nullopt,
                   kList,
                   Names{"Facebook", "Twitter"}},
        FollowCase{"RemovalOfTheOnlyNameTakesTheEntry", {"Games"}, "Games", std::nullopt, kList, std::nullopt},
        FollowCase{
            "RemovalOfATwinLeavesTheBuiltInOne", {"Facebook"}, "Facebook", std::nullopt, kList, Names{"Facebook"}},
        FollowCase{"RemovalLeavesAnEntryOfOthersAlone", {"Twitter"}, "Games", std::nullopt, kList, Names{"Twitter"}}),
    [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.what); });

TEST(ScheduleNameChange, EntriesAboutEveryNetworkAreNeverTouched) {
    ScheduleEntry all;
    all.id = 1;
    all.allNetworks = true;
    const std::vector<ScheduleEntry> entries = {all, Naming(2, {"Games"})};
    const ScheduleNameChange renamed = ScheduleNameChange::ForRename(entries, "Games", "Gaming", kList);
    ASSERT_EQ(renamed.renamed.size(), 1u);
    EXPECT_EQ(renamed.renamed[0].id, 2);
    const ScheduleNameChange removed = ScheduleNameChange::ForRemoval(entries, "Games", kList);
    EXPECT_EQ(removed.emptied, std::vector<int>{2});
    EXPECT_TRUE(removed.renamed.empty());
}

TEST(ScheduleNameChange, TheOtherNetworksAreEveryOneButTheNetworkChanged) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->AddCustom("Foo", "foo.example", 0);
    model->AddCustom("FOO", "upper.example", 0);
    const Names others = ScheduleNameChange::OtherNetworks(*model, "FOO");
    ASSERT_EQ(others.size(), model->builtinCount + 1);
    EXPECT_EQ(others.front(), model->builtinNames[0]);
    // The exact name is the one changed; the other of the pair stays.
    EXPECT_EQ(others.back(), "Foo");
    EXPECT_EQ(ScheduleNameChange::OtherNetworks(*model, "Gone").size(), model->builtinCount + 2);
}

}  // namespace
}  // namespace hushline
