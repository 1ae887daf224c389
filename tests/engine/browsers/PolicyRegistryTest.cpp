// SPDX-License-Identifier: GPL-3.0-or-later
// The browsers' policy keys: in the registry itself under Wine (a key of the test's own
// below HKLM), in memory elsewhere.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/networks/NetworkRows.h"
#include "engine/browsers/JsonValue.h"
#include "engine/browsers/PolicyRegistry.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "tests/support/BlockedNetworks.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#ifdef _WIN32
#include "platform/Win32PolicyKeys.h"
#else
#include "tests/support/MemoryPolicyKeys.h"
#endif

namespace hushline {
namespace {

using Value = PolicyKeys::Value;

// Counts what reaches the keys, so that a test sees a change that changes nothing write nothing.
class CountingKeys final : public PolicyKeys {
public:
    // The wrapped keys are kept by reference, so they must outlive this object. Reads, key checks
    // and RemoveIfEmpty pass through uncounted; only calls that set or erase a value move the
    // count.
    explicit CountingKeys(PolicyKeys& keys) : m_keys(keys) {}
    std::optional<Value> Read(const std::string& key, const std::string& name) override { return m_keys.Read(key, name); }
    bool Write(const std::string& key, const std::string& name, const Value& value) override {
        // Raised before the call is handed on, so a write that the keys refuse counts too: the
        // number is that of attempts, not of successes.
        ++changes;
        return m_keys.Write(key, name, value);
    }
    bool Erase(const std::string& key, const std::string& name) override {
        ++changes;
        return m_keys.Erase(key, name);
    }
    bool KeyExists(const std::string& key) override { return m_keys.KeyExists(key); }
    std::vector<std::string> ValueNames(const std::string& key) override { return m_keys.ValueNames(key); }
    bool RemoveIfEmpty(const std::string& key) override { return m_keys.RemoveIfEmpty(key); }
    int changes = 0;

private:
    PolicyKeys& m_keys;
};


// Two ways lead to the same keys. The registry under test goes through the counting wrapper, while
// Plant, Text and ListAsRead use the keys beneath it, so neither preparing nor checking a test
// moves the count.
class PolicyRegistryTest : public ::testing::Test {
protected:
    PolicyRegistryTest()
#ifdef _WIN32
        // Each test runs in a process of its own, some at the same time: the process id keeps
        // their keys apart.
        : root("SOFTWARE\\HushlineTests\\" + std::to_string(Processes::CurrentId())), real(root)
#endif
    {
    }
    // Runs after a failed ASSERT as well, so a test that stops half-way still has its planted
    // values cleared before the next run finds them.
    ~PolicyRegistryTest() override {
        // What the test planted as an administrator's goes; ours must have gone already.
        for (const auto& [key, name] : planted) real.Erase(key, name);
        // Children stand before their parents, because a key goes only once it is empty. A key
        // that the registry wrongly left filled therefore keeps its parents in place too.
        for (const char* key : {"Google\\Chrome\\URLBlocklist", "Google\\Chrome", "Google", "Microsoft\\Edge",
                                "Microsoft", "Mozilla\\Firefox\\Preferences", "Mozilla\\Firefox", "Mozilla", ""})
            real.RemoveIfEmpty(key);
    }
    // Writes past the counter and notes the pair for the destructor. The ASSERT leaves only this
    // helper: the calling test is marked as failed but goes on with its next line.
    void Plant(const std::string& key, const std::string& name, const Value& value) {
        ASSERT_TRUE(real.Write(key, name, value));
        planted.emplace_back(key, name);
    }
    PolicyRegistry Registry() { return PolicyRegistry(keys, FileSystem::Default(), dir.File("browser-policies.json"), "HKLM"); }
    // A value that is missing and one of another kind both give nullopt, so a number stored where
    // text is expected fails the comparison instead of being converted.
    std::optional<std::string> Text(const std::string& key, const std::string& name) {
        const std::optional<Value> value = real.Read(key, name);
        if (!value || value->kind != Value::Kind::Text) return std::nullopt;
        return value->text;
    }
    // What a Chromium-family browser reads of a list key: "1", "2", ... up to the first gap.
    std::vector<std::string> ListAsRead(const std::string& key) {
        std::vector<std::string> items;
        // The loop has no upper bound; the first number without a text value ends it. With values
        // "1" and "3" stored it returns the first alone, so an entry behind a gap shows up as
        // missing.
        for (int i = 1;; ++i) {
            const std::optional<std::string> text = Text(key, std::to_string(i));
            if (!text) return items;
            items.push_back(*text);
        }
    }

