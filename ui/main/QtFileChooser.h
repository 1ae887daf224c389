// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/main/FileChooser.h"

namespace hushline::ui {

// The platform's Save dialog through QFileDialog (native where the platform has one).
class QtFileChooser final : public FileChooser {
public:
    // The person a program running as root shows the dialog for. The dialog runs with
    // root's rights, so it is made to use none of them: it changes no file (no rename,
    // delete or new folder, nothing dropped onto it), starts in the person's home, and
    // shows what is in a folder only where `mayList` says the person could list it
    // themselves. The path chosen is then written as that person (CallingUserFileSystem).
    struct Person {
        std::string home;
        // Whether the person could list this folder (CallingUser::MayList); asked once a
        // folder for each dialog.
        std::function<bool(const std::string& folder)> mayList;
    };

    // The dialog for whoever runs the program.
    QtFileChooser() = default;
    // The dialog for `person`, shown by a program that runs as root for them.
    explicit QtFileChooser(Person person) : m_person(std::move(person)) {}

    std::optional<Choice> ChooseSavePath(QWidget* owner, const std::string& fileName,
                                         const std::vector<std::string>& nameFilters, int selectedFilter) override;

private:
    std::optional<Person> m_person;
};

}  // namespace hushline::ui
