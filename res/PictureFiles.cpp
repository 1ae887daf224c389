#include "res/PictureFiles.h"

#include <QDir>

#include <algorithm>
#include <functional>

namespace hushline {

QString PictureFiles::BitmapPath(int id) {
    return QStringLiteral(":/pictures/bitmap_%1.png").arg(id);
}

QString PictureFiles::IconPath(int id, int size) {
    return QStringLiteral(":/pictures/icon_%1_%2.png").arg(id).arg(size);
}

std::vector<int> PictureFiles::IconSizes(int id) {
    const QString prefix = QStringLiteral("icon_%1_").arg(id);
    std::vector<int> sizes;
    const QStringList names = QDir(QStringLiteral(":/pictures")).entryList({prefix + QStringLiteral("*.png")});
    for (const QString& name : names) {
        bool ok = false;
        const int size = name.mid(prefix.size()).chopped(4).toInt(&ok);
        if (ok) {
            sizes.push_back(size);
        }
    }
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    return sizes;
}

QIcon PictureFiles::Icon(int id) {
    QIcon icon;
    for (int size : IconSizes(id)) {
        icon.addFile(IconPath(id, size), QSize(size, size));
    }
    return icon;
}

}  // namespace hushline