    test::TempDir dir;
#ifdef _WIN32
    // Must stay declared before real, which is constructed from it: members are initialised in the
    // order of their declaration.
    std::string root;
    Win32PolicyKeys real;
#else
    test::MemoryPolicyKeys real;
#endif
    // Binds to real, so it has to be declared after it.
    CountingKeys keys{real};
    std::vector<std::pair<std::string, std::string>> planted;
};

TEST_F(PolicyRegistryTest, OnWritesEveryBrowsersValuesAndOffTakesOutEveryKeyItMade) {
    PolicyRegistry registry = Registry();
    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"Reddit"})).Complete());
    for (const char* key : {"Google\\Chrome", "Microsoft\\Edge"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Text(key, "DnsOverHttpsMode"), "off");
        // The order counts: the first site must sit at number 1 and the second at 2. A value
        // numbered 0, or a gap, would make this list come out shorter.
        EXPECT_EQ(ListAsRead(std::string(key) + "\\URLBlocklist"), (std::vector<std::string>{"reddit.com", "redd.it"}));
        // In Chromium's filter format a leading dot limits an entry to that very host. The block
        // on reddit.com covers its subdomains, while each exception here opens one named host and
        // nothing beneath it.
        EXPECT_EQ(ListAsRead(std::string(key) + "\\URLAllowlist"),
                  (std::vector<std::string>{".www.reddit.com", ".reddit.com", ".old.reddit.com", ".oauth.reddit.com",
                                            ".redd.it", ".i.redd.it"}));
    }
    EXPECT_EQ(real.Read("Mozilla\\Firefox\\DNSOverHTTPS", "Enabled"), Value::Number(0));
    EXPECT_EQ(real.Read("Mozilla\\Firefox\\DNSOverHTTPS", "Locked"), Value::Number(1));
    EXPECT_EQ(ListAsRead("Mozilla\\Firefox\\WebsiteFilter\\Block"),
              (std::vector<std::string>{"*://*.reddit.com/*", "*://*.redd.it/*"}));
    EXPECT_EQ(ListAsRead("Mozilla\\Firefox\\WebsiteFilter\\Exceptions").front(), "*://www.reddit.com/*");
    // Firefox's preferences are a single text value holding a JSON object, so they are parsed and
    // looked up by name; comparing the text would tie the test to the order of the members.
    const std::optional<JsonValue> preferences = JsonValue::Parse(Text("Mozilla\\Firefox", "Preferences").value_or(""));
    ASSERT_TRUE(preferences.has_value());
    EXPECT_EQ(preferences->Find("network.dnsCacheExpiration")->Find("Status")->Text(), "locked");
    EXPECT_TRUE(registry.Disagreeing(test::BlockedNetworks({"Reddit"})).empty());
    // One entry for each browser, not for each value: Chrome, Edge and Firefox all hold Reddit's
    // lists where VK's are asked for, which makes 3 however many values differ.
    EXPECT_EQ(registry.Disagreeing(test::BlockedNetworks({"VK"})).size(), 3u);

    // The same once more changes nothing.
    const int changes = keys.changes;
    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"Reddit"})).Complete());
    // Write has to compare what is stored with what it wants before it touches a value. Rewriting
    // even one equal value would raise the count.
    EXPECT_EQ(keys.changes, changes);

    ASSERT_TRUE(registry.Remove().Complete());
    // Nothing was planted here, so all keys below these three were made by the registry. Checking
    // the topmost ones shows that the removal climbs up through the parents it made.
    for (const char* key : {"Google", "Microsoft", "Mozilla"}) EXPECT_FALSE(real.KeyExists(key)) << key;
    EXPECT_TRUE(registry.Disagreeing(std::nullopt).empty());
    EXPECT_FALSE(FileSystem::Default().Attributes(dir.File("browser-policies.json")).valid);
}

