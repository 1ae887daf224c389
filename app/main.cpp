// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include <chrono>
#include <memory>
#include <optional>

#include "BuildSettings.h"
#include "platform/SystemNetwork.h"
#include "platform/Random.h"
#include "platform/SystemPaths.h"
#include "ui/main/CRavelinDlg.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/MainWindowSetup.h"
#include "ui/main/ToolkitStart.h"
#ifdef _WIN32
#include "platform/CommonControls.h"
#else
#include "ui/main/ElevatedStart.h"
#endif

namespace {

unsigned TickCount() {
    using namespace std::chrono;
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The application: it runs the main window once and then lets the process end.
class CRavelinApp {
public:
    // Always false: there is no message loop after the main window has closed.
    bool InitInstance() {
#ifdef _WIN32
        // Before the main window: the system's dialogs it opens are made of these classes.
        hushline::CommonControls::Register();
#endif
        hushline::ui::MainWindowSeams seams;
        seams.network = hushline::SystemNetwork::Default();
#ifndef _WIN32
        // Run as root for someone: what is opened for them is theirs.
        const std::unique_ptr<hushline::ui::CallingUserSeams> callingUser =
            hushline::ui::CallingUserSeams::ForThisProcess();
        if (callingUser) callingUser->Apply(seams);
#endif
        // Once for the run, before anything draws from it: the buttons' and the dialogs'
        // shading noise, and on Windows the names of the staging files.
        hushline::Random::Seed(TickCount());
        const std::unique_ptr<hushline::ui::CRavelinDlg> dialog =
            hushline::ui::MainWindowSetup::Build(hushline::SystemPaths::Production(), seams);
        dialog->DoModal();
        return false;
    }
};

}  // namespace

// The program takes no arguments: whatever it is given is neither read nor handed on, since
// the toolkit would take some of it as options that load code (the elevated copy runs as
// root, and on Windows an elevated start is the same door).
int main(int, char*[]) {
#ifndef _WIN32
    hushline::ui::ToolkitStart::ForgetCallersChoices();
    // Administrator rights before anything else: without them the program starts itself
    // again through pkexec, and this copy shows no window.
    if (const std::optional<int> status = hushline::ui::ElevateBeforeStart()) return *status;
#endif
    hushline::ui::ToolkitStart toolkit;
    QApplication application(toolkit.ArgumentCount(), toolkit.Arguments());
    // Ties the window to its desktop entry (its icon and name in the desktop's task list).
    QGuiApplication::setDesktopFileName(QStringLiteral(HUSHLINE_APP_ID));
    CRavelinApp theApp;
    theApp.InitInstance();
    return 0;
}
