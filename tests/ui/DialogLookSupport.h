#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>
#include <vector>

#include "ui/controls/PaletteDib.h"

class QWidget;

namespace hushline::ui::test {

// What a dialog shows, as 32-bit RGB.
QImage Grab(QWidget& widget);
// The background picture a dialog painted last, top row first.
QImage PictureImage(const PaletteDib& picture);

// The part of the dialog's client area that none of its visible children covers, except
// those listed, which are meant to let the background through.
QRegion UncoveredRegion(const QWidget& dialog, const std::vector<const QWidget*>& seeThrough = {});

// Mean of red + green + blue over the pixels of `area` that lie in `region`; -1 when none do.
double MeanSum(const QImage& image, const QRect& area, const QRegion& region);

// Pixels of `area` whose colours are equal in both images.
int EqualPixels(const QImage& a, const QImage& b, const QRect& area);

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

// How many pixels of the label's rectangle show what lies behind it: the dialog's
// background picture of the same paint, or, where another control (the banner) lies
// behind, the same pixel as with the label hidden. `picture` gives the dialog's last
// background picture. The label is shown again afterwards.
int ShowThroughPixels(QWidget& dialog, QWidget& label, const std::function<QImage()>& picture);

// Saves a screenshot as <build folder>/screenshots/<name>.png; false when it could not.
bool SaveScreenshot(const QImage& image, const QString& name);

}  // namespace hushline::ui::test
