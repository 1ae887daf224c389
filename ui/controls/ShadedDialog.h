// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>
#include <span>

#include "ui/controls/DialogBuilder.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/ShadeButtonSetUp.h"

class QAction;
class QKeyEvent;
class QMenu;
class QPaintEvent;

namespace hushline::ui {

// The base of the program's four dialogs: the controls built from a dialog template and
// bound to their members by id, the shaded buttons set up from a table, Enter pressing
// the default button, and the shaded background painted behind everything.
class ShadedDialog : public QDialog {
    Q_OBJECT

protected:
    explicit ShadedDialog(QWidget* parent);
    ~ShadedDialog() override;

    // Whether the window keeps the template's size (a modal frame) or may be resized.
    enum class Frame { Resizable, FixedSize };
    // Builds the controls of a dialog template on this dialog: its caption, font, client
    // size and every control, each named after its id ("id1019").
    void BuildFromTemplate(int templateId, Frame frame);

    // The dialog's own control with that id, or nullptr.
    QWidget* Control(int id) const { return DialogBuilder::Control(*this, id); }
    // Binds a member to the dialog's own control with that id (nullptr when there is none
    // of the member's type).
    template <class Control>
    void Bind(Control*& member, int id) const {
        DialogBuilder::Bind(*this, member, id);
    }
    // Sets up each shaded button of the table that the dialog has, in table order.
    void SetUpButtons(std::span<const ShadeButtonSetUp> buttons) const;
    // The labels whose text is drawn straight onto the background.
    void DrawTransparent(std::span<const int> labelIds) const;

    // The right-click menu of a menu table, each command routed to its handler.
    struct MenuRoute {
        int command;
        std::function<void()> handler;
    };
    QMenu* BuildContextMenu(int menuId, std::initializer_list<MenuRoute> routes);
    // The action of a command of the dialog's menu, or nullptr.
    QAction* MenuAction(int command) const;

    // Enter without modifiers: presses the dialog's default shaded button. A dialog with
    // another rule overrides it. True when Enter was taken.
    virtual bool OnEnter();
    // Whether a paint draws the background now (the main window skips it while it moves
    // its controls, and paints once they are in place).
    virtual bool PaintsBackground() const { return true; }

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PaletteDib m_background;
};

}  // namespace hushline::ui
