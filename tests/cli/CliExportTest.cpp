// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "engine/networks/Catalogue.h"
#include "engine/outputs/HostExport.h"
#include "engine/hosts/HostLines.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/PlantedFile.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// The names the fixture's blocked networks give, in list order, each once: Mix, Tinder
// (built-in, sorted by name), then the custom networks as stored: Forum (the "www." rule
// repeats forum.example), a custom Mix (Mix's table again, stumbleupon.com again, then its
// own name and the "www." counterpart of its first site), and Odd, of which only a.b is a
// host name a server can take.
const std::vector<std::string> kBlockedHosts = {
    "www.mix.com",   "mix.com",          "stumbleupon.com",         "www.tinder.com",
    "tinder.com",    "api.gotinder.com", "images-ssl.gotinder.com", "www.forum.example",
    "forum.example", "extra.example",    "www.stumbleupon.com",     "a.b",
};

std::string LeftOut(const std::string& format) {
    std::string lines;
    for (const char* host : {"2", ".lead.example", "www.2"})
        lines += std::string("Left out \"") + host + "\": not a host name the " + format + " format can carry.\n";
    return lines;
}

// Builds the whole expected output by hand, so the tests compare complete bytes and not fragments.
// The serial matters for rpz alone; callers pass 0 for the other formats. A format name that
// matches no branch gives an empty text.
std::string Expected(const std::string& format, std::uint32_t serial) {
    std::string text;
    // The header is added before the loop, so an export with no hosts still holds it.
    if (format == "unbound") text = "server:\n";
    if (format == "rpz")
        text = "$TTL 60\n@ IN SOA localhost. hostmaster.localhost. " + std::to_string(serial) +
               " 3600 600 604800 60\n@ IN NS localhost.\n";
    for (const std::string& host : kBlockedHosts) {
        if (format == "hosts") {
            text += "0.0.0.0 " + host + "\n";
            // The IPv6 line follows its IPv4 line host by host, and is expected just where the
            // engine says the platform writes such lines. In the dnsmasq format both addresses are
            // expected on every platform.
            if (HostLines::PlatformWritesIpv6Lines()) text += ":: " + host + "\n";
        }
        if (format == "dnsmasq") text += "address=/" + host + "/0.0.0.0\naddress=/" + host + "/::\n";
        if (format == "unbound") text += "local-zone: \"" + host + ".\" always_null\n";
        // Two records per host: the name itself and a wildcard for the names below it, so a.b
        // gives "a.b CNAME ." and "*.a.b CNAME .".
        if (format == "rpz") text += host + " CNAME .\n*." + host + " CNAME .\n";
        if (format == "domains") text += host + "\n";
    }
    return text;
}

// Cast to the width of the rpz serial, so the two can be compared directly.
std::uint32_t Now() { return static_cast<std::uint32_t>(std::time(nullptr)); }

class CliExport : public CliFixture {
protected:
    void SetUp() override {
        // Has to come first: the statements below write straight into the tables of the settings
        // file that this run creates.
        CreateSettings();
        SetBuiltinStatus("Mix", 1);
        SetBuiltinStatus("Tinder", 1);
        InsertCustom("Forum", "www.forum.example,forum.example", 1);
        InsertCustom("Mix", "stumbleupon.com,extra.example", 1);
        InsertCustom("Odd", "2,.lead.example,a.b", 1);
        // Stored with status 0, so its host must be missing from a plain export and present with
        // --all.
        InsertCustom("Quiet", "quiet.example", 0);
        // Taken after the last insert; an earlier copy would make the set-up's own rows look like
        // a change made by the export.
        settingsBefore = ReadBytes(settingsPath);
    }

    // Checks that the export changed neither the hosts file nor the settings.
    void ExpectNothingElseChanged() const {
        EXPECT_EQ(Hosts(), kOriginalHosts);
        EXPECT_EQ(ReadBytes(settingsPath), settingsBefore);
        // An export that left a temporary file behind would show up here.
        EXPECT_TRUE(TempDirIsEmpty());
    }