TEST_F(PolicyRegistryTest, AnAdministratorsValuesKeepTheirNumbersAndComeBack) {
    const std::string theirPreferences = "{\"browser.x\": {\"Value\": 1, \"Status\": \"default\"}}";
    Plant("Google\\Chrome", "DnsOverHttpsMode", Value::Text("automatic"));
    Plant("Google\\Chrome", "HomepageLocation", Value::Text("https://intranet.example/"));
    // Numbers 1 and 3 leave a gap at 2 on purpose. The registry's entries have to take the free
    // numbers around them: reddit.com goes to 2 and redd.it to 4, which also brings chat.example
    // back within reach of a reader that stops at the gap.
    Plant("Google\\Chrome\\URLBlocklist", "1", Value::Text("games.example"));
    Plant("Google\\Chrome\\URLBlocklist", "3", Value::Text("chat.example"));
    Plant("Mozilla\\Firefox", "Preferences", Value::Text(theirPreferences));
    PolicyRegistry registry = Registry();

    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"Reddit"})).Complete());
    EXPECT_EQ(ListAsRead("Google\\Chrome\\URLBlocklist"),
              (std::vector<std::string>{"games.example", "reddit.com", "chat.example", "redd.it"}));
    // Beside the administrator's own blocks no exception of ours; Edge, without theirs, has its own.
    EXPECT_FALSE(real.KeyExists("Google\\Chrome\\URLAllowlist"));
    // The same six exceptions that the first test lists one by one.
    EXPECT_EQ(ListAsRead("Microsoft\\Edge\\URLAllowlist").size(), 6u);
    const std::optional<JsonValue> preferences = JsonValue::Parse(Text("Mozilla\\Firefox", "Preferences").value_or(""));
    ASSERT_TRUE(preferences.has_value());
    // The two sets are merged in one object: the administrator's member stays beside those added,
    // since replacing the text as a whole would lose it.
    EXPECT_NE(preferences->Find("browser.x"), nullptr);
    EXPECT_NE(preferences->Find("network.dnsCacheExpirationGracePeriod"), nullptr);

    // A smaller list leaves no gap and no stale entry.
    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"VK"})).Complete());
    // The new sites take over numbers 2 and 4 from the previous write; 1 and 3 do not move.
    EXPECT_EQ(ListAsRead("Google\\Chrome\\URLBlocklist"),
              (std::vector<std::string>{"games.example", "vk.com", "chat.example", "vkontakte.ru"}));
    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"Mix"})).Complete());
    EXPECT_EQ(ListAsRead("Google\\Chrome\\URLBlocklist"),
              (std::vector<std::string>{"games.example", "mix.com", "chat.example", "stumbleupon.com"}));

    ASSERT_TRUE(registry.Remove().Complete());
    EXPECT_EQ(Text("Google\\Chrome", "DnsOverHttpsMode"), "automatic");
    EXPECT_EQ(Text("Google\\Chrome", "HomepageLocation"), "https://intranet.example/");
    // Counted by names because ListAsRead would stop at the gap, which is open again at 2 once the
    // registry's entries are gone.
    EXPECT_EQ(real.ValueNames("Google\\Chrome\\URLBlocklist").size(), 2u);
    EXPECT_EQ(Text("Google\\Chrome\\URLBlocklist", "3"), "chat.example");
    // Compared as text, so the original has to come back byte for byte; the same object written
    // out with other spacing would fail.
    EXPECT_EQ(Text("Mozilla\\Firefox", "Preferences"), theirPreferences);
    EXPECT_FALSE(real.KeyExists("Mozilla\\Firefox\\DNSOverHTTPS"));
    // Edge had no values before, so its parent key goes as well, while Google and Mozilla remain
    // for the values planted in them.
    EXPECT_FALSE(real.KeyExists("Microsoft"));
}

