// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/networks/Catalogue.h"
#include "engine/outputs/HostExport.h"
#include "engine/hosts/HostLines.h"
#include "platform/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NamedPipe.h"
#include "tests/support/PlantedFile.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

namespace fs = std::filesystem;
using Format = HostExport::Format;
using Hosts = std::vector<std::string>;
using test::ReadBytes;
using test::WriteBytes;

// Two catalogue-like names, a custom one, and the names a website list can hold that no
// server can take: the "2" a list may begin with, its "www." counterpart, a leading dot,
// "www." alone.
const Hosts kHosts = {"www.mix.com", "mix.com", "a.b", "2", ".lead.example", "www.2", "www."};
const Hosts kLeftOut = {"2", ".lead.example", "www.2", "www."};

// The defaults apply only to arguments left out. A call such as Options({}, 100) passes the zero
// value of Ipv6Lines and not the default Without, so tests that compare such an export with one
// made by Options() need both to render alike.
HostExport::Options Options(HostExport::Ipv6Lines ipv6 = HostExport::Ipv6Lines::Without, std::uint32_t serial = 7) {
    HostExport::Options options;
    options.ipv6Lines = ipv6;
    options.serial = serial;
    return options;
}

// One format with the exact text expected for kHosts at serial 7. The label becomes part of the
// test's name, so it must be unique and made of letters and digits.
struct RenderCase {
    const char* label;
    Format format;
    HostExport::Ipv6Lines ipv6;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the bytes of the struct. It has to stay in the namespace of RenderCase.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.label; }

class HostExportRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(HostExportRender, WritesTheExactBytesAndListsWhatItLeftOut) {
    const HostExport::Export exported = HostExport::Render(GetParam().format, kHosts, Options(GetParam().ipv6, 7));
    EXPECT_EQ(exported.text, GetParam().text);
    // One list serves all the formats: which of these names are left out doesn't depend on the
    // format or on the IPv6 switch.
    EXPECT_EQ(exported.leftOut, kLeftOut);
}

// The start of a zone with serial 7, the default of Options(). An export with another serial can't
// be compared with it.
const char* const kRpzHead =
    "$TTL 60\n"
    "@ IN SOA localhost. hostmaster.localhost. 7 3600 600 604800 60\n"
    "@ IN NS localhost.\n";

INSTANTIATE_TEST_SUITE_P(
    Formats, HostExportRender,
    ::testing::ValuesIn(std::vector<RenderCase>{
        {"Hosts", Format::Hosts, HostExport::Ipv6Lines::Without, "0.0.0.0 www.mix.com\n0.0.0.0 mix.com\n0.0.0.0 a.b\n"},
        {"HostsWithIpv6Lines", Format::Hosts, HostExport::Ipv6Lines::With,
         "0.0.0.0 www.mix.com\n:: www.mix.com\n0.0.0.0 mix.com\n:: mix.com\n0.0.0.0 a.b\n:: a.b\n"},
        {"Dnsmasq", Format::Dnsmasq, HostExport::Ipv6Lines::With,
         "address=/www.mix.com/0.0.0.0\naddress=/www.mix.com/::\naddress=/mix.com/0.0.0.0\naddress=/mix.com/::\n"
         "address=/a.b/0.0.0.0\naddress=/a.b/::\n"},
        {"Unbound", Format::Unbound, HostExport::Ipv6Lines::With,
         "server:\nlocal-zone: \"www.mix.com.\" always_null\nlocal-zone: \"mix.com.\" always_null\n"
         "local-zone: \"a.b.\" always_null\n"},
        {"Rpz", Format::Rpz, HostExport::Ipv6Lines::With,
         "$TTL 60\n@ IN SOA localhost. hostmaster.localhost. 7 3600 600 604800 60\n@ IN NS localhost.\n"
         "www.mix.com CNAME .\n*.www.mix.com CNAME .\nmix.com CNAME .\n*.mix.com CNAME .\na.b CNAME .\n*.a.b CNAME "
         ".\n"},
        {"Domains", Format::Domains, HostExport::Ipv6Lines::With, "www.mix.com\nmix.com\na.b\n"},
    }),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.label); });

