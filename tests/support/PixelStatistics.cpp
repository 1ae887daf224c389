// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PixelStatistics.h"

#include <QPainter>

#include <algorithm>
#include <memory>

namespace hushline::test {

ui::RandomSource ConstantRandom(int value) {
    return [value] { return value; };
}

ui::RandomSource ScriptedRandom(std::vector<int> script, int after) {
    auto state = std::make_shared<std::pair<std::vector<int>, std::size_t>>(std::move(script), 0);
    return [state, after] {
        if (state->second < state->first.size()) return state->first[state->second++];
        return after;
    };
}

ChannelMeans MeanOf(const QImage& image, const QRect& area) {
    ChannelMeans means;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            means.red += colour.red();
            means.green += colour.green();
            means.blue += colour.blue();
            ++count;
        }
    }
    if (count > 0) {
        means.red /= count;
        means.green /= count;
        means.blue /= count;
    }
    return means;
}

double MeanSum(const QImage& image, const QRect& area, const QRegion& region) {
    long long total = 0;
    int count = 0;
    for (const QRect& part : (region & area.intersected(image.rect()))) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb rgb = image.pixel(x, y);
                total += qRed(rgb) + qGreen(rgb) + qBlue(rgb);
                ++count;
            }
        }
    }
    return count == 0 ? -1.0 : static_cast<double>(total) / count;
}

int EqualPixels(const QImage& a, const QImage& b, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) ++count;
        }
    }
    return count;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
        }
    }
    return count;
}

int PixelsWithinGrain(const QImage& shown, const QImage& shading, const QRegion& region, int grain) {
    if (shading.format() != QImage::Format_Indexed8) return 0;
    const QList<QRgb> colours = shading.colorTable();
    int matching = 0;
    for (const QRect& part : region & shown.rect() & shading.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const int index = shading.pixelIndex(x, y);
                const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
                const int last = std::min<int>(static_cast<int>(colours.size()) - 1, index + grain);
                for (int entry = std::max(0, index - grain); entry <= last; ++entry) {
                    if ((colours[entry] | 0xFF000000u) == pixel) {
                        ++matching;
                        break;
                    }
                }
            }
        }
    }
    return matching;
}

IconPixels MatchIcon(const QImage& shown, const QImage& picture, QPoint pictureAt, const QColor& face,
                     const QPixmap& icon, const QRect& rect, const QRegion& region) {
    // Drawn as the button draws: into a premultiplied image, which then reaches the screen.
    QImage under(shown.size(), QImage::Format_ARGB32_Premultiplied);
    under.fill(face);
    {
        QPainter painter(&under);
        painter.drawImage(pictureAt, picture);
    }
    QImage drawn = under;
    {
        QPainter painter(&drawn);
        painter.drawPixmap(rect, icon);
    }
    IconPixels result;
    for (const QRect& part : region & rect & shown.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                ++result.compared;
                const QRgb expected = drawn.pixel(x, y) | 0xFF000000u;
                if ((under.pixel(x, y) | 0xFF000000u) != expected) ++result.changed;
                if ((shown.pixel(x, y) | 0xFF000000u) == expected) ++result.shown;
            }
        }
    }
    return result;
}

}  // namespace hushline::test
