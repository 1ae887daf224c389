// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace hushline::ui {

// The Save dialog of the report command. The window asks it for a path; tests answer with
// a path and a filter of their choice.
class FileChooser {
public:
    struct Choice {
        std::string path;     // full path as the user chose it
        int filterIndex = 0;  // 1-based index of the chosen filter
    };

    virtual ~FileChooser() = default;

    // Asks, on behalf of `owner`, where to save a file, starting with `fileName` and the
    // filter at 1-based index `selectedFilter`. An existing file is not questioned. No
    // answer when the user cancels.
    virtual std::optional<Choice> ChooseSavePath(QWidget* owner, const std::string& fileName,
                                                 const std::vector<std::string>& nameFilters,
                                                 int selectedFilter) = 0;

    // Qt's name filters ("HTML File (*.html)") from a filter list in the form
    // "description|patterns|description|patterns||", in their order.
    static std::vector<std::string> NameFilters(const std::string& pairedFilter);
};

}  // namespace hushline::ui
