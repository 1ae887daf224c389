// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/main/MessageOwner.h"

namespace hushline::ui {

// Message boxes owned by a window, caption "Tessaly Hushline". User-interface thread only:
// no worker shows a message (a change's worker hands its outcome back to the window, which
// shows it). With a delegate the messages go there instead of a box, which is how tests
// watch them.
class WindowMessageOwner final : public MessageOwner {
public:
    explicit WindowMessageOwner(QWidget* window, MessageOwner* delegate = nullptr);

    MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                              MessageButtons buttons = MessageButtons::Ok) override;

private:
    MessageAnswer ShowBox(const std::string& text, MessageIcon icon, MessageButtons buttons);

    QPointer<QWidget> m_pWindow;
    MessageOwner* m_pDelegate;
};

}  // namespace hushline::ui