// An empty host list still gives the fixed head of a format: "server:" for Unbound and the SOA and
// NS records for Rpz. The line formats have no head and become an empty text.
TEST(HostExport, NothingToBlockLeavesAFileTheServerStillAccepts) {
    const HostExport::Options options = Options();
    EXPECT_EQ(HostExport::Render(Format::Hosts, {}, options).text, "");
    EXPECT_EQ(HostExport::Render(Format::Dnsmasq, {}, options).text, "");
    EXPECT_EQ(HostExport::Render(Format::Unbound, {}, options).text, "server:\n");
    EXPECT_EQ(HostExport::Render(Format::Rpz, {}, options).text, kRpzHead);
    EXPECT_EQ(HostExport::Render(Format::Domains, {}, options).text, "");
}

TEST(HostExport, TheIpv6SwitchFollowsThePlatform) {
#ifdef __linux__
    EXPECT_TRUE(HostLines::PlatformWritesIpv6Lines());
#endif
    // Made directly and not by the Options() helper, which sets the switch itself and would hide
    // the built-in default.
    const HostExport::Options defaults;
    EXPECT_EQ(defaults.ipv6Lines == HostExport::Ipv6Lines::With, HostLines::PlatformWritesIpv6Lines());
}

TEST(HostExport, FormatWordsAreExactAndRoundTrip) {
    for (const Format format : {Format::Hosts, Format::Dnsmasq, Format::Unbound, Format::Rpz, Format::Domains}) {
        const std::optional<Format> named = HostExport::FormatNamed(HostExport::NameOf(format));
        ASSERT_TRUE(named.has_value()) << HostExport::NameOf(format);
        EXPECT_EQ(*named, format);
    }
    // Words are matched whole and by case: a capital, a trailing blank, a missing or an added
    // letter is enough to refuse one.
    for (const char* word : {"", "Hosts", "DNSMASQ", "bind", "host", "rpz ", "domain"})
        EXPECT_FALSE(HostExport::FormatNamed(word).has_value()) << word;
}

struct CarryCase {
    std::string host;
    bool carried;
};

TEST(HostExport, CarriesValidDnsNamesOnly) {
    const std::string label63(63, 'a');
    const std::vector<CarryCase> cases = {
        {"a.b", true},
        {"www.twitter.com", true},
        {"abs-0.twimg.com", true},
        {"64.media.tumblr.com", true},  // digits are fine but in the last label
        {"xn--80ak6aa92e.com", true},
        {"Mixed.Case.Example", true},
        {label63 + ".com", true},
        {"", false},
        {"2", false},
        {"www.2", false},
        {"1.2.3.4", false},
        {"localhost", false},
        {"com", false},
        {".lead.example", false},
        {"trailing.example.", false},
        {"www.", false},
        {"double..dot.example", false},
        {"-lead.example", false},
        {"trail-.example", false},
        {"under_score.example", false},
        {"space d.example", false},
        {"star*.example", false},
        {"slash/.example", false},
        {"quote\".example", false},
        {"line\nbreak.example", false},
        {"caf\xc3\xa9.example", false},
        {std::string(64, 'a') + ".com", false},
    };
    for (const CarryCase& c : cases)
        for (const Format format : {Format::Hosts, Format::Dnsmasq, Format::Unbound, Format::Rpz, Format::Domains})
            EXPECT_EQ(HostExport::CanCarry(format, c.host), c.carried) << HostExport::NameOf(format) << " " << c.host;
}

