// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/QtFileChooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QUrl>

namespace hushline::ui {

namespace {

// Shows the entries of a folder only where the person could list it themselves: the
// dialog's model reads every folder with root's rights.
class ListableFolders final : public QSortFilterProxyModel {
public:
    ListableFolders(std::function<bool(const std::string&)> mayList, QObject* parent)
        : QSortFilterProxyModel(parent), m_mayList(std::move(mayList)) {}

protected:
    bool filterAcceptsRow(int, const QModelIndex& sourceParent) const override {
        // The top of the file system (the drives, or "/") is the person's to see.
        if (!sourceParent.isValid()) return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr) return false;
        const QString folder = files->filePath(sourceParent);
        auto known = m_listable.constFind(folder);
        if (known == m_listable.constEnd())
            known = m_listable.insert(folder, m_mayList(QFile::encodeName(folder).toStdString()));
        return *known;
    }

private:
    std::function<bool(const std::string&)> m_mayList;
    mutable QHash<QString, bool> m_listable;
};

}  // namespace

std::optional<FileChooser::Choice> QtFileChooser::ChooseSavePath(QWidget* owner, const std::string& fileName,
                                                                  const std::vector<std::string>& nameFilters,
                                                                  int selectedFilter) {
    QStringList filters;
    for (const std::string& filter : nameFilters) filters << QString::fromStdString(filter);

    QFileDialog dialog(owner);
    if (m_person) {
        // The toolkit's own dialog, where the options below hold: a native one is the
        // desktop's, made in this process with root's rights, and offers what it likes.
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setOption(QFileDialog::ReadOnly, true);
        dialog.setProxyModel(new ListableFolders(m_person->mayList, &dialog));
        const QString home = QFile::decodeName(QByteArray::fromStdString(m_person->home));
        if (!home.isEmpty() && QDir(home).exists()) {
            dialog.setDirectory(home);
            // The places beside the list: the computer and the person's home, not root's.
            dialog.setSidebarUrls({QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(home)});
        }
    }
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
