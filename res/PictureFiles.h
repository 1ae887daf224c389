// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <vector>

// The program's pictures, compiled in from res/pictures.qrc. They are drawn by
// tools/picture_generator and named by their resource id:
//   bitmaps  :/pictures/bitmap_<id>.png
//   icons    :/pictures/icon_<id>_<size>.png, one file per pixel size
// Linking hushline_pictures is enough to make them available; no initialisation call.
namespace hushline {

// Where each compiled-in picture file is, by resource id.
class PictureFiles {
public:
    static QString BitmapPath(int id);
    // The bitmap as the build also keeps it, in plain pixels, for the few shown at every
    // start (the main window's banner); a null image for the others.
    static QImage RawBitmap(int id);
    static QString IconPath(int id, int size);
    // The pixel sizes held for icon `id`, largest first; empty when there is no such icon.
    static std::vector<int> IconSizes(int id);
    // Icon `id` with all its sizes, for window icons, each read when it is first asked for;
    // a null icon when there is no such icon.
    static QIcon Icon(int id);
};

}  // namespace hushline
