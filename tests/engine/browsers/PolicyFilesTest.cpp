// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/networks/NetworkRows.h"
#include "engine/browsers/JsonValue.h"
#include "engine/browsers/PolicyFiles.h"
#include "platform/FileSystem.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/BlockedNetworks.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

using test::ReadBytes;
using test::WriteBytes;


bool Exists(const std::string& path) { return FileSystem::Default().Attributes(path).valid; }

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

JsonValue PoliciesIn(const std::string& path) {
    const std::optional<JsonValue> root = JsonValue::Parse(ReadBytes(path));
    EXPECT_TRUE(root.has_value()) << path;
    return root && root->Find("policies") ? *root->Find("policies") : JsonValue();
}

class PolicyFilesTest : public ::testing::Test {
protected:
    PolicyFiles Files(FileSystem& files = FileSystem::Default()) {
        return PolicyFiles(files, locations, dir.File("settings/browser-policies.json"));
    }
    std::string Chromium(int i) const { return locations.chromiumFolders[static_cast<std::size_t>(i)] + "/hushline.json"; }
    void PlaceFirefoxFile(const std::string& bytes) {
        ::mkdir((dir.Path() + "/etc").c_str(), 0755);
        ::mkdir((dir.Path() + "/etc/firefox").c_str(), 0755);
        ::mkdir((dir.Path() + "/etc/firefox/policies").c_str(), 0755);
        WriteBytes(locations.firefoxFile, bytes);
    }

    test::TempDir dir;
    PolicyFiles::Locations locations = [this] {
        ::mkdir(dir.File("settings").c_str(), 0700);
        return PolicyFiles::Locations::Under(dir.Path());
    }();
};

TEST_F(PolicyFilesTest, OnWritesEveryBrowserAndOffLeavesNoTrace) {
    PolicyFiles files = Files();
    const BrowserPolicies::Outcome written = files.Write(test::BlockedNetworks({"Reddit"}));
    EXPECT_TRUE(written.Complete());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(Chromium(i));
        EXPECT_EQ(ReadBytes(Chromium(i)),
                  "{\n  \"DnsOverHttpsMode\": \"off\",\n  \"URLBlocklist\": [\n    \"reddit.com\",\n    \"redd.it\"\n  ],\n"
                  "  \"URLAllowlist\": [\n    \".www.reddit.com\",\n    \".reddit.com\",\n    \".old.reddit.com\",\n"
                  "    \".oauth.reddit.com\",\n    \".redd.it\",\n    \".i.redd.it\"\n  ]\n}\n");
        EXPECT_EQ(ModeOf(Chromium(i)), 0644u);
        EXPECT_EQ(ModeOf(locations.chromiumFolders[static_cast<std::size_t>(i)]), 0755u);
    }
    const JsonValue policies = PoliciesIn(locations.firefoxFile);
    EXPECT_EQ(policies.Dump(),
              "{\n"
              "  \"DNSOverHTTPS\": {\n    \"Enabled\": false,\n    \"Locked\": true\n  },\n"
              "  \"Preferences\": {\n"
              "    \"network.dnsCacheExpiration\": {\n      \"Value\": 1,\n      \"Status\": \"locked\"\n    },\n"
              "    \"network.dnsCacheExpirationGracePeriod\": {\n      \"Value\": 0,\n      \"Status\": \"locked\"\n    }\n"
              "  },\n"
              "  \"WebsiteFilter\": {\n    \"Block\": [\n      \"*://*.reddit.com/*\",\n      \"*://*.redd.it/*\"\n    ],\n"
              "    \"Exceptions\": [\n      \"*://www.reddit.com/*\",\n      \"*://reddit.com/*\",\n"
              "      \"*://old.reddit.com/*\",\n      \"*://oauth.reddit.com/*\",\n      \"*://redd.it/*\",\n"
              "      \"*://i.redd.it/*\"\n    ]\n  }\n"
              "}\n");
    EXPECT_EQ(ModeOf(locations.firefoxFile), 0644u);
    // What it replaced may be an administrator's secrets: only its owner reads it.
    EXPECT_EQ(ModeOf(dir.File("settings/browser-policies.json")), 0600u);
    EXPECT_TRUE(files.Disagreeing(test::BlockedNetworks({"Reddit"})).empty());
    EXPECT_EQ(files.Disagreeing(test::BlockedNetworks({"Reddit", "VK"})).size(), 4u);

    EXPECT_TRUE(files.Remove().Complete());
    EXPECT_FALSE(Exists(dir.File("etc"))) << "the folders it made go too";
    EXPECT_FALSE(Exists(dir.File("settings/browser-policies.json")));
    EXPECT_TRUE(files.Disagreeing(std::nullopt).empty());
}

