// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FileChooser.h"

#include <algorithm>

namespace hushline::ui {

std::vector<std::string> FileChooser::NameFilters(const std::string& pairedFilter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= pairedFilter.size()) {
        const std::size_t bar = pairedFilter.find('|', start);
        const std::size_t end = bar == std::string::npos ? pairedFilter.size() : bar;
        parts.push_back(pairedFilter.substr(start, end - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }

    std::vector<std::string> filters;
    // An empty description ends the list, as the doubled bar at its end does.
    for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) {
        std::string description = parts[i];
        const std::string& patterns = parts[i + 1];
        // Qt separates patterns with blanks where the paired form uses semicolons, and
        // reads them from the parentheses at the end of the filter.
        std::string qtPatterns = patterns;
        std::replace(qtPatterns.begin(), qtPatterns.end(), ';', ' ');
        const std::string shown = "(" + patterns + ")";
        const std::size_t at = description.rfind(shown);
        if (at != std::string::npos && at + shown.size() == description.size())
            description.replace(at, shown.size(), "(" + qtPatterns + ")");
        else
            description += " (" + qtPatterns + ")";
        filters.push_back(description);
    }
    return filters;
}

}  // namespace hushline::ui
