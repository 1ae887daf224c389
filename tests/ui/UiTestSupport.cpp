// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/hosts/HostsSection.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/SqlQuery.h"
#ifdef _WIN32
#include "tests/cli/CliProcess.h"
#endif
#include "res/ResourceIds.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/main/ChangeRunner.h"
#include "ui/main/MainWindowSetup.h"

namespace hushline::ui::test {

// Drives the real main window and the command-line program on a given set of files, and reads back
// what they show or store. PrepareSettings comes before StartMainWindow, because the window is
// built on the same paths and would otherwise not start from the prepared state. WaitForWorker
// polls ChangeRunning until a change has ended, after which the list and file readers can be
// compared. Rows are found by network name, through RowNamed and RowNames. The launcher and
// message owner defined here stand in for the desktop and the user, and record what they are
// asked.
bool RecordingLauncher::ShellOpen(const std::string& target) {
    // Recorded before the answer is given, so a refused target is in the list too.
    opened.push_back(target);
    return shellAccepts;
}

bool RecordingLauncher::LaunchCommandLine(const std::string& commandLine) {
    started.push_back(commandLine);
    return true;
}

bool RecordingLauncher::OpenWithDefaultApplication(const std::string& filePath) {
    openedWithDefault.push_back(filePath);
    return true;
}

MessageAnswer HookedMessageOwner::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    // The answer is fixed before the hook runs, so a hook that changes the recorder affects later
    // messages, not this one.
    const MessageAnswer answer = recorder.ShowMessage(text, icon, buttons);
    if (onMessage) onMessage(text);
    return answer;
}

// Goes through the program's own store, so the file has the layout the window expects. A failed
// ASSERT leaves only this function; the calling test carries on unless it checks for the failure
// itself.
void PrepareSettings(const SystemPaths& paths, const std::vector<std::string>& blocked,
                     const std::vector<std::pair<std::string, std::string>>& custom) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    const LoadOutcome loaded = store.LoadSettings(*model);
    ASSERT_TRUE(loaded == LoadOutcome::Created || loaded == LoadOutcome::Loaded);
    for (const auto& [name, sites] : custom)
        ASSERT_EQ(store.InsertCustomNetwork(*model, name, sites), StoreOutcome::Saved) << name;
    // Built-in statuses change in memory only, and the single save after the loop writes them. An
    // unknown name gives a negative index and stops here, before it could be used as a subscript.
    for (const std::string& name : blocked) {
        const int index = model->FindBuiltin(name.c_str());
        ASSERT_GE(index, 0) << name;
        model->builtinStatus[index] = 1;
    }
    ASSERT_EQ(store.SaveNetworkStatuses(*model), StoreOutcome::Saved);
}

int StoredStatus(const std::string& settingsFile, const std::string& name) {
    const hushline::test::Rows rows =
        hushline::test::Query(settingsFile, "SELECT ValueInt FROM Settings WHERE Name = '" + name + "'");
    return rows.empty() || rows[0].empty() ? -1 : std::stoi(rows[0][0]);
}

CEnhancedListCtrl& NetworkListOf(const QWidget& dialog) {
    auto* list = ControlOf<CEnhancedListCtrl>(dialog, res::kIdNetworkList);
    EXPECT_NE(list, nullptr);
    return *list;
}

CEnhancedListCtrl& CustomListOf(const QWidget& dialog) {
    auto* list = ControlOf<CEnhancedListCtrl>(dialog, res::kIdCustomList);
    EXPECT_NE(list, nullptr);
    return *list;
}

QAction* MenuActionOf(const QWidget& window, int command) {
    return window.findChild<QAction*>(DialogBuilder::ObjectName(command));
}

SettingsDlg& SettingsOf(const CRavelinDlg& dialog) {
    auto* settings = dialog.findChild<SettingsDlg*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(settings, nullptr);
    return *settings;
}

