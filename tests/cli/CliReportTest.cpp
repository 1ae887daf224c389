// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/MemoryNetworkRows.h"
#include "engine/MessageTexts.h"
#include "engine/NetworkModel.h"
#include "engine/ReportWriter.h"
#include "engine/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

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

}  // namespace
}  // namespace hushline::test
