// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/SqlQuery.h"
#include "tests/support/TempDir.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// The folder of settings.db as the installed program finds it: the build's settings
// folder, else its own.
std::string InstalledSettingsFolder() {
    const std::string folder = HUSHLINE_SETTINGS_DIR;
    return folder.empty() ? fs::path(HUSHLINE_INSTALLED_CLI).parent_path().string() : folder;
}

// Every value of a key in a unit as the package installs it, the words of all its lines
// in one list.
std::vector<std::string> InstalledValues(const std::string& unit, const std::string& key) {
    std::istringstream lines(ReadBytes(std::string(HUSHLINE_CONFIGURED_UNITS_DIR) + "/" + unit));
    std::vector<std::string> values;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key + "=", 0) != 0) continue;
        std::istringstream words(line.substr(key.size() + 1));
        for (std::string word; words >> word;) values.push_back(word);
    }
    return values;
}

// Checks the packaged systemd units with systemd-analyze, without installing or starting them.
// SetUp fills the placeholders of each template and writes the results into a temporary folder,
// where Verify hands them to the checker and Setting reads single keys. The tests then cover
// syntax, the timer's schedule and the guard's wiring. A unit added to this list is configured and
// verified along with the others.
const std::vector<std::string> kUnits = {"hushline-schedule.timer", "hushline-schedule.service",
                                         "hushline-guard.path", "hushline-guard.service"};

// The package's units, as its install configures them, but running the program of this
// build and watching a hosts file of the test.
class SystemdUnits : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* candidate : {"/usr/bin/systemd-analyze", "/bin/systemd-analyze"})
            if (fs::exists(candidate)) analyze = candidate;
        if (analyze.empty()) GTEST_SKIP() << "systemd-analyze is not installed: bash scripts/install-test-deps installs it";
        const CliRun version = Analyze({"--version"});
        if (version.exitCode != 0) GTEST_SKIP() << "systemd-analyze cannot run here: " << version.err;
        WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n");
        for (const std::string& unit : kUnits) {
            std::string text = ReadBytes(std::string(HUSHLINE_PACKAGING_DIR) + "/systemd/" + unit + ".in");
            Replace(text, "@HUSHLINE_INSTALLED_CLI@", HUSHLINE_CLI_EXECUTABLE);
            Replace(text, "@HUSHLINE_HOSTS_FILE@", dir.File("hosts"));
            Replace(text, "@HUSHLINE_SETTINGS_FOLDER@", dir.File("settings"));
            // System call groups begin with "@" too; a placeholder ends with one.
            EXPECT_FALSE(std::regex_search(text, std::regex("@[A-Za-z_]+@"))) << unit << " has a placeholder left";
            WriteBytes(dir.File(unit), text);
        }
    }

    // Replaces every occurrence in place. The search resumes behind the inserted text, so a
    // replacement that contains the searched text is not replaced again. The searched text must
    // not be empty, because an empty one matches everywhere and the loop would not end.
    static void Replace(std::string& text, const std::string& from, const std::string& to) {
        for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
            text.replace(at, from.size(), to);
    }

    CliRun Analyze(const std::vector<std::string>& args) const {
        CliProcess process(analyze);
        // The C locale, UTC and uncoloured messages keep the output in the fixed form that the
        // tests search and cut by position.
        process.SetEnvironment({"PATH=/usr/bin:/bin", "LC_ALL=C", "TZ=UTC0", "SYSTEMD_LOG_COLOR=0"});
        return process.Run(args);
    }

    // systemd-analyze verify of these files: its exit status and everything it said.
    CliRun Verify(const std::vector<std::string>& units) const {
        // Manual pages named in the units need not be installed here, so their check is turned
        // off.
        std::vector<std::string> args = {"verify", "--man=no"};
        for (const std::string& unit : units) args.push_back(dir.File(unit));
        return Analyze(args);
    }

    // systemd-analyze security of a unit as the package installs it: what it said, and
    // the overall exposure it gives, from 0 (safe) to 10 (-1 where it gave none).
    CliRun Security(const std::string& unit, double& exposure) const {
        const CliRun run = Analyze(
            {"security", "--offline=yes", "--no-pager", std::string(HUSHLINE_CONFIGURED_UNITS_DIR) + "/" + unit});
        // "-> Overall exposure level for hushline-guard.service: 1.8 OK :-)"
        const std::string label = "Overall exposure level for " + unit + ": ";
        const std::size_t at = run.out.find(label);
        exposure = at == std::string::npos ? -1 : std::stod(run.out.substr(at + label.size()));
        return run;
    }

    // The value of a key in a unit file.
    std::string Setting(const std::string& unit, const std::string& key) const {
        // Takes the first line that starts with the key and an equals sign, whatever section it is
        // in. A missing key and an empty value both give an empty string.
        std::istringstream lines(ReadBytes(dir.File(unit)));
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
        return "";
    }

    TempDir dir;
    // Stays empty when neither candidate exists, which is what SetUp tests before skipping.
    std::string analyze;
};

