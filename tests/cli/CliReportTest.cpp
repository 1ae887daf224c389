// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <memory>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkModel.h"
#include "engine/outputs/ReportWriter.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"
#ifndef _WIN32
#include "tests/support/NamedPipe.h"
#endif

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// Runs the program's report command against a real settings file and compares the file it leaves
// with one built in-process by the engine's own ReportWriter. The shared set-up stores a mix of
// blocked and unblocked networks through the command line, and WindowReport then loads that same
// file into a model, fills the rows and writes them. The parameterized suites take each format
// through success and failure, while the plain tests pin the CSV text and the replacing of an
// existing file.
class CliReport : public CliFixture {
protected:
    void SetUp() override {
        CreateSettings();
        // The name carries an ampersand, angle brackets and double quotes, so that each format's
        // escaping has something to do.
        ASSERT_EQ(Run({"add", "tom & <Jerry> \"quoted\"", "tj.example"}).exitCode, 0);
        // Names are given in another case than the list's, which shows that matching ignores case;
        // Later stays unblocked, so custom rows of both statuses reach the report.
        ASSERT_EQ(Run({"block", "facebook", "qq & qzone", "TOM & <JERRY> \"QUOTED\""}).exitCode, 0);
        ASSERT_EQ(Run({"add", "Later", "later.example"}).exitCode, 0);
    }

    // What the window's writer makes of the same settings file, written in-process.
    std::string WindowReport(int format) const {
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(SettingsStore(settingsPath, FileSystem::Default()).LoadSettings(*model),
                  LoadOutcome::Loaded);
        MemoryNetworkRows rows;
        RefreshStatusList(rows, *model);
        // The base name "expected" keeps this file apart from the status files the program writes
        // in the same folder.
        const std::string path = dir.File(std::string("expected") + ReportWriter::Extension(format));
        EXPECT_TRUE(ReportWriter::WriteReport(FileSystem::Default(), format, rows, path));
        return ReadBytes(path);
    }
};

struct ReportCase {
    const char* label;
    const char* file;
    // A ReportWriter format; the failure suite also uses it as an index into its table of
    // messages.
    int format;
};

// Test names and failure reports show the case by its label.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.label; }

class CliReportFormat : public CliReport, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(CliReportFormat, IsByteForByteWhatTheWindowWrites) {
    const std::string path = dir.File(GetParam().file);
    const CliRun run = Run({"report", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    ASSERT_TRUE(fs::exists(path));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes, WindowReport(GetParam().format));
    // Independent of the writer: the list's content is in it, in CR LF text.
    EXPECT_NE(bytes.find("Facebook"), std::string::npos);
    EXPECT_NE(bytes.find("Later"), std::string::npos);
    if (GetParam().format != ReportWriter::Html) {
        EXPECT_NE(bytes.find("\r\n"), std::string::npos);
        // A bare LF right after a CR LF would mean that two kinds of line ending got mixed.
        EXPECT_EQ(bytes.find("\r\n\n"), std::string::npos);
    }
    EXPECT_TRUE(TempDirIsEmpty());
}

// The last two cases show that the extension is matched without regard to case and taken after the
// last dot: status.2024.backup.csv is CSV. Labels become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CliReportFormat,
                         ::testing::ValuesIn(std::vector<ReportCase>{
                             {"Html", "status.html", ReportWriter::Html},
                             {"Csv", "status.csv", ReportWriter::Csv},
                             {"Xml", "status.xml", ReportWriter::Xml},
                             {"Json", "status.json", ReportWriter::Json},
                             {"ExtensionInCapitals", "STATUS.Json", ReportWriter::Json},
                             {"DotsBeforeTheExtension", "status.2024.backup.csv", ReportWriter::Csv},
                         }),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.label); });

TEST_F(CliReport, CsvListsEveryRowInListOrder) {
    const std::string path = dir.File("status.csv");
    ASSERT_EQ(Run({"report", path}).exitCode, 0);
    const std::string csv = ReadBytes(path);
    const std::string head = "Social Network,Current Status\r\nBadoo,Not Blocked\r\nCrunchyroll,Not Blocked\r\n";
    EXPECT_EQ(csv.substr(0, head.size()), head);
    EXPECT_NE(csv.find("\r\nFacebook,Blocked\r\n"), std::string::npos);
    // YY closes the built-in networks and the custom ones follow in the order they were added. The
    // name with quotes is enclosed in quotes, with each inner one doubled.
    const std::string tail = "YY,Not Blocked\r\n\"Tom & <Jerry> \"\"quoted\"\"\",Blocked\r\nLater,Not Blocked\r\n";
    // Must stop the test here: with a shorter file the unsigned subtraction below would wrap and
    // substr would throw.
    ASSERT_GE(csv.size(), tail.size());
    EXPECT_EQ(csv.substr(csv.size() - tail.size()), tail);
}

