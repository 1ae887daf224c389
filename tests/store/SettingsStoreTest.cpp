// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>
#ifdef _WIN32
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/networks/Catalogue.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/OptionStore.h"
#include "engine/schedule/ScheduleEntry.h"
#include "engine/networks/TextUtil.h"
#include "platform/FileSystem.h"
#include "store/PasswordCipher.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#ifndef _WIN32
#include "tests/support/ScopedEnvironment.h"
#endif
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::Exec;
using test::One;
using test::Query;
using test::Row;
using test::Rows;
using test::SqlWriteLock;

using Load = LoadOutcome;

// Another program in the middle of a write: it holds the file's write lock until it goes.
// Handles of this process still open on the file or its journal. Where the system has no
// /proc, nothing is counted.
int OpenHandlesTo(const std::string& path) {
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
        if (!ec && target.rfind(path, 0) == 0) ++count;
    }
    return count;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

std::unique_ptr<NetworkModel> FreshModel() {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    return model;
}

std::vector<std::int32_t> BuiltinStatuses(const NetworkModel& model) {
    return {model.builtinStatus, model.builtinStatus + model.builtinCount};
}

Rows CustomEntries(const NetworkModel& model) {
    Rows entries;
    for (std::uint32_t j = 0; j < model.customCount; ++j)
        entries.push_back({model.customNames[j], std::to_string(model.customStatus[j]), model.customSiteLists[j]});
    return entries;
}

void ExpectDefaults(const NetworkModel& model) {
    EXPECT_EQ(BuiltinStatuses(model), std::vector<std::int32_t>(30, 0));
    EXPECT_EQ(model.customCount, 0u);
    EXPECT_STREQ(model.loginPassword, "");
}

// Everything the store may change in the model.
void ExpectSameModel(const NetworkModel& actual, const NetworkModel& expected) {
    EXPECT_EQ(BuiltinStatuses(actual), BuiltinStatuses(expected));
    EXPECT_EQ(CustomEntries(actual), CustomEntries(expected));
    EXPECT_STREQ(actual.loginPassword, expected.loginPassword);
}

class StoreSettings : public ::testing::Test {
protected:
    void TearDown() override {
        // Every operation closes its connection, whatever path it took.
        EXPECT_EQ(OpenHandlesTo(path), 0);
    }

    // The first start: creates the file.
    void Start() {
        ASSERT_EQ(store.LoadSettings(*model), Load::Created);
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
    }

    Rows CustomRows() { return Query(path, "SELECT Name, Status, SiteList FROM CustomSites ORDER BY rowid"); }
    Rows AllRows() {
        Rows rows = Query(path, "SELECT Name, ValueType, quote(ValueInt), quote(ValueBinary) FROM Settings");
        for (Row& row : CustomRows()) rows.push_back(std::move(row));
        return rows;
    }

    // Every writing operation fails the same way and leaves the model as it was. The
    // update and delete address the custom network `existing`.
    void ExpectEveryWriteFails(StoreOutcome expected, const std::string& existing = "Site") {
        ExpectEveryWriteFails(store, expected, existing);
    }
    void ExpectEveryWriteFails(SettingsStore& of, StoreOutcome expected, const std::string& existing = "Site") {
        const auto before = std::make_unique<NetworkModel>(*model);
        EXPECT_EQ(of.InsertCustomNetwork(*model, "New", "new.com"), expected);
        EXPECT_EQ(of.UpdateCustomNetwork(*model, "Renamed", "renamed.com", existing), expected);
        EXPECT_EQ(of.DeleteCustomNetwork(*model, existing), expected);
        EXPECT_EQ(of.SaveLoginPassword(*model, "new password"), expected);
        model->builtinStatus[0] = 1;
        EXPECT_EQ(of.SaveNetworkStatuses(*model), expected);
        model->builtinStatus[0] = before->builtinStatus[0];

        ExpectSameModel(*model, *before);
    }

    test::TempDir dir;
    std::string path = dir.File("settings.db");
    // A database another program keeps busy is waited for briefly: the refusals are the same.
    SettingsStore store{path, FileSystem::Default(), {std::chrono::milliseconds(5000), std::chrono::milliseconds(100)}};
    std::unique_ptr<NetworkModel> model = FreshModel();
};

// ---------------------------------------------------------------------------------------
// Creation

#ifdef _WIN32
// Paths come in the system's code page (GetModuleFileNameA, the command line), SQLite
// takes UTF-8: a folder whose name is not ASCII holds the very file the store made and
// reads back.
TEST_F(StoreSettings, AFolderNamedOutsideAsciiHoldsTheFileUnderItsOwnName) {
    if (GetACP() != 1252) GTEST_SKIP() << "the folder name below is written in code page 1252";
    const std::string folder = dir.File("Einstellungen f\xfcr Hushline");  // "für" in code page 1252
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    const std::string ansiPath = folder + "\\settings.db";
    SettingsStore ansiStore{ansiPath, FileSystem::Default()};
    ASSERT_EQ(ansiStore.LoadSettings(*model), Load::Created);
    EXPECT_NE(GetFileAttributesA(ansiPath.c_str()), INVALID_FILE_ATTRIBUTES) << "the file is where the path says";
    ASSERT_EQ(ansiStore.InsertCustomNetwork(*model, "Site", "site.com"), StoreOutcome::Saved);
    auto loaded = FreshModel();
    EXPECT_EQ(ansiStore.LoadSettings(*loaded), Load::Loaded);
    EXPECT_EQ(loaded->customCount, 1u);
}
#endif

