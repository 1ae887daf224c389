// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PixelStatistics.h"

#include <memory>

namespace hushline::test {

// Supplies number generators with known results and measures the pixels of images. The measures
// over an area include its right and bottom edges, as QRect counts them. MeanSum clips the area to
// the image, while MeanOf and EqualPixels expect one that lies inside it.
ui::RandomSource ConstantRandom(int value) {
    return [value] { return value; };
}

ui::RandomSource ScriptedRandom(std::vector<int> script, int after) {
    // The position lives in shared state, so copies of the closure go through one script together.
    // With script {5, 7} and after 9 the draws are 5, 7, 9, 9.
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
    // An empty area leaves the means at 0 instead of dividing by zero.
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
    // The rectangles of a QRegion do not overlap, so a pixel is counted once.
    for (const QRect& part : (region & area.intersected(image.rect()))) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb rgb = image.pixel(x, y);
                total += qRed(rgb) + qGreen(rgb) + qBlue(rgb);
                ++count;
            }
        }
    }
    // A real mean lies between 0 and 765, so -1 cannot be mistaken for one.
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
    // Images of different sizes count as wholly different: 10 × 10 against 10 × 20 gives 300.
    if (a.size() != b.size()) return a.width() * a.height() + b.width() * b.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
        }
    }
    return count;
}

}  // namespace hushline::test
