#pragma once

#include <QIcon>
#include <QString>

#include <vector>

// The program's pictures, compiled in from res/pictures.qrc. They are drawn by
// tools/picture_generator and named by their resource id:
//   bitmaps  :/pictures/bitmap_<id>.png
//   icons    :/pictures/icon_<id>_<size>.png, one file per pixel size
// Linking hushline_pictures is enough to make them available; no initialisation call.
namespace hushline::pictures {

QString BitmapPath(int id);
QString IconPath(int id, int size);
// The pixel sizes held for icon `id`, largest first; empty when there is no such icon.
std::vector<int> IconSizes(int id);
// Icon `id` with all its sizes, for window icons; a null icon when there is no such icon.
QIcon Icon(int id);

}  // namespace hushline::pictures
