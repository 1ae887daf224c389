#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/main/MessageOwner.h"

namespace hushline::ui {

// Message boxes owned by a window, caption "Tessaly Hushline". A call from another
// thread (the background worker) waits while the box is shown on the window's thread.
// With a delegate the messages go there instead of a box, still on the window's thread,
// which is how tests watch them.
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