TEST(HostExport, NamesFitTheLengthOfADnsNameAndRpzLeavesRoomForTheWildcardAndTheZone) {
    // "*." + host + "." + zone stays within 253 bytes: 238 bytes are left for the host.
    const std::string label63(63, 'a');
    // Three labels of 63 bytes with their dots make 192 bytes; 42 more and ".com" make 238. The
    // assertion below ties this to the length of kRpzZone, so a longer or shorter zone name stops
    // the test here until the 42 is adjusted.
    const std::string fits = label63 + "." + label63 + "." + label63 + "." + std::string(42, 'b') + ".com";
    ASSERT_EQ(fits.size(), 253 - 3 - std::string(HostExport::kRpzZone).size());
    EXPECT_TRUE(HostExport::CanCarry(Format::Rpz, fits));
    EXPECT_FALSE(HostExport::CanCarry(Format::Rpz, "c." + fits));
    // Render must judge by the same limit as CanCarry: the name of 238 bytes is written, and the
    // one of 240 is reported as left out.
    const HostExport::Export exported = HostExport::Render(Format::Rpz, {fits, "c." + fits}, Options());
    EXPECT_EQ(exported.leftOut, Hosts{"c." + fits});

    // The other formats take names up to the 253 bytes of any DNS name.
    const std::string longest = label63 + "." + label63 + "." + label63 + "." + std::string(57, 'b') + ".com";
    ASSERT_EQ(longest.size(), 253u);
    for (const Format format : {Format::Hosts, Format::Dnsmasq, Format::Unbound, Format::Domains}) {
        EXPECT_TRUE(HostExport::CanCarry(format, longest)) << HostExport::NameOf(format);
        EXPECT_FALSE(HostExport::CanCarry(format, "c." + longest)) << HostExport::NameOf(format);
    }
}

// Render drops a name it can't carry and only lists it in leftOut, so an unfit catalogue entry
// would leave a site unblocked in the export. This walks through each table to catch such an entry
// when the catalogue changes.
TEST(HostExport, EveryCatalogueHostIsCarriedByEveryFormat) {
    for (int i = 0; i < Catalogue::kCount; ++i) {
        const HostTable table = Catalogue::TableFor(Catalogue::Name(i));
        for (int e = 0; e < table.count; ++e) {
            const std::string host = std::string(table.entries[e]);
            for (const Format format : {Format::Hosts, Format::Dnsmasq, Format::Unbound, Format::Rpz, Format::Domains})
                EXPECT_TRUE(HostExport::CanCarry(format, host)) << HostExport::NameOf(format) << " " << host;
        }
    }
}

// The serial is an unsigned 32-bit number: 4294967295 is the largest and is read back, and
// 4294967296 is refused rather than wrapped to 0. Zero is a valid serial, which is why absence is
// an empty optional and not 0.
TEST(HostExport, RpzSerialIsReadBackFromTheSoaLine) {
    const HostExport::Export exported = HostExport::Render(Format::Rpz, {"a.b"}, Options({}, 4294967295u));
    EXPECT_EQ(HostExport::RpzSerial(exported.text), std::optional<std::uint32_t>(4294967295u));
    EXPECT_EQ(HostExport::RpzSerial(HostExport::Render(Format::Rpz, {}, Options({}, 0)).text),
              std::optional<std::uint32_t>(0));
    // Also refused are a serial that isn't a number, one with nothing after it, as a text cut off
    // at "12" might have lost digits, and an SOA line that doesn't start at the beginning of its
    // line.
    for (const char* text :
         {"", "a.b CNAME .\n", "@ IN SOA localhost. hostmaster.localhost. 4294967296 3600\n",
          "@ IN SOA localhost. hostmaster.localhost. x 3600\n", "@ IN SOA localhost. hostmaster.localhost. 12",
          " @ IN SOA localhost. hostmaster.localhost. 1 3\n"})
        EXPECT_FALSE(HostExport::RpzSerial(text).has_value()) << text;
}