TEST_F(PolicyRegistryTest, AValueSomeoneChangedAfterUsIsTheirs) {
    PolicyRegistry registry = Registry();
    ASSERT_TRUE(registry.Write(test::BlockedNetworks({"Reddit"})).Complete());
    // Plant overwrites what the registry has just written. From here on the stored value differs
    // from the one it recorded, and that difference is what makes it someone else's.
    Plant("Microsoft\\Edge", "DnsOverHttpsMode", Value::Text("secure"));
    Plant("Microsoft\\Edge\\URLBlocklist", "2", Value::Text("their.example"));
    EXPECT_EQ(registry.Disagreeing(std::nullopt).size(), 3u) << "ours is still in Chrome's, Edge's and Firefox's";
    ASSERT_TRUE(registry.Remove().Complete());
    EXPECT_EQ(Text("Microsoft\\Edge", "DnsOverHttpsMode"), "secure");
    EXPECT_EQ(Text("Microsoft\\Edge\\URLBlocklist", "2"), "their.example");
    // Entry 1 still holds what was written and goes; entry 2 keeps its number although that leaves
    // a list beginning with a gap. Closing the gap would mean moving a value that is not the
    // registry's.
    EXPECT_FALSE(real.Read("Microsoft\\Edge\\URLBlocklist", "1").has_value());
    EXPECT_FALSE(real.KeyExists("Google"));
}

TEST_F(PolicyRegistryTest, AStateFileEditedByHandTakesOutNothingItCannotRead) {
    Plant("Mozilla\\Firefox\\DNSOverHTTPS", "Locked", Value::Number(1));
    // The first record names a real value, but its number, 99999999999, is beyond 4294967295, the
    // most that 32 bits hold. The others have the wrong shape: a number as key, a number among the
    // lists, an object for "made".
    test::WriteBytes(dir.File("browser-policies.json"),
                     "{\"registry\": {\"values\": [{\"key\": \"Mozilla\\\\Firefox\\\\DNSOverHTTPS\", \"name\": "
                     "\"Locked\", \"ours\": {\"number\": \"99999999999\"}}, {\"key\": 7}], \"lists\": [1], \"made\": {}}}");
    PolicyRegistry registry = Registry();
    EXPECT_TRUE(registry.Disagreeing(std::nullopt).empty());
    // Records that cannot be read are passed over and do not count as failures, so the removal
    // still reports itself complete.
    EXPECT_TRUE(registry.Remove().Complete());
    EXPECT_EQ(real.Read("Mozilla\\Firefox\\DNSOverHTTPS", "Locked"), Value::Number(1));
}

TEST_F(PolicyRegistryTest, PreferencesInAnotherFormAreLeftAloneAndSaidSo) {
    struct Case {
        const char* what;
        // Kept as a function and called inside the loop, so that each case plants its value only
        // after the previous one has been cleared away.
        std::function<void()> plant;
    } const cases[] = {
        {"the older form, a key of its own",
         [this] { Plant("Mozilla\\Firefox\\Preferences", "browser.x", Value::Number(1)); }},
        {"text that is no JSON object",
         [this] { Plant("Mozilla\\Firefox", "Preferences", Value::Text("[1, 2")); }},
        {"a number", [this] { Plant("Mozilla\\Firefox", "Preferences", Value::Number(7)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        PolicyRegistry registry = Registry();
        const BrowserPolicies::Outcome outcome = registry.Write(test::BlockedNetworks({"Reddit"}));
        EXPECT_EQ(outcome.unreadable, std::vector<std::string>{"HKLM\\Mozilla\\Firefox\\Preferences"});
        // Only the preferences are passed over; Firefox's other values are written all the same.
        EXPECT_EQ(real.Read("Mozilla\\Firefox\\DNSOverHTTPS", "Enabled"), Value::Number(0));
        // Chrome and Edge agree with the list in full. Firefox alone is named, because its
        // preferences still lack what the registry would have put there.
        EXPECT_EQ(registry.Disagreeing(test::BlockedNetworks({"Reddit"})), std::vector<std::string>{"HKLM\\Mozilla\\Firefox"});
        ASSERT_TRUE(registry.Remove().Complete());
        EXPECT_FALSE(real.KeyExists("Google"));
        // The destructor's clearing, done here between cases. A value left behind would make the
        // next case meet two unusual forms at once, and the list is emptied so that it names only
        // what is still planted.
        for (const auto& [key, name] : planted) real.Erase(key, name);
        planted.clear();
        // The value's key may outlast the value, and the first case is about exactly this key
        // being there, so it is removed before the next one.
        real.RemoveIfEmpty("Mozilla\\Firefox\\Preferences");
    }
}

}  // namespace
}  // namespace hushline
