#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include <span>

#include "res/DialogTemplate.h"

class QWidget;

namespace hushline::ui {

// Creates the controls of a dialog template on a window. Positions and sizes in dialog
// units become pixels through the dialog font's base units, as the templates were
// designed: one horizontal unit is a quarter of the font's average character width, one
// vertical unit an eighth of its height. Every control gets its id as object name
// ("id1019") so the dialog can bind it to its member. Push buttons are shaded buttons
// (CxShadeButton) bound with their template style; the static texts a dialog names are
// made link labels (CStaticHyperLink), since a Qt widget cannot change its class later.
class DialogBuilder {
public:
    explicit DialogBuilder(const res::DialogTemplate& dialog);

    const QFont& Font() const { return m_font; }
    int BaseUnitX() const { return m_nBaseX; }
    int BaseUnitY() const { return m_nBaseY; }

    QRect ToPixels(int x, int y, int width, int height) const;
    // The template's client size in pixels.
    QSize ClientSize() const;

    // Sets the font and client size on the window and creates every control as its child;
    // the static texts with the ids in `linkIds` become link labels.
    void Build(QWidget& window, std::span<const int> linkIds = {}) const;

    static QString ObjectName(int id);

private:
    const res::DialogTemplate& m_dialog;
    QFont m_font;
    int m_nBaseX;
    int m_nBaseY;
};

}  // namespace hushline::ui