TEST_F(SystemdUnits, AreAcceptedBySystemdWithoutAWord) {
    const CliRun run = Verify(kUnits);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");
    // The checker does look: a mistyped key in a copy is not accepted.
    std::string broken = ReadBytes(dir.File("hushline-guard.path"));
    // Only this test's temporary copy is changed.
    Replace(broken, "PathChanged=", "PathChange=");
    WriteBytes(dir.File("hushline-guard.path"), broken);
    const CliRun rejected = Verify({"hushline-guard.path", "hushline-guard.service"});
    EXPECT_NE(rejected.exitCode, 0);
    EXPECT_NE(rejected.err.find("PathChange"), std::string::npos) << rejected.err;
}

TEST_F(SystemdUnits, TheTimerRunsTheTimetableEveryMinuteAndCatchesUp) {
    EXPECT_EQ(Setting("hushline-schedule.timer", "Persistent"), "true");
    EXPECT_EQ(Setting("hushline-schedule.timer", "Unit"), "hushline-schedule.service");
    EXPECT_EQ(Setting("hushline-schedule.service", "Type"), "oneshot");
    EXPECT_EQ(Setting("hushline-schedule.service", "ExecStart"), std::string(HUSHLINE_CLI_EXECUTABLE) + " schedule run");

    const std::string expression = Setting("hushline-schedule.timer", "OnCalendar");
    const CliRun run = Analyze({"calendar", "--iterations=3", expression});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Normalized form: *-*-* *:*:00\n"), std::string::npos) << run.out;
    // Three elapses a minute apart, each on a whole minute.
    std::vector<std::string> times;
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        // The time follows the first colon and space, as the colons inside the time have no space
        // after them.
        const std::size_t colon = line.find(": ");
        if (line.find("Next elapse:") != std::string::npos || line.find("Iter. #") != std::string::npos)
            times.push_back(line.substr(colon + 2));
    }
    ASSERT_EQ(times.size(), 3u) << run.out;
    for (std::size_t i = 0; i < times.size(); ++i) {
        // "Tue 2026-12-15 20:08:00 UTC"
        ASSERT_GE(times[i].size(), 23u) << times[i];
        // In the sample above, position 20 is the colon before the seconds, 15 starts the hour and
        // 18 the minute. Reading up to position 22 is why 23 characters are required.
        EXPECT_EQ(times[i].substr(20, 3), ":00") << times[i];
        if (i == 0) continue;
        const int previous = std::stoi(times[i - 1].substr(15, 2)) * 60 + std::stoi(times[i - 1].substr(18, 2));
        const int current = std::stoi(times[i].substr(15, 2)) * 60 + std::stoi(times[i].substr(18, 2));
        // Minutes of the day wrap at midnight: from 23:59 to 00:00 is 0 - 1439 + 1440 = 1. From
        // 20:08 to 20:09 it is 1441, and the remainder is 1 again.
        EXPECT_EQ((current - previous + 1440) % 1440, 1) << times[i - 1] << " then " << times[i];
    }
}