TEST_F(StoreSettings, FirstStartCreatesTheSchemaAndTheDefaultRows) {
    ASSERT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(store.LoadSettings(*model), Load::Created);
    ExpectDefaults(*model);

    // Other copies of the program read this text: it must match byte for byte.
    const std::string tabs(8, '\t');
    const Rows expectedTables = {
        {"Settings", "CREATE TABLE Settings (  " + tabs + "Name TEXT PRIMARY KEY NOT NULL,  " + tabs +
                         "ValueType INT NOT NULL, " + tabs + "ValueInt INT, " + tabs + "ValueString TEXT, " + tabs +
                         "ValueBinary BLOB " + tabs + ")"},
        {"CustomSites", "CREATE TABLE CustomSites (  " + tabs + "Name TEXT PRIMARY KEY NOT NULL,  " + tabs +
                            "Status INT NOT NULL, " + tabs + "SiteList TEXT " + tabs + ")"},
    };
    EXPECT_EQ(Query(path, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid"), expectedTables);

    const Rows settings = Query(path,
                                "SELECT Name, quote(ValueType), quote(ValueInt), quote(ValueString), "
                                "quote(ValueBinary) FROM Settings ORDER BY rowid");
    ASSERT_EQ(settings.size(), 31u);
    for (int i = 0; i < Catalogue::kCount; ++i)
        EXPECT_EQ(settings[static_cast<std::size_t>(i)], (Row{Catalogue::Name(i), "1", "0", "NULL", "NULL"}));
    EXPECT_EQ(settings[30], (Row{"bSocialProtection", "3", "NULL", "NULL", "NULL"}));
    EXPECT_EQ(One(path, "SELECT count(*) FROM CustomSites"), "0");

    // The next start reads the new file: defaults, no password, no message.
    auto again = FreshModel();
    EXPECT_EQ(store.LoadSettings(*again), Load::Loaded);
    ExpectDefaults(*again);
}

TEST_F(StoreSettings, CreationTakesTheBuiltinNamesOfTheModel) {
    const struct {
        const char* what;
        std::vector<std::string> names;  // replace the catalogue
    } cases[] = {
        {"a quote in a name", {"Rock 'n' Roll", "Plain"}},
        {"fifty names of 99 bytes", [] {
             std::vector<std::string> names;
             for (int i = 10; i < 60; ++i) names.push_back(std::string(97, 'n') + std::to_string(i));
             return names;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir other;
        auto names = FreshModel();
        names->builtinCount = static_cast<std::uint32_t>(c.names.size());
        for (std::size_t i = 0; i < c.names.size(); ++i)
            CopyToSlot(names->builtinNames[i], NetworkModel::kNameSize, c.names[i]);
        SettingsStore creator(other.File("settings.db"), FileSystem::Default());
        ASSERT_EQ(creator.LoadSettings(*names), Load::Created);

        Rows expected;
        for (const std::string& name : c.names) expected.push_back({name, "0"});
        expected.push_back({"bSocialProtection", "NULL"});
        EXPECT_EQ(Query(other.File("settings.db"), "SELECT Name, ValueInt FROM Settings ORDER BY rowid"), expected);
        EXPECT_EQ(OpenHandlesTo(other.File("settings.db")), 0);
    }
}

TEST_F(StoreSettings, FailedCreationSaysSoAndLeavesNoFile) {
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> names;  // empty: the catalogue
    } cases[] = {
        {"folder missing", dir.File("missing/settings.db"), {}},
        {"two rows of one name", path, {"Facebook", "Twitter", "Facebook"}},
        // Fifty names of 99 bytes, mostly quotes, each doubled in the statement: over 10000 bytes.
        {"insert over its size", path, [] {
             std::vector<std::string> names;
             for (int i = 10; i < 60; ++i) names.push_back(std::string(97, '\'') + std::to_string(i));
             return names;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore creator(c.file, FileSystem::Default());
        auto start = FreshModel();
        if (!c.names.empty()) {
            start->builtinCount = static_cast<std::uint32_t>(c.names.size());
            for (std::size_t i = 0; i < c.names.size(); ++i)
                CopyToSlot(start->builtinNames[i], NetworkModel::kNameSize, c.names[i]);
        }
        EXPECT_EQ(creator.LoadSettings(*start), Load::CreateFailed);
        EXPECT_FALSE(std::filesystem::exists(c.file));
        EXPECT_FALSE(std::filesystem::exists(c.file + "-journal")) << "its one transaction is over";
        EXPECT_EQ(start->customCount, 0u);
        EXPECT_STREQ(start->loginPassword, "");
    }
}

// ---------------------------------------------------------------------------------------
// Loading

TEST_F(StoreSettings, LoadTakesStatusesByNameIgnoringCase) {
    Start();
    Exec(path,
         "UPDATE Settings SET ValueInt = 1 WHERE Name = 'Twitter';"
         "UPDATE Settings SET Name = 'YOUTUBE', ValueInt = 1 WHERE Name = 'YouTube';"
         "UPDATE Settings SET Name = 'sina weibo', ValueInt = 1 WHERE Name = 'Sina Weibo';"
         "UPDATE Settings SET ValueInt = 7 WHERE Name = 'Reddit';"
         "UPDATE Settings SET ValueInt = -1 WHERE Name = 'LINE';"
         "UPDATE Settings SET ValueInt = NULL WHERE Name = 'VK';"
         "INSERT INTO Settings(Name, ValueType, ValueInt) VALUES ('Friendster', 1, 1), ('Facebook ', 1, 1);");
    auto loaded = FreshModel();
    loaded->builtinStatus[13] = 1;  // VK: its NULL reads as 0
    EXPECT_EQ(store.LoadSettings(*loaded), Load::Loaded);

    std::vector<std::int32_t> expected(30, 0);
    expected[1] = 1;    // Twitter
    expected[2] = 1;    // YouTube
    expected[29] = 1;   // Sina Weibo
    expected[7] = 7;    // Reddit: kept as read, shown as not blocked
    expected[9] = -1;   // LINE
    EXPECT_EQ(BuiltinStatuses(*loaded), expected);
    EXPECT_EQ(loaded->customCount, 0u);
}

TEST_F(StoreSettings, LoadKeepsWhatItReadBeforeAQueryFails) {
    Start();
    Exec(path, "UPDATE Settings SET ValueInt = 1 WHERE Name = 'Tumblr'; DROP TABLE CustomSites;");
    auto loaded = FreshModel();
    EXPECT_EQ(store.LoadSettings(*loaded), Load::Loaded);
    EXPECT_EQ(loaded->builtinStatus[12], 1);
    EXPECT_EQ(loaded->customCount, 0u);
}

// A file from a smaller catalogue: the network it lacks loads as not blocked, and the first
// save of its status gives it a row, so that the next start shows what the hosts file holds.
TEST_F(StoreSettings, BuiltinWithoutRowGetsOneWhenItsStatusIsSaved) {
    Start();
    Exec(path, "DELETE FROM Settings WHERE Name = 'Tinder'");
    auto loaded = FreshModel();
    store.LoadSettings(*loaded);
    EXPECT_EQ(loaded->builtinStatus[17], 0);

    loaded->builtinStatus[17] = 1;
    loaded->builtinStatus[18] = 1;
    EXPECT_EQ(store.SaveNetworkStatuses(*loaded), StoreOutcome::Saved);
    EXPECT_EQ(One(path, "SELECT ValueType || ' ' || ValueInt FROM Settings WHERE Name = 'Tinder'"), "1 1");
    EXPECT_EQ(One(path, "SELECT ValueInt FROM Settings WHERE Name = 'Snapchat'"), "1");
    EXPECT_EQ(One(path, "SELECT count(*) FROM Settings"), "31");
    auto again = FreshModel();
    ASSERT_TRUE(store.ReloadNetworks(*again));
    EXPECT_EQ(again->builtinStatus[17], 1);
}

// One transaction for every status; a statement that fails keeps those before it.
TEST_F(StoreSettings, StatusesAreSavedInOneTransactionThatKeepsWhatRanBeforeAFailure) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Site", "site.com"), StoreOutcome::Saved);
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Other", "other.com"), StoreOutcome::Saved);
    // A trigger makes the update of the second custom network fail, as a full disk would
    // in the middle of the statements.
    Exec(path, "CREATE TRIGGER refuse BEFORE UPDATE ON CustomSites WHEN NEW.Name = 'Other' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    for (std::int32_t& status : model->builtinStatus) status = 1;
    for (std::uint32_t j = 0; j < model->customCount; ++j) model->customStatus[j] = 1;
    EXPECT_EQ(store.SaveNetworkStatuses(*model), StoreOutcome::Failed);
    EXPECT_EQ(One(path, "SELECT count(*) FROM Settings WHERE ValueType = 1 AND ValueInt = 1"), "30");
    EXPECT_EQ(One(path, "SELECT Status FROM CustomSites WHERE Name = 'Site'"), "1");
    EXPECT_EQ(One(path, "SELECT Status FROM CustomSites WHERE Name = 'Other'"), "0");
    EXPECT_FALSE(std::filesystem::exists(path + "-journal")) << "the transaction is over";
}

TEST_F(StoreSettings, LoadSkipsUnusableCustomRowsAndStopsAtAHundred) {
    Start();
    const std::string name99(99, 'n');
    const std::string name100(100, 'n');
    const std::string list999 = std::string(995, 'l') + ".com";
    const std::string list1000 = std::string(996, 'l') + ".com";
    Exec(path, "INSERT INTO CustomSites VALUES ('Empty', 1, ''), ('Null', 1, NULL), ('One', 1, 'a'), "
               "('Two', 1, 'ab'), ('Five', 5, 'five.com'), "
               "('" + name100 + "', 1, 'long.name'), ('Long list', 1, '" + list1000 + "'), "
               "('" + name99 + "', 0, 'ok.com'), ('Full list', 1, '" + list999 + "')");
    for (int i = 0; i < 100; ++i)
        Exec(path, "INSERT INTO CustomSites VALUES ('Site " + std::to_string(i) + "', " + std::to_string(i % 2) +
                       ", 's" + std::to_string(i) + ".com')");

    auto loaded = FreshModel();
    EXPECT_EQ(store.LoadSettings(*loaded), Load::Loaded);

    Rows expected = {{"Two", "1", "ab"}, {"Five", "5", "five.com"}, {name99, "0", "ok.com"}, {"Full list", "1", list999}};
    for (int i = 0; expected.size() < 100; ++i)
        expected.push_back({"Site " + std::to_string(i), std::to_string(i % 2), "s" + std::to_string(i) + ".com"});
    EXPECT_EQ(CustomEntries(*loaded), expected);

    // The rows left out stay in the file as they were.
    EXPECT_EQ(One(path, "SELECT count(*) FROM CustomSites"), "109");
    EXPECT_EQ(One(path, "SELECT length(SiteList) FROM CustomSites WHERE Name = 'Long list'"), "1000");
    EXPECT_EQ(One(path, "SELECT count(*) FROM CustomSites WHERE length(Name) = 100"), "1");
}

TEST_F(StoreSettings, EmptyFileLoadsDefaultsSilentlyAndRefusesWrites) {
    test::WriteBytes(path, "");
    model->AddCustom("Site", "site.com", 0);
    auto loaded = FreshModel();
    EXPECT_EQ(store.LoadSettings(*loaded), Load::NothingRead) << "nothing was there to read";
    ExpectDefaults(*loaded);

    ExpectEveryWriteFails(StoreOutcome::Failed);
    // Not repaired.
    EXPECT_EQ(test::ReadBytes(path), "");
}

// Files that are not a settings file of this program: they load as the defaults without a
// message, every write fails with its own message, and nothing repairs them.
TEST_F(StoreSettings, ForeignFilesLoadDefaultsSilentlyAndRefuseWrites) {
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const struct {
        const char* name;
        std::function<void()> make;
        // A table of settings was there to read, however little of it was of use.
        Load outcome;
    } cases[] = {
        {"random bytes", [&] { test::WriteBytes(path, noise); }, Load::NothingRead},
        {"another schema", [&] {
             test::WriteBytes(path, "");
             Exec(path, "CREATE TABLE Settings(Name TEXT); INSERT INTO Settings VALUES ('Facebook');"
                        "CREATE TABLE Other(x)");
         }, Load::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path);
        c.make();
        const std::string bytes = test::ReadBytes(path);
        model = FreshModel();
        model->AddCustom("Site", "site.com", 0);
        auto loaded = FreshModel();
        EXPECT_EQ(store.LoadSettings(*loaded), c.outcome);
        ExpectDefaults(*loaded);
        ExpectEveryWriteFails(StoreOutcome::Failed);
        EXPECT_TRUE(test::ReadBytes(path) == bytes);
    }
}

#ifndef _WIN32  // mount namespaces
// A settings file on a read-only file system (a private mount namespace in a child, since
// permission bits do not stop root): it loads, and every write fails with its message.
TEST_F(StoreSettings, AFileOnAReadOnlyFileSystemLoadsAndRefusesWrites) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Site", "site.com"), StoreOutcome::Saved);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(dir.Path().c_str(), dir.Path().c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, dir.Path().c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            _exit(77);
        auto loaded = FreshModel();
        const bool loadedSite = store.LoadSettings(*loaded) == Load::Loaded && loaded->customCount == 1;
        const bool insertFails = store.InsertCustomNetwork(*loaded, "New", "new.com") == StoreOutcome::Failed;
        const bool statusFails = store.SaveNetworkStatuses(*loaded) == StoreOutcome::Failed;
        _exit(loadedSite && insertFails && statusFails ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// ---------------------------------------------------------------------------------------
// Custom networks

TEST_F(StoreSettings, CustomNamesAreStoredUnalteredAndMatchedExactly) {
    Start();
    // Rows that a name pasted into the SQL, or matched with LIKE, would hit.
    const Rows bystanders = {{"X", "1", "x.com"}, {"100x", "1", "hundred.com"}, {"myXsite", "1", "my.com"},
                             {"O", "1", "o.com"}};
    for (const Row& row : bystanders) ASSERT_EQ(store.InsertCustomNetwork(*model, row[0], row[2]), StoreOutcome::Saved);
    Exec(path, "UPDATE CustomSites SET Status = 1");
    for (std::uint32_t j = 0; j < model->customCount; ++j) model->customStatus[j] = 1;

    const char* const tricky[] = {"_", "%", "100%", "my_site", "O'Brien", "x' OR '1'='1", "'; DROP TABLE CustomSites; --"};
    for (const char* name : tricky) {
        SCOPED_TRACE(name);
        Rows expected = bystanders;

        ASSERT_EQ(store.InsertCustomNetwork(*model, name, "t.com"), StoreOutcome::Saved);
        expected.push_back({name, "0", "t.com"});
        EXPECT_EQ(CustomRows(), expected);
        EXPECT_EQ(CustomEntries(*model), expected);

        const std::string renamed = std::string(name) + "2";
        ASSERT_EQ(store.UpdateCustomNetwork(*model, renamed, "u.com,v.com", name), StoreOutcome::Saved);
        expected.back() = {renamed, "0", "u.com,v.com"};
        EXPECT_EQ(CustomRows(), expected);
        EXPECT_EQ(CustomEntries(*model), expected);

        ASSERT_EQ(store.UpdateCustomNetwork(*model, name, "w.com", renamed), StoreOutcome::Saved);
        expected.back() = {name, "0", "w.com"};
        EXPECT_EQ(CustomRows(), expected);
        EXPECT_EQ(CustomEntries(*model), expected);

        ASSERT_EQ(store.DeleteCustomNetwork(*model, name), StoreOutcome::Saved);
        expected.pop_back();
        EXPECT_EQ(CustomRows(), expected);
        // The caller takes the network out of the model.
        EXPECT_EQ(model->customCount, bystanders.size() + 1);
        model->RemoveCustom(name);
    }
}

TEST_F(StoreSettings, UpdateKeepsStatusAndPosition) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "First", "first.com"), StoreOutcome::Saved);
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Second", "second.com"), StoreOutcome::Saved);
    model->SetCustomStatus("Second", 1);
    ASSERT_EQ(store.SaveNetworkStatuses(*model), StoreOutcome::Saved);

    ASSERT_EQ(store.UpdateCustomNetwork(*model, "Later", "later.com,later.net", "Second"), StoreOutcome::Saved);
    const Rows expected = {{"First", "0", "first.com"}, {"Later", "1", "later.com,later.net"}};
    EXPECT_EQ(CustomRows(), expected);
    EXPECT_EQ(CustomEntries(*model), expected);
}

TEST_F(StoreSettings, ByteIdenticalNameIsRefused) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Forum", "forum.com"), StoreOutcome::Saved);
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Other", "other.com"), StoreOutcome::Saved);
    const Rows rows = CustomRows();
    const auto before = std::make_unique<NetworkModel>(*model);

    EXPECT_EQ(store.InsertCustomNetwork(*model, "Forum", "else.com"), StoreOutcome::Failed);
    EXPECT_EQ(store.UpdateCustomNetwork(*model, "Forum", "else.com", "Other"), StoreOutcome::Failed);
    EXPECT_EQ(CustomRows(), rows);
    ExpectSameModel(*model, *before);
}

TEST_F(StoreSettings, NoInsertBeyondAHundredCustomNetworks) {
    Start();
    for (int i = 0; i < NetworkModel::kMaxCustom; ++i)
        ASSERT_TRUE(model->AddCustom(("Site " + std::to_string(i)).c_str(), "s.com", 0));
    EXPECT_EQ(store.InsertCustomNetwork(*model, "Extra", "extra.com"), StoreOutcome::Full);
    EXPECT_EQ(One(path, "SELECT count(*) FROM CustomSites"), "0");
    EXPECT_EQ(model->customCount, 100u);

    // It does not even look for the file.
    std::filesystem::remove(path);
    EXPECT_EQ(store.InsertCustomNetwork(*model, "Extra", "extra.com"), StoreOutcome::Full);
}

// ---------------------------------------------------------------------------------------
// Statuses

TEST_F(StoreSettings, SaveNetworkStatusesWritesEveryStatusOfTheModel) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "A", "a.com"), StoreOutcome::Saved);
    ASSERT_EQ(store.InsertCustomNetwork(*model, "B", "b.com"), StoreOutcome::Saved);
    // A name that would match the other rows if it were a pattern.
    ASSERT_EQ(store.InsertCustomNetwork(*model, "_", "u.com"), StoreOutcome::Saved);
    // A built-in row whose name differs in case is still its network's row.
    Exec(path, "UPDATE Settings SET Name = 'FACEBOOK' WHERE Name = 'Facebook'");
    // A network the file does not know gets no row.
    model->AddCustom("Ghost", "ghost.com", 1);

    const struct {
        const char* what;
        std::int32_t value;
    } passes[] = {{"blocked", 1}, {"unblocked again", 0}};
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.what);
        model->builtinStatus[0] = pass.value;
        model->builtinStatus[29] = pass.value;
        model->SetCustomStatus("A", pass.value);
        model->SetCustomStatus("_", pass.value);
        ASSERT_EQ(store.SaveNetworkStatuses(*model), StoreOutcome::Saved);

        const std::string v = std::to_string(pass.value);
        EXPECT_EQ(One(path, "SELECT ValueInt FROM Settings WHERE Name = 'FACEBOOK'"), v);
        EXPECT_EQ(One(path, "SELECT ValueInt FROM Settings WHERE Name = 'Sina Weibo'"), v);
        EXPECT_EQ(One(path, "SELECT sum(ValueInt) FROM Settings"), std::to_string(2 * pass.value));
        EXPECT_EQ(One(path, "SELECT quote(ValueInt) FROM Settings WHERE Name = 'bSocialProtection'"), "NULL");
        EXPECT_EQ(CustomRows(), (Rows{{"A", v, "a.com"}, {"B", "0", "b.com"}, {"_", v, "u.com"}}));
    }
}

