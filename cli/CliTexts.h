#pragma once

#include <string>

namespace hushline {

// The texts only the command line has: its prompts, its own refusals and the lines of its
// reports. Every message it shares with the window comes from OutcomeMessages.
struct CliTexts {
    static constexpr const char* kLoginPrompt = "Login password: ";
    static constexpr const char* kNewPasswordPrompt = "New login password (an empty line removes it): ";
    static constexpr const char* kNoNewPassword =
        "No new Login Password was given: standard input ended before its line.";

    static std::string UnknownNetwork(const std::string& name) {
        return "No Social Network named \"" + name + "\" is in the list.";
    }

    // What "check" prints: one line when the section is gone, one per network that
    // disagrees with its stored status.
    static std::string NoSectionLine(const std::string& hostsPath) {
        return "The hosts file " + hostsPath + " has no Hushline section.";
    }
    static std::string MismatchLine(const std::string& name, bool storedBlocked, int lines, int totalLines) {
        const std::string counted = std::to_string(lines) + " of its " + std::to_string(totalLines) + " lines";
        if (storedBlocked) return name + ": Blocked in settings.db, but " + counted + " are missing from the hosts file.";
        return name + ": Not Blocked in settings.db, but " + counted + " are in the hosts file.";
    }

    // What "export" says of a host it left out and of a file it could not write; the
    // names come through Printable, which shows control bytes as escapes.
    static std::string LeftOut(const std::string& printableHost, const std::string& format) {
        return "Left out \"" + printableHost + "\": not a host name the " + format + " format can carry.";
    }
    static std::string ExportWriteFailed(const std::string& printablePath) {
        return "Failed to write the export file \"" + printablePath +
               "\". Make sure its folder exists and you have permission to write there.";
    }
};

}  // namespace hushline