TEST_F(SystemdUnits, TheGuardWatchesTheHostsFileAndRunsAtBoot) {
    EXPECT_EQ(Setting("hushline-guard.path", "PathChanged"), dir.File("hosts"));
    EXPECT_EQ(Setting("hushline-guard.path", "Unit"), "hushline-guard.service");
    EXPECT_EQ(Setting("hushline-guard.path", "WantedBy"), "paths.target");
    EXPECT_EQ(Setting("hushline-guard.service", "Type"), "oneshot");
    EXPECT_EQ(Setting("hushline-guard.service", "ExecStart"), std::string(HUSHLINE_CLI_EXECUTABLE) + " guard run");
    // The path unit reacts to changes made while it is watching, so the service is also wanted by
    // the boot target to run once at startup.
    EXPECT_EQ(Setting("hushline-guard.service", "WantedBy"), "multi-user.target");
}

// Both services run in a sandbox that systemd scores at most 2.0 ("OK") out of 10.
TEST_F(SystemdUnits, EachServiceRunsInASandboxSystemdCallsSafe) {
    for (const std::string unit : {"hushline-schedule.service", "hushline-guard.service"}) {
        SCOPED_TRACE(unit);
        double exposure = -1;
        const CliRun run = Security(unit, exposure);
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        ASSERT_GE(exposure, 0) << run.out;
        EXPECT_LE(exposure, 2.0) << run.out;
    }
}

// What the sandbox must leave the services, as systemd reads the units: the files they
// write, and for closing the blocked sites' connections (sock_diag, nftables, DNS, the
// system bus) the machine's own network, CAP_NET_ADMIN and those sockets.
TEST_F(SystemdUnits, TheSandboxLeavesWhatTheServicesDo) {
    const struct {
        const char* check;  // a line of systemd-analyze security that must stay open ("- ")
        const char* why;
    } open[] = {
        {"PrivateNetwork=", "the machine's own network namespace"},
        {"CapabilityBoundingSet=~CAP_NET_ADMIN", "closing connections, nftables"},
        {"RestrictAddressFamilies=~AF_NETLINK", "sock_diag, nftables"},
        {"RestrictAddressFamilies=~AF_(INET|INET6)", "DNS queries"},
        {"RestrictAddressFamilies=~AF_UNIX", "systemctl, the system bus, nscd"},
    };
    for (const std::string unit : {"hushline-schedule.service", "hushline-guard.service"}) {
        SCOPED_TRACE(unit);
        double exposure = -1;
        const std::string said = Security(unit, exposure).out;
        for (const auto& check : open)
            EXPECT_NE(said.find("\n- " + std::string(check.check) + " "), std::string::npos) << check.why << "\n"
                                                                                             << said;
        const std::vector<std::string> writable = InstalledValues(unit, "ReadWritePaths");
        for (const std::string& path : {std::string("/etc"), "-" + InstalledSettingsFolder()})
            EXPECT_NE(std::find(writable.begin(), writable.end(), path), writable.end()) << path;
    }
}

// The sandbox of the services, as far as it can be made without systemd: the capabilities
// the guard's unit keeps and nothing else, no new privileges, its umask, and the system's
// programs read-only. Runs `arguments` so on the system's hosts file (a copy in
// a private network) and the test's settings.db: its exit status, then what it printed.
std::string InServicesSandbox(const TempDir& dir, const std::string& arguments) {
    std::string keep = "-all";
    for (std::string capability : InstalledValues("hushline-guard.service", "CapabilityBoundingSet")) {
        capability = capability.substr(capability.rfind("CAP_", 0) == 0 ? 4 : 0);
        for (char& c : capability) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        keep += ",+" + capability;
    }
    const std::vector<std::string> umask = InstalledValues("hushline-guard.service", "UMask");
    const std::string command = "setpriv --bounding-set=" + keep + " --inh-caps=-all --no-new-privs sh -c 'umask " +
                                (umask.empty() ? std::string("0022") : umask.front()) + " && exec " +
                                HUSHLINE_CLI_EXECUTABLE + " --settings " + dir.File("settings.db") + " " + arguments +
                                "' >" + dir.File("out") + " 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + ReadBytes(dir.File("out"));
}

