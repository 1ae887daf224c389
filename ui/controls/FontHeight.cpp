// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FontHeight.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRawFont>

#include <algorithm>
#include <climits>
#include <map>
#include <mutex>
#include <utility>

namespace hushline::ui {

namespace {

// The ascent and descent per pixel of size of the face last measured (or, before the first
// search, of the application font's): where the next search starts. Each size tried costs
// a font of its own (a face set up at that size), so a start at the answer saves whole
// fonts; the faces of one family, and the faces a missing family is replaced with, mostly
// share these proportions, so the start mostly is the answer.
struct Proportion {
    double ascent = 0;
    double descent = 0;
};
std::mutex g_mutex;
Proportion g_last;
// The answers already found, by the font without its size and the cell height: the
// dialogs ask for the same few fonts again and again (every button of a row, every list
// header), and the font files do not change while the program runs.
std::map<std::pair<QString, int>, int> g_found;

// The font as it would be with any size: what the answer depends on.
QString SizeFreeKey(const QFont& font) {
    QFont sizeless = font;
    sizeless.setPixelSize(1);
    return sizeless.key() + QLatin1Char(',') + QString::number(static_cast<int>(font.hintingPreference()));
}

int Found(const std::pair<QString, int>& key) {
    const std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_found.find(key);
    return it == g_found.end() ? 0 : it->second;
}

// The proportions of `font` as it is set up now: its face's own, before any rounding to
// whole pixels, where the face can be had.
Proportion ProportionOf(const QFont& font) {
    if (const QRawFont raw = QRawFont::fromFont(font); raw.isValid() && raw.pixelSize() > 0)
        return {raw.ascent() / raw.pixelSize(), raw.descent() / raw.pixelSize()};
    const int pixels = QFontInfo(font).pixelSize();
    if (pixels <= 0) return {};
    const QFontMetricsF metrics(font);
    return {metrics.ascent() / pixels, metrics.descent() / pixels};
}

Proportion LastProportion() {
    {
        const std::lock_guard<std::mutex> lock(g_mutex);
        if (g_last.ascent + g_last.descent > 0) return g_last;
    }
    // The application's own font is set up for the first paint anyway.
    if (QGuiApplication::instance() == nullptr) return {};
    return ProportionOf(QGuiApplication::font());
}

// From `pixels`, whose cell is `cell`, steps to the largest size whose cell fits `height`
// (never below one pixel), asking cellAt for the cells of the sizes it passes.
template <class CellAt>
int LargestFitting(int pixels, int cell, int height, const CellAt& cellAt) {
    while (pixels > 1 && cell > height) cell = cellAt(--pixels);
    while (pixels < height && cellAt(pixels + 1) <= height) ++pixels;
    return pixels;
}

// The largest size whose cell would fit `height` in a face of these proportions.
int StartFor(const Proportion& seen, int height) {
    const double perPixel = seen.ascent + seen.descent;
    if (perPixel <= 0) return height;
    const auto cellAt = [&seen](int pixels) { return qRound(pixels * seen.ascent) + qRound(pixels * seen.descent); };
    const int start = std::clamp(static_cast<int>(height / perPixel), 1, height);
    return LargestFitting(start, cellAt(start), height, cellAt);
}

// Keeps the answer for `key` and the proportions of `font`, set up at that size.
void Remember(const std::pair<QString, int>& key, const QFont& font) {
    const Proportion proportion = ProportionOf(font);
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (proportion.ascent + proportion.descent > 0) g_last = proportion;
    g_found[key] = font.pixelSize();
}

// The cell of `raw`'s face at another pixel size, as QFontMetrics::height gives it for a
// font set up at that size: its ascent and its descent, each rounded.
int ScaledCell(const QRawFont& raw, int pixels) {
    QRawFont sized = raw;
    sized.setPixelSize(pixels);
    return qRound(sized.ascent()) + qRound(sized.descent());
}

// The largest size whose cell fits `height`, measured on the face `font` has at `pixels`
// (whose cell is `cell`) scaled to the sizes around it. Setting a font up costs the font
// configuration's whole substitution, a scaled face only the face's own metrics: the sizes
// tried need no font of their own. The face scaled to a size has the cell a font set up at
// that size has (FontHeight's tests hold the answers to fonts set up at the answer and the
// size above it). 0 when the face cannot be scaled, or its scaled cell at `pixels` is not
// the font's own: then only fonts set up at each size tell.
int ScaledSearch(const QFont& font, int pixels, int cell, int height) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid() || ScaledCell(raw, pixels) != cell) return 0;
    return LargestFitting(pixels, cell, height, [&raw](int size) { return ScaledCell(raw, size); });
}

}  // namespace

void FontHeight::Apply(QFont& font, int height) {
    if (height == 0) return;
    if (height < 0) {
        font.setPixelSize(height == INT_MIN ? INT_MAX : -height);
        return;
    }
    const std::pair<QString, int> key{SizeFreeKey(font), height};
    if (const int known = Found(key); known > 0) {
        font.setPixelSize(known);
        return;
    }
    const auto cellAt = [&font](int pixels) {
        font.setPixelSize(pixels);
        return QFontMetrics(font).height();
    };
    // The cell grows with the size in about the same proportion in every face and at every
    // size: start where that proportion puts the answer, then step to the largest size
    // that fits. Where it starts changes how many sizes are tried, never the result.
    int pixels = StartFor(LastProportion(), height);
    int cell = cellAt(pixels);
    if (const int scaled = ScaledSearch(font, pixels, cell, height); scaled > 0) {
        // The answer's font is needed to draw with anyway; set up, it confirms that the
        // answer fits.
        const int answerCell = scaled == pixels ? cell : cellAt(scaled);
        if (answerCell <= height || scaled == 1) {
            font.setPixelSize(scaled);
            Remember(key, font);
            return;
        }
        // The scaled face and the font set up at that size disagree: every size is set up.
        pixels = scaled;
        cell = answerCell;
    }
    pixels = LargestFitting(pixels, cell, height, cellAt);
    font.setPixelSize(pixels);
    Remember(key, font);
}

}  // namespace hushline::ui