bool ChangeRunning(const CRavelinDlg& dialog) {
    // Only direct children are searched, so the runner must have the window itself as its parent.
    const auto* runner = dialog.findChild<ChangeRunner*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_NE(runner, nullptr);
    // EXPECT_NE records a failure but does not return, hence the second null test. Without a
    // runner the answer is false, which also lets WaitForWorker end.
    return runner != nullptr && runner->IsBusy();
}

bool Initialized(const CRavelinDlg& dialog) {
    // Start-up is inferred from the minimum size matching both constants exactly; setting that
    // size elsewhere would change this answer.
    return dialog.minimumSize() == QSize(CRavelinDlg::kMinimumWidth, CRavelinDlg::kMinimumHeight);
}

std::unique_ptr<CRavelinDlg> StartMainWindow(const SystemPaths& paths, MessageOwner* messages, Launcher* launcher) {
    return StartMainWindow(paths, MainWindowSeams{messages, launcher, nullptr, {}, {}});
}

std::unique_ptr<CRavelinDlg> StartMainWindow(const SystemPaths& paths, MainWindowSeams seams) {
    std::unique_ptr<CRavelinDlg> dialog = MainWindowSetup::Build(paths, std::move(seams));
    // Null means that start-up was refused or, below, that the window was never exposed. The
    // unique_ptr destroys the window in both cases, so callers must test the result before using
    // it.
    if (!dialog->OnInitDialog()) return nullptr;
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
    return dialog;
}

bool WaitForWorker(CRavelinDlg& dialog) {
    // A real event loop, so that each call the worker hands to this thread is served at
    // once; the timer only notices the end.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!ChangeRunning(dialog)) loop.quit();
    });
    // The upper limit is 60000 ms, one minute. With the loop as its context, the shot is dropped
    // if the loop is gone by then.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    check.start(5);
    loop.exec();
    // The state is read afresh, since the loop may have ended through either timer.
    return !ChangeRunning(dialog);
}

int RowNamed(const CEnhancedListCtrl& list, const std::string& name) {
    const std::vector<std::string> names = RowNames(list);
    for (std::size_t row = 0; row < names.size(); ++row)
        if (names[row] == name) return static_cast<int>(row);
    return -1;
}

std::vector<std::string> RowNames(const CEnhancedListCtrl& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.RowCount(); ++row) {
        const std::string text = list.Cell(row, 0);
        // Column 0 holds one leading character before the name, which is dropped here. An empty
        // cell stays an empty entry, so that positions in the result still equal row numbers, as
        // RowNamed relies on.
        names.push_back(text.empty() ? text : text.substr(1));
    }
    return names;
}

void SelectRows(CEnhancedListCtrl& list, const std::vector<std::string>& names) {
    list.clearSelection();
    for (const std::string& name : names) {
        const int row = RowNamed(list, name);
        ASSERT_GE(row, 0) << name;
        list.topLevelItem(row)->setSelected(true);
    }
}

void ClickHeader(CEnhancedListCtrl& list, int column) {
    CHeaderCtrlEx& header = list.Header();
    // Both coordinates are relative to the viewport, which is also what receives the click. A
    // column starting at 100 and 80 wide is clicked at x = 140.
    const QPoint center(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, center);
}

std::string ColorsOf(const CEnhancedListCtrl& list, int row) {
    std::uint32_t text = 0;
    std::uint32_t back = 0;
    if (!list.RowColors(row, text, back)) return "none";
    auto name = [](std::uint32_t color) -> std::string {
        // The lowest byte is red, so 255 is pure red. Other values are printed as decimal numbers,
        // such as 65535 for yellow.
        switch (color) {
            case 0: return "black";
            case 255: return "red";
            case 16777215: return "white";
            default: return std::to_string(color);
        }
    };
    return name(text) + " on " + name(back);
}