// The services that run the timetable and the guard have a umask of 0077; the browsers read
// the folders and files as whoever runs them.
TEST_F(PolicyFilesTest, UnderTheServicesUmaskEveryUserCanStillReadThePolicies) {
    const mode_t before = ::umask(077);
    const BrowserPolicies::Outcome written = Files().Write(test::BlockedNetworks({"Reddit"}));
    ::umask(before);
    ASSERT_TRUE(written.Complete());
    for (const std::string& path : {dir.File("etc"), dir.File("etc/opt/edge/policies"), locations.chromiumFolders[2],
                                    dir.File("etc/firefox/policies")})
        EXPECT_EQ(ModeOf(path), 0755u) << path;
    EXPECT_EQ(ModeOf(Chromium(2)), 0644u);
    EXPECT_EQ(ModeOf(locations.firefoxFile), 0644u);
}

TEST_F(PolicyFilesTest, AnAdministratorsPoliciesStayAndComeBackByteForByte) {
    const std::string original =
        "{\"policies\":{\"DisableTelemetry\":true,\n"
        " \"DNSOverHTTPS\":{\"Enabled\":true,\"ProviderURL\":\"https://doh.example/q\"},\n"
        " \"WebsiteFilter\":{\"Block\":[\"*://games.example/*\",\"*://*.reddit.com/*\"],\"Exceptions\":[\"*://ok.example/*\"]},\n"
        " \"Preferences\":{\"network.dnsCacheExpiration\":{\"Value\":600,\"Status\":\"default\"},\"browser.x\":1}}}";
    PlaceFirefoxFile(original);
    PolicyFiles files = Files();
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());

    const JsonValue policies = PoliciesIn(locations.firefoxFile);
    EXPECT_TRUE(policies.Find("DisableTelemetry")->BooleanValue());
    EXPECT_EQ(policies.Find("DNSOverHTTPS")->Find("ProviderURL")->Text(), "https://doh.example/q");
    EXPECT_FALSE(policies.Find("DNSOverHTTPS")->Find("Enabled")->BooleanValue());
    const std::vector<JsonValue>& block = policies.Find("WebsiteFilter")->Find("Block")->Items();
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(block[0].Text(), "*://games.example/*");
    EXPECT_EQ(block[1].Text(), "*://*.reddit.com/*");
    EXPECT_EQ(block[2].Text(), "*://*.redd.it/*");
    // Firefox keeps what it read until it ends: an exception of ours would let the
    // administrator's own *.reddit.com through there after the unblock.
    EXPECT_EQ(policies.Find("WebsiteFilter")->Find("Exceptions")->Dump(), "[\n  \"*://ok.example/*\"\n]\n");
    EXPECT_EQ(policies.Find("Preferences")->Find("network.dnsCacheExpiration")->Find("Value")->Text(), "1");
    EXPECT_EQ(policies.Find("Preferences")->Find("browser.x")->Text(), "1");

    // Another change rewrites our share from what is there and what was there first.
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"VK"})).Complete());
    const JsonValue again = PoliciesIn(locations.firefoxFile);
    const std::vector<JsonValue>& blockNow = again.Find("WebsiteFilter")->Find("Block")->Items();
    ASSERT_EQ(blockNow.size(), 4u);
    EXPECT_EQ(blockNow[1].Text(), "*://*.reddit.com/*") << "the administrator's own entry stays";
    EXPECT_EQ(blockNow[2].Text(), "*://*.vk.com/*");

    ASSERT_TRUE(files.Remove().Complete());
    EXPECT_EQ(ReadBytes(locations.firefoxFile), original);
    EXPECT_TRUE(Exists(dir.File("etc/firefox/policies")));
}

TEST_F(PolicyFilesTest, WhatAnAdministratorChangedMeanwhileStaysWhenOursIsTakenOut) {
    PlaceFirefoxFile("{\"policies\": {\"DisableTelemetry\": true}}\n");
    PolicyFiles files = Files();
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());

    std::optional<JsonValue> root = JsonValue::Parse(ReadBytes(locations.firefoxFile));
    ASSERT_TRUE(root.has_value());
    JsonValue* policies = root->Find("policies");
    policies->Set("DisablePocket", JsonValue::Boolean(true));
    // The administrator sets a value of ours: while the option is on ours wins, and theirs
    // is what comes back when it goes.
    policies->Find("DNSOverHTTPS")->Set("Locked", JsonValue::Boolean(false));
    policies->Find("WebsiteFilter")->Find("Block")->Items().push_back(JsonValue::String("*://their.example/*"));
    WriteBytes(locations.firefoxFile, root->Dump());

    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());
    EXPECT_TRUE(PoliciesIn(locations.firefoxFile).Find("DisablePocket")->BooleanValue());
    EXPECT_TRUE(PoliciesIn(locations.firefoxFile).Find("DNSOverHTTPS")->Find("Locked")->BooleanValue());
    ASSERT_TRUE(files.Remove().Complete());
    EXPECT_EQ(PoliciesIn(locations.firefoxFile).Dump(),
              "{\n"
              "  \"DisableTelemetry\": true,\n"
              "  \"DNSOverHTTPS\": {\n    \"Locked\": false\n  },\n"
              "  \"WebsiteFilter\": {\n    \"Block\": [\n      \"*://their.example/*\"\n    ]\n  },\n"
              "  \"DisablePocket\": true\n"
              "}\n");
}

