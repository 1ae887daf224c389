// SPDX-License-Identifier: GPL-3.0-or-later
// The Report command of the main window: the Save dialog seam, the extension rule, the
// file the engine's writers produce from the list on the screen, and the viewer started.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/MessageTexts.h"
#include "engine/outputs/ReportWriter.h"
#include "platform/FileSystem.h"
#include "res/ResourceIds.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/main/FileChooser.h"
#include "ui/main/QtFileChooser.h"
#include "ui/main/ReportViewer.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::ReadBytes;
using hushline::test::WriteBytes;
namespace fs = std::filesystem;

// Answers the Save dialog with a prepared choice (or a cancel) and keeps what it was asked.
class RecordingFileChooser final : public FileChooser {
public:
    // The owner pointer is kept for comparison with the main window's address; the tests don't
    // dereference it.
    struct Request {
        QWidget* owner;
        std::string fileName;
        std::vector<std::string> nameFilters;
        int selectedFilter;
    };

    std::optional<Choice> ChooseSavePath(QWidget* owner, const std::string& fileName,
                                         const std::vector<std::string>& nameFilters, int selectedFilter) override {
        // Recorded before answering, so a cancelled request leaves its trace as well.
        requests.push_back({owner, fileName, nameFilters, selectedFilter});
        return answer;
    }

    // Empty until a test fills it, and empty means cancel, so a test that sets no answer gets a
    // cancelled dialog.
    std::optional<Choice> answer;
    std::vector<Request> requests;
};

// The order matters: a filter index counts from 1 along this list, so index 1 is HTML and index 3
// is XML, and the same numbers serve as the report formats.
const std::vector<std::string> kQtFilters = {"HTML File (*.html)", "CSV File (*.csv)", "XML File (*.xml)",
                                             "JSON File (*.json)"};

// Labels the traces of failed checks. It takes an int because the format loop counts through plain
// numbers.
const char* FormatName(int format) {
    switch (format) {
        case ReportWriter::Html: return "HTML";
        case ReportWriter::Csv: return "CSV";
        case ReportWriter::Xml: return "XML";
        case ReportWriter::Json: return "JSON";
        default: return "none";
    }
}

// The files of a directory, by name.
std::vector<std::string> FilesIn(const std::string& dir) {
    // Subfolders are skipped and not entered, so a result of one name means exactly one regular
    // file directly in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // The directory iterator gives entries in no specified order; sorting makes the result
    // comparable with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// The main window on a temporary folder with Facebook blocked and two custom networks
// whose names need care in reports; reports go to their own folder.
class ReportCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The comma in the first name forces quoting in CSV, and the angle brackets and ampersand
        // in the second force escaping in HTML.
        PrepareSettings(dir.Paths(), {"Facebook"},
                        {{"Friends, Family", "friends.example.com"}, {"<b>Club</b> & Co", "club.example.com"}});
        WriteBytes(dir.Paths().hostsFile, "127.0.0.1 localhost\n");
        fs::create_directory(reports);
        // The window is started after the settings and the hosts file are in place. It gets the
        // addresses of the fixture's recorders, so a test inspects or resets the very objects the
        // window calls.
        dialog = StartMainWindow(dir.Paths(), MainWindowSeams{&messages, &launcher, &chooser, {}, {}});
        ASSERT_NE(dialog, nullptr);
        // RowNamed gives a negative number for an absent name. Both rows are asserted here because
        // a fatal failure in SetUp keeps the test body from running on an incomplete list.
        ASSERT_GE(RowNamed(NetworkListOf(*dialog), "Friends, Family"), 0);
        ASSERT_GE(RowNamed(NetworkListOf(*dialog), "<b>Club</b> & Co"), 0);
    }

    // The Report command with the Save dialog answering `name` (inside the reports
    // folder) and `filter`.
    void Report(const std::string& name, int filter) {
        // The name goes in as typed, without an extension being added or corrected, since that is
        // the command's own work: "notes.txt" with the CSV filter arrives as reports/notes.txt and
        // has to come out as notes.csv.
        chooser.answer = FileChooser::Choice{reports + "/" + name, filter};
        dialog->OnReport();
    }

    // What the engine's writer makes of the same rows.
    std::string Expected(int format) {
        // The reference file lies beside the reports folder, not in it, so that FilesIn(reports)
        // never counts it. For CSV the file is "expected.csv".
        const std::string path = dir.File("expected" + std::string(ReportWriter::Extension(format)));
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and can't
        // stand in a function that returns a string.
        EXPECT_TRUE(ReportWriter::WriteReport(FileSystem::Default(), format, NetworkListOf(*dialog), path));
        return ReadBytes(path);
    }

    TempDir dir;
    // Initialised from `dir`, so it has to stay declared after it: members are built in the order
    // of declaration.
    const std::string reports = dir.File("reports");
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    RecordingFileChooser chooser;
    // Declared last and therefore destroyed first, while the recorders it was given pointers to
    // and the temporary folder still exist.
    std::unique_ptr<CRavelinDlg> dialog;
};

