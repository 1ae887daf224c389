// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/changes/BlockChange.h"
#include "engine/changes/CustomNetworkChange.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/changes/PasswordChange.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextLimits.h"
#include "engine/networks/UnsavedStatuses.h"
#include "engine/networks/UnsavedStatusesStore.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using Result = CustomNetworkResult;

std::unique_ptr<NetworkModel> ModelWith(const std::vector<std::pair<std::string, std::string>>& custom) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    for (const auto& [name, list] : custom) model->AddCustom(name.c_str(), list.c_str(), 0);
    return model;
}

std::vector<std::string> CustomNames(const NetworkModel& model) {
    std::vector<std::string> names;
    for (std::uint32_t j = 0; j < model.customCount; ++j) names.emplace_back(model.customNames[j]);
    return names;
}

// What the Settings window and the command line are told by an add, update or remove:
// refusals change nothing, and a store that refuses passes its reason on.
struct ChangeCase {
    const char* what;
    enum { Add, Update, Remove } action;
    const char* oldName;  // update and remove
    const char* name;
    const char* siteList;
    StoreOutcome store;
    Result result;
    bool rewriteNeeded;
    std::vector<std::string> namesAfter;
    int storeCalls;
};

class CustomNetworkChangeCases : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(CustomNetworkChangeCases, TellWhatHappened) {
    const ChangeCase& c = GetParam();
    auto model = ModelWith({{"Forum", "forum.example"}, {" Chat ", "chat.example"}});
    test::FakeNetworkStore store;
    store.changeOutcome = c.store;
    CustomNetworkChange change(store, *model);
    CustomNetworkOutcome outcome;
    switch (c.action) {
        case ChangeCase::Add: outcome = change.Add(c.name, c.siteList); break;
        case ChangeCase::Update: outcome = change.Update(c.oldName, c.name, c.siteList); break;
        case ChangeCase::Remove: outcome = change.Remove(c.oldName); break;
    }
    EXPECT_EQ(outcome.result, c.result);
    if (c.result == Result::Failed) {
        EXPECT_EQ(outcome.failure, ChangeFailure::Store(c.store));
    }
    EXPECT_EQ(outcome.rewriteNeeded, c.rewriteNeeded);
    EXPECT_EQ(CustomNames(*model), c.namesAfter);
    EXPECT_EQ(store.changes, c.storeCalls);
}

const std::string kLongName(100, 'n');

