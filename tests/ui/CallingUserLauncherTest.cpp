// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/outputs/ReportWriter.h"
#include "platform/CallingUser.h"
#include "platform/CallingUserFileSystem.h"
#include "platform/PosixProcessRunner.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingProcessRunner.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/main/CallingUserLauncher.h"
#include "ui/main/ElevatedStart.h"
#include "ui/main/FileChooser.h"
#include "ui/main/ReportViewer.h"

namespace hushline::ui::test {
namespace {

// Checks that what the main window starts or writes on a person's behalf is done as that person.
// The tests built on RecordingRunner start no process and inspect the requests it recorded; the
// two that need root work on real files under the account with uid 65534. The window reaches its
// collaborators through pointers in MainWindowSeams, so each test that opens one declares them
// before the dialog: locals are destroyed in reverse order, and the dialog must go first.
constexpr unsigned kNobody = 65534;

using RecordingRunner = hushline::test::RecordingProcessRunner;

// Answers the save question at once with what the test stored, ignoring every argument, so no
// modal dialog opens. While `answer` is unset the caller receives an empty optional.
class AnswerFileChooser final : public FileChooser {
public:
    std::optional<Choice> ChooseSavePath(QWidget*, const std::string&, const std::vector<std::string>&, int) override {
        return answer;
    }
    std::optional<Choice> answer;
};

// Built by hand rather than looked up, so the tests using it need no such account on the machine.
// The uid and groups are repeated as literals in the assertions and must change together with
// them.
UserIdentity Alice() {
    UserIdentity user;
    user.uid = 1000;
    user.gid = 1000;
    user.groups = {1000, 27};
    user.name = "alice";
    user.home = "/home/alice";
    user.shell = "/bin/bash";
    return user;
}

// Compared as a whole with the request's environment, so an added, missing or reordered entry
// fails the test.
const std::vector<std::string> kAlicesEnvironment = {"DISPLAY=:0", "HOME=/home/alice", "PATH=/usr/bin:/bin"};

// Each launch becomes the desktop's opener (or the command line) started as the person,
// in their environment and home.
TEST(CallingUserLauncher, EveryBrowserAndViewerRunsAsThePerson) {
    const struct {
        const char* label;
        std::function<void(Launcher&)> launch;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Visit Website with a hosts-file line",
         [](Launcher& l) { OpenInBrowser("0.0.0.0 www.facebook.com", l); },
         {"xdg-open", "http://www.facebook.com"}},
        {"Help and About addresses",
         [](Launcher& l) { OpenInBrowser("https://www.tessaly.example/hushline/", l); },
         {"xdg-open", "https://www.tessaly.example/hushline/"}},
        {"HTML report",
         [](Launcher& l) { OpenReport(ReportWriter::Html, "/home/alice/My report.html", l); },
         {"xdg-open", "file:///home/alice/My%20report.html"}},
        {"CSV report in its viewer",
         [](Launcher& l) { OpenReport(ReportWriter::Csv, "/home/alice/-rf.csv", l); },
         {"xdg-open", "file:///home/alice/-rf.csv"}},
        {"a command line",
         [](Launcher& l) { l.LaunchCommandLine("xdg-open \"http://a.example/b c\""); },
         {"xdg-open", "http://a.example/b c"}},
    };
    for (const auto& c : cases) {
        // A fresh runner for each case keeps the count exact and makes started[0] this case's own
        // request.
        RecordingRunner runner;
        CallingUserLauncher launcher(Alice(), kAlicesEnvironment, runner);
        c.launch(launcher);
        ASSERT_EQ(runner.started.size(), 1u) << c.label;
        const ProcessRequest& request = runner.started[0];
        EXPECT_EQ(request.arguments, c.arguments) << c.label;
        ASSERT_TRUE(request.user) << c.label;
        EXPECT_EQ(request.user->uid, 1000u) << c.label;
        EXPECT_EQ(request.user->groups, (std::vector<unsigned>{1000, 27})) << c.label;
        EXPECT_EQ(request.environment, kAlicesEnvironment) << c.label;
        EXPECT_EQ(request.workingDirectory, "/home/alice") << c.label;
        EXPECT_TRUE(runner.ran.empty()) << c.label << ": nothing is waited for";
    }
}

TEST(CallingUserLauncher, TheBrowserFallbackRunsAsThePersonToo) {
    RecordingRunner runner;
    // Makes every start fail. The request is still recorded, so the failed first attempt and the
    // fallback both appear in `started`.
    runner.starts = false;
    CallingUserLauncher launcher(Alice(), kAlicesEnvironment, runner);
    OpenInBrowser("https://www.tessaly.example/", launcher);
    ASSERT_EQ(runner.started.size(), 2u);
    // Both attempts are checked, since a fallback that dropped the identity would otherwise go
    // unnoticed.
    for (const ProcessRequest& request : runner.started) {
        ASSERT_TRUE(request.user);
        EXPECT_EQ(request.user->uid, 1000u);
    }
    EXPECT_EQ(runner.started[1].arguments, (std::vector<std::string>{"xdg-open", "https://www.tessaly.example/"}));
}

// The main window, given the person's launcher, opens every site through it.
TEST(CallingUserLauncher, TheMainWindowsVisitWebsiteGoesThroughIt) {
    TempDir dir;
    PrepareSettings(dir.Paths(), {});
    hushline::test::WriteBytes(dir.Paths().hostsFile, "127.0.0.1 localhost\n");
    RecordingMessageOwner messages;
    RecordingRunner runner;
    CallingUserLauncher launcher(Alice(), kAlicesEnvironment, runner);
    MainWindowSeams seams;
    seams.messages = &messages;
    seams.launcher = &launcher;
    std::unique_ptr<CRavelinDlg> dialog = StartMainWindow(dir.Paths(), seams);
    ASSERT_NE(dialog, nullptr);
    // The command works on the selected row, so the selection has to come first.
    SelectRows(NetworkListOf(*dialog), {"Facebook"});
    dialog->OnVisitWebsite();
    ASSERT_EQ(runner.started.size(), 1u);
    EXPECT_EQ(runner.started[0].arguments[0], "xdg-open");
    EXPECT_NE(runner.started[0].arguments[1].find("facebook.com"), std::string::npos);
    ASSERT_TRUE(runner.started[0].user);
    EXPECT_EQ(runner.started[0].user->uid, 1000u);
}

// For real, as root: the window's Report writes the file as the person and opens it with
// a stand-in opener that records who it runs as.
TEST(CallingUserLauncher, AReportFromTheElevatedWindowIsThePersonsAndOpensAsThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root; run the tests as root to try it";
    const std::optional<UserIdentity> nobody = CallingUser::Lookup(kNobody);
    ASSERT_TRUE(nobody) << "the test needs the account nobody";

    TempDir dir;
    // The other account needs search permission here to reach the home and bin folders below.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    PrepareSettings(dir.Paths(), {"Facebook"});
    hushline::test::WriteBytes(dir.Paths().hostsFile, "127.0.0.1 localhost\n");
    const std::string home = dir.File("home");
    ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
    // Root created the folder and so owns it; without this the person could create neither the
    // report nor the opener's record in it.
    ASSERT_EQ(::chown(home.c_str(), nobody->uid, nobody->gid), 0);
    const std::string bin = dir.File("bin");
    ASSERT_EQ(::mkdir(bin.c_str(), 0755), 0);
    hushline::test::WriteBytes(bin + "/xdg-open", "#!/bin/sh\necho \"$(id -u) $1\" >\"$HOME/opened\"\n");
    ASSERT_EQ(::chmod((bin + "/xdg-open").c_str(), 0755), 0);

    UserIdentity person = *nobody;
    person.home = home;
    // The script's folder comes first so that a search of this PATH finds it before an installed
    // xdg-open; the system folders stay because the script calls id.
    std::vector<std::string> environment = {"PATH=" + bin + ":/usr/bin:/bin", "HOME=" + home};
    PosixProcessRunner runner;
    CallingUserLauncher launcher(person, environment, runner);
    CallingUserFileSystem files(FileSystem::Default(), person);
    AnswerFileChooser chooser;
    // The path has no extension; the report is expected at status.html, so the chosen format
    // supplies it.
    chooser.answer = FileChooser::Choice{home + "/status", ReportWriter::Html};
    RecordingMessageOwner messages;
    MainWindowSeams seams;
    seams.messages = &messages;
    seams.launcher = &launcher;
    seams.fileChooser = &chooser;
    seams.reportFiles = &files;
    std::unique_ptr<CRavelinDlg> dialog = StartMainWindow(dir.Paths(), seams);
    ASSERT_NE(dialog, nullptr);
    dialog->OnReport();
    EXPECT_TRUE(messages.messages.empty());

    struct stat st {};
    ASSERT_EQ(::stat((home + "/status.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, nobody->gid);
    // The opener runs on its own and may finish after OnReport has returned, so its file has to be
    // waited for.
    ASSERT_TRUE(hushline::test::WaitForFile(home + "/opened"));
    EXPECT_EQ(hushline::test::ReadBytes(home + "/opened"),
              std::to_string(kNobody) + " file://" + home + "/status.html\n");
}

// The window composed as the program does it when it runs as root for someone: its Save
// dialog is the toolkit's own, read-only, and shows what the person could list
// themselves, asked as them.
TEST(CallingUserLauncher, TheElevatedWindowsSaveDialogChangesNothingAndListsOnlyWhatThePersonMay) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root; run the tests as root to try it";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    PrepareSettings(dir.Paths(), {});
    hushline::test::WriteBytes(dir.Paths().hostsFile, "127.0.0.1 localhost\n");
    const std::string open = dir.File("open");
    const std::string closed = dir.File("closed");
    for (const std::string& folder : {open, closed}) {
        // Both folders start out private to root with one file each. Only `open` is widened
        // afterwards, so the mode alone explains any difference in what is listed.
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        hushline::test::WriteBytes(folder + "/report.html", "old");
    }
    ASSERT_EQ(::chmod(open.c_str(), 0755), 0);

    // These must be in place before ForThisProcess: with PKEXEC_UID out of the way, SUDO_UID alone
    // names the person.
    const hushline::test::ScopedEnvironment noPkexec("PKEXEC_UID", nullptr);
    const hushline::test::ScopedEnvironment forNobody("SUDO_UID", "65534");
    // The working directory belongs to the whole process, so it is put back in case ForThisProcess
    // moves it; later tests would otherwise inherit the change.
    const std::string before = std::filesystem::current_path().string();
    const std::unique_ptr<CallingUserSeams> person = CallingUserSeams::ForThisProcess();
    std::filesystem::current_path(before);
    ASSERT_NE(person, nullptr);
    RecordingMessageOwner messages;
    MainWindowSeams seams;
    seams.messages = &messages;
    person->Apply(seams);
    ASSERT_NE(seams.fileChooser, nullptr);
    std::unique_ptr<CRavelinDlg> dialog = StartMainWindow(dir.Paths(), seams);
    ASSERT_NE(dialog, nullptr);

    bool seen = false;
    bool readOnly = false;
    bool ownDialog = false;
    std::map<std::string, int> rows;
    // Queued before OnReport because that call blocks in the dialog's own event loop, which is
    // where this runs. If no file dialog is up, `seen` stays false and the test fails below.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (shown == nullptr) return;
        seen = true;
        readOnly = shown->testOption(QFileDialog::ReadOnly);
        ownDialog = shown->testOption(QFileDialog::DontUseNativeDialog);
        auto* files = shown->findChild<QFileSystemModel*>();
        auto* list = shown->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (files != nullptr && list != nullptr) {
            for (const std::string& folder : {open, closed}) {
                // The model fills in a folder asynchronously, hence the wait. For `closed` the
                // count should never reach 1, so the wait runs to its timeout; its result is
                // dropped and the row counts decide.
                shown->setDirectory(QString::fromStdString(folder));
                (void)QTest::qWaitFor(
                    [&] { return files->rowCount(files->index(QString::fromStdString(folder))) == 1; });
                // Counted through the view's own model and root index, because this is what the
                // person sees and the view's model need not be `files`.
                rows[folder] = list->model()->rowCount(list->rootIndex());
            }
        }
        // Cancels the dialog, which lets OnReport return without a path to write to.
        shown->reject();
    });
    dialog->OnReport();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(rows[open], 1);
    EXPECT_EQ(rows[closed], 0) << "root's folder shows nothing of what it holds";
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace hushline::ui::test
