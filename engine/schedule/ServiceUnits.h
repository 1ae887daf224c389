// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "engine/schedule/SystemScheduler.h"

namespace hushline {

class FileSystem;
class ProcessRunner;

// Switches the systemd units the package ships on and off, through systemctl: the
// timetable's timer and the guard's path unit with its service. Nothing of Hushline stays
// running; these units do the waiting. Tests give a ProcessRunner that records the calls.
class ServiceUnits final : public SystemScheduler {
public:
    // Runs "hushline-cli schedule run" every minute, and at boot for what was missed.
    static constexpr const char* kScheduleTimer = "hushline-schedule.timer";
    // Watches the hosts file and starts the guard's service when it changes.
    static constexpr const char* kGuardPath = "hushline-guard.path";
    // Runs "hushline-cli guard run", at boot and when the path unit starts it.
    static constexpr const char* kGuardService = "hushline-guard.service";
    // Exists while systemd runs the machine (what sd_booted looks for).
    static constexpr const char* kSystemdRunFolder = "/run/systemd/system";
    // Where systemctl is looked for: the system's own folders, never the caller's PATH.
    static constexpr const char* kSearchPath = "/usr/sbin:/usr/bin:/sbin:/bin";

    ServiceUnits(ProcessRunner& runner, FileSystem& files, std::string systemdRunFolder = kSystemdRunFolder);

    // Whether systemd runs this machine; without it no unit can be switched.
    bool SystemdRunning();
    // "systemctl enable --now" of the units: on now and at every boot. True when it worked.
    bool Enable(const std::vector<std::string>& units);
    // "systemctl disable --now": off now and at boot.
    bool Disable(const std::vector<std::string>& units);
    // Whether the unit is enabled.
    bool IsEnabled(const std::string& unit);

    // The jobs as units: the timer, or the guard's path unit with its service.
    bool Running() override { return SystemdRunning(); }
    bool SwitchOn(Job job) override { return Enable(UnitsOf(job)); }
    bool SwitchOff(Job job) override { return Disable(UnitsOf(job)); }
    // Whether the timer, or the guard's path unit, is enabled.
    bool IsOn(Job job) override { return IsEnabled(UnitsOf(job).front()); }
    bool TimetableFollowsItsEntries() const override { return true; }
    static std::vector<std::string> UnitsOf(Job job);

private:
    int Systemctl(std::vector<std::string> arguments);

    ProcessRunner& m_runner;
    FileSystem& m_files;
    std::string m_systemdRunFolder;
};

}  // namespace hushline
