// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CStaticHyperLink.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QToolTip>

#include "ui/controls/LinkNotifyEvent.h"
#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui {

CStaticHyperLink::CStaticHyperLink(QWidget* parent) : QLabel(parent) { Bind(); }

CStaticHyperLink::CStaticHyperLink(const QString& text, QWidget* parent) : QLabel(text, parent) { Bind(); }

CStaticHyperLink::~CStaticHyperLink() {
    if (mouseGrabber() == this) releaseMouse();
}

void CStaticHyperLink::Bind() {
    m_underlineFont = font();
    m_underlineFont.setUnderline(true);
    setFont(m_underlineFont);
    setCursor(Qt::PointingHandCursor);
    // A hollow brush: the dialog's background shows through around the text.
    setAutoFillBackground(false);
    QPalette hollow = palette();
    hollow.setBrush(QPalette::Window, QBrush(Qt::NoBrush));
    setPalette(hollow);
    // The tip shows even while another window is active; with no text there is no tip.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Mouse moves arrive without a button held, which is what the hover look follows.
    setMouseTracking(true);
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, this));
    connect(&m_tipTimer, &QTimer::timeout, this, &CStaticHyperLink::ShowTipWhileInactive);
    ApplyTextColour();
}

void CStaticHyperLink::ShowTipWhileInactive() {
    if (m_bHover && !m_strTip.isEmpty() && !isActiveWindow()) {
        QToolTip::showText(QCursor::pos(), m_strTip, this, rect());
    }
}

void CStaticHyperLink::SetLinkTip(const QString& text) {
    m_strTip = text.left(kTipMaxLength);
    setToolTip(m_strTip);
}

int CStaticHyperLink::ControlId() const {
    const QString name = objectName();
    if (name.startsWith(QLatin1String("id"))) {
        bool ok = false;
        const int id = name.mid(2).toInt(&ok);
        if (ok) return id;
    }
    return 0;
}

ColorRef CStaticHyperLink::CurrentTextColour() const {
    const ColorRef own = m_bHover ? m_crHover : m_crNormal;
    return m_parentColour ? m_parentColour(own) : own;
}

void CStaticHyperLink::SetParentColourHandler(ColourHandler handler) {
    m_parentColour = std::move(handler);
    update();
}

void CStaticHyperLink::ApplyTextColour() {
    const QColor colour = PaletteDibImage::ToQColor(CurrentTextColour());
    const QPalette current = palette();
    if (current.color(QPalette::Active, QPalette::WindowText) == colour &&
        current.color(QPalette::Inactive, QPalette::WindowText) == colour) {
        return;
    }
    QPalette changed = current;
    changed.setColor(QPalette::Active, QPalette::WindowText, colour);
    changed.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    setPalette(changed);
}

void CStaticHyperLink::StartHover() {
    m_bHover = true;
    ApplyTextColour();
    repaint();
    // Holding the mouse lets the label see the first move outside it and end the look.
    grabMouse();
    if (!isActiveWindow() && !m_strTip.isEmpty()) m_tipTimer.start();
}

void CStaticHyperLink::EndHover() {
    m_tipTimer.stop();
    if (mouseGrabber() == this) releaseMouse();
    if (!m_bHover) return;
    m_bHover = false;
    ApplyTextColour();
    repaint();
}

void CStaticHyperLink::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (m_bHover) {
        if (!inside) EndHover();
    } else if (inside) {
        StartHover();
    }
}

void CStaticHyperLink::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (rect().contains(event->position().toPoint())) {
        m_bPressed = true;
    } else {
        // Held by the hover look, the label also gets presses meant for other windows.
        EndHover();
    }
}

void CStaticHyperLink::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const bool click = m_bPressed && rect().contains(event->position().toPoint());
    m_bPressed = false;
    if (click) OnClicked();
}

void CStaticHyperLink::SetColours(ColorRef normal, ColorRef hover) {
    m_crNormal = normal;
    m_crHover = hover;
    update();
}

void CStaticHyperLink::OnClicked() {
    // Let go of the mouse before anything else runs: a notified parent may open a modal
    // dialog, which could not be used while this label held the mouse.
    EndHover();
    if (m_bNotifyParent) {
        if (QWidget* parent = parentWidget()) {
            LinkNotifyEvent notify(ControlId());
            QCoreApplication::sendEvent(parent, &notify);
        }
    } else if (m_opener) {
        const std::string address = m_strUrl;
        m_opener(address);
    }
    update();
}

void CStaticHyperLink::leaveEvent(QEvent* event) {
    EndHover();
    QLabel::leaveEvent(event);
}

void CStaticHyperLink::hideEvent(QHideEvent* event) {
    EndHover();
    m_bPressed = false;
    QLabel::hideEvent(event);
}

void CStaticHyperLink::changeEvent(QEvent* event) {
    if ((event->type() == QEvent::EnabledChange && !isEnabled()) ||
        (event->type() == QEvent::ActivationChange && !isActiveWindow())) {
        EndHover();
    }
    QLabel::changeEvent(event);
}

void CStaticHyperLink::paintEvent(QPaintEvent* event) {
    // The owner may have changed the colours since the last paint.
    ApplyTextColour();
    QLabel::paintEvent(event);
}

}  // namespace hushline::ui