TEST_F(CliReport, ReplacesAnExistingFile) {
    const std::string path = dir.File("status.xml");
    // If the old content were not cut off, the x bytes left behind a shorter report would break
    // the comparison.
    WriteBytes(path, std::string(100000, 'x'));
    ASSERT_EQ(Run({"report", path}).exitCode, 0);
    EXPECT_EQ(ReadBytes(path), WindowReport(ReportWriter::Xml));
}

class CliReportFailure : public CliReport, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(CliReportFailure, ShowsTheWritersMessage) {
    const std::string path = dir.File(std::string("missing-folder/") + GetParam().file);
    const CliRun run = Run({"report", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // Indexed by format, so the order must follow the ReportWriter constants; no case uses entry
    // 0.
    const char* messages[] = {nullptr, kMessageHtmlReportFailed, kMessageCsvReportFailed, kMessageXmlReportFailed,
                              kMessageJsonReportFailed};
    EXPECT_EQ(run.err, std::string(messages[GetParam().format]) + "\n");
    // The failed command must not create the folder either.
    EXPECT_FALSE(fs::exists(dir.File("missing-folder")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CliReportFailure,
                         ::testing::ValuesIn(std::vector<ReportCase>{
                             {"Html", "status.html", ReportWriter::Html},
                             {"Csv", "status.csv", ReportWriter::Csv},
                             {"Xml", "status.xml", ReportWriter::Xml},
                             {"Json", "status.json", ReportWriter::Json},
                         }),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.label); });

// A folder, a link or (on POSIX) a named pipe or a device at FILE: left alone at once,
// with the message that says so. Before, a pipe held the command for ever.
TEST_F(CliReport, AnythingButAPlainFileAtTheFileIsRefusedAtOnce) {
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "keep\n");
    std::vector<std::string> paths = {dir.File("folder.html")};
    fs::create_directory(paths.back());
#ifndef _WIN32
    paths.push_back(dir.File("link.csv"));
    fs::create_symlink(victim, paths.back());
    paths.push_back(dir.File("pipe.xml"));
    ASSERT_TRUE(MakeNamedPipe(paths.back()));
    paths.push_back(dir.File("null.json"));
    if (::mknod(paths.back().c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) paths.pop_back();  // root may
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const CliRun run = Run({"report", path});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string(kMessageReportNotAFile) + "\n");
    }
    EXPECT_EQ(ReadBytes(victim), "keep\n");
    EXPECT_TRUE(fs::is_directory(dir.File("folder.html")));
#ifndef _WIN32
    // A pipe that a reader holds gets nothing either.
    PipeReader reader(dir.File("pipe.xml"));
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(Run({"report", dir.File("pipe.xml")}).exitCode, 1);
    EXPECT_EQ(reader.Drain(), "");
#endif
}