TEST_F(ReportCommand, TheReportButtonAsksTheSaveDialogForThePath) {
    auto* button = qobject_cast<CxShadeButton*>(ControlOf(*dialog, res::kIdReport));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Fatal, because the next line indexes the first request. More than one request for a single
    // click would fail here too.
    ASSERT_EQ(chooser.requests.size(), 1u);
    const RecordingFileChooser::Request& request = chooser.requests[0];
    EXPECT_EQ(request.owner, dialog.get()) << "the dialog belongs to the main window";
    EXPECT_EQ(request.fileName, "SocialNetworkReport");
    EXPECT_EQ(request.nameFilters, kQtFilters);
    EXPECT_EQ(request.selectedFilter, 1) << "HTML comes preselected";
    // No answer was set in the chooser, so this run was a cancel.
    EXPECT_TRUE(FilesIn(reports).empty()) << "a cancelled dialog writes nothing";
}

TEST_F(ReportCommand, EachFormatWritesTheListAsTheEngineDoesAndOpensTheRightViewer) {
    // The loop relies on the formats being consecutive numbers from Html to Json.
    for (int format = ReportWriter::Html; format <= ReportWriter::Json; ++format) {
        SCOPED_TRACE(FormatName(format));
        // Empties the recorder by assignment, so the object the window points to stays in place
        // while the calls of the previous format are forgotten.
        launcher = RecordingLauncher();
        // Report() below passes the name without an extension; this path is where the command must
        // put the file after adding one.
        const std::string path = reports + "/SocialNetworkReport" + ReportWriter::Extension(format);
        Report("SocialNetworkReport", format);

        ASSERT_TRUE(fs::exists(path));
        // The comparison is byte for byte with what the engine's writer makes of the list now on
        // the screen, so the test needs no copy of the four file formats.
        EXPECT_EQ(ReadBytes(path), Expected(format));
        EXPECT_TRUE(messages.messages.empty());
        if (format == ReportWriter::Html) {
            EXPECT_EQ(launcher.opened, std::vector<std::string>{path}) << "the browser shows the HTML report";
            EXPECT_TRUE(launcher.started.empty());
            EXPECT_TRUE(launcher.openedWithDefault.empty());
        } else {
            EXPECT_TRUE(launcher.opened.empty());
#ifdef _WIN32
            // The whole command line is compared, built by the same function that has its own test
            // further down.
            EXPECT_EQ(launcher.started,
                      std::vector<std::string>{NotepadCommandLine(SystemPaths::WindowsDirectory(), path)});
            EXPECT_TRUE(launcher.openedWithDefault.empty());
#else
            EXPECT_TRUE(launcher.started.empty());
            EXPECT_EQ(launcher.openedWithDefault, std::vector<std::string>{path})
                << "the desktop's application for the file stands in for Notepad";
#endif
        }
    }
}

