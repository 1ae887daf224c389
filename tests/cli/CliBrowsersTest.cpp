// SPDX-License-Identifier: GPL-3.0-or-later
// The browsers option through the real program on the system's own paths: in a private
// mount namespace a folder of the test stands in for /etc (its hosts file, the policy
// folders), and the installation's distribution folder of Firefox is an empty tmpfs, so
// the machine's own files are never read or written.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "engine/browsers/JsonValue.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChromium = "/etc/chromium/policies/managed/hushline.json";
constexpr const char* kChrome = "/etc/opt/chrome/policies/managed/hushline.json";
constexpr const char* kEdge = "/etc/opt/edge/policies/managed/hushline.json";
constexpr const char* kFirefox = "/etc/firefox/policies/policies.json";
// An administrator's own Firefox policies, as they were before Hushline.
const std::string kAdministrators = "{\"policies\": {\"DisableTelemetry\": true,\n \"WebsiteFilter\": {\"Block\": [\"*://games.example/*\"]}}}\n";

class CliBrowsers : public CliFixture {
protected:
    // Runs `steps` in a child inside the namespace; each step adds lines to the report,
    // which the test reads back. False when no namespace can be had here.
    bool InNamespace(const std::function<void(std::string& report)>& steps) {
        const std::string etc = dir.File("etc");
        fs::create_directories(etc + "/firefox/policies");
        fs::copy_file(hostsPath, etc + "/hosts");
        // The program's libraries are found through the loader's cache.
        if (fs::exists("/etc/ld.so.cache")) fs::copy_file("/etc/ld.so.cache", etc + "/ld.so.cache");
        WriteBytes(etc + "/firefox/policies/policies.json", kAdministrators);
        const std::string reportPath = dir.File("report");
        const pid_t child = fork();
        if (child < 0) return false;
        if (child == 0) {
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
            if (mount(etc.c_str(), "/etc", nullptr, MS_BIND, nullptr) != 0) _exit(77);
            for (const char* distribution : {"/usr/share/firefox-esr/distribution", "/usr/lib/firefox/distribution"})
                if (fs::is_directory(distribution) && mount("tmpfs", distribution, "tmpfs", 0, "size=16k") != 0)
                    _exit(77);
            std::string report;
            steps(report);
            WriteBytes(reportPath, report);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 77) return false;
        report = ReadBytes(reportPath);
        return WEXITSTATUS(status) == 0;
    }
    // The program on the system's hosts file and the test's settings.db.
    CliRun System(const std::vector<std::string>& args) const {
        std::vector<std::string> all{"--settings", settingsPath};
        all.insert(all.end(), args.begin(), args.end());
        return RunBare(all);
    }
    static std::string Line(const std::string& what, const CliRun& run) {
        return what + " " + std::to_string(run.exitCode) + " " + run.out + "|" + run.err + "\n";
    }
    static std::string Contents(const char* path) {
        return fs::exists(path) ? ReadBytes(path) : std::string("(none)");
    }

    std::string report;
};

