// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <vector>

#include "tests/support/PixelStatistics.h"
#include "ui/controls/PaletteDib.h"

class QWidget;

namespace hushline::ui {
class CxShadeButton;
}

namespace hushline::ui::test {

using hushline::test::EqualPixels;
using hushline::test::MeanSum;

// What a dialog shows, as 32-bit RGB.
QImage Grab(QWidget& widget);
// The background picture a dialog painted last, top row first.
QImage PictureImage(const PaletteDib& picture);

// The part of the dialog's client area that none of its visible children covers, except
// those listed, which are meant to let the background through.
QRegion UncoveredRegion(const QWidget& dialog, const std::vector<const QWidget*>& seeThrough = {});


// Compares two grabs of the same dialog over the uncovered region: how many of its pixels
// differ (the grain), and the largest difference of 20 x 20 block means (the shading),
// counting only blocks with at least 100 uncovered pixels.
struct GrainAndShading {
    int differingPixels = 0;
    int comparedPixels = 0;
    double largestBlockDifference = 0;
    int comparedBlocks = 0;
};
GrainAndShading CompareGrabs(const QImage& first, const QImage& second, const QRegion& region);

// How many pixels of the label's rectangle are the same with the label shown and hidden,
// both grabs painted with the same grain: everything but the glyphs, for a label without
// a background of its own. The label is shown again afterwards.
int ShowThroughPixels(QWidget& dialog, QWidget& label);

// How many pixels of the region show the dialog's shaded background: the shading built
// for its size and colours, each pixel within the grain of its place (the palette entry
// of the shading there, give or take the grain's eight steps).
int ShadedPixels(const QWidget& dialog, const QImage& shown, const QRegion& region);
// Checks that `shown` (a grab of the dialog) is the shaded background wherever no control
// covers it, and that this background is lighter in the top-left quarter than in the
// bottom-right one.
void ExpectShadedBackground(const QWidget& dialog, const QImage& shown);

// A command button as its dialog sets it up. Icon sizes in pixels, 0 for none.
struct ExpectedButton {
    int id;
    const char* face;  // null: the default font
    int weight;
    const char* tip;
    int style;
    int icon;
    int disabledIcon;
    int hoverIcon;
    int offset;
};
// Checks the button's caption font, tips, caption colours, pictures (built for its size,
// in its style) and icons.
void ExpectShadedButton(const CxShadeButton* button, const ExpectedButton& expected);

// Saves a screenshot as <build folder>/screenshots/<name>.png; false when it could not.
bool SaveScreenshot(const QImage& image, const QString& name);

}  // namespace hushline::ui::test