// Saves to one path in a folder of its own, so whatever else turns up in that folder was left by
// Save. Tests may point path elsewhere before they call Save.
class HostExportSave : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(folder); }

    // Each call refills exported, so a test can check leftOut after any outcome, including
    // Unchanged and Failed.
    HostExport::SaveOutcome Save(Format format, const Hosts& hosts, std::uint32_t serial = 7) {
        return HostExport::Save(FileSystem::Default(), path, format, hosts, Options({}, serial), exported);
    }
    // What the export's folder holds besides the export: nothing, unless a staging file was left.
    std::vector<std::string> Others() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != "export.conf") names.push_back(entry.path().filename().string());
        return names;
    }
    static ino_t Inode(const std::string& file) {
        // lstat doesn't follow links, so a link at the path would give its own inode and not that
        // of its target.
        struct stat st {};
        EXPECT_EQ(::lstat(file.c_str(), &st), 0);
        return st.st_ino;
    }

    // Members are initialised in the order of declaration: folder needs dir, and path needs
    // folder, so these three must keep this order.
    test::TempDir dir;
    std::string folder = dir.File("out");
    std::string path = folder + "/export.conf";
    HostExport::Export exported;
};

TEST_F(HostExportSave, WritesANewFileThatTheServersOwnUserCanRead) {
    ASSERT_EQ(Save(Format::Dnsmasq, kHosts), HostExport::SaveOutcome::Written);
    // Save ran with Options({}, 7) and the expected text comes from Options(). Dnsmasq's output
    // depends on the IPv6 switch, so this holds only while the zero value of Ipv6Lines renders
    // like Without.
    EXPECT_EQ(ReadBytes(path), HostExport::Render(Format::Dnsmasq, kHosts, Options()).text);
    EXPECT_EQ(exported.leftOut, kLeftOut);
    // A server reads its files after it dropped root for a user of its own.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(Others().empty());
}

// The file that stood at the name gives the new one nothing: not its mode, and not (as root)
// the ownership of a user who planted it there to change what the server reads later.
TEST_F(HostExportSave, ReplacesAnOtherFileWholeWithANewFileOfTheWriters) {
    for (const test::PlantedLook& look : test::kPlantedLooks) {
        SCOPED_TRACE(look.label);
        // Far longer than the export, so writing over the old file without cutting it off would
        // leave a tail of 'x' and fail the comparison.
        WriteBytes(path, std::string(100000, 'x'));
        // A look that Plant reports it couldn't set up is passed over, and the others are still
        // tested.
        if (!test::Plant(path, look)) continue;
        // Read after planting and right before Save, so a different inode afterwards is the work
        // of Save.
        const ino_t before = Inode(path);
        ASSERT_EQ(Save(Format::Unbound, kHosts), HostExport::SaveOutcome::Written);
        EXPECT_EQ(ReadBytes(path), HostExport::Render(Format::Unbound, kHosts, Options()).text);
        test::ExpectTheWritersNewFile(path);
        // A new file renamed over the old one: a server reading at that moment sees one or the other.
        EXPECT_NE(Inode(path), before);
        EXPECT_TRUE(Others().empty());
    }
}

// "Unchanged" is for the writer's own file alone: the very bytes of the export in a file
// that someone else may change would stay theirs to change after the command said all
// was well.
TEST_F(HostExportSave, TheSameBytesInAFileOthersMayChangeAreWrittenAnew) {
    // The first two differ from the writer's own 0644 by one write bit each, 020 for the group and
    // 002 for others. The third keeps 0644 and changes only the owner, so each reason to write
    // anew is tested alone.
    const test::PlantedLook looks[] = {
        {"group may write", 0664, false},
        {"everybody may write", 0646, false},
        {"another user's", 0644, true},
    };
    for (const Format format : {Format::Domains, Format::Rpz}) {
        for (const test::PlantedLook& look : looks) {
            SCOPED_TRACE(std::string(HostExport::NameOf(format)) + ": " + look.label);
            // The round before leaves the writer's own file with the same bytes. Without the
            // removal the first Save would answer Unchanged and the assertion below would stop the
            // test.
            fs::remove(path);
            ASSERT_EQ(Save(format, {"a.b"}, 100), HostExport::SaveOutcome::Written);
            if (!test::Plant(path, look)) continue;
            const ino_t before = Inode(path);
            // Hosts and serial are the same as before, so the contents give no cause to write;
            // only the mode or the owner can.
            ASSERT_EQ(Save(format, {"a.b"}, 100), HostExport::SaveOutcome::Written);
            EXPECT_NE(Inode(path), before);
            test::ExpectTheWritersNewFile(path);
            EXPECT_EQ(Save(format, {"a.b"}, 100), HostExport::SaveOutcome::Unchanged) << "now it is the writer's";
        }
    }
}