TEST_F(PolicyFilesTest, AFileThatIsNotJsonIsLeftAloneAndSaidSo) {
    const char* const unreadable[] = {
        "{\"policies\": {\"DisableTelemetry\": true,}}",   // a trailing comma
        "[1, 2]",                                           // no object
        "{\"policies\": [1]}",                              // policies of another kind
        "{\"policies\": {\"WebsiteFilter\": {\"Block\": \"*\"}}}",  // a block list that is no list
        "{\"policies\": {\"WebsiteFilter\": {\"Exceptions\": {}}}}",  // exceptions that are no list
    };
    for (const char* bytes : unreadable) {
        SCOPED_TRACE(bytes);
        PlaceFirefoxFile(bytes);
        PolicyFiles files = Files();
        const BrowserPolicies::Outcome outcome = files.Write(test::BlockedNetworks({"Reddit"}));
        EXPECT_EQ(outcome.unreadable, std::vector<std::string>{locations.firefoxFile});
        EXPECT_TRUE(outcome.failed.empty());
        EXPECT_EQ(ReadBytes(locations.firefoxFile), bytes);
        EXPECT_TRUE(Exists(Chromium(0))) << "the other browsers get theirs all the same";
        EXPECT_EQ(files.Disagreeing(test::BlockedNetworks({"Reddit"})), std::vector<std::string>{locations.firefoxFile});
        EXPECT_TRUE(files.Remove().Complete());
        EXPECT_EQ(ReadBytes(locations.firefoxFile), bytes);
    }
}

TEST_F(PolicyFilesTest, FilesThatHoldTheirPoliciesAlreadyAreNotWrittenAgain) {
    PolicyFiles files = Files();
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());
    const ino_t chromium = InodeOf(Chromium(1));
    const ino_t firefox = InodeOf(locations.firefoxFile);
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());
    EXPECT_EQ(InodeOf(Chromium(1)), chromium);
    EXPECT_EQ(InodeOf(locations.firefoxFile), firefox);
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"VK"})).Complete());
    EXPECT_NE(InodeOf(Chromium(1)), chromium) << "a change is a new file put in place in one step";
}

TEST_F(PolicyFilesTest, ANewFirefoxFileStartsFromTheDistributionsPoliciesItHidesFromFirefox) {
    const std::string distribution = "{\"policies\": {\"DisableFirefoxStudies\": true}}";
    ::mkdir(dir.File("usr").c_str(), 0755);
    ::mkdir(dir.File("usr/lib").c_str(), 0755);
    ::mkdir(dir.File("usr/lib/firefox-esr").c_str(), 0755);
    ::mkdir(dir.File("usr/lib/firefox-esr/distribution").c_str(), 0755);
    WriteBytes(locations.firefoxFallbacks[0], distribution);
    PolicyFiles files = Files();
    ASSERT_TRUE(files.Write(test::BlockedNetworks({"Reddit"})).Complete());
    EXPECT_TRUE(PoliciesIn(locations.firefoxFile).Find("DisableFirefoxStudies")->BooleanValue());
    ASSERT_TRUE(files.Remove().Complete());
    EXPECT_FALSE(Exists(locations.firefoxFile));
    EXPECT_EQ(ReadBytes(locations.firefoxFallbacks[0]), distribution);
}

TEST_F(PolicyFilesTest, APolicyFileThatCouldNotBeReplacedIsStillTakenBackToWhatItWas) {
    const std::string original = "{\"policies\": {\"DisableTelemetry\": true}}";
    PlaceFirefoxFile(original);
    test::FaultyFileSystem faulty;
    PolicyFiles files = Files(faulty);
    // The state is written first; the policy files' renames after it fail.
    faulty.OnStep([&](test::FaultyFileSystem::Step step) {
        if (step == test::FaultyFileSystem::Step::Renamed) faulty.FailRename();
    });
    const BrowserPolicies::Outcome outcome = files.Write(test::BlockedNetworks({"Reddit"}));
    EXPECT_EQ(outcome.failed.size(), 4u);
    EXPECT_EQ(ReadBytes(locations.firefoxFile), original);
    faulty.FailRename(false);
    faulty.OnStep(nullptr);
    EXPECT_TRUE(files.Remove().Complete());
    EXPECT_EQ(ReadBytes(locations.firefoxFile), original);
    EXPECT_FALSE(Exists(dir.File("settings/browser-policies.json")));
}

}  // namespace
}  // namespace hushline
