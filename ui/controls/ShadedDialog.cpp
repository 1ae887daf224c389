// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShadedDialog.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>

#include "res/DialogTemplate.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/PlainEnter.h"

namespace hushline::ui {

ShadedDialog::ShadedDialog(QWidget* parent) : QDialog(parent) {}

ShadedDialog::~ShadedDialog() = default;

void ShadedDialog::BuildFromTemplate(int templateId, Frame frame) {
    const res::DialogTemplate* dialog = res::FindDialogTemplate(templateId);
    // An unknown template id leaves the dialog with no caption or controls, so a later Bind finds
    // nothing and sets its member to nullptr.
    if (dialog == nullptr) return;
    setWindowTitle(QString::fromUtf8(dialog->caption));
    const DialogBuilder builder(*dialog);
    builder.Build(*this);
    if (frame == Frame::FixedSize) setFixedSize(builder.ClientSize());
}

void ShadedDialog::SetUpButtons(std::span<const ShadeButtonSetUp> buttons) const {
    for (const ShadeButtonSetUp& setUp : buttons) {
        // The cast gives nullptr for a missing control as well as for one of another class, so
        // either way the row is skipped.
        if (auto* button = qobject_cast<CxShadeButton*>(Control(setUp.id))) setUp.ApplyTo(*button);
    }
}

void ShadedDialog::DrawTransparent(std::span<const int> labelIds) const {
    for (const int id : labelIds) {
        if (QWidget* label = Control(id)) DialogPainter::DrawTransparent(*label);
    }
}

QMenu* ShadedDialog::BuildContextMenu(int menuId, std::initializer_list<MenuRoute> routes) {
    QMenu* popup = DialogBuilder::BuildMenu(*this, menuId);
    for (const MenuRoute& route : routes) {
        // The lookup searches this dialog's children by name, so the menu has to be built first; a
        // route whose command has no action is passed over.
        if (QAction* action = MenuAction(route.command)) connect(action, &QAction::triggered, this, route.handler);
    }
    return popup;
}

QAction* ShadedDialog::MenuAction(int command) const {
    return findChild<QAction*>(DialogBuilder::ObjectName(command));
}

bool ShadedDialog::OnEnter() { return CxShadeButton::PressDefaultButton(*this); }

void ShadedDialog::keyPressEvent(QKeyEvent* event) {
    // When OnEnter declines, the key goes on to QDialog like every other key; that is also how Esc
    // reaches reject().
    if (IsPlainEnter(*event) && OnEnter()) return;
    QDialog::keyPressEvent(event);
}

void ShadedDialog::paintEvent(QPaintEvent* event) {
    // Only the exposed region is handed to the painter. When painting is held back nothing is
    // drawn, so whoever holds it back must repaint afterwards.
    if (PaintsBackground()) DialogPainter::Paint(*this, m_background, event->region());
}

}  // namespace hushline::ui
