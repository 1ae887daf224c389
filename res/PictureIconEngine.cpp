// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/PictureIconEngine.h"

#include <QPainter>

#include <algorithm>

#include "res/PictureFiles.h"

namespace hushline {

// Serves an icon from square picture files of several sizes, picking a file for each request and
// shrinking it when needed. paint() turns its rectangle into device pixels and asks pixmap(),
// which gets the file from Loaded() and the final size from actualSize(). The choice of file walks
// the sizes upwards, so they are sorted here once.
PictureIconEngine::PictureIconEngine(int id, std::vector<int> sizes) : m_id(id), m_sizes(std::move(sizes)) {
    std::sort(m_sizes.begin(), m_sizes.end());
}

int PictureIconEngine::FileSizeFor(const QSize& wanted) const {
    const int side = std::max(wanted.width(), wanted.height());
    for (const int size : m_sizes)
        if (size >= side) return size;
    // Not valid for an empty list: callers check m_sizes first.
    return m_sizes.back();
}

const QPixmap& PictureIconEngine::Loaded(int fileSize) {
    auto found = m_loaded.find(fileSize);
    if (found == m_loaded.end())
        found = m_loaded.emplace(fileSize, QPixmap(PictureFiles::IconPath(m_id, fileSize))).first;
    // Map nodes do not move, so the reference survives later loads. A file that fails to load is
    // kept as a null pixmap and not tried again.
    return found->second;
}

QSize PictureIconEngine::actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    if (m_sizes.empty() || size.isEmpty()) return {};
    const int file = FileSizeFor(size);
    // With files of 16 and 32, a wanted 20x20 takes file 32 and gives 20x20; a wanted 64x64 also
    // takes 32 and stays 32x32.
    return QSize(file, file).boundedTo(size);
}

QPixmap PictureIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    if (m_sizes.empty() || size.isEmpty()) return {};
    const QPixmap& file = Loaded(FileSizeFor(size));
    const QSize actual = actualSize(size, mode, state);
    if (file.isNull() || file.size() == actual) return file;
    return file.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void PictureIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    const QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
    if (drawn.isNull()) return;
    // Back to logical units for centring: at ratio 2 a 16x16 rectangle asks for 32x32 pixels and
    // shows them as 16x16.
    const QSize shown = drawn.size() / ratio;
    painter->drawPixmap(
        QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2, (rect.height() - shown.height()) / 2), shown),
        drawn);
}

QList<QSize> PictureIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    QList<QSize> sizes;
    if (mode != QIcon::Normal || state != QIcon::Off) return sizes;
    for (auto it = m_sizes.rbegin(); it != m_sizes.rend(); ++it) sizes.append(QSize(*it, *it));
    return sizes;
}

QIconEngine* PictureIconEngine::clone() const { return new PictureIconEngine(*this); }

QString PictureIconEngine::key() const { return QStringLiteral("HushlinePictureIconEngine"); }

}  // namespace hushline
