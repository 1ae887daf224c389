#include "ui/controls/ShadedDialog.h"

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
    if (dialog == nullptr) return;
    setWindowTitle(QString::fromUtf8(dialog->caption));
    const DialogBuilder builder(*dialog);
    builder.Build(*this);
    if (frame == Frame::FixedSize) setFixedSize(builder.ClientSize());
}

void ShadedDialog::SetUpButtons(std::span<const ShadeButtonSetUp> buttons) const {
    for (const ShadeButtonSetUp& setUp : buttons) {
        if (auto* button = qobject_cast<CxShadeButton*>(Control(setUp.id))) setUp.ApplyTo(*button);
    }
}

void ShadedDialog::DrawTransparent(std::span<const int> labelIds) const {
    for (const int id : labelIds) {
        if (QWidget* label = Control(id)) DialogPainter::DrawTransparent(*label);
    }
}

bool ShadedDialog::OnEnter() { return CxShadeButton::PressDefaultButton(*this); }

void ShadedDialog::keyPressEvent(QKeyEvent* event) {
    if (IsPlainEnter(*event) && OnEnter()) return;
    QDialog::keyPressEvent(event);
}

void ShadedDialog::paintEvent(QPaintEvent* event) {
    if (PaintsBackground()) DialogPainter::Paint(*this, m_background, event->region());
}

}  // namespace hushline::ui
