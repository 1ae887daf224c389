// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what the Windows programs must show and write when scripts/test-windows tries them
// under Wine, taken from the product's own tables and the tests' known answers, so that the
// script keeps no copy of them:
//   hushline-wine-expectations NETWORK PASSWORD
// NETWORK is a catalogue network as a user types it, PASSWORD one of the passwords whose
// blob the cipher's tests know. One value a line, "name<TAB>value"; a name that repeats
// gives a list, in order. Exit status 2 for a network or password it does not know.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliTexts.h"
#include "engine/MessageTexts.h"
#include "engine/browsers/BrowserBlockList.h"
#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/Catalogue.h"
#include "engine/networks/NetworkRow.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/TextUtil.h"
#include "platform/SystemPaths.h"
#include "tests/support/KnownPasswordBlobs.h"
#include "ui/main/CRavelinDlg.h"

namespace hushline {
namespace {

// False for a value the line format cannot carry; nothing of ours holds one.
bool Print(std::string_view name, std::string_view value) {
    if (value.find_first_of("\t\r\n") != std::string_view::npos) {
        std::fprintf(stderr, "hushline-wine-expectations: %.*s holds a tab or a line break\n",
                     static_cast<int>(name.size()), name.data());
        return false;
    }
    std::printf("%.*s\t%.*s\n", static_cast<int>(name.size()), name.data(), static_cast<int>(value.size()),
                value.data());
    return true;
}

bool PrintAll(std::string_view name, const std::vector<std::string>& values) {
    bool printed = true;
    for (const std::string& value : values) printed = Print(name, value) && printed;
    return printed;
}

int CatalogueIndex(std::string_view typed) {
    for (int index = 0; index < Catalogue::kCount; ++index)
        if (EqualsNoCase(typed, Catalogue::Name(index))) return index;
    return -1;
}

std::string UpperHex(std::string hex) {
    for (char& digit : hex)
        if (digit >= 'a' && digit <= 'f') digit = static_cast<char>(digit - 'a' + 'A');
    return hex;
}

}  // namespace
}  // namespace hushline

int main(int argc, char** argv) {
    using namespace hushline;
    if (argc != 3) {
        std::fprintf(stderr, "usage: hushline-wine-expectations NETWORK PASSWORD\n");
        return 2;
    }
    const int index = CatalogueIndex(argv[1]);
    const KnownPasswordBlob* known = nullptr;
    for (const KnownPasswordBlob& blob : kKnownPasswordBlobs)
        if (std::string_view(blob.password) == argv[2]) known = &blob;
    if (index < 0 || known == nullptr) {
        std::fprintf(stderr, "hushline-wine-expectations: no catalogue network \"%s\" or no known blob of \"%s\"\n",
                     argv[1], argv[2]);
        return 2;
    }

    const std::string name = Catalogue::Name(index);
    // The network blocked, as a row of the list, for what the browsers' policies hold.
    const NetworkRow blocked{name, kStatusBlocked, "", std::to_string(index), false};
    const BrowserBlockList list = BrowserBlockList::ForRows({blocked});
    const std::string settingsFile = SystemPaths::SettingsFilePath("", "hushline-cli.exe");

    bool printed = Print("start_marker", HostsSection::kStartMarker);
    printed = Print("end_marker", HostsSection::kEndMarker) && printed;
    printed = Print("ipv4_address", HostLines::kIpv4Address) && printed;
    printed = Print("network_name", name) && printed;
    printed = PrintAll("network_hosts", HostLines::HostsOf(name, false, "")) && printed;
    printed = Print("status_blocked", kStatusBlocked) && printed;
    printed = Print("status_not_blocked", kStatusNotBlocked) && printed;
    printed = Print("password_blob", UpperHex(known->blobHex)) && printed;
    printed = Print("settings_file_name", settingsFile.substr(settingsFile.find_last_of("\\/") + 1)) && printed;
    printed = PrintAll("chromium_block_filters", list.ChromiumFilters()) && printed;
    printed = PrintAll("chromium_allow_filters", list.ChromiumAllowFilters()) && printed;
    printed = PrintAll("firefox_block_patterns", list.FirefoxPatterns()) && printed;
    printed = Print("browsers_on", CliTexts::kBrowsersOn) && printed;
    printed = Print("connections_on", CliTexts::ConnectionsOn()) && printed;
    printed = Print("connections_off", CliTexts::kConnectionsOff) && printed;
    printed = Print("timetable_task", kTimetableTaskName) && printed;
    printed = Print("guard_task", kGuardTaskName) && printed;
    printed = PrintAll("task_names", {kTimetableTaskName, kTimetableByHandTaskName, kGuardTaskName,
                                      kGuardStartTaskName}) && printed;
    printed = Print("window_title", ui::CRavelinDlg::kTitle) && printed;
    // The programs as the build made them.
    printed = Print("window_program", HUSHLINE_EXECUTABLE) && printed;
    printed = Print("cli_program", HUSHLINE_CLI_EXECUTABLE) && printed;
    printed = Print("window_tests_program", HUSHLINE_WINDOW_TESTS) && printed;
    return printed ? 0 : 1;
}
