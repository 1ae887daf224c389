// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-pictures: draws every picture of the program and writes it as PNG.
//
// Regenerate (from the source folder, after building):
//     build/tools/hushline-pictures res/pictures packaging/icons
// It writes res/pictures/bitmap_<id>.png and icon_<id>_<size>.png, and the resource list
// res/pictures.qrc beside the folder, so the list never drifts from the files. The second
// folder, when given, gets the application icon for the desktop's icon theme at the
// theme's usual sizes, hushline-<size>.png. Commit the
// results. The output is the same bytes on every run with the same Qt and DejaVu fonts, so
// a redraw that changes nothing shows no diff.
//
// Needs no display: it always runs on the offscreen platform, which also keeps the desktop's
// settings out of the pictures.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <vector>

#include "Drawing.h"

namespace {

using hushline::pictures::IconKind;
using hushline::pictures::MenuKind;
using hushline::pictures::Variant;

struct IconPicture {
    int id;
    IconKind kind;
    Variant variant;
    std::vector<int> sizes;
};

// Each button icon comes as main, disabled and hover picture; the hover one is two pixels
// larger so the icon seems to rise under the mouse.
const std::vector<IconPicture> kIcons = {
    {128, IconKind::AppShield, Variant::Normal, {256, 128, 64, 48, 32, 24, 16}},
    {247, IconKind::Globe, Variant::Normal, {24, 20}},
    {141, IconKind::RefreshStatus, Variant::Normal, {24}},
    {155, IconKind::RefreshStatus, Variant::Disabled, {24}},
    {144, IconKind::RefreshStatus, Variant::Hover, {26}},
    {142, IconKind::Report, Variant::Normal, {20}},
    {153, IconKind::Report, Variant::Disabled, {20}},
    {143, IconKind::Report, Variant::Hover, {22}},
    {202, IconKind::Settings, Variant::Normal, {20}},
    {203, IconKind::Settings, Variant::Disabled, {20}},
    {204, IconKind::Settings, Variant::Hover, {22}},
    {276, IconKind::RefreshList, Variant::Normal, {20}},
    {277, IconKind::RefreshList, Variant::Disabled, {20}},
    {278, IconKind::RefreshList, Variant::Hover, {22}},
    {280, IconKind::Login, Variant::Normal, {24}},
    {281, IconKind::Login, Variant::Hover, {26}},
    {250, IconKind::Cancel, Variant::Normal, {22}},
    {251, IconKind::Cancel, Variant::Disabled, {22}},
    {252, IconKind::Cancel, Variant::Hover, {24}},
    {200, IconKind::Save, Variant::Normal, {22}},
    {253, IconKind::Save, Variant::Disabled, {22}},
    {254, IconKind::Save, Variant::Hover, {24}},
    {205, IconKind::Add, Variant::Normal, {20}},
    {246, IconKind::Add, Variant::Disabled, {20}},
    {206, IconKind::Add, Variant::Hover, {22}},
};

struct MenuPicture {
    int id;
    MenuKind kind;
};

const std::vector<MenuPicture> kMenuBitmaps = {
    {274, MenuKind::Block}, {275, MenuKind::Unblock}, {199, MenuKind::Website},
    {158, MenuKind::Copy},  {258, MenuKind::Edit},    {173, MenuKind::Remove},
};

const int kBanners[] = {129, 166, 249};

// The sizes of the hicolor icon theme that desktops look for.
const int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

bool Write(const QImage& image, const QDir& dir, const QString& name, QStringList& names) {
    QImageWriter writer(dir.filePath(name), "png");
    writer.setQuality(0);  // strongest compression; a fixed setting keeps the bytes stable
    if (!writer.write(image)) {
        std::fprintf(stderr, "hushline-pictures: cannot write %s: %s\n", qPrintable(dir.filePath(name)),
                     qPrintable(writer.errorString()));
        return false;
    }
    names.append(name);
    return true;
}

bool WriteResourceList(const QDir& dir, const QStringList& names) {
    const QString folder = dir.dirName();
    QFile file(QFileInfo(dir.absolutePath()).dir().filePath(folder + QStringLiteral(".qrc")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "hushline-pictures: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    QByteArray text = "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
                      "<!-- Written by tools/picture_generator; redraw with build/tools/hushline-pictures "
                      "res/pictures -->\n<RCC>\n  <qresource prefix=\"/pictures\">\n";
    for (const QString& name : names) {
        text += "    <file alias=\"" + name.toUtf8() + "\">" + folder.toUtf8() + "/" + name.toUtf8() +
                "</file>\n";
    }
    text += "  </qresource>\n</RCC>\n";
    return file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: hushline-pictures OUTPUT_FOLDER [DESKTOP_ICON_FOLDER]   (normally res/pictures "
                     "packaging/icons)\n");
        return 2;
    }
    if (!hushline::pictures::LoadBrandFonts()) {
        return 1;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "hushline-pictures: cannot create %s\n", argv[1]);
        return 1;
    }

    QStringList names;
    bool ok = true;
    for (int id : kBanners) {
        ok = ok && Write(hushline::pictures::DrawBanner(id), dir, QStringLiteral("bitmap_%1.png").arg(id), names);
    }
    for (const MenuPicture& m : kMenuBitmaps) {
        ok = ok && Write(hushline::pictures::DrawMenuBitmap(m.kind), dir, QStringLiteral("bitmap_%1.png").arg(m.id),
                         names);
    }
    ok = ok && Write(hushline::pictures::DrawSortMark(true), dir, QStringLiteral("bitmap_131.png"), names);
    ok = ok && Write(hushline::pictures::DrawSortMark(false), dir, QStringLiteral("bitmap_132.png"), names);
    for (const IconPicture& icon : kIcons) {
        for (int size : icon.sizes) {
            ok = ok && Write(hushline::pictures::DrawIcon(icon.kind, size, icon.variant), dir,
                             QStringLiteral("icon_%1_%2.png").arg(icon.id).arg(size), names);
        }
    }
    names.sort();
    ok = ok && WriteResourceList(dir, names);
    if (argc == 3) {
        QDir iconDir(QString::fromLocal8Bit(argv[2]));
        QStringList iconNames;
        ok = ok && iconDir.mkpath(QStringLiteral("."));
        for (int size : kDesktopIconSizes) {
            ok = ok && Write(hushline::pictures::DrawIcon(IconKind::AppShield, size, Variant::Normal), iconDir,
                             QStringLiteral("hushline-%1.png").arg(size), iconNames);
        }
    }
    if (!ok) {
        return 1;
    }
    std::printf("hushline-pictures: wrote %lld pictures to %s\n", static_cast<long long>(names.size()), argv[1]);
    return 0;
}
