// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <ostream>
#include <vector>

#include "ui/controls/PaletteDib.h"

// The measures the look tests take of pictures and grabs, shared by the controls' and the
// windows' tests.

// Readable colours in test failure messages.
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << "rgb(" << colour.red() << "," << colour.green() << "," << colour.blue() << ")";
}

namespace hushline::test {

// Generator draws with known grain: 0 gives -8, 16376 (8 × 2047) gives 0, 32767 gives +8.
inline constexpr int kGrainMinus8 = 0;
inline constexpr int kGrainZero = 16376;
inline constexpr int kGrainPlus8 = 32767;

// A generator that always returns `value`.
ui::RandomSource ConstantRandom(int value);

// A generator that returns `script` in order, then `after` for ever.
ui::RandomSource ScriptedRandom(std::vector<int> script, int after);

// Average of each colour channel over a rectangle of an image.
struct ChannelMeans {
    double red = 0;
    double green = 0;
    double blue = 0;
    double Sum() const { return red + green + blue; }
};
ChannelMeans MeanOf(const QImage& image, const QRect& area);
// Mean of red + green + blue over the pixels of `area` that lie in `region`; -1 when none do.
double MeanSum(const QImage& image, const QRect& area, const QRegion& region);

// Number of pixels whose colours differ between two images of the same size.
int DifferingPixels(const QImage& a, const QImage& b);
// Pixels of `area` whose colours are equal in both images.
int EqualPixels(const QImage& a, const QImage& b, const QRect& area);

// Pixels in `area` whose colour matches `predicate`.
template <typename Predicate>
int CountPixels(const QImage& image, const QRect& area, Predicate predicate) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (predicate(image.pixelColor(x, y))) ++count;
        }
    }
    return count;
}

}  // namespace hushline::test
