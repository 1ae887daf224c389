// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIconEngine>
#include <QPixmap>

#include <map>
#include <vector>

namespace hushline {

// An icon made of the picture files of one id (PictureFiles), each size read only when it
// is first asked for. A window icon is needed only where the desktop shows one, and then
// at the sizes that desktop asks for; nothing is decoded before. It answers as an icon of
// those files added for the normal mode does: the sizes it holds, the best one for a size
// (scaled down, never up), and no sizes of their own for the other modes.
class PictureIconEngine final : public QIconEngine {
public:
    // `sizes`: the pixel sizes of the files, any order.
    PictureIconEngine(int id, std::vector<int> sizes);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override { return m_sizes.empty(); }

private:
    // The file for a wanted size: the smallest that is at least as large, else the largest.
    int FileSizeFor(const QSize& wanted) const;
    const QPixmap& Loaded(int fileSize);

    int m_id;
    std::vector<int> m_sizes;  // smallest first
    std::map<int, QPixmap> m_loaded;
};

}  // namespace hushline