// What is no plain file is neither read (a pipe would wait for a writer) nor replaced.
TEST_F(HostExportSave, AFolderAPipeOrADeviceAtThePathIsLeftAlone) {
    ASSERT_TRUE(test::MakeNamedPipe(path));
    // Starts as an outcome this test never expects, so a Save that didn't come back can't pass for
    // NotAFile.
    HostExport::SaveOutcome outcome = HostExport::SaveOutcome::Written;
    EXPECT_TRUE(test::ComesBackByItself(path, [&] { outcome = Save(Format::Domains, kHosts); }));
    EXPECT_EQ(outcome, HostExport::SaveOutcome::NotAFile);
    EXPECT_TRUE(fs::is_fifo(path));
    {
        // Opening a pipe for writing succeeds at once when a reader holds it, so here a careless
        // Save could get through. The empty drain shows that no byte was sent.
        test::PipeReader reader(path);
        ASSERT_TRUE(reader.Open());
        EXPECT_EQ(Save(Format::Domains, kHosts), HostExport::SaveOutcome::NotAFile) << "a reader holds it";
        EXPECT_EQ(reader.Drain(), "");
    }
    // The pipe has to go first, as mknod fails on a name that exists. Without the right to make
    // devices mknod fails too, and that part is passed over.
    fs::remove(path);
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {  // a null device, as root may make one
        EXPECT_EQ(Save(Format::Domains, kHosts), HostExport::SaveOutcome::NotAFile);
        EXPECT_TRUE(fs::is_character_file(path));
        fs::remove(path);
    }
    EXPECT_TRUE(Others().empty());
}

TEST_F(HostExportSave, LeavesAFileThatHoldsTheSameBytesUntouched) {
    ASSERT_EQ(Save(Format::Domains, kHosts), HostExport::SaveOutcome::Written);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // A day back, so that any write would move the time visibly, however coarse the clock of the
    // file system is.
    fs::last_write_time(path, old);
    const ino_t before = Inode(path);
    ASSERT_EQ(Save(Format::Domains, kHosts), HostExport::SaveOutcome::Unchanged);
    // The names left out are reported even when nothing is written, so a caller can warn about
    // them on each run.
    EXPECT_EQ(exported.leftOut, kLeftOut);
    EXPECT_EQ(Inode(path), before);
    EXPECT_EQ(fs::last_write_time(path), old);
    ASSERT_EQ(Save(Format::Domains, {"a.b"}), HostExport::SaveOutcome::Written);
    EXPECT_EQ(ReadBytes(path), "a.b\n");
}