TEST_F(ReportCommand, TheFileHoldsEveryRowOfTheListInItsOrder) {
    Report("list", ReportWriter::Csv);
    const std::string csv = ReadBytes(reports + "/list.csv");
    const CEnhancedListCtrl& list = NetworkListOf(*dialog);
    // The expected text is built from the list row by row, so a missing, doubled or reordered row
    // breaks the comparison. Lines end in CR LF, the header and the last row included.
    std::string expected = "Social Network,Current Status\r\n";
    for (int row = 0; row < list.RowCount(); ++row) {
        // The name cell begins with a space, which the CSV report leaves out and the HTML report
        // keeps: " Facebook" becomes "Facebook" here and "<td> Facebook</td>" below.
        std::string name = list.Cell(row, kColumnName).substr(1);
        // A comma would split the field in two, so such a name is put in quotes: Friends, Family
        // becomes "Friends, Family" with the quotes in the file.
        if (name.find(',') != std::string::npos) name = "\"" + name + "\"";
        expected += name + "," + list.Cell(row, kColumnStatus) + "\r\n";
    }
    EXPECT_EQ(csv, expected);
    // The loop above takes both name and status from the list, so a wrong status in the list would
    // go unnoticed there. These literal rows tie the file to the settings of SetUp, with Facebook
    // blocked and the custom network not.
    EXPECT_NE(csv.find("\r\nFacebook,Blocked\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n\"Friends, Family\",Not Blocked\r\n"), std::string::npos);
    // Thirty networks of the program plus the two custom ones from SetUp.
    EXPECT_EQ(list.RowCount(), 32);

    // The same typed name with another filter makes a second file, list.html, next to list.csv.
    Report("list", ReportWriter::Html);
    const std::string html = ReadBytes(reports + "/list.html");
    // The number column counts from 1 while RowNamed counts from 0, hence the + 1. A blocked
    // network's row carries the class redrow.
    EXPECT_NE(html.find("<tr class=\"redrow\"><td>" + std::to_string(RowNamed(list, "Facebook") + 1) +
                        "</td><td> Facebook</td><td>Blocked</td></tr>"),
              std::string::npos);
    // The name <b>Club</b> & Co has its angle brackets and its ampersand replaced by entities, so
    // the browser displays the tags as characters and does not turn the text bold.
    EXPECT_NE(html.find("<td> &lt;b&gt;Club&lt;/b&gt; &amp; Co</td>"), std::string::npos)
        << "a custom name stays text in the browser";
}