std::string Fate(const Connection& connection) {
    char byte = 0;
    const ssize_t got = ::recv(connection.client, &byte, 1, MSG_DONTWAIT);
    if ((got < 0 && errno != EAGAIN) || got == 0) return "closed";
    return StillConnected(connection) ? "open" : "closed";
}

// In its sandbox the guard's run still puts the section back, closes the connections to the sites it blocks anew and fences them
// off; the timer's run then ends the timed block and lifts the fence.
TEST(ServicesSandbox, TheGuardAndTheTimerStillRewriteCloseAndFence) {
    const std::optional<std::string> seen = InPrivateNetwork([] {
        TempDir dir;
        if (!StartDnsmasq("address=/facebook.com/192.0.2.10\naddress=/fbcdn.net/192.0.2.10"))
            return std::string("no dnsmasq");
        if (std::system("setpriv --help >/dev/null 2>&1") != 0) return std::string("no setpriv");
        Listen(kSiteV4, 443);
        // Stored as blocked for an hour, on a hosts file of the test's own: the system's
        // holds no section yet, as after another program rewrote it.
        const std::string own = dir.File("hosts");
        WriteBytes(own, "127.0.0.1 localhost\n");
        const std::string block = std::string(HUSHLINE_CLI_EXECUTABLE) + " --settings " + dir.File("settings.db") +
                                  " --hosts " + own + " block facebook --for 1h >/dev/null 2>&1 </dev/null";
        if (std::system(block.c_str()) != 0) return std::string("the block failed");
        // The system's programs read-only, as ProtectSystem makes them.
        if (::mount("/usr", "/usr", nullptr, MS_BIND | MS_REC, nullptr) != 0 ||
            ::mount(nullptr, "/usr", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("no read-only /usr");
        const Connection site = Connect(kSiteV4, 8080);

        std::string result = InServicesSandbox(dir, "guard run").substr(0, 8) + "\n";
        result += std::string("hosts ") +
                  (ReadBytes("/etc/hosts").find("0.0.0.0 www.facebook.com") != std::string::npos ? "blocks"
                                                                                                 : "does not block") +
                  ", site " + Fate(site) + ", new: " + TryConnect(kSiteV4, 443) + "\n";
        // An hour later: the block has ended.
        Exec(dir.File("settings.db"),
             "UPDATE Schedule SET Created = strftime('%s', 'now') - 3600, "
             "Checked = strftime('%s', 'now') - 3600, Until = strftime('%s', 'now') - 1");
        result += InServicesSandbox(dir, "schedule run");
        result += std::string("hosts ") +
                  (ReadBytes("/etc/hosts").find("0.0.0.0 www.facebook.com") != std::string::npos ? "blocks"
                                                                                                 : "does not block") +
                  ", new: " + TryConnect(kSiteV4, 443) + "\n";
        return result;
    });
    if (!seen) GTEST_SKIP() << "no private network namespace here";
    if (*seen == "no dnsmasq") GTEST_SKIP() << "dnsmasq is not installed";
    if (*seen == "no setpriv") GTEST_SKIP() << "setpriv (util-linux) is not installed";
    EXPECT_EQ(*seen,
              "exit 0: \n"
              "hosts blocks, site closed, new: refused\n"
              "exit 0: Unblocked: Facebook\n"
              "hosts does not block, new: connected\n");
}

}  // namespace
}  // namespace hushline::test