TEST_F(CliBrowsers, OnFollowsEveryChangeAndOffOrThePurgeLeavesWhatWasThere) {
    const bool ran = InNamespace([&](std::string& out) {
        out += Line("status-before", System({"browsers", "status"}));
        out += Line("on", System({"browsers", "on"}));
        out += Line("block", System({"block", "facebook"}));
        out += "chromium=" + Contents(kChromium) + "\nfirefox=" + Contents(kFirefox) + "\n";
        out += Line("status-on", System({"browsers", "status"}));
        out += Line("unblock", System({"unblock", "facebook"}));
        out += "unblocked=" + Contents(kEdge) + "\n";
        out += Line("block-again", System({"block", "reddit"}));
        out += Line("remove-section", System({"remove-section"}));
        out += "purged=" + Contents(kChrome) + "|" + Contents(kFirefox) + "|" +
               (fs::exists("/etc/chromium") ? "folder" : "no folder") + "\n";
        out += Line("on-again", System({"browsers", "on"}));
        out += Line("other-hosts", RunBare({"--hosts", "/etc/hosts.other", "--settings", "x", "browsers", "on"}));
        out += Line("off", System({"browsers", "off"}));
        out += "off=" + Contents(kChromium) + "|" + Contents(kFirefox) + "|" +
               (fs::exists("/etc/opt") ? "folder" : "no folder") + "\n";
        out += Line("status-off", System({"browsers", "status"}));
    });
    if (!ran && report.empty()) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_TRUE(ran);
    SCOPED_TRACE(report);

    EXPECT_NE(report.find("status-before 0 The browsers option is off.\n|\n"), std::string::npos);
    EXPECT_NE(report.find(std::string("on 0 ") + kMessageBrowsersOn + "\n|\n"), std::string::npos);
    EXPECT_NE(report.find("block 0 |\n"), std::string::npos);
    EXPECT_NE(report.find("\"facebook.com\",\n    \"facebook.net\""), std::string::npos);
    // What the hosts file holds is left to it: a shared domain's host is no entry, the
    // table's names under the network's domains are exceptions.
    EXPECT_EQ(report.find("akamaihd.net"), std::string::npos);
    EXPECT_NE(report.find("\"URLAllowlist\": [\n    \".www.facebook.com\""), std::string::npos);
    EXPECT_NE(report.find("\"DnsOverHttpsMode\": \"off\""), std::string::npos);
    // Firefox's file keeps the administrator's policies beside ours.
    EXPECT_NE(report.find("\"DisableTelemetry\": true"), std::string::npos);
    EXPECT_NE(report.find("\"*://games.example/*\",\n        \"*://*.facebook.com/*\""), std::string::npos);
    // Beside the administrator's own blocks Firefox gets no exception of ours.
    EXPECT_EQ(report.find("\"Exceptions\""), std::string::npos);
    EXPECT_NE(report.find("status-on 0 The browsers option is on.\n|\n"), std::string::npos);
    // Unblocking takes the network out of the lists in the same change.
    const std::size_t unblocked = report.find("unblocked=");
    ASSERT_NE(unblocked, std::string::npos);
    const std::string edge = report.substr(unblocked, report.find("block-again") - unblocked);
    EXPECT_EQ(edge, "unblocked={\n  \"DnsOverHttpsMode\": \"off\",\n  \"URLBlocklist\": []\n}\n\n");
    // remove-section, which the purge runs, takes every trace out too.
    EXPECT_NE(report.find("remove-section 0 |\n"), std::string::npos);
    EXPECT_NE(report.find("purged=(none)|" + kAdministrators + "|no folder\n"), std::string::npos);
    EXPECT_NE(report.find("other-hosts 2 "), std::string::npos);
    EXPECT_NE(report.find(std::string("off 0 ") + kMessageBrowsersOff + "\n|\n"), std::string::npos);
    EXPECT_NE(report.find("off=(none)|" + kAdministrators + "|no folder\n"), std::string::npos);
    EXPECT_NE(report.find("status-off 0 The browsers option is off.\n|\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.File("browser-policies.json")));
    // The test's own /etc stand-in got the hosts file's changes; the machine's did not.
    EXPECT_NE(ReadBytes(dir.File("etc/hosts")), ReadBytes("/etc/hosts"));
}

// Without the option nothing of the browsers is touched by a change.
TEST_F(CliBrowsers, OffByDefaultAChangeWritesNoPolicy) {
    const bool ran = InNamespace([&](std::string& out) {
        out += Line("block", System({"block", "facebook"}));
        out += "chromium=" + Contents(kChromium) + "\nfirefox=" + Contents(kFirefox) + "\n";
    });
    if (!ran && report.empty()) GTEST_SKIP() << "no private mount namespace here";
    ASSERT_TRUE(ran);
    EXPECT_EQ(report, "block 0 |\nchromium=(none)\nfirefox=" + kAdministrators + "\n");
}

}  // namespace
}  // namespace hushline::test
