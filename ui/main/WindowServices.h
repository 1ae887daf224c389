// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "engine/Actions.h"
#include "engine/networks/UnsavedStatuses.h"
#include "platform/SystemClock.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

namespace hushline {
class BrowserPolicies;
class FileSystem;
class ProcessRunner;
class SystemScheduler;
class TaskScheduler;
}  // namespace hushline

namespace hushline::ui {

struct MainWindowSeams;

// What the main window acts through: settings.db opened once for the window's own thread
// and once for its worker, an Actions on each (sharing the unsaved statuses), and what
// both follow on the system's files (the browsers' policies, the system's scheduler, the
// system's network). Built at the program's start, before the window, and handed to it.
//
// The window's own thread waits at most a second for a lock or a busy settings.db (a
// window that does not answer for longer looks hung); the worker waits as the seams say.
class WindowServices {
public:
    // The seams' files, store waits, clock, units, network and policies; every one left
    // empty is the real thing (see MainWindowSeams).
    WindowServices(SystemPaths paths, const MainWindowSeams& seams);
    ~WindowServices();
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    const SystemPaths& Paths() const { return m_paths; }
    FileSystem& Files() const { return m_files; }
    // What the window's own thread does: it only reads, and the Settings window's changes,
    // which rewrite nothing. Only that thread uses it.
    Actions& WindowActions() { return m_actions; }
    // Every change that writes the hosts file, the policies or the fence: the block
    // commands, the rewrite after Settings, and the timetable's and the options' changes.
    // Only the worker uses it, one change at a time.
    Actions& WorkerActions() { return m_workerActions; }
    // Whether the changes switch the system's jobs (the window works on the system's
    // files, or a test gave units): then the jobs run the command line on those files.
    bool SwitchesSystemJobs() const { return m_pUnits != nullptr; }

private:
    SystemPaths m_paths;
    FileSystem& m_files;
    std::unique_ptr<BrowserPolicies> m_pOwnPolicies;
    BrowserPolicies* m_pPolicies = nullptr;
    SystemClock m_systemClock;
    UnsavedStatuses m_unsaved;
    SettingsStore m_store;
    SettingsStore m_workerStore;
    Actions m_actions;
    Actions m_workerActions;
    std::unique_ptr<ProcessRunner> m_pOwnRunner;
    std::unique_ptr<TaskScheduler> m_pOwnTaskScheduler;
    std::unique_ptr<SystemScheduler> m_pOwnUnits;
    SystemScheduler* m_pUnits = nullptr;
};

}  // namespace hushline::ui
