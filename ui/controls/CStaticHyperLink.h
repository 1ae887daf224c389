// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QLabel>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>

#include "ui/controls/ColorRef.h"

namespace hushline::ui {

// A text label that behaves as a link: underlined, a hand cursor, another colour while the
// mouse is over it, an optional tooltip, and a click that either opens m_strUrl or tells
// the parent which link was clicked (LinkNotifyEvent, message 1125).
class CStaticHyperLink : public QLabel {
    Q_OBJECT

public:
    // Opens an address the way the rest of the program does; a dialog passes
    //   [this](const std::string& address) { OpenInBrowser(address, *m_pLauncher); }
    // Without one a click opens nothing.
    using Opener = std::function<void(const std::string& address)>;
    // The owning dialog's say on the text colour, asked after the link has chosen its own
    // (normal or hover): it returns the colour to draw.
    using ColourHandler = std::function<ColorRef(ColorRef chosen)>;

    static constexpr int kTipMaxLength = 1024;

    explicit CStaticHyperLink(QWidget* parent = nullptr);
    explicit CStaticHyperLink(const QString& text, QWidget* parent = nullptr);
    ~CStaticHyperLink() override;

    // Replaces the tooltip's text (at most 1024 characters); an empty text shows no tip.
    void SetLinkTip(const QString& text);

    void SetOpener(Opener opener) { m_opener = std::move(opener); }
    void SetParentColourHandler(ColourHandler handler);

    // The id sent with LinkNotifyEvent: that of an object name of the form "id1016" (as
    // dialogs name their controls), else 0.
    int ControlId() const;

    // What a click does: tell the parent (LinkNotifyEvent) when it notifies, otherwise
    // hand the address to the opener.
    void SetNotifyParent(bool notify) { m_bNotifyParent = notify; }
    void SetUrl(std::string url) { m_strUrl = std::move(url); }
    // The text colours away from and under the mouse.
    void SetColours(ColorRef normal, ColorRef hover);
    ColorRef HoverColour() const { return m_crHover; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Bind();
    void StartHover();
    void EndHover();
    void ApplyTextColour();
    void OnClicked();
    void ShowTipWhileInactive();
    // The colour the text is drawn in now: the link's own choice, then the dialog's say.
    ColorRef CurrentTextColour() const;

    bool m_bNotifyParent = false;
    std::string m_strUrl;
    ColorRef m_crHover = Rgb(255, 0, 0);
    ColorRef m_crNormal = Rgb(40, 40, 40);
    bool m_bHover = false;
    bool m_bPressed = false;
    QFont m_underlineFont;
    QString m_strTip;
    Opener m_opener;
    ColourHandler m_parentColour;
    // Qt shows tips only in the active window (it reads the always-show attribute from the
    // top-level window, not from the label), so the label shows its own tip otherwise.
    QTimer m_tipTimer;
};

}  // namespace hushline::ui
