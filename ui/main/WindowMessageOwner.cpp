// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/WindowMessageOwner.h"

#include <QMessageBox>

#include "engine/MessageTexts.h"

namespace hushline::ui {

// Sends each message to one of three ends: a fixed answer, the delegate or a real message box. The
// window is held in a QPointer, which becomes null when the window is destroyed, and that is
// tested first, so without a window even the delegate hears nothing.
WindowMessageOwner::WindowMessageOwner(QWidget* window, MessageOwner* delegate)
    : m_pWindow(window), m_pDelegate(delegate) {}

MessageAnswer WindowMessageOwner::ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    // A question that cannot be shown counts as No, so nothing is confirmed unseen.
    if (m_pWindow == nullptr) return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    if (m_pDelegate != nullptr) return m_pDelegate->ShowMessage(text, icon, buttons);
    return ShowBox(text, icon, buttons);
}

MessageAnswer WindowMessageOwner::ShowBox(const std::string& text, MessageIcon icon, MessageButtons buttons) {
    QMessageBox::Icon boxIcon = QMessageBox::Information;
    if (icon == MessageIcon::Error) boxIcon = QMessageBox::Critical;
    if (icon == MessageIcon::Warning) boxIcon = QMessageBox::Warning;
    const QMessageBox::StandardButtons boxButtons =
        buttons == MessageButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
    QMessageBox box(boxIcon, QString::fromUtf8(kMessageCaption), QString::fromStdString(text), boxButtons,
                    m_pWindow.data());
    const int answer = box.exec();
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    // Whatever ends the box other than the Yes button counts as No.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace hushline::ui