    // Identifies the file standing at a path. lstat looks at the path itself, so a link would give
    // its own number and not that of its target.
    static ino_t Inode(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st.st_ino;
    }

    std::string settingsBefore;
};

class CliExportFormat : public CliExport, public ::testing::WithParamInterface<std::string> {};

TEST_P(CliExportFormat, WritesTheBlockedHostsToStandardOutput) {
    // The clock is read on both sides of the run because the test cannot know the exact second in
    // which the program took its serial.
    const std::uint32_t before = Now();
    const CliRun run = Run({"export", GetParam()});
    const std::uint32_t after = Now();
    EXPECT_EQ(run.exitCode, 0);
    // Names left out are reported on the error stream and leave the exit code at 0, so standard
    // output stays a pure list that can be piped on.
    EXPECT_EQ(run.err, LeftOut(GetParam()));
    if (GetParam() == "rpz") {
        // The zone's serial is the time of the export.
        const std::optional<std::uint32_t> serial = HostExport::RpzSerial(run.out);
        ASSERT_TRUE(serial.has_value()) << run.out;
        EXPECT_GE(*serial, before);
        EXPECT_LE(*serial, after);
        // The serial found in the output is put back into the expected text, so every other byte
        // of the zone is still compared exactly.
        EXPECT_EQ(run.out, Expected(GetParam(), *serial));
    } else {
        EXPECT_EQ(run.out, Expected(GetParam(), 0));
    }
    ExpectNothingElseChanged();
}

