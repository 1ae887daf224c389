// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/QtFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStringList>

namespace hushline::ui {

std::optional<FileChooser::Choice> QtFileChooser::ChooseSavePath(QWidget* owner, const std::string& fileName,
                                                                  const std::vector<std::string>& nameFilters,
                                                                  int selectedFilter) {
    QStringList filters;
    for (const std::string& filter : nameFilters) filters << QString::fromStdString(filter);

    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller replaces any extension with the chosen filter's and overwrites what is
    // there: the dialog neither adds a suffix nor asks about an existing file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    dialog.setNameFilters(filters);
    if (selectedFilter >= 1 && selectedFilter <= filters.size()) dialog.selectNameFilter(filters[selectedFilter - 1]);
    dialog.selectFile(QString::fromStdString(fileName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    Choice choice;
    // Qt gives '/' on every system; the path goes on in the system's own form (Windows:
    // backslashes, as in the Notepad command line and the messages).
    choice.path = QFile::encodeName(QDir::toNativeSeparators(chosen.first())).toStdString();
    choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return choice;
}

}  // namespace hushline::ui
