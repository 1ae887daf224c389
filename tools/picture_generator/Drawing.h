// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace hushline::pictures {

// The three looks of a button icon: the hover picture is the normal one a little brighter,
// the disabled one greyed so that it reads as unavailable on the button face.
enum class Variant { Normal, Hover, Disabled };

enum class IconKind {
    AppShield,      // the program's icon: a shield with a padlock
    Globe,          // network rows
    RefreshStatus,  // two green arrows chasing each other
    RefreshList,    // one blue circular arrow
    Report,         // a page with a small bar chart
    Settings,       // a gear
    Login,          // a key
    Cancel,         // a red disc with a cross
    Save,           // a disk
    Add,            // a green disc with a plus
};

enum class MenuKind { Block, Unblock, Website, Copy, Edit, Remove };

// A transparent ARGB picture of the icon at `size` × `size` pixels.
QImage DrawIcon(IconKind kind, int size, Variant variant);
// A transparent 13 × 13 menu picture.
QImage DrawMenuBitmap(MenuKind kind);
// A transparent 14 × 14 header sort mark, pointing up when `ascending`.
QImage DrawSortMark(bool ascending);
// The opaque banners; `id` is 129, 166 or 249.
QImage DrawBanner(int id);

// Shared by icons and banners so that the program's mark looks the same everywhere. On a
// dark background the edge is drawn light so that the shield stands out.
void DrawShieldMark(QPainter& painter, const QRectF& box, bool onDark);

// DejaVu Sans, loaded from its file so that no other font can stand in for it.
QFont BrandFont(bool bold, int pixelSize);
bool LoadBrandFonts();

}  // namespace hushline::pictures
