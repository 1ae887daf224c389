#include "tests/ui/DialogLookSupport.h"

#include <QDir>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui::test {

namespace {
int Sum(QRgb rgb) { return qRed(rgb) + qGreen(rgb) + qBlue(rgb); }
}  // namespace

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage PictureImage(const PaletteDib& picture) {
    return PaletteDibImage::ToImage(picture).convertToFormat(QImage::Format_RGB32);
}

QRegion UncoveredRegion(const QWidget& dialog, const std::vector<const QWidget*>& seeThrough) {
    QRegion region(dialog.rect());
    for (const QObject* object : dialog.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible()) continue;
        if (std::find(seeThrough.begin(), seeThrough.end(), child) != seeThrough.end()) continue;
        region -= child->geometry();
    }
    return region;
}

double MeanSum(const QImage& image, const QRect& area, const QRegion& region) {
    long long total = 0;
    int count = 0;
    for (const QRect& part : (region & area.intersected(image.rect()))) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                total += Sum(image.pixel(x, y));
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

GrainAndShading CompareGrabs(const QImage& first, const QImage& second, const QRegion& region) {
    GrainAndShading result;
    for (const QRect& part : region & first.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                ++result.comparedPixels;
                if (first.pixel(x, y) != second.pixel(x, y)) ++result.differingPixels;
            }
        }
    }
    constexpr int kBlock = 20;
    for (int y = 0; y + kBlock <= first.height(); y += kBlock) {
        for (int x = 0; x + kBlock <= first.width(); x += kBlock) {
            const QRect block(x, y, kBlock, kBlock);
            const QRegion inside = region & block;
            int pixels = 0;
            for (const QRect& part : inside) pixels += part.width() * part.height();
            if (pixels < 100) continue;
            ++result.comparedBlocks;
            const double difference = std::abs(MeanSum(first, block, region) - MeanSum(second, block, region));
            result.largestBlockDifference = std::max(result.largestBlockDifference, difference);
        }
    }
    return result;
}

int ShowThroughPixels(QWidget& dialog, QWidget& label, const std::function<QImage()>& picture) {
    const QImage with = Grab(dialog);
    const QImage background = picture();
    label.hide();
    const QImage without = Grab(dialog);
    label.show();
    const QRect area = label.geometry() & dialog.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = with.pixel(x, y);
            if (pixel == background.pixel(x, y) || pixel == without.pixel(x, y)) ++count;
        }
    }
    return count;
}

bool SaveScreenshot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(HUSHLINE_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return false;
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace hushline::ui::test
