// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/controls/ColorRef.h"
#include "ui/controls/PaletteDib.h"

namespace hushline::ui {

// Posted by a radio-kind button that becomes checked to the other shaded buttons of its
// parent, which then show themselves unchecked.
inline constexpr QEvent::Type UncheckMessage = static_cast<QEvent::Type>(1280);

// A push button that paints itself from pictures computed once by BuildShading: a grainy
// shading in the system's button colours with a faint blue cast, a lighter copy for the
// mouse-over look, copies for the pressed and disabled looks, and the dotted focus lines.
// On top come an optional icon, the caption in one of two colours and a tooltip.
class CxShadeButton : public QAbstractButton {
    Q_OBJECT

public:
    // The window style bits the button reads when it is bound, as dialog templates give them.
    static constexpr std::uint32_t kStylePushButton = 0x0000;
    static constexpr std::uint32_t kStyleDefPushButton = 0x0001;
    static constexpr std::uint32_t kStyleAutoCheckBox = 0x0003;
    static constexpr std::uint32_t kStyleAutoRadioButton = 0x0009;
    static constexpr std::uint32_t kStyleLeft = 0x0100;
    static constexpr std::uint32_t kStyleRight = 0x0200;
    static constexpr std::uint32_t kStyleCenter = 0x0300;
    static constexpr std::uint32_t kStylePushLike = 0x1000;
    static constexpr std::uint32_t kStyleFlat = 0x8000;

    enum Kind : int { KindPush = 0, KindCheck = 2, KindRadio = 4 };
    enum class CheckState { Unchecked, Checked };

    // Binds at once with `style`; a plain push button unless told otherwise.
    explicit CxShadeButton(QWidget* parent = nullptr, std::uint32_t style = kStylePushButton);
    ~CxShadeButton() override;

    // Reads kind, look and caption alignment from the window style. The constructor calls
    // it; call it again when the template's style is known only later.
    void PreSubclassWindow(std::uint32_t style);

    // Computes every picture for the button's current size. Calling it again rebuilds them
    // with new grain. The grain comes from the process-wide generator unless one is given.
    void BuildShading(ShadeStyle style);
    void BuildShading(ShadeStyle style, const RandomSource& random);
    // Icons from the program's resources by id (0 for none). The icon sits at the left,
    // m + extraOffset pixels in, vertically centred, and the caption starts after it.
    void SetButtonIcons(int iconId, int disabledIconId, int hoverIconId, int extraOffset);
    void SetTipTexts(const QString& text, const QString& checkedText);
    // A face name, a cell height in pixels and a weight from 0 to 1000.
    void SetCaptionFont(const QString& face, int height, int weight, bool italic, bool underline);

    // Check and radio kinds. A push button never stays checked.
    void SetCheck(CheckState state);
    CheckState GetCheck() const { return m_bChecked ? CheckState::Checked : CheckState::Unchecked; }

    // The dialog's default button draws a double edge.
    void SetDefault(bool isDefault);
    bool IsDefault() const { return m_bDefault; }
    // Enter in a dialog: clicks the dialog's visible default shaded button if it is
    // enabled. True when the dialog has such a button, enabled or not. Qt's dialogs look
    // only for QPushButton, so a dialog calls this from its keyPressEvent.
    static bool PressDefaultButton(QWidget& dialog);

    // Caption colours away from and under the mouse, set by the owner after BuildShading.
    void SetTextColours(ColorRef normal, ColorRef hover);
    ColorRef TextColour() const { return m_crText; }
    ColorRef HoverTextColour() const { return m_crTextHover; }

    // What the button is showing and holding, for owners and tests.
    bool IsHover() const { return m_bHover; }
    bool IsMouseDown() const { return m_bMouseDown; }
    int ButtonKind() const { return m_nKind; }
    bool IsPushLike() const { return m_bPushLike; }
    bool IsFlat() const { return m_bFlat; }
    bool HasBorder() const { return m_bBorder; }
    int Margin() const { return m_nMargin; }
    Qt::Alignment TextAlignment() const { return m_nTextFormat; }
    QRect IconRect() const { return m_rcIcon; }
    bool HasIcon() const { return !m_iconMain.isNull(); }
    const QPixmap& MainIcon() const { return m_iconMain; }
    // The hover and disabled icons are read from their files when first needed: a button
    // that is never hovered or disabled never decodes them.
    const QPixmap& HoverIcon() const;
    const QPixmap& DisabledIcon() const;
    QString TipText() const { return m_strTip; }
    QString CheckedTipText() const { return m_strTipChecked; }
    // The text the tooltip shows now: the checked text while checked (if any), else the text.
    QString CurrentTipText() const;
    std::optional<QFont> CaptionFont() const { return m_captionFont; }
    const PaletteDib& NormalPicture() const { return m_dibNormal; }
    const PaletteDib& PressedPicture() const { return m_dibPressed; }
    const PaletteDib& DisabledPicture() const { return m_dibDisabled; }
    const PaletteDib& HoverPicture() const { return m_dibHover; }
    const PaletteDib& HorizontalFocusLine() const { return m_dibFocusH; }
    const PaletteDib& VerticalFocusLine() const { return m_dibFocusV; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void ToggleByClick();
    void ShowTipText();
    void Draw(QPainter& painter);
    // Reads the hover and disabled icons SetButtonIcons named, the first time one is needed.
    void ReadStateIcons() const;

    std::optional<QFont> m_captionFont;
    QString m_strTip;
    QString m_strTipChecked;
    bool m_bChecked = false;
    bool m_bPushLike = false;
    int m_nKind = KindPush;
    PaletteDib m_dibNormal;
    PaletteDib m_dibPressed;
    PaletteDib m_dibDisabled;
    PaletteDib m_dibHover;
    PaletteDib m_dibFocusH;
    PaletteDib m_dibFocusV;
    bool m_bHover = false;
    bool m_bMouseDown = false;
    bool m_bTipCreated = false;
    std::int16_t m_nMargin = 4;
    bool m_bBorder = true;
    ColorRef m_crText;
    ColorRef m_crTextHover = 0;
    QPixmap m_iconMain;
    mutable QPixmap m_iconHover;
    mutable QPixmap m_iconDisabled;
    int m_nHoverIconId = 0;
    int m_nDisabledIconId = 0;
    mutable bool m_bStateIconsRead = true;
    QRect m_rcIcon;
    Qt::Alignment m_nTextFormat = Qt::AlignHCenter | Qt::AlignVCenter;
    bool m_bFlat = false;
    bool m_bDefault = false;
};

}  // namespace hushline::ui
