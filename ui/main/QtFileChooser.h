// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/main/FileChooser.h"

namespace hushline::ui {

// The platform's Save dialog through QFileDialog (native where the platform has one).
class QtFileChooser final : public FileChooser {
public:
    std::optional<Choice> ChooseSavePath(QWidget* owner, const std::string& fileName,
                                         const std::vector<std::string>& nameFilters, int selectedFilter) override;
};

}  // namespace hushline::ui
