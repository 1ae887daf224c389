// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/networks/NetworkModel.h"
#include "tests/ui/RecordingMessageOwner.h"
#include "tests/support/TempDir.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/main/CRavelinDlg.h"
#include "ui/main/Launcher.h"
#include "ui/main/MainWindowSeams.h"

namespace hushline::ui::test {

using hushline::test::RecordingMessageOwner;
using hushline::test::TempDir;

// Keeps every launch; the desktop accepts or refuses as told.
class RecordingLauncher final : public Launcher {
public:
    bool ShellOpen(const std::string& target) override;
    bool LaunchCommandLine(const std::string& commandLine) override;
    bool OpenWithDefaultApplication(const std::string& filePath) override;

    bool shellAccepts = true;
    std::vector<std::string> opened;
    std::vector<std::string> started;
    std::vector<std::string> openedWithDefault;
};

// A message recorder that can act while a message is shown (on the user-interface
// thread, as the window shows its messages).
class HookedMessageOwner final : public MessageOwner {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) override;

    RecordingMessageOwner recorder;
    // Runs once for every message, after it has been recorded.
    std::function<void(const std::string& text)> onMessage;
};

// The settings file a first start would create, with these networks blocked and these
// custom networks (name, website list) added.
void PrepareSettings(const SystemPaths& paths, const std::vector<std::string>& blocked,
                     const std::vector<std::pair<std::string, std::string>>& custom = {});
// The stored status of a built-in network, read with SQL; -1 when there is no row.
int StoredStatus(const std::string& settingsFile, const std::string& name);

// A dialog's control by its id, found as the user's widget tree has it ("id1019"); null
// when the dialog has none of that type.
template <class Control = QWidget>
Control* ControlOf(const QWidget& dialog, int id) {
    return qobject_cast<Control*>(DialogBuilder::Control(dialog, id));
}
// The main window's network list, and the Settings window's list.
CEnhancedListCtrl& NetworkListOf(const QWidget& dialog);
CEnhancedListCtrl& CustomListOf(const QWidget& dialog);
// The action of a context-menu command of the window ("id32771").
QAction* MenuActionOf(const QWidget& window, int command);
// The Settings window the main window owns.
SettingsDlg& SettingsOf(const CRavelinDlg& dialog);
// Whether the window runs a change: from the moment a command is accepted until its
// result has been shown.
bool ChangeRunning(const CRavelinDlg& dialog);
// Whether the window's start-up went through (the login gate let it).
bool Initialized(const CRavelinDlg& dialog);

// The main window on injected paths, initialised and shown.
std::unique_ptr<CRavelinDlg> StartMainWindow(const SystemPaths& paths, MessageOwner* messages, Launcher* launcher);
std::unique_ptr<CRavelinDlg> StartMainWindow(const SystemPaths& paths, MainWindowSeams seams);
// Waits (serving the window) until no change runs; false when one is still running after
// a generous time.
bool WaitForWorker(CRavelinDlg& dialog);

// The index of the row showing that network, or -1.
int RowNamed(const CEnhancedListCtrl& list, const std::string& name);
// The status text the list shows for a network; empty when no row shows it.
std::string StatusShown(const CEnhancedListCtrl& list, const std::string& name);
// The network names of all rows, in row order.
std::vector<std::string> RowNames(const CEnhancedListCtrl& list);
// Selects exactly the rows of these names.
void SelectRows(CEnhancedListCtrl& list, const std::vector<std::string>& names);
// Clicks the middle of a column's header, as the user sorts.
void ClickHeader(CEnhancedListCtrl& list, int column);

// Row colours as text on background, e.g. "red on white"; "none" without own colours.
std::string ColorsOf(const CEnhancedListCtrl& list, int row);
// Whether the list takes a row's colours from its cells in these two columns: the first
// row is given red on yellow there, its colours read, and its cells put back.
bool DrawsColorsFrom(CEnhancedListCtrl& list, int backColumn, int textColumn);

// The command line on the window's own files, as a user in a terminal runs it, with
// `input` (UTF-8) on its standard input: its exit status, -1 when it did not end in time.
int RunCommandLine(const SystemPaths& paths, const QStringList& arguments, const std::string& input = std::string());
// The same, with what it printed on its standard output.
struct CommandLineRun {
    int exitCode = -1;
    std::string out;
};
CommandLineRun RunCommandLineFor(const SystemPaths& paths, const QStringList& arguments,
                                 const std::string& input = std::string());

// Acts on the next modal dialog of type T once it is shown (inside the caller's own modal
// run, which the act is to end). False after a generous time without one.
template <class T>
void WhenShown(std::function<void(T&)> act) {
    WhenModalShown([act](QWidget& shown) {
        if (auto* dialog = qobject_cast<T*>(&shown)) {
            act(*dialog);
            return true;
        }
        return false;
    });
}
// Calls `act` with the active modal widget, again and again while it answers false.
void WhenModalShown(std::function<bool(QWidget&)> act);

// The non-empty lines between Hushline's markers in a hosts file.
std::vector<std::string> SectionLines(const std::string& hostsBytes);

}  // namespace hushline::ui::test