#ifndef _WIN32
// Run through sudo or pkexec, the command line writes the report as the person who asked,
// as the window does: it is theirs, and it goes only where they may write.
TEST_F(CliReport, UnderSudoOrPkexecTheReportIsTheCallingUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "writing as another user needs root";
    constexpr unsigned kNobody = 65534;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string home = dir.File("home");
    fs::create_directory(home);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
    const std::string rootsFolder = dir.File("roots");
    fs::create_directory(rootsFolder);
    for (const char* variable : {"SUDO_UID", "PKEXEC_UID"}) {
        SCOPED_TRACE(variable);
        process.SetEnvironment({"TMPDIR=" + dir.File("tmp"), "PATH=/usr/bin:/bin", "LC_ALL=C",
                                std::string(variable) + "=" + std::to_string(kNobody)});
        const std::string path = home + "/" + variable + ".csv";
        const CliRun run = Run({"report", path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNobody);
        EXPECT_EQ(ReadBytes(path), WindowReport(ReportWriter::Csv));

        // Where the person may not write, root does not write for them.
        const CliRun refused = Run({"report", rootsFolder + "/report.csv"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, std::string(kMessageCsvReportFailed) + "\n");
        EXPECT_FALSE(fs::exists(rootsFolder + "/report.csv"));
    }
}

// Names from a settings file edited by hand, as real parsers read the reports back: the
// XML report is a well-formed document holding every name (with U+FFFD for what XML 1.0
// cannot hold), the JSON report valid JSON holding every name exactly (U+FFFD for bytes
// that are no UTF-8), and the CSV report one row per network with every name intact, a
// formula made text by its "'". (The CSV file declares no encoding: its bytes are the
// names' own.)
TEST_F(CliReport, NamesAFileEditedByHandHoldsAreReadBackByRealParsers) {
    const std::string python = "/usr/bin/python3";
    ASSERT_TRUE(fs::exists(python)) << python << " is missing: bash scripts/install-test-deps installs it";
    const std::string fffd = "\xef\xbf\xbd";
    const struct {
        std::string stored;
        std::string xml;
        std::string json;
        std::string csv;
    } names[] = {
        {"Fish]]>Chips & <Co>", "Fish]]>Chips & <Co>", "Fish]]>Chips & <Co>", "Fish]]>Chips & <Co>"},
        {"Tab\there", "Tab\there", "Tab\there", "Tab\there"},
        // The CSV file is CR LF text, inside a quoted field too.
        {"Two\nlines\r\nand\rreturns", "Two\nlines\r\nand\rreturns", "Two\nlines\r\nand\rreturns",
         "Two\r\nlines\r\r\nand\rreturns"},
        {"Bell\x07 esc\x1b[0m", "Bell" + fffd + " esc" + fffd + "[0m", "Bell\x07 esc\x1b[0m", "Bell\x07 esc\x1b[0m"},
        {"Caf\xe9 au lait", "Caf" + fffd + " au lait", "Caf" + fffd + " au lait", "Caf\xe9 au lait"},
        {"Not \xef\xbf\xbf a character", "Not " + fffd + " a character", "Not \xef\xbf\xbf a character",
         "Not \xef\xbf\xbf a character"},
        {"Quote \"it\", back\\slash", "Quote \"it\", back\\slash", "Quote \"it\", back\\slash",
         "Quote \"it\", back\\slash"},
        {"=HYPERLINK(\"http://x.example\")", "=HYPERLINK(\"http://x.example\")", "=HYPERLINK(\"http://x.example\")",
         "'=HYPERLINK(\"http://x.example\")"},
    };
    for (std::size_t i = 0; i < std::size(names); ++i)
        InsertCustom(names[i].stored, "hand" + std::to_string(i) + ".example", 0);

    // Each parser prints the names it read, each followed by a NUL byte; the CSV reader
    // (Python's csv module, which decodes nothing) prints its rows' first fields.
    const struct {
        const char* format;
        const char* reader;
        std::string (*expected)(const std::string& xml, const std::string& json, const std::string& csv);
    } readers[] = {
        {".xml",
         "import sys, xml.etree.ElementTree as tree\n"
         "for name in tree.parse(sys.argv[1]).getroot().iter('name'):\n"
         "    sys.stdout.buffer.write((name.text or '').encode('utf-8') + b'\\0')\n",
         [](const std::string& xml, const std::string&, const std::string&) { return xml; }},
        {".json",
         "import sys, json\n"
         "for entry in json.load(open(sys.argv[1], encoding='utf-8'))['social_network_list']['social_network']:\n"
         "    sys.stdout.buffer.write(entry['name'].encode('utf-8') + b'\\0')\n",
         [](const std::string&, const std::string& json, const std::string&) { return json; }},
        {".csv",
         "import sys, csv\n"
         "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='latin-1')))\n"
         "assert rows[0] == ['Social Network', 'Current Status'] and all(len(row) == 2 for row in rows)\n"
         "for row in rows[1:]:\n"
         "    sys.stdout.buffer.write(row[0].encode('latin-1') + b'\\0')\n",
         [](const std::string&, const std::string&, const std::string& csv) { return csv; }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.format);
        const std::string path = dir.File(std::string("hand") + r.format);
        const CliRun run = Run({"report", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        CliProcess reader(python);
        reader.SetEnvironment({"PATH=/usr/bin:/bin", "LC_ALL=C.UTF-8"});
        const CliRun read = reader.Run({"-c", r.reader, path});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        std::string expected;
        for (const std::string& name : kListOrder) expected += name + '\0';
        expected += "Tom & <Jerry> \"quoted\"" + std::string(1, '\0') + "Later" + std::string(1, '\0');
        for (const auto& n : names) expected += r.expected(n.xml, n.json, n.csv) + '\0';
        EXPECT_EQ(read.out, expected);
    }
}
#endif

}  // namespace
}  // namespace hushline::test