// A secondary name server fetches a zone again only when its serial has gone up. A changed zone
// with the same or a lower serial would go unnoticed, and a new serial on an unchanged zone would
// cause a needless reload.
TEST_F(HostExportSave, RpzKeepsItsSerialWhileTheZoneIsTheSameAndOnlyEverRaisesIt) {
    ASSERT_EQ(Save(Format::Rpz, {"a.b"}, 100), HostExport::SaveOutcome::Written);
    EXPECT_EQ(HostExport::RpzSerial(ReadBytes(path)), std::optional<std::uint32_t>(100));
    // Later, same zone: nothing for a server to reload.
    ASSERT_EQ(Save(Format::Rpz, {"a.b"}, 200), HostExport::SaveOutcome::Unchanged);
    EXPECT_EQ(HostExport::RpzSerial(ReadBytes(path)), std::optional<std::uint32_t>(100));
    // Changed: the time given.
    ASSERT_EQ(Save(Format::Rpz, {"a.b", "c.d"}, 200), HostExport::SaveOutcome::Written);
    EXPECT_EQ(ReadBytes(path), HostExport::Render(Format::Rpz, {"a.b", "c.d"}, Options({}, 200)).text);
    // A serial ahead of the time (a date-style serial, a clock set back) is raised by one.
    ASSERT_EQ(Save(Format::Rpz, {"a.b"}, 150), HostExport::SaveOutcome::Written);
    EXPECT_EQ(HostExport::RpzSerial(ReadBytes(path)), std::optional<std::uint32_t>(201));
    WriteBytes(path, HostExport::Render(Format::Rpz, {"a.b"}, Options({}, 2024010101)).text);
    // The date-style serial 2024010101 is above the given 1700000000, so it goes up by one to
    // 2024010102 instead of falling back.
    ASSERT_EQ(Save(Format::Rpz, {"x.y"}, 1700000000), HostExport::SaveOutcome::Written);
    EXPECT_EQ(HostExport::RpzSerial(ReadBytes(path)), std::optional<std::uint32_t>(2024010102));
    // A file that is no zone of ours gives the time.
    WriteBytes(path, "something else\n");
    // No serial can be read from this text, so there is nothing to stay above and 300 is used,
    // although the zone saved before had a far higher one.
    ASSERT_EQ(Save(Format::Rpz, {"x.y"}, 300), HostExport::SaveOutcome::Written);
    EXPECT_EQ(HostExport::RpzSerial(ReadBytes(path)), std::optional<std::uint32_t>(300));
}

TEST_F(HostExportSave, ReplacesALinkAtThePathAndNeverWritesThroughIt) {
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "a.b\n");  // the very bytes of the export: still not read through the link
    fs::create_symlink(victim, path);
    // Written and not Unchanged: reading through the link would have found equal bytes and left
    // the link in place.
    ASSERT_EQ(Save(Format::Domains, {"a.b"}), HostExport::SaveOutcome::Written);
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(ReadBytes(path), "a.b\n");
    EXPECT_EQ(ReadBytes(victim), "a.b\n");

    // The second round uses a link whose target doesn't exist. Opening it for writing in the usual
    // way would create the target, so its absence afterwards shows that the link itself was
    // replaced.
    const std::string absent = dir.File("absent");
    fs::remove(path);
    fs::create_symlink(absent, path);
    ASSERT_EQ(Save(Format::Domains, {"c.d"}), HostExport::SaveOutcome::Written);
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_TRUE(Others().empty());
}

TEST_F(HostExportSave, FailsWithoutLeavingAnythingBehind) {
    // The parent folder is missing, and Save must fail without creating it.
    path = folder + "/missing/export.conf";
    EXPECT_EQ(Save(Format::Hosts, kHosts), HostExport::SaveOutcome::Failed);
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    // The rendered export and what it left out are still reported.
    EXPECT_EQ(exported.leftOut, kLeftOut);

    path = folder + "/export.conf";
    // A folder at the path gives NotAFile, not Failed: the writer found something there that it
    // won't replace. The file inside shows that the folder wasn't emptied or swapped.
    fs::create_directory(path);
    WriteBytes(path + "/inside", "keep");
    EXPECT_EQ(Save(Format::Hosts, kHosts), HostExport::SaveOutcome::NotAFile);
    EXPECT_EQ(ReadBytes(path + "/inside"), "keep");
    EXPECT_TRUE(Others().empty());
}

}  // namespace
}  // namespace hushline
