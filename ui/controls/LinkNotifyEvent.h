// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

namespace hushline::ui {

// Sent by a link label in notify mode to its parent: "the link with this control id was
// clicked". The main window opens the About box for its "About" link this way.
inline constexpr QEvent::Type LinkNotifyMessage = static_cast<QEvent::Type>(1125);

class LinkNotifyEvent : public QEvent {
public:
    explicit LinkNotifyEvent(int controlId) : QEvent(LinkNotifyMessage), m_nControlId(controlId) {}
    ~LinkNotifyEvent() override;

    // The first parameter of the message: the id of the clicked link.
    int ControlId() const { return m_nControlId; }
    // The second parameter, always 0.
    int Parameter() const { return 0; }

private:
    int m_nControlId;
};

}  // namespace hushline::ui
