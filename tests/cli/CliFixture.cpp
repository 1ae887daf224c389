// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cli/CliFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/networks/Catalogue.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsSection.h"
#include "platform/LineEnding.h"
#include "platform/SystemPaths.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {

namespace {
// A text as an SQL literal, for the test's own statements.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        // An apostrophe inside an SQL literal is written twice: it's becomes 'it''s'.
        if (c == '\'') out += '\'';
    }
    return out + "'";
}
}  // namespace

// Members are initialised in the order of their declaration, so dir must stay declared before the
// two paths and the process that are built after it. Only the hosts file is written here;
// settings.db is just a path until CreateSettings or a first run makes the file.
CliFixture::CliFixture()
    : hostsPath(dir.File("hosts")), settingsPath(dir.File("settings.db")), process(HUSHLINE_CLI_EXECUTABLE) {
    WriteBytes(hostsPath, InNativeLineEnding(kOriginalHosts));
    // The rewrite's temporary files go to the directory of the test, never to /tmp.
#ifdef _WIN32
    // Windows finds its temporary folder through TMP; its system libraries need SystemRoot.
    const char* systemRoot = std::getenv("SystemRoot");
    // getenv gives null for an unset variable, and a std::string must not be built from null,
    // hence the fallback path.
    process.SetEnvironment({"TMP=" + dir.File("tmp"), "TEMP=" + dir.File("tmp"),
                            std::string("SystemRoot=") + (systemRoot != nullptr ? systemRoot : "C:\\windows")});
#else
    // The C locale keeps system messages and sorting the same on every machine.
    process.SetEnvironment({"TMPDIR=" + dir.File("tmp"), "PATH=/usr/bin:/bin", "LC_ALL=C"});
#endif
}

// Puts the two file options before the command, so Run({"status"}) becomes --hosts FILE --settings
// FILE status. The input is what the program finds on its standard input; password tests depend on
// its exact line breaks.
CliRun CliFixture::Run(const std::vector<std::string>& args, const std::string& input) const {
    std::vector<std::string> all{"--hosts", SystemPaths::Utf8Path(hostsPath), "--settings",
                                 SystemPaths::Utf8Path(settingsPath)};
    all.insert(all.end(), args.begin(), args.end());
    return process.Run(all, input);
}

// Builds the same command line as Run, but the program sits at a terminal and each answer is
// paired with the prompt it belongs to.
CliRun CliFixture::RunOnTerminal(const std::vector<std::string>& args,
                                 const std::vector<TerminalAnswer>& answers) const {
    std::vector<std::string> all{"--hosts", SystemPaths::Utf8Path(hostsPath), "--settings",
                                 SystemPaths::Utf8Path(settingsPath)};
    all.insert(all.end(), args.begin(), args.end());
    return process.RunOnTerminal(all, answers);
}

CliRun CliFixture::RunBare(const std::vector<std::string>& args, const std::string& input) const {
    return process.Run(args, input);
}

// Uses status because it makes the file without blocking anything. Call it before the helpers that
// write rows, which need the tables. A failed assertion leaves this function but not its caller.
void CliFixture::CreateSettings() const {
    const CliRun run = Run({"status"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(std::filesystem::exists(settingsPath));
}

// Writes the row directly, without the program, so the hosts file is not rewritten to match. SQL
// treats an update that finds no row as a success, so a misspelled name goes unnoticed here.
void CliFixture::SetBuiltinStatus(const std::string& name, int status) const {
    Exec(settingsPath, "UPDATE Settings SET ValueInt=" + std::to_string(status) + " WHERE Name=" + Quoted(name));
}

// Also bypasses the program and its checks, which lets tests store site lists with unusable names.
// Insertion order becomes the order of the custom networks.
void CliFixture::InsertCustom(const std::string& name, const std::string& siteList, int status) const {
    Exec(settingsPath, "INSERT INTO CustomSites(Name, Status, SiteList) VALUES (" + Quoted(name) + ", " +
                           std::to_string(status) + ", " + Quoted(siteList) + ")");
}

std::string CliFixture::BuiltinStatus(const std::string& name) const {
    return One(settingsPath, "SELECT ValueInt FROM Settings WHERE Name=" + Quoted(name));
}

// Asks for each network in turn, so expected lists must be written in catalogue order, such as
// Facebook before Twitter, whatever order they were blocked in.
std::vector<std::string> CliFixture::BlockedBuiltins() const {
    std::vector<std::string> blocked;
    for (int i = 0; i < Catalogue::kCount; ++i)
        if (BuiltinStatus(Catalogue::Name(i)) == "1") blocked.push_back(Catalogue::Name(i));
    return blocked;
}

Rows CliFixture::CustomSites() const {
    // Without the ORDER BY, SQLite would promise no order and comparisons of whole lists could
    // fail at random. The status comes back as text, such as "0".
    return Query(settingsPath, "SELECT Name, Status, SiteList FROM CustomSites ORDER BY rowid");
}

std::string CliFixture::Hosts() const {
    const std::string bytes = ReadBytes(hostsPath);
    if (kNativeLineEnding == LineEnding::Lf) return bytes;
    // A Windows hosts file is text with CR LF throughout: every line break must be one,
    // and the expectations, written with LF, are compared with the file read as text.
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // For "a\nb" this reports byte 1. The failure is recorded and the reading goes on, so one
        // run lists every bad line break.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ADD_FAILURE() << "a line break without CR at byte " << i;
        // Drops a CR just where an LF follows; a stray CR stays in the text and makes the
        // comparison fail.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

// Expects text with bare LF: a text that already had CR LF would come out as CR CR LF.
std::string CliFixture::InNativeLineEnding(const std::string& text) {
    if (kNativeLineEnding == LineEnding::Lf) return text;
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool CliFixture::TempDirIsEmpty() const { return std::filesystem::is_empty(dir.File("tmp")); }

// The lines bring their own leading breaks, so one host gives the start marker, an empty line, the
// host line, an empty line and the end marker. With no lines, two empty lines stand between the
// markers. No line break follows the end marker.
std::string CliFixture::HostsWithSection(const std::string& lines) {
    return kOriginalHosts + "\n" + HostsSection::kStartMarker + "\n" + lines + "\n\n" + HostsSection::kEndMarker;
}

std::string CliFixture::LinesFor(const std::vector<std::string>& hosts) {
    std::string lines;
    for (const std::string& host : hosts) {
        lines += "\n0.0.0.0 " + host;
        if (HostLines::PlatformWritesIpv6Lines()) lines += "\n:: " + host;
    }
    return lines;
}

std::string CliFixture::TableLines(const std::string& network) {
    std::vector<std::string> hosts;
    // A name without a table would give no lines and could agree with an empty section by
    // accident, so the count is checked.
    const HostTable table = Catalogue::TableFor(network.c_str());
    EXPECT_GT(table.count, 0) << network;
    for (int i = 0; i < table.count; ++i) hosts.push_back(std::string(table.entries[i]));
    return LinesFor(hosts);
}

// Walks the list order and not the argument, so {"YY", "Badoo"} gives Badoo's lines first and a
// repeated name counts once. Names outside the built-in list, custom ones included, are passed
// over.
std::string CliFixture::LinesOf(const std::vector<std::string>& networks) {
    std::string lines;
    for (const std::string& name : kListOrder)
        if (std::find(networks.begin(), networks.end(), name) != networks.end()) lines += TableLines(name);
    return lines;
}

}  // namespace hushline::test
