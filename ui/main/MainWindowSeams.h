// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/SettingsStore.h"
#include "ui/main/ProcessExit.h"

class QWidget;

namespace hushline {
class BrowserPolicies;
class Clock;
class FileSystem;
class SystemNetwork;
class MessageOwner;
class SystemScheduler;
}  // namespace hushline

namespace hushline::ui {

class CLoginDlg;
class FileChooser;
class Launcher;

// Makes the login gate for the stored password, owned by `parent`. Tests make the real
// dialog with a message recorder and drive it.
using LoginDlgFactory = std::function<std::unique_ptr<CLoginDlg>(QWidget* parent, const std::string& password)>;

// What the main window reaches outside itself. Every member may be left empty: then the
// window uses the real thing (message boxes, the desktop, the Save dialog, the login gate
// with the window's messages, the end of the process, the machine's files). The files,
// the store waits, the clock, the units, the network and the policies are its services'
// (WindowServices); the rest is the window's own. MainWindowSetup::Build hands them on.
struct MainWindowSeams {
    MessageOwner* messages = nullptr;
    Launcher* launcher = nullptr;
    FileChooser* fileChooser = nullptr;
    LoginDlgFactory loginDlgFactory{};
    ProcessExit endProcess{};
    // The files the window reads and writes; tests wrap the real ones to make a call fail.
    FileSystem* files = nullptr;
    // The files reports are written to; run with administrator rights for someone, those
    // of that person.
    FileSystem* reportFiles = nullptr;
    // How long a change on the worker waits for another one's lock and for a busy
    // settings.db. What runs on the window's own thread waits at most a second of each.
    StoreWaits storeWaits{};
    // The clock the timetable and the timed blocks go by; the machine's when null.
    const Clock* clock = nullptr;
    // The system's scheduler whose jobs the timetable's and the guard's changes switch
    // (systemd's units, Windows' tasks). Null: the system's own where the window works on
    // the system's files, none elsewhere.
    SystemScheduler* units = nullptr;
    // The system's network, which the worker's changes reach beyond the hosts file (their
    // connections, the fence and the name caches; Actions::SetSystemNetwork). The program
    // gives the system's own, as its hosts file is always the system's; tests give none.
    SystemNetwork* network = nullptr;
    // The browsers' policies the browsers option writes. Null: the system's own where the
    // window works on the system's hosts file (SystemBrowserPolicies::For), none elsewhere;
    // tests give policies in a folder of their own.
    BrowserPolicies* policies = nullptr;
};

}  // namespace hushline::ui