TEST_F(ReportCommand, TheChosenFiltersExtensionReplacesTheTypedOne) {
    struct Case {
        const char* typed;
        int filter;
        const char* written;
    };
    // Just the last extension gives way, so status.report.json becomes status.report.html and
    // keeps its inner dot. A name without one gains the filter's, and Upper.CSV ends in the
    // writer's lower-case spelling although the format already matches.
    const Case cases[] = {
        {"notes.txt", ReportWriter::Csv, "notes.csv"},
        {"page.html", ReportWriter::Json, "page.json"},
        {"plain", ReportWriter::Xml, "plain.xml"},
        {"status.report.json", ReportWriter::Html, "status.report.html"},
        {"Upper.CSV", ReportWriter::Csv, "Upper.csv"},
        {"data.json", ReportWriter::Json, "data.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The folder starts empty in each round, so the one-name comparison below also shows that
        // no second file was left under the typed name.
        fs::remove_all(reports);
        fs::create_directory(reports);
        Report(c.typed, c.filter);
        EXPECT_EQ(FilesIn(reports), std::vector<std::string>{c.written});
        EXPECT_EQ(ReadBytes(reports + "/" + c.written), Expected(c.filter));
    }
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportCommand, AnExistingReportIsOverwrittenWithoutAQuestion) {
    // A writer that appended would keep these bytes in front of the report, and one that did not
    // cut the old file would leave a tail of them after a shorter report. Either breaks the exact
    // comparison below.
    WriteBytes(reports + "/old.xml", std::string(5000, 'x'));
    // The typed name is old.txt, but the XML filter turns it into old.xml, the file that already
    // exists. The collision thus arises after the dialog has been answered.
    Report("old.txt", ReportWriter::Xml);
    EXPECT_EQ(ReadBytes(reports + "/old.xml"), Expected(ReportWriter::Xml));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(ReportCommand, ACancelOrAnUnknownFilterWritesAndStartsNothing) {
    struct Case {
        const char* what;
        std::optional<FileChooser::Choice> answer;
    };
    // The numbers 0 and 5 lie just outside the formats 1 to 4, and -1 covers a negative index. The
    // path ends in .html in these cases, so a command that went by the name instead of the filter
    // would write a file and fail.
    const Case cases[] = {
        {"cancel", std::nullopt},
        {"filter 0", FileChooser::Choice{reports + "/r.html", 0}},
        {"filter 5", FileChooser::Choice{reports + "/r.html", 5}},
        {"filter -1", FileChooser::Choice{reports + "/r.html", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly and not through Report(), which always supplies a choice and so can't
        // express a cancel.
        chooser.answer = c.answer;
        dialog->OnReport();
        // Neither folder nor recorders are reset between the rounds: all must stay empty
        // throughout, and a leftover would make the later rounds fail as well.
        EXPECT_TRUE(FilesIn(reports).empty());
        EXPECT_TRUE(launcher.opened.empty());
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_TRUE(launcher.openedWithDefault.empty());
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(ReportCommand, AFileThatCannotBeCreatedShowsTheWritersMessageAndNoViewer) {
    struct Case {
        int format;
        const char* message;
    };
    // Each format's writer reports with its own text, so a message taken from the wrong writer
    // shows up here.
    const Case cases[] = {
        {ReportWriter::Html, kMessageHtmlReportFailed},
        {ReportWriter::Csv, kMessageCsvReportFailed},
        {ReportWriter::Xml, kMessageXmlReportFailed},
        {ReportWriter::Json, kMessageJsonReportFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        // Cleared so that the count of one below belongs to this format alone.
        messages.messages.clear();
        // The parent folder does not exist, which makes creating the file fail on every platform
        // without touching permissions.
        Report("missing-folder/report", c.format);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, c.message);
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages.messages[0].buttons, MessageButtons::Ok);
        EXPECT_TRUE(launcher.opened.empty());
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_TRUE(launcher.openedWithDefault.empty());
    }
    // The command may not create the missing folder to make its report fit.
    EXPECT_FALSE(fs::exists(reports + "/missing-folder"));
}

// A report is a local file, opened as one however its folders are called: a folder named
// after the hosts-file address does not make it a web site.
TEST_F(ReportCommand, TheHtmlReportOpensAsTheFileItIsWhateverItsFolderIsCalled) {
    // The address stands as the whole name, as a word among others, and inside a longer word, so a
    // search for it anywhere in the path would find it in all three.
    for (const std::string folder : {"0.0.0.0", "blocks 0.0.0.0 facebook.com", "x0.0.0.0y"}) {
        SCOPED_TRACE(folder);
        launcher = RecordingLauncher();
        // Has to exist beforehand, as the command does not create folders.
        fs::create_directory(reports + "/" + folder);
        Report(folder + "/status", ReportWriter::Html);
        const std::string path = reports + "/" + folder + "/status.html";
        ASSERT_TRUE(fs::is_regular_file(path));
        // The launcher gets the plain path, unchanged.
        EXPECT_EQ(launcher.opened, std::vector<std::string>{path});
        EXPECT_TRUE(launcher.started.empty());
    }
}

// Something other than a plain file at the chosen name is left alone, with one message
// for every format, and no viewer starts.
TEST_F(ReportCommand, ANameWhereAFolderOrALinkStandsIsRefusedWithItsOwnMessage) {
    // Carries the extension already, since the typed name "folder" with the CSV filter leads to
    // exactly this name.
    fs::create_directory(reports + "/folder.csv");
    // The link's target. Its content shows at the end whether something was written through the
    // link.
    WriteBytes(reports + "/victim", "keep");
#ifndef _WIN32
    // Left out on Windows, where creating a symbolic link ordinarily needs a special privilege.
    fs::create_symlink(reports + "/victim", reports + "/link.json");
#endif
    const struct {
        const char* name;
        int format;
    } cases[] = {
        {"folder", ReportWriter::Csv},
#ifndef _WIN32
        {"link", ReportWriter::Json},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        Report(c.name, c.format);
        // Comparing the full list of texts checks both the wording and that there was one message.
        // It is fatal because the next line indexes the first entry.
        ASSERT_EQ(messages.Texts(), std::vector<std::string>{kMessageReportNotAFile});
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Error);
        EXPECT_TRUE(launcher.opened.empty());
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_TRUE(launcher.openedWithDefault.empty());
    }
    EXPECT_TRUE(fs::is_directory(reports + "/folder.csv"));
    EXPECT_EQ(ReadBytes(reports + "/victim"), "keep");
}

TEST(ReportViewer, NotepadCommandLineUsesTheWindowsDirectoryOrItsDefault) {
    struct Case {
        const char* directory;
        const char* path;
        const char* commandLine;
    };
    // The path is put in quotes in each case, which keeps a name with a space such as "r s.json"
    // one argument.
    const Case cases[] = {
        {"C:\\Windows", "C:\\Users\\me\\r.csv", "C:\\Windows\\notepad.exe \"C:\\Users\\me\\r.csv\""},
        {"D:\\WINNT", "E:\\r s.json", "D:\\WINNT\\notepad.exe \"E:\\r s.json\""},
        {"", "C:\\r.xml", "C:\\Windows\\notepad.exe \"C:\\r.xml\""},
    };
    for (const Case& c : cases) EXPECT_EQ(NotepadCommandLine(c.directory, c.path), c.commandLine) << c.path;
    // The command line is held in 1024 bytes.
    const std::string longLine = NotepadCommandLine("C:\\Windows", "C:\\" + std::string(2000, 'r'));
    // The uncut line would have 2028 characters: 24 up to and including the opening quote, 2003
    // for the path and 1 for the closing quote. What remains is 1023, as one byte of the 1024 goes
    // to the terminating zero.
    EXPECT_EQ(longLine.size(), 1023u);
    // rfind with position 0 matches at the start or not at all, so this tests for a prefix: the
    // cut takes the end of the line.
    EXPECT_EQ(longLine.rfind("C:\\Windows\\notepad.exe \"C:\\r", 0), 0u);
}

TEST(ReportViewer, OpenReportPicksTheViewerByFormat) {
    // Runs one step past the known formats on both sides, 0 and 5, where no viewer may start.
    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(format);
        RecordingLauncher launcher;
        OpenReport(format, "/reports/r.any", launcher);
        const bool known = format >= ReportWriter::Html && format <= ReportWriter::Json;
        // Added up because the viewer of the non-HTML formats differs by platform: a started
        // command line on Windows, the default application elsewhere. The sum is 1 on either, and
        // it also catches a report opened twice.
        const std::size_t calls = launcher.opened.size() + launcher.started.size() + launcher.openedWithDefault.size();
        EXPECT_EQ(calls, known ? 1u : 0u);
        if (format == ReportWriter::Html) {
            EXPECT_EQ(launcher.opened, std::vector<std::string>{"/reports/r.any"});
        }
    }
}

TEST(FileChooserFilters, PairedFiltersBecomeQtNameFilters) {
    struct Case {
        const char* paired;
        std::vector<std::string> filters;
    };
    // The input alternates description and pattern between bars, and a double bar ends it: in
    // "A|*.a||B|*.b||" the B pair is no longer read, while "A|*.a|B|*.b" works without that
    // ending. Qt wants the patterns in parentheses and separated by spaces, so *.txt;*.log turns
    // into (*.txt *.log), and a description without parentheses gets them added. A description
    // with no pattern after it, as "Lonely", gives no filter.
    const Case cases[] = {
        {ReportWriter::kFilter, kQtFilters},
        {"Text Files (*.txt;*.log)|*.txt;*.log||", {"Text Files (*.txt *.log)"}},
        {"All Files|*.*||", {"All Files (*.*)"}},
        {"A|*.a|B|*.b", {"A (*.a)", "B (*.b)"}},
        {"A|*.a||B|*.b||", {"A (*.a)"}},
        {"", {}},
        {"Lonely", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(FileChooser::NameFilters(c.paired), c.filters) << c.paired;
}

// The real Save dialog, answered from inside its modal run.
class QtSaveDialog : public ::testing::Test {
protected:
    // Runs the chooser; `answer` acts on the dialog while it is shown. Any message box the
    // dialog raises (an overwrite question, say) is recorded and closed.
    std::optional<FileChooser::Choice> Choose(const std::function<void(QFileDialog&)>& answer,
                                              std::optional<QtFileChooser::Person> person = std::nullopt) {
        // Queued before the dialog opens, because ChooseSavePath returns only after the dialog has
        // closed; the timer fires inside its event loop. Capturing by reference works since this
        // function's locals live until then.
        QTimer::singleShot(0, qApp, [&] {
            // Null when the active modal window is not a Qt file dialog; `seen` then stays false,
            // which the tests assert on.
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (shown == nullptr) return;
            seen = true;
            // The state is copied before `answer` acts, so these fields hold what the chooser set
            // up and not what the test did. That is why selectedFilter reads HTML in a test that
            // goes on to pick XML.
            acceptMode = shown->acceptMode();
            dontConfirmOverwrite = shown->testOption(QFileDialog::DontConfirmOverwrite);
            nameFilters = shown->nameFilters();
            selectedFilter = shown->selectedNameFilter();
            defaultSuffix = shown->defaultSuffix();
            // A message box raised by accept() runs its own event loop and would block `answer`.
            // This timer keeps firing in that nested loop, notes the text and rejects the box,
            // which lets accept() return.
            QTimer guard;
            QObject::connect(&guard, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    questions.push_back(box->text().toStdString());
                    box->reject();
                }
            });
            guard.start(0);
            answer(*shown);
            // Reached with the dialog still open when the answer did not close it, for instance
            // after a failed ASSERT inside it. Rejecting it ends the modal loop, which would
            // otherwise keep the test waiting forever.
            if (shown->isVisible()) {
                leftOpen = true;
                shown->reject();
            }
        });
        QWidget owner;
        QtFileChooser chooser = person ? QtFileChooser(*person) : QtFileChooser();
        return chooser.ChooseSavePath(&owner, "SocialNetworkReport", kQtFilters, 1);
    }

    TempDir dir;
    bool seen = false;
    bool leftOpen = false;
    // Starts as the opposite of what is expected, so a test can't pass on a value that was never
    // read from the dialog.
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool dontConfirmOverwrite = false;
    QStringList nameFilters;
    QString selectedFilter;
    // A non-empty start value for the same reason: the expected suffix is empty, which a default
    // QString would be already.
    QString defaultSuffix = QStringLiteral("unset");
    std::vector<std::string> questions;
};

TEST_F(QtSaveDialog, IsASaveDialogWithTheFourFiltersTheFirstChosenAndNoOverwriteQuestion) {
    // An existing file is chosen on purpose, as this is what makes a Save dialog ask about
    // overwriting.
    const std::string existing = dir.File("taken.txt");
    WriteBytes(existing, "old");
    const auto choice = Choose([&](QFileDialog& shown) {
        shown.selectNameFilter(QStringLiteral("XML File (*.xml)"));
        shown.selectFile(QString::fromStdString(existing));
        // QFileDialog declares accept() protected while QDialog has it public. The call through
        // the base class is virtual and still runs the file dialog's version.
        static_cast<QDialog&>(shown).accept();
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(acceptMode, QFileDialog::AcceptSave);
    EXPECT_TRUE(dontConfirmOverwrite);
    EXPECT_EQ(nameFilters, QStringList({"HTML File (*.html)", "CSV File (*.csv)", "XML File (*.xml)",
                                        "JSON File (*.json)"}));
    EXPECT_EQ(selectedFilter, QStringLiteral("HTML File (*.html)"));
    EXPECT_TRUE(defaultSuffix.isEmpty());
    EXPECT_EQ(questions, std::vector<std::string>{}) << "no overwrite question";
    EXPECT_FALSE(leftOpen);
    ASSERT_TRUE(choice.has_value());
    // The same file, whichever separators the system writes.
    EXPECT_EQ(std::filesystem::path(choice->path), std::filesystem::path(existing)) << choice->path;
    // XML is the third filter, counted from 1. The path keeps its .txt, because the extension rule
    // belongs to the command and not to the chooser.
    EXPECT_EQ(choice->filterIndex, 3);
    EXPECT_EQ(ReadBytes(existing), "old") << "choosing writes nothing";
}

// The actions that can be chosen in the context menu of the dialog's file list on the
// entry `name`, by their object names, as they are when the menu shows.
std::vector<std::string> ChoosableInMenuOn(QFileDialog& shown, const QString& name) {
    // Problems on the way are returned as a single text such as "no menu", so a failed comparison
    // names the step that went wrong instead of showing an empty list.
    std::vector<std::string> choosable;
    auto* list = shown.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (list == nullptr) return {"no list"};
    QModelIndex at;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
        if (index.data().toString() == name) at = index;
    }
    if (!at.isValid()) return {"no entry " + name.toStdString()};
    list->setCurrentIndex(at);
    // The menu is for the entry under the pointer, once the view has laid its entries out.
    if (!QTest::qWaitFor([&] { return list->indexAt(list->visualRect(at).center()) == at; })) return {"no layout"};
    bool shownMenu = false;
    // Queued before the menu is requested, because the request does not return while the menu is
    // open.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        shownMenu = true;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible() && action->isEnabled())
                choosable.push_back(action->objectName().toStdString());
        // Ends the menu's own loop; without it the request below would not return.
        menu->close();
    });
    // The dialog runs the menu to its end (QMenu::exec), which the timer brings.
    emit list->customContextMenuRequested(list->visualRect(at).center());
    if (!shownMenu) return {"no menu"};
    return choosable;
}

// Unlike FilesIn this includes folders, so a folder that was created or deleted shows as well.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Shown by the program run as root for someone, the dialog is the toolkit's own and uses
// none of root's power: nothing in it changes a file (its menus offer only to show hidden
// files, there is no New Folder, the keys that delete and rename do nothing), it starts in
// the person's home and offers it among its places, and of a folder the person may not
// list it shows nothing, neither in its list nor in the name's completion.
TEST_F(QtSaveDialog, ForSomeoneElseItChangesNoFileStartsInTheirHomeAndShowsOnlyWhatTheyMayList) {
    // The home gets two entries, "folder" and "kept.html", and the closed folder one. The waits
    // below depend on these counts.
    const std::string home = dir.File("home");
    const std::string closed = dir.File("closed");
    fs::create_directories(home + "/folder");
    fs::create_directories(closed);
    WriteBytes(home + "/kept.html", "kept");
    WriteBytes(closed + "/secret.html", "secret");
    // The function says whether a folder may be listed: yes for everything but `closed`. It
    // captures the path by value and so carries its own copy.
    const QtFileChooser::Person person{
        home, [closed](const std::string& folder) { return fs::path(folder) != fs::path(closed); }};

    // The start values here are the opposite of the expected ones, or impossible like -1 rows, so
    // an answer that stops early can't look like a success.
    bool nativeDialog = true;
    QString started;
    QList<QUrl> places;
    int homeRows = -1;
    int closedRows = -1;
    std::vector<std::string> onFile;
    std::vector<std::string> onFolder;
    bool newFolderOffered = true;
    QStringList completions;
    const auto choice = Choose(
        [&](QFileDialog& shown) {
            nativeDialog = !shown.testOption(QFileDialog::DontUseNativeDialog);
            started = shown.directory().absolutePath();
            places = shown.sidebarUrls();
            auto* files = shown.findChild<QFileSystemModel*>();
            auto* list = shown.findChild<QAbstractItemView*>(QStringLiteral("listView"));
            auto* name = shown.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // A fatal assertion leaves just this lambda. Choose() then finds the dialog still open
            // and rejects it.
            ASSERT_TRUE(files != nullptr && list != nullptr && name != nullptr && name->completer() != nullptr);
            // QFileSystemModel reads folders in the background, so the rows have to be waited for.
            // The count is taken from this underlying model and not from the list's, which may
            // show fewer.
            const auto loaded = [&](const std::string& folder, int entries) {
                return QTest::qWaitFor(
                    [&] { return files->rowCount(files->index(QString::fromStdString(folder))) == entries; });
            };

            ASSERT_TRUE(loaded(home, 2));
            homeRows = list->model()->rowCount(list->rootIndex());
            onFile = ChoosableInMenuOn(shown, "kept.html");
            onFolder = ChoosableInMenuOn(shown, "folder");
            // If no such button is found the flag keeps its true and the check below fails, so a
            // renamed button can't pass for a hidden one.
            for (auto* button : shown.findChildren<QAbstractButton*>(QStringLiteral("newFolderButton")))
                newFolderOffered = button->isVisible() && button->isEnabled();
            list->setFocus();
            for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_F2}) {
                // Called for its side effect: it makes kept.html the current entry, the one the
                // key would act on.
                ChoosableInMenuOn(shown, "kept.html");
                QTest::keyClick(list, key);
                // A name editor, had one opened, takes a new name.
                if (auto* editor = list->viewport()->findChild<QLineEdit*>()) {
                    QTest::keyClicks(editor, "renamed.html");
                    QTest::keyClick(editor, Qt::Key_Return);
                }
            }

            shown.setDirectory(QString::fromStdString(closed));
            ASSERT_TRUE(loaded(closed, 1));
            // The underlying model has loaded the one entry by now, so a count of 0 here means the
            // entry is being withheld and not that it hasn't arrived yet.
            closedRows = list->model()->rowCount(list->rootIndex());
            QCompleter* completer = name->completer();
            // Each text is the beginning of a file that exists: "k" for kept.html in the home, "s"
            // for secret.html in the closed folder. Only the first may be completed, though the
            // home is not the folder on display at this point.
            for (const std::string& typed : {home + "/k", closed + "/s"}) {
                name->clear();
                // Typed key by key, because a line edit's completer reacts to keyboard input and
                // not to setText.
                QTest::keyClicks(name, QString::fromStdString(typed));
                (void)QTest::qWaitFor([&] { return completer->completionCount() > 0; }, 500);
                // setCurrentRow returns false past the last completion, which ends the loop. For
                // the closed folder it does so at once.
                for (int row = 0; completer->setCurrentRow(row); ++row) completions << completer->currentCompletion();
            }
            shown.reject();
        },
        person);
    EXPECT_FALSE(choice.has_value());
    EXPECT_FALSE(nativeDialog);
    EXPECT_EQ(fs::path(started.toStdString()), fs::path(home));
    // "file:" is the entry with which Qt's sidebar stands for the whole computer.
    EXPECT_EQ(places, (QList<QUrl>{QUrl("file:"), QUrl::fromLocalFile(QString::fromStdString(home))}))
        << "the person's home among the places, not root's";
    EXPECT_EQ(homeRows, 2);
    EXPECT_EQ(onFile, std::vector<std::string>{"qt_show_hidden_action"});
    EXPECT_EQ(onFolder, std::vector<std::string>{"qt_show_hidden_action"});
    EXPECT_FALSE(newFolderOffered);
    EXPECT_EQ(questions, std::vector<std::string>{}) << "no deletion was asked about";
    // The old names are still there and no new one has appeared, so neither Delete nor the
    // attempted rename to renamed.html took effect.
    EXPECT_EQ(NamesIn(home), (std::vector<std::string>{"folder", "kept.html"}));
    EXPECT_EQ(ReadBytes(home + "/kept.html"), "kept");
    EXPECT_EQ(closedRows, 0);
    // The same file, whichever separators the system writes.
    std::vector<fs::path> completed;
    for (const QString& completion : completions) completed.emplace_back(completion.toStdString());
    EXPECT_EQ(completed, std::vector<fs::path>{fs::path(home + "/kept.html")});
}

TEST_F(QtSaveDialog, CancelGivesNoChoice) {
    const auto choice = Choose([](QFileDialog& shown) { shown.reject(); });
    ASSERT_TRUE(seen);
    EXPECT_FALSE(choice.has_value());
    // The dialog closed through its own reject(), not through the clean-up in Choose().
    EXPECT_FALSE(leftOpen);
}

}  // namespace
}  // namespace hushline::ui
