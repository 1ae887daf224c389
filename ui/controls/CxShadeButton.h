// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

#include "ui/controls/ColorRef.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/ShadeButtonLook.h"

namespace hushline::ui {

// Posted by a radio-kind button that becomes checked to the other shaded buttons of its
// parent, which then show themselves unchecked.
inline constexpr QEvent::Type UncheckMessage = static_cast<QEvent::Type>(1280);

// A push button that paints itself from pictures computed once by BuildShading (its
// ShadeButtonLook): a grainy shading in the system's button colours with a faint blue cast,
// a lighter copy for the mouse-over and pressed looks, and the dotted focus lines. On top
// come an optional icon, the caption in one of two colours and a tooltip.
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

    enum class CheckState { Unchecked, Checked };

    // Binds at once with `style`; a plain push button unless told otherwise.
    explicit CxShadeButton(QWidget* parent = nullptr, std::uint32_t style = kStylePushButton);
    ~CxShadeButton() override;

    // Reads kind, look and caption alignment from the window style. The constructor calls
    // it; call it again when the template's style is known only later.
    void PreSubclassWindow(std::uint32_t style);

    // Computes every picture for the button's current size, with grain from the
    // process-wide generator. Calling it again rebuilds them with new grain.
    void BuildShading(ShadeStyle style);
    // Icons from the program's resources by id (0 for none). The icon sits at the left,
    // m + extraOffset pixels in, vertically centred, and the caption starts after it.
    void SetButtonIcons(int iconId, int disabledIconId, int hoverIconId, int extraOffset);
    // The tooltip shows the checked text while the button is checked (if that text is not
    // empty), else the text.
    void SetTipTexts(const QString& text, const QString& checkedText);
    // A face name, a cell height in pixels and a weight from 0 to 1000. The caption font
    // becomes the widget's font; until then that is the application's default font,
    // whatever font the dialog has.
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

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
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
    enum Kind : int { KindPush = 0, KindCheck = 2, KindRadio = 4 };

    void ToggleByClick();
    // The text the tooltip shows now.
    QString CurrentTipText() const;
    void ShowTipText();
    void Draw(QPainter& painter);
    // The four looks of the button as the screen takes them, each made from its picture
    // when first drawn and kept until BuildShading makes new pictures: a button is
    // repainted far more often than its pictures change.
    enum StateLook : int { LookNormal, LookHover, LookPressed, LookDisabled, kStateLooks };
    bool DrawStateLook(QPainter& painter, StateLook look, int x, int y);
    // The finished button, as Draw leaves it, for each combination of the states it shows
    // (enabled, pressed, checked, under the mouse, focused), kept while everything else it
    // is drawn from stays the same: disabling the buttons for a change and enabling them
    // again afterwards then costs a copy each, not a caption laid out and drawn anew.
    struct ComposedKey {
        QSize size;
        qreal ratio = 0;
        QString caption;
        QFont font;
        qint64 palette = 0;
        ColorRef text = 0;
        ColorRef textHover = 0;
        const QStyle* style = nullptr;
        std::uint64_t revision = 0;
        bool operator==(const ComposedKey&) const = default;
    };
    static constexpr int kComposedStates = 32;
    int ComposedState() const;
    // Pictures, icons or edges changed: every kept finished button is stale.
    void LookChanged() { ++m_lookRevision; }
    bool HasIcon() const { return !m_iconMain.isNull(); }
    // The hover and disabled icons are read from their files when first needed: a button
    // that is never hovered or disabled never decodes them.
    const QPixmap& HoverIcon() const;
    const QPixmap& DisabledIcon() const;
    void ReadStateIcons() const;

    QString m_strTip;
    QString m_strTipChecked;
    bool m_bChecked = false;
    bool m_bPushLike = false;
    int m_nKind = KindPush;
    ShadeButtonLook m_look;
    std::array<QImage, kStateLooks> m_stateImages;
    ComposedKey m_composedKey;
    std::array<QImage, kComposedStates> m_composed;
    std::uint64_t m_lookRevision = 0;
    bool m_bHover = false;
    bool m_bMouseDown = false;
    bool m_bTipCreated = false;
    // The tip is set but not yet broken into lines no wider than the tip window may be.
    bool m_bTipToWrap = false;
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