bool DrawsColorsFrom(CEnhancedListCtrl& list, int backColumn, int textColumn) {
    if (list.RowCount() == 0) return false;
    const std::string back = list.Cell(0, backColumn);
    const std::string text = list.Cell(0, textColumn);
    list.SetCell(0, backColumn, "65535");
    list.SetCell(0, textColumn, "255");
    // Must be read before the cells are put back. If the list used the two columns the other way
    // round, the result would be "65535 on red" and the answer false.
    const bool taken = ColorsOf(list, 0) == "red on 65535";
    list.SetCell(0, backColumn, back);
    list.SetCell(0, textColumn, text);
    return taken;
}

std::vector<std::string> SectionLines(const std::string& hostsBytes) {
    std::vector<std::string> lines;
    std::istringstream stream(hostsBytes);
    std::string line;
    bool inside = false;
    while (std::getline(stream, line)) {
        // getline splits at the line feed only, so the carriage return of a CRLF file has to go
        // before the markers can match.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == HostsSection::kStartMarker) {
            inside = true;
            continue;
        }
        // Reading stops at the first end marker. Without one, the lines up to the end of the text
        // are returned; without a start marker, none are.
        if (line == HostsSection::kEndMarker) break;
        if (inside && !line.empty()) lines.push_back(line);
    }
    return lines;
}

int RunCommandLine(const SystemPaths& paths, const QStringList& arguments, const std::string& input) {
    return RunCommandLineFor(paths, arguments, input).exitCode;
}

CommandLineRun RunCommandLineFor(const SystemPaths& paths, const QStringList& arguments, const std::string& input) {
#ifdef _WIN32
    // QProcess fails under Wine; the command line tests' own child process serves here,
    // with this process's environment (its clock's time zone included), all in UTF-8.
    std::vector<std::string> environment;
    for (char** entry = _environ; entry != nullptr && *entry != nullptr; ++entry)
        environment.push_back(SystemPaths::Utf8Path(*entry));
    hushline::test::CliProcess process(HUSHLINE_CLI_EXECUTABLE);
    process.SetEnvironment(std::move(environment));
    std::vector<std::string> words = {"--hosts", SystemPaths::Utf8Path(paths.hostsFile), "--settings",
                                      SystemPaths::Utf8Path(paths.settingsFile)};
    for (const QString& argument : arguments) words.push_back(argument.toStdString());
    const hushline::test::CliRun run = process.Run(words, input);
    return {run.exitCode, run.out};
#else
    QProcess process;
    process.start(QStringLiteral(HUSHLINE_CLI_EXECUTABLE),
                  QStringList{QStringLiteral("--hosts"), QString::fromStdString(paths.hostsFile),
                              QStringLiteral("--settings"), QString::fromStdString(paths.settingsFile)} +
                      arguments);
    process.write(input.data(), static_cast<qint64>(input.size()));
    // Closing the channel gives the child end of input, so a command that reads until then can
    // finish.
    process.closeWriteChannel();
    // After 30 seconds, or if the program could not start, the default result is returned: exit
    // code -1 and no output.
    if (!process.waitForFinished(30000)) return {};
    return {process.exitCode(), process.readAllStandardOutput().toStdString()};
#endif
}

// Must be called before the modal dialog is opened, as that call blocks; the timer then fires
// inside the dialog's own event loop. Nothing is returned, so a test that needs to know whether
// `act` succeeded has to record it there.
void WhenModalShown(std::function<bool(QWidget&)> act) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, tries, act] {
        QWidget* shown = QApplication::activeModalWidget();
        const bool done = shown != nullptr && shown->isVisible() && act(*shown);
        // At 10 ms a try, 6000 tries are about a minute. The count rises only when a try has not
        // succeeded.
        if (done || ++*tries > 6000) {
            poll->stop();
            // The timer is deleted later because this code runs inside its own signal.
            poll->deleteLater();
        }
    });
    poll->start(10);
}

std::string StatusShown(const CEnhancedListCtrl& list, const std::string& name) {
    const int row = RowNamed(list, name);
    return row < 0 ? std::string() : list.Cell(row, kColumnStatus);
}

}  // namespace hushline::ui::test