TEST_P(CliExportFormat, WritesTheSameBytesIntoAFileReadableByTheServer) {
    const std::string path = dir.File("export." + GetParam());
    const CliRun run = Run({"export", GetParam(), path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, LeftOut(GetParam()));
    const std::string bytes = ReadBytes(path);
    // The serial is read from the file itself. Where none is found 0 is passed, which Expected
    // ignores for every format but rpz.
    EXPECT_EQ(bytes, Expected(GetParam(), HostExport::RpzSerial(bytes).value_or(0)));
    // Expects mode 0644, so a server running as another user can read the list. The mask keeps the
    // nine permission bits and drops the set-id and sticky bits from the comparison.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    ExpectNothingElseChanged();

    // Again with nothing changed: the file is left as it is, its rpz serial too.
    const ino_t inode = Inode(path);
    const CliRun again = Run({"export", GetParam(), path});
    EXPECT_EQ(again.exitCode, 0);
    // The names left out are reported again, even though the file needs no writing.
    EXPECT_EQ(again.err, LeftOut(GetParam()));
    // Both checks are needed. A replacement within the same second could carry the same rpz serial
    // and so the same bytes, but would show as another inode; a rewrite in place would keep the
    // inode but could change the bytes.
    EXPECT_EQ(Inode(path), inode);
    EXPECT_EQ(ReadBytes(path), bytes);
}

// The format name becomes the last part of the test's name, as in
// Formats/CliExportFormat.WritesTheBlockedHostsToStandardOutput/rpz. GoogleTest takes letters,
// digits and underscores there, so a new format with a hyphen would need a changed name.
INSTANTIATE_TEST_SUITE_P(Formats, CliExportFormat, ::testing::Values("hosts", "dnsmasq", "unbound", "rpz", "domains"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(CliExport, AllTakesEveryNetworkWhereverItStands) {
    // The option is tried before and after the format name, and both runs must print the same
    // list.
    const CliRun first = Run({"export", "--all", "domains"});
    const CliRun last = Run({"export", "domains", "--all"});
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.err, LeftOut("domains"));
    EXPECT_EQ(last.out, first.out);

    std::vector<std::string> hosts;
    // Splits at line breaks: for "a\nb\n" it takes "a" from 0 to 1, then "b" from 2 to 3, and
    // stops when the search from 4 finds nothing. Text after the last line break would not be
    // collected.
    for (std::size_t at = 0, end; (end = first.out.find('\n', at)) != std::string::npos; at = end + 1)
        hosts.push_back(first.out.substr(at, end - at));
    // A set drops duplicates, so equal sizes mean that no host is listed twice, though networks
    // share hosts.
    EXPECT_EQ(std::set<std::string>(hosts.begin(), hosts.end()).size(), hosts.size());
    // The list's first row is Badoo; the unblocked custom network comes last.
    EXPECT_EQ(hosts.front(), "www.badoo.com");
    EXPECT_EQ(hosts.back(), "www.quiet.example");
    // Checks presence and not position, since a host shared by several networks stands where it
    // first came up.
    for (int i = 0; i < Catalogue::kCount; ++i) {
        const HostTable table = Catalogue::TableFor(Catalogue::Name(i));
        for (int e = 0; e < table.count; ++e) {
            const std::string host = std::string(table.entries[e]);
            EXPECT_NE(std::find(hosts.begin(), hosts.end(), host), hosts.end()) << host;
        }
    }
    ExpectNothingElseChanged();
}

TEST_F(CliExport, NothingBlockedGivesAnEmptyListThatIsStillAValidFile) {
    // Clears the custom networks as well as the built-in ones, which the empty list below depends
    // on.
    ASSERT_EQ(Run({"unblock", "--all"}).exitCode, 0);
    const CliRun domains = Run({"export", "domains"});
    EXPECT_EQ(domains.exitCode, 0);
    EXPECT_EQ(domains.out, "");
    // With Odd unblocked its unusable names are not looked at, so there is nothing to report.
    EXPECT_EQ(domains.err, "");
    const CliRun unbound = Run({"export", "unbound"});
    // The header stays although no zone follows it.
    EXPECT_EQ(unbound.out, "server:\n");
}

TEST_F(CliExport, RpzFileGetsAHigherSerialWhenTheBlocksChange) {
    const std::string path = dir.File("db.rpz");
    ASSERT_EQ(Run({"export", "rpz", path}).exitCode, 0);
    const std::optional<std::uint32_t> first = HostExport::RpzSerial(ReadBytes(path));
    ASSERT_TRUE(first.has_value());
    // Changes the list between the exports; without a change the file would be left alone and keep
    // its first serial.
    ASSERT_EQ(Run({"block", "vk"}).exitCode, 0);
    const std::uint32_t before = Now();
    ASSERT_EQ(Run({"export", "rpz", path}).exitCode, 0);
    const std::string bytes = ReadBytes(path);
    const std::optional<std::uint32_t> second = HostExport::RpzSerial(bytes);
    ASSERT_TRUE(second.has_value());
    // Must hold even when both exports fall into the same second: if the first serial was 1000 and
    // the clock still says 1000, the second must be at least 1001. For that reason the test sets
    // no upper limit from the clock.
    EXPECT_GT(*second, *first);
    EXPECT_GE(*second, before);
    EXPECT_NE(bytes.find("\nvk.com CNAME .\n*.vk.com CNAME .\n"), std::string::npos);
}

TEST_F(CliExport, ALinkAtTheFileIsReplacedNeverFollowed) {
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "keep\n");
    const std::string path = dir.File("export.conf");
    fs::create_symlink(victim, path);
    const CliRun run = Run({"export", "dnsmasq", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Checked apart from the content, because reading through a link that was still there could
    // give the right bytes too.
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(path), Expected("dnsmasq", 0));
    EXPECT_EQ(ReadBytes(victim), "keep\n");
}

TEST_F(CliExport, AFileThatCannotBeWrittenFailsWithItsMessage) {
    const std::string path = dir.File("missing-folder/export.conf");
    const CliRun run = Run({"export", "unbound", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The names left out are reported first, so the list was already built when the write failed.
    EXPECT_EQ(run.err, LeftOut("unbound") + "Failed to write the export file \"" + path +
                           "\". Make sure its folder exists and you have permission to write there.\n");
    // The export must not create the absent folder to make the write succeed.
    EXPECT_FALSE(fs::exists(dir.File("missing-folder")));
    ExpectNothingElseChanged();
}

// A named pipe at FILE would have held the command for ever, read before it is replaced;
// it, a folder and a device are left alone at once, with a message that says why.
TEST_F(CliExport, AnythingButAPlainFileOrALinkAtTheFileIsRefusedAtOnce) {
    const std::string pipe = dir.File("pipe.conf");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    const std::string folder = dir.File("folder.conf");
    fs::create_directory(folder);
    const std::string device = dir.File("null.conf");
    const bool madeDevice = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;  // root may
    for (const std::string& path : {pipe, folder, device}) {
        // Without the right to make a device nothing stands at that path, and the export would
        // simply succeed there.
        if (path == device && !madeDevice) continue;
        SCOPED_TRACE(path);
        const CliRun run = Run({"export", "domains", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // The message stands alone, without the lines about names left out that other exports of
        // this list give.
        EXPECT_EQ(run.err, "Nothing was exported: \"" + path +
                               "\" is not a plain file (a folder, a named pipe or a device is there), and it was left "
                               "alone.\n");
        ExpectNothingElseChanged();
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_directory(folder));
    // One that a reader holds gets nothing either.
    PipeReader reader(pipe);
    // With a reader attached, opening the pipe for writing would succeed at once instead of
    // waiting, so this catches an export that writes whenever it can.
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(Run({"export", "hosts", pipe}).exitCode, 1);
    EXPECT_EQ(reader.Drain(), "");
}

// The file root writes is root's and 0644, whoever owned what stood at its name and
// whatever it allowed, the very bytes of the export included.
TEST_F(CliExport, ThePlantedFileOfAnotherUserIsReplacedByOneOfTheWriters) {
    const PlantedLook planted = kPlantedLooks[std::size(kPlantedLooks) - 1];
    // Guards the choice of the last entry: if the table is reordered, this fails instead of
    // quietly testing a file of the same user. It stands before the skip, so it is checked without
    // root as well.
    ASSERT_TRUE(planted.someoneElses);
    if (::geteuid() != 0) GTEST_SKIP() << "planting a file as another user needs root";
    // The second round matters most: equal bytes would normally leave the file as it is, but here
    // the foreign owner and mode must still cause a replacement.
    for (const bool sameBytes : {false, true}) {
        SCOPED_TRACE(sameBytes ? "the same bytes" : "other bytes");
        const std::string path = dir.File("planted.conf");
        WriteBytes(path, sameBytes ? Expected("domains", 0) : "planted\n");
        ASSERT_TRUE(Plant(path, planted));
        const CliRun run = Run({"export", "domains", path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadBytes(path), Expected("domains", 0));
        ExpectTheWritersNewFile(path);
    }
}

TEST_F(CliExport, NamesWithControlBytesAreLeftOutAndShownEscaped) {
    // Added after the networks of SetUp, so its hosts and its messages follow all of theirs.
    InsertCustom("Odd bytes", "ok.example,bad\x1b[2Jname.example,quote\".example", 1);
    const CliRun run = Run({"export", "domains"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, Expected("domains", 0) + "ok.example\nwww.ok.example\n");
    EXPECT_EQ(run.err, LeftOut("domains") +
                           "Left out \"bad\\x1b[2jname.example\": not a host name the domains format can carry.\n"
                           "Left out \"quote\\x22.example\": not a host name the domains format can carry.\n");
}

TEST_F(CliExport, AStoredPasswordIsAskedForFirst) {
    // No password is stored yet, so the first input line is already the new one.
    ASSERT_EQ(Run({"password"}, "open sesame\n").exitCode, 0);
    const std::string path = dir.File("export.conf");
    const CliRun refused = Run({"export", "domains", path}, "wrong\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    // The refusal must come before the file is created, not just before it is filled.
    EXPECT_FALSE(fs::exists(path));
    const CliRun json = Run({"status", "--json"}, "wrong\n");
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_EQ(json.out, "");

    const CliRun run = Run({"export", "domains", path}, "open sesame\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadBytes(path), Expected("domains", 0));
}

}  // namespace
}  // namespace hushline::test
