// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QMenu>
#include <QPixmap>

#include <functional>

#include <QLabel>
#include <QRect>
#include <QSize>

#include "res/DialogTemplate.h"

class QWidget;

namespace hushline::ui {

// Creates the controls of a dialog template on a window. Positions and sizes in dialog
// units become pixels through the dialog font's base units, as the templates were
// designed: one horizontal unit is a quarter of the font's average character width, one
// vertical unit an eighth of its height. Every control gets its id as object name
// ("id1019") so the dialog can bind it to its member. Push buttons are shaded buttons
// (CxShadeButton) bound with their template style.
class DialogBuilder {
public:
    explicit DialogBuilder(const res::DialogTemplate& dialog);

    QRect ToPixels(int x, int y, int width, int height) const;
    // The template's client size in pixels.
    QSize ClientSize() const;

    // Sets the font and client size on the window and creates every control as its child.
    void Build(QWidget& window) const;

    static QString ObjectName(int id);
    // The pop-up of a menu table, owned by `owner`: one action per item (its command as
    // data, its object name made from the command as a control's from its id, the item's
    // bitmap as icon), separators where the table has them.
    static QMenu* BuildMenu(QWidget& owner, int menuId);
    // The window's own control with that id, or nullptr.
    static QWidget* Control(const QWidget& window, int id);
    // Binds a member to the window's own control with that id (nullptr when there is none
    // of the member's type), the data exchange of the dialogs.
    template <class Control>
    static void Bind(const QWidget& window, Control*& member, int id) {
        member = window.findChild<Control*>(ObjectName(id), Qt::FindDirectChildrenOnly);
    }

    // Binds the plain label built for `id` to a label class of the dialog's own (a link,
    // say): the label is replaced by a `Label` with the same text, place, visibility and
    // stacking, the way a dialog subclasses a template control. The label, or nullptr
    // when the window has no label of that id.
    template <class Label>
    static Label* SubclassLabel(QWidget& window, int id) {
        QLabel* built = window.findChild<QLabel*>(ObjectName(id), Qt::FindDirectChildrenOnly);
        if (built == nullptr) return nullptr;
        if (auto* already = qobject_cast<Label*>(built)) return already;
        auto* label = new Label(built->text(), &window);
        TakePlaceOf(*built, *label);
        return label;
    }

private:
    // Moves `replacement` to where `built` is and deletes `built`.
    static void TakePlaceOf(QLabel& built, QLabel& replacement);

    const res::DialogTemplate& m_dialog;
    QFont m_font;
    int m_nBaseX;
    int m_nBaseY;
};

}  // namespace hushline::ui