INSTANTIATE_TEST_SUITE_P(
    Table, CustomNetworkChangeCases,
    ::testing::Values(
        ChangeCase{"AddStoresTheCapitalisedName", ChangeCase::Add, "", "news", "NEWS.example", StoreOutcome::Saved,
                   Result::Done, false, {"Forum", " Chat ", "News"}, 1},
        ChangeCase{"AddWithoutName", ChangeCase::Add, "", "", "a.example", StoreOutcome::Saved, Result::Incomplete,
                   false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddWithoutList", ChangeCase::Add, "", "News", "", StoreOutcome::Saved, Result::Incomplete, false,
                   {"Forum", " Chat "}, 0},
        ChangeCase{"AddNameOverItsSlot", ChangeCase::Add, "", kLongName.c_str(), "a.example", StoreOutcome::Saved,
                   Result::NameTooLong, false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddNameWithAControlCharacter", ChangeCase::Add, "", "News\tDesk", "a.example",
                   StoreOutcome::Saved, Result::ControlInName, false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddInvalidList", ChangeCase::Add, "", "News", "a_b.example", StoreOutcome::Saved,
                   Result::InvalidList, false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddTakenIgnoringCase", ChangeCase::Add, "", "forum", "a.example", StoreOutcome::Saved,
                   Result::NameTaken, false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddTakenIgnoringBlanks", ChangeCase::Add, "", "chat", "a.example", StoreOutcome::Saved,
                   Result::NameTaken, false, {"Forum", " Chat "}, 0},
        ChangeCase{"AddThatTheStoreRefuses", ChangeCase::Add, "", "News", "a.example", StoreOutcome::NotOpened,
                   Result::Failed, false, {"Forum", " Chat "}, 1},
        ChangeCase{"UpdateOfTheListRewrites", ChangeCase::Update, "forum", "Forum", "forum.example,cdn.example",
                   StoreOutcome::Saved, Result::Done, true, {"Forum", " Chat "}, 1},
        ChangeCase{"UpdateOfTheNameAlone", ChangeCase::Update, "Forum", "Board", "FORUM.example",
                   StoreOutcome::Saved, Result::Done, false, {"Board", " Chat "}, 1},
        ChangeCase{"UpdateOfTheLetterCase", ChangeCase::Update, "Forum", "FORUM", "forum.example",
                   StoreOutcome::Saved, Result::Done, false, {"FORUM", " Chat "}, 1},
        ChangeCase{"UpdateThatChangesNothing", ChangeCase::Update, "forum", "Forum", "Forum.Example",
                   StoreOutcome::Saved, Result::Done, false, {"Forum", " Chat "}, 0},
        ChangeCase{"UpdateToAnotherNetworksName", ChangeCase::Update, "Forum", "CHAT", "forum.example",
                   StoreOutcome::Saved, Result::NameTaken, false, {"Forum", " Chat "}, 0},
        ChangeCase{"UpdateToANameWithAControlCharacter", ChangeCase::Update, "Forum", "Forum\x7f", "forum.example",
                   StoreOutcome::Saved, Result::ControlInName, false, {"Forum", " Chat "}, 0},
        ChangeCase{"UpdateOfNoNetwork", ChangeCase::Update, "Ghost", "Ghost", "g.example", StoreOutcome::Saved,
                   Result::UnknownNetwork, false, {"Forum", " Chat "}, 0},
        ChangeCase{"UpdateThatTheStoreRefuses", ChangeCase::Update, "Forum", "Board", "b.example",
                   StoreOutcome::Failed, Result::Failed, false, {"Forum", " Chat "}, 1},
        ChangeCase{"RemoveRewrites", ChangeCase::Remove, "FORUM", "", "", StoreOutcome::Saved, Result::Done, true,
                   {" Chat "}, 1},
        ChangeCase{"RemoveOfNoNetwork", ChangeCase::Remove, "Ghost", "", "", StoreOutcome::Saved,
                   Result::UnknownNetwork, false, {"Forum", " Chat "}, 0},
        ChangeCase{"RemoveThatTheStoreRefuses", ChangeCase::Remove, "Forum", "", "", StoreOutcome::NotFound,
                   Result::Failed, false, {"Forum", " Chat "}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CustomNetworkChange, AFullListIsRefusedByTheStoreWithoutAFile) {
    auto model = ModelWith({});
    for (int i = 0; i < NetworkModel::kMaxCustom; ++i) model->AddCustom(("N" + std::to_string(i)).c_str(), "a.b", 0);
    test::FakeNetworkStore store;
    const CustomNetworkOutcome outcome = CustomNetworkChange(store, *model).Add("Extra", "extra.example");
    EXPECT_EQ(outcome.result, Result::Failed);
    EXPECT_EQ(outcome.failure, ChangeFailure::Store(StoreOutcome::Full));
    EXPECT_EQ(model->customCount, 100u);
}

TEST(PasswordChange, TooLongIsRefusedBeforeTheStoreAndTheStoresReasonPassesOn) {
    auto model = ModelWith({});
    test::FakeNetworkStore store;
    PasswordChange change(store, *model);
    EXPECT_EQ(change.Save(std::string(500, 'p')).result, PasswordChange::Result::TooLong);
    EXPECT_EQ(store.changes, 0);
    EXPECT_EQ(change.Save(std::string(499, 'p')).result, PasswordChange::Result::Saved);
    EXPECT_EQ(std::string(model->loginPassword), std::string(499, 'p'));
    store.changeOutcome = StoreOutcome::NotFound;
    const PasswordChange::Outcome refused = change.Save("other");
    EXPECT_EQ(refused.result, PasswordChange::Result::Failed);
    EXPECT_EQ(refused.failure, ChangeFailure::Store(StoreOutcome::NotFound));
    EXPECT_EQ(std::string(model->loginPassword), std::string(499, 'p'));
}

// The block change: the marks go, whatever the rewrite came to; the statuses move only
// when the hosts file was written.
TEST(BlockChange, MarksAreDroppedAfterAFailureAndSettledAfterAStoreThatFailed) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    auto model = ModelWith({{"Forum", "forum.example"}});
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    test::FakeNetworkStore store;
    HostsRewrite rewrite(FileSystem::Default(), store, paths, LineEnding::Lf);

    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    const std::vector<int> chosen = BlockChange::RowsNamed(rows, "FORUM");
    ASSERT_EQ(chosen.size(), 1u);
    BlockChange::Mark(rows, chosen, kStatusBlocked);
    // No hosts file: nothing happens.
    EXPECT_EQ(BlockChange(rewrite, store).Apply(rows, *model), BlockOutcome::Of(RewriteOutcome::HostsNotFound));
    for (const NetworkRow& row : rows) EXPECT_EQ(row.pending, "") << row.name;
    EXPECT_EQ(rows[static_cast<std::size_t>(chosen[0])].status, kStatusNotBlocked);
    EXPECT_EQ(model->customStatus[0], 0);

    test::WriteBytes(paths.hostsFile, "127.0.0.1 localhost\n");
    store.savesSucceed = false;
    BlockChange::Mark(rows, chosen, kStatusBlocked);
    EXPECT_EQ(BlockChange(rewrite, store).Apply(rows, *model), BlockOutcome::Of(RewriteOutcome::NotStored));
    EXPECT_EQ(rows[static_cast<std::size_t>(chosen[0])].status, kStatusBlocked);
    EXPECT_EQ(rows[static_cast<std::size_t>(chosen[0])].pending, "");
    EXPECT_EQ(model->customStatus[0], 1);
    EXPECT_NE(test::ReadBytes(paths.hostsFile).find("0.0.0.0 forum.example"), std::string::npos);
}

// Statuses a save could not store come back with every read, custom networks' as well as
// built-in ones', until a save stores them.
TEST(UnsavedStatusesStore, WhatASaveCouldNotStoreComesBackWithEveryRead) {
    auto held = ModelWith({{"Forum", "forum.example"}, {"Chat", "chat.example"}});
    test::FakeNetworkStore store;
    store.stored = held.get();
    UnsavedStatuses unsaved;
    UnsavedStatusesStore layer(store, unsaved);
    auto model = ModelWith({});
    ASSERT_EQ(layer.LoadSettings(*model), LoadOutcome::Loaded);

    model->builtinStatus[2] = 1;  // Facebook
    model->customStatus[0] = 1;   // Forum
    store.savesSucceed = false;
    EXPECT_EQ(layer.SaveNetworkStatuses(*model), StoreOutcome::Failed) << "the store's own answer";

    auto read = ModelWith({});
    ASSERT_TRUE(layer.ReloadNetworks(*read));
    EXPECT_EQ(read->builtinStatus[2], 1);
    EXPECT_EQ(read->customStatus[0], 1);
    EXPECT_EQ(read->customStatus[1], 0) << "Chat was saved as it was";

    store.savesSucceed = true;
    EXPECT_EQ(layer.SaveNetworkStatuses(*read), StoreOutcome::Saved);
    ASSERT_TRUE(layer.ReloadNetworks(*read));
    EXPECT_EQ(read->builtinStatus[2], 0) << "saved, so settings.db is what a read gives again";
}

// The front door: what Visit Website opens, the login check, and a change of a custom
// network followed by the rewrite it needs, on real files.
TEST(Actions, TheWebsiteToVisitOfARow) {
    const struct {
        const char* name;
        bool custom;
        std::string key;
        std::string website;
    } cases[] = {
        // A built-in network: its main site as a hosts-file line, which the launcher opens.
        {"Facebook", false, "0", "0.0.0.0 www.facebook.com"},
        // A custom network named like a built-in one opens the built-in site.
        {"fAcEbOoK", true, "example.com", "0.0.0.0 www.facebook.com"},
        {"Example", true, "example.com,sub.example.com", "http://example.com"},
        {"One", true, "one.example", "http://one.example"},
        // Fewer than four bytes cannot be told from a catalogue key: nothing opens.
        {"Ab", true, "a.b", ""},
        {"Long", true, std::string(1200, 'x'), "http://" + std::string(kTextBytes - 7, 'x')},
    };
    for (const auto& c : cases) {
        NetworkRow row;
        row.name = c.name;
        row.custom = c.custom;
        row.key = c.key;
        EXPECT_EQ(Actions::WebsiteToVisit(row), c.website) << c.name;
    }
}

TEST(Actions, TheLoginAcceptsTheStoredPasswordByteForByteOnly) {
    const std::string long999(999, 'p');
    const struct {
        std::string stored;
        std::string entry;
        bool accepted;
    } cases[] = {
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "secret ", false},
        {"secret", "", false},
        {"", "", true},
        {long999, long999, true},
        // A stored password is read as its 1000-byte buffer takes it; a longer entry is
        // refused whole rather than cut to what it begins with.
        {long999 + "q", long999, true},
        {long999 + "q", long999 + "q", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Actions::LoginAccepts(c.stored, c.entry), c.accepted) << c.stored.size() << " " << c.entry;
}

// The window's report: the format the Save dialog's filter chose gives the file its
// extension, whatever was typed; a format there is none of writes nothing anywhere.
TEST(Actions, TheReportGoesWhereTheChosenFormatSays) {
    test::TempDir dir;
    auto model = ModelWith({{"Intranet", "intranet.example"}});
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    const struct {
        int format;
        const char* typed;
        const char* written;  // empty: no report
    } cases[] = {
        {ReportWriter::Html, "status.txt", "status.html"},
        {ReportWriter::Json, "status", "status.json"},
        {ReportWriter::Csv, "status.csv", "status.csv"},
        {ReportWriter::Json + 1, "other.html", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string path;
        const std::optional<ReportWriter::Outcome> saved =
            Actions::SaveReport(FileSystem::Default(), c.format, rows, dir.File(c.typed), path);
        if (*c.written == '\0') {
            EXPECT_FALSE(saved.has_value());
            EXPECT_FALSE(FileSystem::Default().Attributes(dir.File(c.typed)).valid);
            continue;
        }
        ASSERT_EQ(saved, ReportWriter::Outcome::Written);
        EXPECT_EQ(path, dir.File(c.written));
        EXPECT_NE(test::ReadBytes(path).find("Intranet"), std::string::npos);
    }
}

}  // namespace
}  // namespace hushline
