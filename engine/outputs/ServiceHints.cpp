// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/ServiceHints.h"

#include "BuildSettings.h"
#include "engine/MessageTexts.h"

namespace hushline {

namespace {

// Characters a shell reads as part of a plain word.
bool PlainWord(const std::string& word) {
    // An empty word has to be quoted as '': left bare it would vanish from the line and the words
    // after it would move up one place.
    if (word.empty()) return false;
    for (const char c : word) {
        // A character outside this list, including any byte of a non-ASCII letter, puts the whole
        // word in quotes. Needless quotes do no harm, while a missing pair would let the shell
        // split or expand the word.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '_' || c == '-' || c == ':' || c == '=' || c == '+' || c == ',' || c == '@';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

// Works in two layers, because cron reads the line before the shell does: each word is quoted for
// the shell first, then its % signs are escaped for cron. The words "a b" and "50%" become 'a b'
// '50\%'.
std::string ServiceHints::ForCrontab(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        std::string quoted;
        if (PlainWord(word)) {
            quoted = word;
        } else {
            quoted = "'";
            // Nothing can be escaped inside single quotes, so a quote in the word closes the
            // string, adds an escaped quote and opens a new string: it's becomes 'it'\''s'.
            for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
            quoted += "'";
        }
        // This runs over the quoted text, since cron treats % as special even between the shell's
        // quotes. It takes the added backslash away again before the shell sees the word.
        for (const char c : quoted) line += c == '%' ? std::string("\\%") : std::string(1, c);
        line += ' ';
    }
    // Each word left a space behind it. With no words the line is empty, and pop_back on an empty
    // string is undefined.
    if (!line.empty()) line.pop_back();
    return line;
}

std::string ServiceHints::ForScheduledTask(const std::vector<std::string>& words) {
    std::string line;
    // The separating space goes in front of every word but the first, so two words a and b give
    // \"a\" \"b\". The result is meant to stand inside an outer pair of quotes and is not a
    // command line by itself.
    for (const std::string& word : words) line += (line.empty() ? "\\\"" : " \\\"") + word + "\\\"";
    return line;
}

std::string ServiceHints::CommandLineOf(const std::vector<std::string>& words) {
#ifdef _WIN32
    return ForScheduledTask(words);
#else
    return ForCrontab(words);
#endif
}

std::string ServiceHints::Timer(TimerState timer, const std::string& commandLine) {
    // A state that breaks out of the switch gets a hint below; one that reaches the return gets an
    // empty string. EnableFailed changes sides with the platform: on Windows it breaks, elsewhere
    // it falls through to the return.
    switch (timer) {
        case TimerState::NoSystemd:
        case TimerState::Untouched: break;
#ifdef _WIN32
        // A task that could not be made can still be made by hand.
        case TimerState::EnableFailed: break;
#else
        case TimerState::EnableFailed:
#endif
        case TimerState::Enabled:
        case TimerState::Disabled:
        case TimerState::DisableFailed: return std::string();
    }
#ifdef _WIN32
    // Untouched: another program or other files, whose task leaves the installed one alone.
    if (timer == TimerState::Untouched)
        return std::string(kMessageWindowsTimer) + '\n' +
               ScheduledTaskText(kTimetableByHandTaskName, "MINUTE", commandLine + " schedule run") + '\n';
    // NoSystemd and EnableFailed arrive here and use the installed task's name, whereas Untouched
    // has returned above with a name of its own.
    return std::string(kMessageWindowsTimerByHand) + '\n' +
           ScheduledTaskText(kTimetableTaskName, "MINUTE", commandLine + " schedule run") + '\n';
#else
    // Five stars make cron run the line every minute. The command line is pasted in as it is, so
    // it must already have the form CommandLineOf gives it.
    return (timer == TimerState::NoSystemd ? std::string(kMessageNoSystemdTimer)
                                           : OtherFilesTimerText(HUSHLINE_INSTALLED_CLI)) +
           "\n* * * * * " + commandLine + " schedule run\n";
#endif
}

// Builds the bare commands without any introduction; GuardElsewhere and GuardWithoutSystemd put
// their own message in front.
std::string ServiceHints::GuardLines(const std::string& commandLine) {
#ifdef _WIN32
    return ScheduledTaskText(kGuardTaskName, "MINUTE", commandLine + " guard run") + '\n' +
           ScheduledTaskText(kGuardStartTaskName, "ONSTART", commandLine + " guard run") + '\n';
#else
    // The @reboot line covers the time between the start of the machine and the first run of the
    // minute line.
    return "* * * * * " + commandLine + " guard run\n@reboot " + commandLine + " guard run\n";
#endif
}

std::string ServiceHints::GuardElsewhere(const std::string& commandLine) {
#ifdef _WIN32
    return std::string(kMessageWindowsGuard) + '\n' + GuardLines(commandLine);
#else
    return OtherProgramGuardText(HUSHLINE_INSTALLED_CLI) + '\n' + GuardLines(commandLine);
#endif
}

std::string ServiceHints::GuardWithoutSystemd(const std::string& commandLine) {
#ifdef _WIN32
    return std::string(kMessageWindowsGuardByHand) + '\n' + GuardLines(commandLine);
#else
    return std::string(kMessageGuardCrontab) + '\n' + GuardLines(commandLine);
#endif
}

// Outcomes that need no hint give an empty string, so a caller can append the result
// unconditionally. Failed yields a hint on Windows only.
std::string ServiceHints::GuardAfterSwitchOn(HostsGuard::Switch outcome, const std::string& commandLine) {
    switch (outcome) {
        case HostsGuard::Switch::NoSystemd: return GuardWithoutSystemd(commandLine);
#ifdef _WIN32
        case HostsGuard::Switch::Failed: return GuardWithoutSystemd(commandLine);
#else
        case HostsGuard::Switch::Failed:
#endif
        case HostsGuard::Switch::Done:
        case HostsGuard::Switch::Unmanaged: break;
    }
    return std::string();
}

}  // namespace hushline
