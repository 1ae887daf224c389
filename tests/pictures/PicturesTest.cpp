// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled-in pictures: each one is present at its exact pixel size, and nothing else
// is in the resource. This test never calls Q_INIT_RESOURCE: linking hushline_pictures
// must be enough to make the pictures load.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <string>
#include <vector>

#include "res/PictureFiles.h"

namespace {

struct Picture {
    const char* name;
    int width;
    int height;
};

const Picture kPictures[] = {
    // Banners of the main window, the About box and login gate, and the Settings dialog.
    {"bitmap_129.png", 5000, 80},
    {"bitmap_166.png", 450, 65},
    {"bitmap_249.png", 608, 50},
    // Menu pictures.
    {"bitmap_158.png", 13, 13},
    {"bitmap_173.png", 13, 13},
    {"bitmap_199.png", 13, 13},
    {"bitmap_258.png", 13, 13},
    {"bitmap_274.png", 13, 13},
    {"bitmap_275.png", 13, 13},
    // Header sort marks.
    {"bitmap_131.png", 14, 14},
    {"bitmap_132.png", 14, 14},
    // The program's icon.
    {"icon_128_256.png", 256, 256},
    {"icon_128_128.png", 128, 128},
    {"icon_128_64.png", 64, 64},
    {"icon_128_48.png", 48, 48},
    {"icon_128_32.png", 32, 32},
    {"icon_128_24.png", 24, 24},
    {"icon_128_16.png", 16, 16},
    // The network rows, in the main list and in the Settings list.
    {"icon_247_24.png", 24, 24},
    {"icon_247_20.png", 20, 20},
    // Button icons: main, disabled, hover.
    {"icon_141_24.png", 24, 24},
    {"icon_155_24.png", 24, 24},
    {"icon_144_26.png", 26, 26},
    {"icon_142_20.png", 20, 20},
    {"icon_153_20.png", 20, 20},
    {"icon_143_22.png", 22, 22},
    {"icon_202_20.png", 20, 20},
    {"icon_203_20.png", 20, 20},
    {"icon_204_22.png", 22, 22},
    {"icon_276_20.png", 20, 20},
    {"icon_277_20.png", 20, 20},
    {"icon_278_22.png", 22, 22},
    {"icon_280_24.png", 24, 24},
    {"icon_281_26.png", 26, 26},
    {"icon_250_22.png", 22, 22},
    {"icon_251_22.png", 22, 22},
    {"icon_252_24.png", 24, 24},
    {"icon_200_22.png", 22, 22},
    {"icon_253_22.png", 22, 22},
    {"icon_254_24.png", 24, 24},
    {"icon_205_20.png", 20, 20},
    {"icon_246_20.png", 20, 20},
    {"icon_206_22.png", 22, 22},
};

QString ResourcePath(const char* name) {
    return QStringLiteral(":/pictures/") + QString::fromLatin1(name);
}

bool IsBanner(const Picture& p) {
    return std::string(p.name).starts_with("bitmap_") && p.width > 100;
}

}  // namespace

TEST(Pictures, EachLoadsAtItsExactSize) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QImage image(ResourcePath(p.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), p.width);
        EXPECT_EQ(image.height(), p.height);
    }
}

TEST(Pictures, BannersAreOpaqueAndTheRestHasTransparentCorners) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const QImage image = QImage(ResourcePath(p.name)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        if (IsBanner(p)) {
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
            EXPECT_EQ(qAlpha(image.pixel(p.width - 1, p.height - 1)), 255);
        } else {
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
            EXPECT_EQ(qAlpha(image.pixel(p.width - 1, 0)), 0);
        }
    }
}

TEST(Pictures, ResourceHoldsExactlyTheListedPictures) {
    QStringList expected;
    for (const Picture& p : kPictures) {
        expected.append(QString::fromLatin1(p.name));
    }
    expected.sort();
    QStringList present = QDir(QStringLiteral(":/pictures")).entryList(QDir::Files, QDir::Name);
    present.sort();
    EXPECT_EQ(present, expected);
}

TEST(Pictures, PathsFollowTheNamingOfTheResource) {
    EXPECT_EQ(hushline::PictureFiles::BitmapPath(129), QStringLiteral(":/pictures/bitmap_129.png"));
    EXPECT_EQ(hushline::PictureFiles::IconPath(247, 24), QStringLiteral(":/pictures/icon_247_24.png"));
    EXPECT_TRUE(QFile::exists(hushline::PictureFiles::BitmapPath(129)));
    EXPECT_TRUE(QFile::exists(hushline::PictureFiles::IconPath(247, 24)));
}

TEST(Pictures, IconSizesListEverySizeLargestFirst) {
    EXPECT_EQ(hushline::PictureFiles::IconSizes(128), (std::vector<int>{256, 128, 64, 48, 32, 24, 16}));
    EXPECT_EQ(hushline::PictureFiles::IconSizes(247), (std::vector<int>{24, 20}));
    EXPECT_EQ(hushline::PictureFiles::IconSizes(281), (std::vector<int>{26}));
    EXPECT_TRUE(hushline::PictureFiles::IconSizes(999).empty());
}

TEST(Pictures, ApplicationIconCarriesAllItsSizes) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int argc = 1;
    char name[] = "hushline_pictures_tests";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    const QIcon icon = hushline::PictureFiles::Icon(128);
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_EQ(sizes.size(), 7);
    EXPECT_TRUE(sizes.contains(QSize(256, 256)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
    EXPECT_TRUE(hushline::PictureFiles::Icon(999).isNull());
    // Each size is its own file; one in between comes from the next larger file, scaled
    // down, and none is scaled up.
    const QImage file32(hushline::PictureFiles::IconPath(128, 32));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(file32.format()), file32);
    EXPECT_EQ(icon.pixmap(QSize(40, 40)).size(), QSize(40, 40));
    EXPECT_EQ(icon.pixmap(QSize(300, 300)).size(), QSize(256, 256));
    EXPECT_EQ(icon.actualSize(QSize(20, 20)), QSize(20, 20));
    EXPECT_TRUE(icon.availableSizes(QIcon::Disabled).isEmpty()) << "sizes of its own for the normal mode only";
}

// The banner the main window shows at every start is also kept as plain pixels: exactly
// those of its PNG, read in place. The other pictures are not.
TEST(Pictures, TheMainBannerIsAlsoKeptAsThePixelsOfItsPng) {
    const QImage raw = hushline::PictureFiles::RawBitmap(129);
    ASSERT_FALSE(raw.isNull());
    const QImage png = QImage(hushline::PictureFiles::BitmapPath(129)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(raw.size(), QSize(5000, 80));
    EXPECT_TRUE(raw == png);
    // Read where the program holds the pixels: two reads share them, nothing is copied.
    EXPECT_EQ(raw.constBits(), hushline::PictureFiles::RawBitmap(129).constBits());
    EXPECT_TRUE(hushline::PictureFiles::RawBitmap(166).isNull());
    EXPECT_TRUE(hushline::PictureFiles::RawBitmap(999).isNull());
}
