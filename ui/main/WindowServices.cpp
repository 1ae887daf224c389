// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/WindowServices.h"

#include <algorithm>
#include <chrono>

#include "BuildSettings.h"
#include "engine/browsers/SystemBrowserPolicies.h"
#include "engine/schedule/ScheduledTasks.h"
#include "engine/schedule/ServiceUnits.h"
#include "platform/FileSystem.h"
#include "platform/ProcessRunner.h"
#include "platform/TaskScheduler.h"
#ifdef _WIN32
#include "platform/InstalledProgram.h"
#include "platform/Win32TaskScheduler.h"
#else
#include "platform/PosixProcessRunner.h"
#endif
#include "ui/main/MainWindowSeams.h"

namespace hushline::ui {

namespace {

StoreWaits OwnThreadWaits(StoreWaits waits) {
    constexpr std::chrono::milliseconds kLongest{1000};
    return {std::min(waits.lock, kLongest), std::min(waits.busy, kLongest)};
}

}  // namespace

WindowServices::WindowServices(SystemPaths paths, const MainWindowSeams& seams)
    : m_paths(std::move(paths)),
      m_files(seams.files != nullptr ? *seams.files : FileSystem::Default()),
      m_pOwnPolicies(seams.policies == nullptr ? SystemBrowserPolicies::For(m_files, m_paths) : nullptr),
      m_pPolicies(seams.policies == nullptr ? m_pOwnPolicies.get() : seams.policies),
      m_store(m_paths.settingsFile, m_files, OwnThreadWaits(seams.storeWaits)),
      m_workerStore(m_paths.settingsFile, m_files, seams.storeWaits),
      m_actions(m_files, m_store, m_paths, seams.clock != nullptr ? *seams.clock : m_systemClock, &m_unsaved),
      m_workerActions(m_files, m_workerStore, m_paths, seams.clock != nullptr ? *seams.clock : m_systemClock,
                      &m_unsaved) {
    // Only the worker writes the hosts file, the policies or the fence; the window's own
    // thread only reads, and the policies' state is among what it reads.
    m_workerActions.SetSystemNetwork(seams.network);
    if (m_pPolicies != nullptr) {
        m_actions.SetBrowserPolicies(*m_pPolicies);
        m_workerActions.SetBrowserPolicies(*m_pPolicies);
    }
    m_pUnits = seams.units;
#ifndef _WIN32
    // The package's units run the installed command line on the system's files; only the
    // installed window, on those files, switches them (as only that command line does).
    const bool systemFiles = m_paths.hostsFile == SystemPaths::HostsFilePath() &&
                             m_paths.settingsFile ==
                                 SystemPaths::SettingsFilePath(HUSHLINE_SETTINGS_DIR, HUSHLINE_INSTALLED_CLI) &&
                             SystemPaths::ExecutablePath() == HUSHLINE_INSTALLED_EXECUTABLE;
    if (m_pUnits == nullptr && systemFiles) {
        m_pOwnRunner = std::make_unique<PosixProcessRunner>();
        m_pOwnUnits = std::make_unique<ServiceUnits>(*m_pOwnRunner, FileSystem::Default());
        m_pUnits = m_pOwnUnits.get();
    }
#else
    // The MSI's tasks run the installed command line on the system's files; the installed
    // window, on those files, switches them as that command line does.
    const bool systemFiles = m_paths.hostsFile == SystemPaths::HostsFilePath() &&
                             m_paths.settingsFile == SystemPaths::SettingsFilePath() &&
                             InstalledProgram::IsThisProgram();
    if (m_pUnits == nullptr && systemFiles) {
        m_pOwnTaskScheduler = std::make_unique<Win32TaskScheduler>();
        m_pOwnUnits = std::make_unique<ScheduledTasks>(*m_pOwnTaskScheduler,
                                                       SystemPaths::Utf8Path(InstalledProgram::CommandLinePath()));
        m_pUnits = m_pOwnUnits.get();
    }
#endif
    m_actions.SetSystemScheduler(m_pUnits);
    m_workerActions.SetSystemScheduler(m_pUnits);
}

WindowServices::~WindowServices() = default;

}  // namespace hushline::ui