// ---------------------------------------------------------------------------------------
// Password

TEST_F(StoreSettings, PasswordIsStoredEncryptedAndReadBack) {
    Start();
    const struct {
        const char* password;
        const char* blobLength;
    } cases[] = {{"hunter2", "16"}, {"a password of more than sixteen bytes", "48"}, {"", "16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        ASSERT_EQ(store.SaveLoginPassword(*model, c.password), StoreOutcome::Saved);
        EXPECT_STREQ(model->loginPassword, c.password);

        std::vector<std::uint8_t> blob;
        ASSERT_TRUE(PasswordCipher::EncryptPassword(c.password, blob));
        EXPECT_EQ(One(path, "SELECT hex(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'"), Hex(blob));
        EXPECT_EQ(One(path, "SELECT length(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'"), c.blobLength);

        auto loaded = FreshModel();
        store.LoadSettings(*loaded);
        EXPECT_STREQ(loaded->loginPassword, c.password);
    }
}

TEST_F(StoreSettings, UnchangedPasswordWritesNothing) {
    Start();
    // No password yet, none given: the row keeps its NULL.
    EXPECT_EQ(store.SaveLoginPassword(*model, ""), StoreOutcome::Saved);
    EXPECT_EQ(One(path, "SELECT typeof(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'"), "null");

    ASSERT_EQ(store.SaveLoginPassword(*model, "hunter2"), StoreOutcome::Saved);
    Exec(path, "UPDATE Settings SET ValueBinary = X'00' WHERE Name = 'bSocialProtection'");
    EXPECT_EQ(store.SaveLoginPassword(*model, "hunter2"), StoreOutcome::Saved);
    EXPECT_EQ(One(path, "SELECT hex(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'"), "00");
}

TEST_F(StoreSettings, PasswordRowIsFoundIgnoringCase) {
    Start();
    Exec(path, "UPDATE Settings SET Name = 'BSOCIALPROTECTION' WHERE Name = 'bSocialProtection'");
    ASSERT_EQ(store.SaveLoginPassword(*model, "hunter2"), StoreOutcome::Saved);
    auto loaded = FreshModel();
    store.LoadSettings(*loaded);
    EXPECT_STREQ(loaded->loginPassword, "hunter2");
}

TEST_F(StoreSettings, UndecryptableBlobLoadsAsNoPassword) {
    Start();
    const struct {
        const char* what;
        const char* value;
    } cases[] = {
        {"NULL", "NULL"},
        {"empty blob", "X''"},
        {"17 bytes", "X'7cba68624009de99ac62a8fa37b8182b00'"},
        // "secret" under another key: its last block is no valid padding under ours.
        {"another key", "X'5dcb1ced39727de22df1f8c0b4f180b2'"},
        {"plain text", "'hunter2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(path, std::string("UPDATE Settings SET ValueBinary = ") + c.value + " WHERE Name = 'bSocialProtection'");
        auto loaded = FreshModel();
        store.LoadSettings(*loaded);
        EXPECT_STREQ(loaded->loginPassword, "");
    }
}

TEST_F(StoreSettings, FailedPasswordSaveKeepsTheOldPassword) {
    Start();
    ASSERT_EQ(store.SaveLoginPassword(*model, "old"), StoreOutcome::Saved);
    const std::string blobQuery = "SELECT hex(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'";
    const std::string stored = One(path, blobQuery);

    // Too long to encrypt.
    EXPECT_EQ(store.SaveLoginPassword(*model, std::string(4992, 'p')), StoreOutcome::Failed);
    EXPECT_STREQ(model->loginPassword, "old");
    EXPECT_EQ(One(path, blobQuery), stored);

    // No row to hold it: the password would be gone at the next start, so it is no save.
    Exec(path, "DELETE FROM Settings WHERE Name = 'bSocialProtection'");
    EXPECT_EQ(store.SaveLoginPassword(*model, "new"), StoreOutcome::Failed);
    EXPECT_STREQ(model->loginPassword, "old");
    EXPECT_EQ(One(path, "SELECT count(*) FROM Settings"), "30");
}

// ---------------------------------------------------------------------------------------
// A file that cannot be used

TEST_F(StoreSettings, MissingFileIsNotFoundForEveryChange) {
    model->AddCustom("Site", "site.com", 0);
    ExpectEveryWriteFails(StoreOutcome::NotFound);
    // None of them creates the file.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(StoreSettings, FileThatExistsButDoesNotOpenIsNotOpened) {
    std::filesystem::create_directory(path);
    auto loaded = FreshModel();
    EXPECT_EQ(store.LoadSettings(*loaded), Load::OpenFailed);
    ExpectDefaults(*loaded);

    model->AddCustom("Site", "site.com", 0);
    ExpectEveryWriteFails(StoreOutcome::NotOpened);
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(StoreSettings, WriteLockOfAnotherProgramFailsEveryWrite) {
    Start();
    ASSERT_EQ(store.InsertCustomNetwork(*model, "Site", "site.com"), StoreOutcome::Saved);
    ASSERT_EQ(store.SaveLoginPassword(*model, "old"), StoreOutcome::Saved);
    const Rows before = AllRows();
    {
        SqlWriteLock lock(path);
        ExpectEveryWriteFails(StoreOutcome::Failed);

        // Reading goes on under the lock.
        auto loaded = FreshModel();
        EXPECT_EQ(store.LoadSettings(*loaded), Load::Loaded);
        EXPECT_EQ(CustomEntries(*loaded), (Rows{{"Site", "0", "site.com"}}));
        EXPECT_STREQ(loaded->loginPassword, "old");
    }
    EXPECT_EQ(AllRows(), before);
}

// A store that keeps its connection (the command line's) reads the file again only when
// something wrote to it since its last load, and every write counts: another program's,
// and its own.
TEST_F(StoreSettings, AKeptConnectionSeesEveryWriteSinceItsLastLoad) {
    Start();
    {
        SettingsStore kept(path, FileSystem::Default());
        kept.KeepConnection();
        auto loaded = FreshModel();
        ASSERT_EQ(kept.LoadSettings(*loaded), Load::Loaded);
#ifndef _WIN32
        EXPECT_EQ(OpenHandlesTo(path), 1);
#endif

        auto reloaded = FreshModel();
        ASSERT_TRUE(kept.ReloadNetworks(*reloaded));
        ExpectSameModel(*reloaded, *loaded);
        // A model that no longer holds what the load gave gets what the file holds.
        reloaded->builtinStatus[3] = 1;
        ASSERT_TRUE(kept.ReloadNetworks(*reloaded));
        EXPECT_EQ(reloaded->builtinStatus[3], 0);

        Exec(path, "UPDATE Settings SET ValueInt = 1 WHERE Name = 'Twitter'");
        ASSERT_TRUE(kept.ReloadNetworks(*reloaded));
        EXPECT_EQ(reloaded->builtinStatus[1], 1);

        reloaded->builtinStatus[2] = 1;
        ASSERT_EQ(kept.SaveNetworkStatuses(*reloaded), StoreOutcome::Saved);
        ASSERT_EQ(kept.InsertCustomNetwork(*reloaded, "Site", "site.com"), StoreOutcome::Saved);
        auto afterOwnWrites = FreshModel();
        ASSERT_TRUE(kept.ReloadNetworks(*afterOwnWrites));
        EXPECT_EQ(afterOwnWrites->builtinStatus[1], 1);
        EXPECT_EQ(afterOwnWrites->builtinStatus[2], 1);
        EXPECT_EQ(CustomEntries(*afterOwnWrites), (Rows{{"Site", "0", "site.com"}}));
#ifndef _WIN32
        // The open handles are counted in /proc.
        EXPECT_EQ(OpenHandlesTo(path), 1) << "one connection for all of it";
#endif
    }
}

#ifndef _WIN32
// Windows does not let a file that is open be replaced or removed, so this is the POSIX
// case: the kept connection still holds the old file, and what it would read or write
// there is gone for everyone else.
TEST_F(StoreSettings, AKeptConnectionFollowsTheFileToWhateverTakesItsPlace) {
    Start();
    {
        SettingsStore kept(path, FileSystem::Default());
        kept.KeepConnection();
        auto loaded = FreshModel();
        ASSERT_EQ(kept.LoadSettings(*loaded), Load::Loaded);

        const std::string replacement = dir.File("settings.db.new");
        std::filesystem::copy_file(path, replacement);
        Exec(replacement, "UPDATE Settings SET ValueInt = 1 WHERE Name = 'Twitter'");
        std::filesystem::rename(replacement, path);
        auto reloaded = FreshModel();
        ASSERT_TRUE(kept.ReloadNetworks(*reloaded));
        EXPECT_EQ(reloaded->builtinStatus[1], 1);

        std::filesystem::remove(path);
        EXPECT_FALSE(kept.ReloadNetworks(*reloaded));
        reloaded->builtinStatus[2] = 1;
        EXPECT_EQ(kept.SaveNetworkStatuses(*reloaded), StoreOutcome::NotFound) << "saved into a file nobody can open";
        EXPECT_EQ(kept.InsertCustomNetwork(*reloaded, "Site", "site.com"), StoreOutcome::NotFound);
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}
#endif

}  // namespace
}  // namespace hushline

namespace hushline {
namespace {

#ifndef _WIN32
// ---------------------------------------------------------------------------------------
// Who may read and change the file

mode_t ModeOf(const std::string& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The umask of a usual login, which leaves new files readable by all, for one test.
class UsualUmask {
public:
    UsualUmask() : m_before(::umask(022)) {}
    ~UsualUmask() { ::umask(m_before); }
    UsualUmask(const UsualUmask&) = delete;
    UsualUmask& operator=(const UsualUmask&) = delete;

private:
    mode_t m_before;
};

// The file holds the password blob, which every copy of the build can decrypt: nobody but
// its owner reads it or its journal, and nobody else can open the lock to hold it.
TEST_F(StoreSettings, TheFileItsJournalAndTheLockAreTheOwnersAlone) {
    const UsualUmask usual;
    Start();
    EXPECT_EQ(ModeOf(path), 0600u);
    {
        const std::unique_ptr<FileLock> lock = store.LockChanges();
        ASSERT_TRUE(lock && lock->Held());
        EXPECT_EQ(ModeOf(store.LockFilePath()), 0600u);
    }
    // A change in the middle of being written: its journal is there.
    ::sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "BEGIN; UPDATE Settings SET ValueInt = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ModeOf(path + "-journal"), 0600u);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What older versions made readable by others becomes its owner's alone at the next
// start; what the owner had stays theirs.
TEST_F(StoreSettings, AFileAndLockThatOthersMayReadBecomeTheOwnersAtTheNextStart) {
    Start();
    store.LockChanges();
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0644, 0600}, {0664, 0600}, {0640, 0600}, {0604, 0600}, {0444, 0400}, {0600, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before));
        for (const std::string& file : {path, store.LockFilePath()}) ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        SettingsStore next(path, FileSystem::Default());
        auto loaded = FreshModel();
        ASSERT_EQ(next.LoadSettings(*loaded), Load::Loaded);
        EXPECT_EQ(ModeOf(path), c.after);
        next.LockChanges();
        EXPECT_EQ(ModeOf(store.LockFilePath()), c.after);
    }
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Run as root, a settings.db that others could change or replace is neither read nor
// written, nor is the lock made beside it: what root reads becomes the hosts file.
TEST_F(StoreSettings, RunAsRootASettingsFolderOthersMayWriteIsNeitherReadNorWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "the store only looks when it runs as root; run the tests as root to try it";
    const std::string shared = std::filesystem::canonical(dir.Path()).string() + "/shared";
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    const std::string file = shared + "/settings.db";
    {
        // A file that is there already, with a custom network and a blocked one.
        SettingsStore before(file, FileSystem::Default());
        auto stored = FreshModel();
        ASSERT_EQ(before.LoadSettings(*stored), Load::Created);
        ASSERT_EQ(before.InsertCustomNetwork(*stored, "Site", "site.com"), StoreOutcome::Saved);
        stored->builtinStatus[0] = 1;
        ASSERT_EQ(before.SaveNetworkStatuses(*stored), StoreOutcome::Saved);
    }
    const struct {
        const char* label;
        bool withFile;
    } cases[] = {{"a file there", true}, {"no file yet", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (!c.withFile) std::filesystem::remove(file);
        ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
        const std::vector<std::string> names = NamesIn(shared);
        const std::string bytes = c.withFile ? test::ReadBytes(file) : std::string();

        SettingsStore refused(file, FileSystem::Default());
        EXPECT_EQ(refused.OpenToOthers(), shared);
        auto loaded = FreshModel();
        EXPECT_EQ(refused.LoadSettings(*loaded), Load::FolderOpenToOthers);
        ExpectDefaults(*loaded);
        EXPECT_FALSE(refused.ReloadNetworks(*loaded));
        EXPECT_TRUE(refused.UnloadedCustomNames().empty());
        EXPECT_EQ(refused.LockChanges(), nullptr);
        // Nor does another file in that folder get made.
        SettingsStore beside(shared + "/other.db", FileSystem::Default());
        EXPECT_EQ(beside.LoadSettings(*FreshModel()), Load::FolderOpenToOthers);
        EXPECT_FALSE(std::filesystem::exists(shared + "/other.db"));
        model->AddCustom("Site", "site.com", 0);
        ExpectEveryWriteFails(refused, StoreOutcome::NotOpened);
        model->RemoveCustom("Site");
        std::vector<ScheduleEntry> entries;
        EXPECT_FALSE(refused.Schedule().LoadSchedule(entries));
        ScheduleEntry entry;
        entry.networks = {"Facebook"};
        EXPECT_EQ(refused.Schedule().AddScheduleEntry(entry), StoreOutcome::NotOpened);
        EXPECT_EQ(refused.Schedule().RemoveScheduleEntries({1}), StoreOutcome::NotOpened);
        EXPECT_EQ(refused.Schedule().MarkScheduleChecked(0, {}), StoreOutcome::NotOpened);
        bool on = false;
        EXPECT_FALSE(refused.Options().LoadOption(Option::CloseConnections, on));
        EXPECT_EQ(refused.Options().SaveOption(Option::CloseConnections, true), StoreOutcome::NotOpened);

        EXPECT_EQ(NamesIn(shared), names) << "nothing made there";
        if (c.withFile) {
            EXPECT_EQ(test::ReadBytes(file), bytes);
        }
        ASSERT_EQ(::chmod(shared.c_str(), 0755), 0);
    }
}

// A folder of the calling user's own (a build folder run with sudo) is theirs to keep: run
// as root for them it is used, run as root for nobody else it is not.
TEST_F(StoreSettings, RunAsRootTheCallingUsersOwnFolderIsUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the store only looks when it runs as root; run the tests as root to try it";
    const std::string folder = std::filesystem::canonical(dir.Path()).string() + "/nobodys";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const std::string file = folder + "/settings.db";
    const test::ScopedEnvironment noPkexec("PKEXEC_UID", nullptr);
    {
        const test::ScopedEnvironment rootAlone("SUDO_UID", nullptr);
        SettingsStore refused(file, FileSystem::Default());
        EXPECT_EQ(refused.OpenToOthers(), folder);
        auto loaded = FreshModel();
        EXPECT_EQ(refused.LoadSettings(*loaded), Load::FolderOpenToOthers);
    }
    const test::ScopedEnvironment forNobody("SUDO_UID", "65534");
    SettingsStore used(file, FileSystem::Default());
    EXPECT_EQ(used.OpenToOthers(), "");
    auto loaded = FreshModel();
    EXPECT_EQ(used.LoadSettings(*loaded), Load::Created);
    EXPECT_EQ(ModeOf(file), 0600u);
}
#endif

// The password is kept only as its blob: its text is nowhere in the file (the old page
// content included), whatever was saved before it.
TEST_F(StoreSettings, ThePasswordNeverReachesTheFileInClear) {
    Start();
    const std::string secret = "Zq9-very-unusual-secret-7731";
    ASSERT_EQ(store.SaveLoginPassword(*model, secret), StoreOutcome::Saved);
    ASSERT_EQ(store.SaveLoginPassword(*model, secret + "-changed"), StoreOutcome::Saved);
    const std::string bytes = test::ReadBytes(path);
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    std::vector<std::uint8_t> blob;
    ASSERT_TRUE(PasswordCipher::EncryptPassword(secret + "-changed", blob));
    EXPECT_NE(bytes.find(std::string(blob.begin(), blob.end())), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(path).parent_path()))
        if (entry.is_regular_file()) {
            EXPECT_EQ(test::ReadBytes(entry.path().string()).find(secret), std::string::npos) << entry.path();
        }
}

}  // namespace
}  // namespace hushline
