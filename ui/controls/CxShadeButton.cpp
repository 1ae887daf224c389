// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CxShadeButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include <algorithm>
#include <array>

#include "platform/Random.h"
#include "ui/controls/FontHeight.h"
#include "ui/controls/PaletteDibImage.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/PlainEnter.h"

namespace hushline::ui {

namespace {

constexpr int kTipMaxWidth = 300;

QColor SystemColour(const QWidget& widget, QPalette::ColorRole role) {
    return widget.palette().color(QPalette::Active, role);
}

// A one-pixel frame: the top and left sides in one colour, the bottom and right sides
// (with the two far corners) in the other.
void Frame3d(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    painter.fillRect(x, y, w - 1, 1, topLeft);
    painter.fillRect(x, y, 1, h - 1, topLeft);
    painter.fillRect(x + w - 1, y, 1, h, bottomRight);
    painter.fillRect(x, y + h - 1, w, 1, bottomRight);
}

// Two-pixel edges in the four system shades of a three-dimensional frame.
void RaisedEdge(QPainter& painter, const QWidget& widget, const QRect& rect) {
    Frame3d(painter, rect, SystemColour(widget, QPalette::Midlight), SystemColour(widget, QPalette::Shadow));
    Frame3d(painter, rect.adjusted(1, 1, -1, -1), SystemColour(widget, QPalette::Light), SystemColour(widget, QPalette::Dark));
}

void SunkenEdge(QPainter& painter, const QWidget& widget, const QRect& rect) {
    Frame3d(painter, rect, SystemColour(widget, QPalette::Dark), SystemColour(widget, QPalette::Light));
    Frame3d(painter, rect.adjusted(1, 1, -1, -1), SystemColour(widget, QPalette::Shadow), SystemColour(widget, QPalette::Midlight));
}

// Breaks the tip into lines no wider than the tip window may be.
QString WrapTip(const QString& text, int maxWidth) {
    const QFontMetrics metrics(QToolTip::font());
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A line only grows as words join it: a paragraph that fits whole is one line, and
        // measuring it once spares measuring each of its beginnings.
        const QString whole = words.join(QLatin1Char(' '));
        if (metrics.horizontalAdvance(whole) <= maxWidth) {
            lines << whole;
            continue;
        }
        QString line;
        for (const QString& word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > maxWidth) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

QPixmap LoadIcon(int id) { return id == 0 ? QPixmap() : Pictures::Icon(id); }

// `font` with its properties marked as its own, so that a widget given it takes nothing
// from its parent's font. The pitch stays unmarked: marking it would ask for a pitch that
// the font itself does not ask for.
QFont Settled(QFont font) {
    font.setFamilies(font.families().isEmpty() ? QStringList{font.family()} : font.families());
    if (font.pixelSize() > 0) {
        font.setPixelSize(font.pixelSize());
    } else {
        font.setPointSizeF(font.pointSizeF());
    }
    font.setStyleHint(font.styleHint(), font.styleStrategy());
    font.setWeight(font.weight());
    font.setStyle(font.style());
    font.setUnderline(font.underline());
    font.setOverline(font.overline());
    font.setStrikeOut(font.strikeOut());
    font.setKerning(font.kerning());
    font.setStretch(font.stretch());
    font.setCapitalization(font.capitalization());
    font.setLetterSpacing(font.letterSpacingType(), font.letterSpacing());
    font.setWordSpacing(font.wordSpacing());
    font.setHintingPreference(font.hintingPreference());
    return font;
}

}  // namespace

CxShadeButton::CxShadeButton(QWidget* parent, std::uint32_t style)
    : QAbstractButton(parent), m_crText(PaletteDibImage::FromQColor(palette().color(QPalette::Active, QPalette::ButtonText))) {
    // The pictures cover every pixel, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Without a caption font the caption is drawn in the stock default font, not in the
    // dialog's font.
    setFont(Settled(QApplication::font()));
    PreSubclassWindow(style);
}

CxShadeButton::~CxShadeButton() = default;

void CxShadeButton::PreSubclassWindow(std::uint32_t style) {
    m_bPushLike = (style & kStylePushLike) != 0;
    m_bFlat = (style & kStyleFlat) != 0;
    const std::uint32_t align = style & kStyleCenter;
    if (align == kStyleLeft) {
        m_nTextFormat = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (align == kStyleRight) {
        m_nTextFormat = Qt::AlignRight | Qt::AlignVCenter;
    } else {
        m_nTextFormat = Qt::AlignHCenter | Qt::AlignVCenter;
    }
    const std::uint32_t low = style & 0xFFFF;
    if ((low & kStyleAutoCheckBox) == kStyleAutoCheckBox) {
        m_nKind = KindCheck;
    } else if ((low & kStyleAutoRadioButton) == kStyleAutoRadioButton) {
        m_nKind = KindRadio;
    } else {
        m_nKind = KindPush;
        m_bPushLike = true;
    }
    m_bBorder = m_bPushLike;
    m_bDefault = m_nKind == KindPush && (low & 0x0F) == kStyleDefPushButton;
    LookChanged();
    update();
}

void CxShadeButton::BuildShading(ShadeStyle style) {
    m_stateImages = {};
    LookChanged();
    m_look = ShadeButtonLook(width(), height(), m_nMargin, style, PaletteDibImage::SystemShadeColours(palette()),
                             [] { return Random::Next(); });
    update();
}

bool CxShadeButton::DrawStateLook(QPainter& painter, StateLook look, int x, int y) {
    if (!painter.isActive()) return false;
    QImage& image = m_stateImages[look];
    if (image.isNull()) {
        const PaletteDib& picture = look == LookHover     ? m_look.Hover()
                                    : look == LookPressed  ? m_look.Pressed()
                                    : look == LookDisabled ? m_look.Disabled()
                                                           : m_look.Normal();
        image = PaletteDibImage::ToRgbImage(picture, QRect(0, 0, picture.Width(), picture.Height()));
        if (image.isNull()) return false;
    }
    painter.drawImage(x, y, image);
    return true;
}

void CxShadeButton::SetButtonIcons(int iconId, int disabledIconId, int hoverIconId, int extraOffset) {
    m_iconMain = QPixmap();
    m_iconHover = QPixmap();
    m_iconDisabled = QPixmap();
    m_bStateIconsRead = true;
    m_rcIcon = QRect();
    LookChanged();
    update();

    const QPixmap icon = LoadIcon(iconId);
    if (icon.isNull()) return;
    m_iconMain = icon;
    const int hotspotX = icon.width() / 2;
    const int hotspotY = icon.height() / 2;
    m_rcIcon = QRect(0, 0, 2 * hotspotX, 2 * hotspotY);
    m_rcIcon.translate(m_nMargin + extraOffset, std::max(0, height() / 2 - hotspotY));

    m_nHoverIconId = hoverIconId;
    m_nDisabledIconId = disabledIconId;
    m_bStateIconsRead = false;
}

const QPixmap& CxShadeButton::HoverIcon() const {
    ReadStateIcons();
    return m_iconHover;
}

const QPixmap& CxShadeButton::DisabledIcon() const {
    ReadStateIcons();
    return m_iconDisabled;
}

void CxShadeButton::ReadStateIcons() const {
    if (m_bStateIconsRead) return;
    m_bStateIconsRead = true;
    m_iconHover = LoadIcon(m_nHoverIconId);
    if (m_iconHover.isNull()) m_iconHover = m_iconMain;
    m_iconDisabled = LoadIcon(m_nDisabledIconId);
}

QString CxShadeButton::CurrentTipText() const {
    return (m_bChecked && !m_strTipChecked.isEmpty()) ? m_strTipChecked : m_strTip;
}

void CxShadeButton::ShowTipText() {
    // Broken into lines when it is about to show (event): measuring every button's tip at
    // start-up would set up the tip's font and lay out texts nobody may ever hover over.
    setToolTip(CurrentTipText());
    m_bTipToWrap = !toolTip().isEmpty();
}

void CxShadeButton::SetTipTexts(const QString& text, const QString& checkedText) {
    m_strTip = text;
    m_strTipChecked = checkedText;
    m_bTipCreated = true;
    ShowTipText();
}

void CxShadeButton::SetCaptionFont(const QString& face, int height, int weight, bool italic, bool underline) {
    QFont font = QApplication::font();
    // A face name holds at most 31 characters.
    constexpr qsizetype kFaceNameLength = 31;
    const QString faceName = face.left(kFaceNameLength);
    if (!faceName.isEmpty()) font.setFamilies({faceName});
    font.setWeight(weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::min(weight, 1000)));
    font.setItalic(italic);
    font.setUnderline(underline);
    FontHeight::Apply(font, height);
    setFont(Settled(font));
    update();
}

void CxShadeButton::SetTextColours(ColorRef normal, ColorRef hover) {
    m_crText = normal;
    m_crTextHover = hover;
    update();
}

void CxShadeButton::SetCheck(CheckState state) {
    m_bChecked = state == CheckState::Checked && m_nKind != KindPush;
    if (m_nKind == KindRadio && m_bChecked && parentWidget() != nullptr) {
        for (CxShadeButton* other : parentWidget()->findChildren<CxShadeButton*>(Qt::FindDirectChildrenOnly)) {
            if (other != this) QCoreApplication::postEvent(other, new QEvent(UncheckMessage));
        }
    }
    if (m_bTipCreated) {
        if (QToolTip::isVisible() && underMouse()) QToolTip::hideText();
        ShowTipText();
    }
    update();
}

void CxShadeButton::SetDefault(bool isDefault) {
    m_bDefault = isDefault;
    LookChanged();
    update();
}

bool CxShadeButton::PressDefaultButton(QWidget& dialog) {
    for (CxShadeButton* button : dialog.findChildren<CxShadeButton*>(Qt::FindDirectChildrenOnly)) {
        if (!button->IsDefault() || !button->isVisible()) continue;
        if (button->isEnabled()) button->click();
        return true;
    }
    return false;
}

void CxShadeButton::customEvent(QEvent* event) {
    if (event->type() == UncheckMessage) {
        if (m_bChecked) {
            m_bChecked = false;
            if (m_bTipCreated) ShowTipText();
            update();
        }
        event->accept();
        return;
    }
    QAbstractButton::customEvent(event);
}

void CxShadeButton::ToggleByClick() {
    if (m_nKind == KindCheck) {
        SetCheck(m_bChecked ? CheckState::Unchecked : CheckState::Checked);
    } else if (m_nKind == KindRadio) {
        SetCheck(CheckState::Checked);
    }
}

void CxShadeButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mousePressEvent(event);
        return;
    }
    // A press ends the mouse-over look until the mouse moves again.
    if (m_bHover) {
        m_bHover = false;
        update();
    }
    QAbstractButton::mousePressEvent(event);
    m_bMouseDown = isDown();
}

void CxShadeButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is a second press. Qt usually delivers a press
    // before the double click; then the button is already down and nothing more is needed.
    if (event->button() == Qt::LeftButton && !m_bMouseDown) {
        mousePressEvent(event);
        return;
    }
    event->accept();
}

void CxShadeButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_bMouseDown && (event->buttons() & Qt::LeftButton)) {
        // Held down: the button looks pressed exactly while the cursor is over it.
        const bool over = hitButton(point);
        if (over != isDown()) {
            setDown(over);
            update();
        }
    } else if (!m_bHover && rect().contains(point)) {
        m_bHover = true;
        update();
    }
    event->accept();
}

void CxShadeButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractButton::mouseReleaseEvent(event);
        return;
    }
    if (m_bMouseDown && hitButton(event->position().toPoint())) ToggleByClick();
    m_bMouseDown = false;
    // Over the button this clicks; elsewhere it only raises the button again.
    QAbstractButton::mouseReleaseEvent(event);
}

void CxShadeButton::enterEvent(QEnterEvent* event) {
    if (!m_bHover && !m_bMouseDown) {
        m_bHover = true;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CxShadeButton::leaveEvent(QEvent* event) {
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CxShadeButton::focusOutEvent(QFocusEvent* event) {
    // Losing the focus while the mouse holds the button ends the press without a click.
    if (m_bMouseDown) {
        m_bMouseDown = false;
        setDown(false);
    }
    QAbstractButton::focusOutEvent(event);
    update();
}

void CxShadeButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_nKind != KindPush) ToggleByClick();
    // A focused push button is the one Enter acts on. Elsewhere in the dialog Enter goes to
    // the dialog, which sends it to its default button: Qt's dialogs know only QPushButton.
    if (IsPlainEnter(*event) && m_nKind == KindPush) {
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

QSize CxShadeButton::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text());
    const int w = textWidth + 2 * (m_nMargin + 2) + m_rcIcon.width() + 8;
    const int h = std::max(metrics.height(), m_rcIcon.height()) + 2 * m_nMargin + 4;
    return {w, h};
}

bool CxShadeButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && m_bTipToWrap) {
        m_bTipToWrap = false;
        setToolTip(WrapTip(toolTip(), kTipMaxWidth));
    }
    const bool handled = QAbstractButton::event(event);
    // The style's polish takes the mark away again; without it every repaint of the
    // button repaints the dialog's background beneath it first, only to cover it.
    if (event->type() == QEvent::Polish) setAttribute(Qt::WA_OpaquePaintEvent);
    return handled;
}

int CxShadeButton::ComposedState() const {
    return (isEnabled() ? 1 : 0) | (isDown() ? 2 : 0) | (m_bChecked ? 4 : 0) | (m_bHover ? 8 : 0) |
           (hasFocus() ? 16 : 0);
}

void CxShadeButton::paintEvent(QPaintEvent* /*event*/) {
    if (width() <= 0 || height() <= 0) return;
    const qreal ratio = devicePixelRatioF();
    const ComposedKey key{size(), ratio, text(), font(), palette().cacheKey(), m_crText, m_crTextHover, style(),
                          m_lookRevision};
    if (!(key == m_composedKey)) {
        m_composed = {};
        m_composedKey = key;
    }
    // Everything goes to an off-screen image first and reaches the screen in one copy.
    QImage& composed = m_composed[static_cast<std::size_t>(ComposedState())];
    if (composed.isNull()) {
        QImage offscreen(QSize(qRound(width() * ratio), qRound(height() * ratio)),
                         QImage::Format_ARGB32_Premultiplied);
        offscreen.setDevicePixelRatio(ratio);
        offscreen.fill(SystemColour(*this, QPalette::Button));
        {
            QPainter painter(&offscreen);
            Draw(painter);
        }
        composed = std::move(offscreen);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, composed);
}

void CxShadeButton::Draw(QPainter& painter) {
    const int w = width();
    const int h = height();
    const int m = m_nMargin;
    const QRect item(0, 0, w, h);
    const QColor face = SystemColour(*this, QPalette::Button);
    const QString caption = text();
    painter.setFont(font());

    // The caption keeps m + 2 pixels clear on both sides, and starts after the icon box.
    int textLeft = m + 2;
    const int textRight = w - (m + 2);
    if (HasIcon()) textLeft += m_rcIcon.width();
    QRect textRect(textLeft, 0, std::max(0, textRight - textLeft), h);
    const int textFlags = static_cast<int>(m_nTextFormat) | Qt::TextSingleLine | Qt::TextShowMnemonic;

    if (!isEnabled()) {
        if (!DrawStateLook(painter, LookDisabled, 0, 0)) painter.fillRect(item, face);
        if (!DisabledIcon().isNull()) {
            painter.drawPixmap(m_rcIcon, DisabledIcon());
        } else if (!m_iconMain.isNull()) {
            QStyleOption option;
            option.initFrom(this);
            painter.drawPixmap(m_rcIcon, style()->generatedIconPixmap(QIcon::Disabled, m_iconMain, &option));
        }
        if (m_bBorder && !m_bFlat) RaisedEdge(painter, *this, item);
        // Engraved: a highlight caption with the grey caption one pixel up and left over it.
        painter.setPen(SystemColour(*this, QPalette::Light));
        painter.drawText(textRect, textFlags, caption);
        painter.setPen(palette().color(QPalette::Disabled, QPalette::ButtonText));
        painter.drawText(textRect.translated(-1, -1), textFlags, caption);
        return;
    }

    if (isDown() || m_bChecked) {
        const int b = m_bBorder ? 1 : 0;
        if (!DrawStateLook(painter, LookPressed, b, b)) painter.fillRect(item, face);
        if (!m_iconMain.isNull()) painter.drawPixmap(m_bPushLike ? m_rcIcon.translated(1, 1) : m_rcIcon, m_iconMain);
        if (m_bPushLike) textRect.translate(1, 1);
        if (m_bBorder) {
            if (m_bFlat) {
                Frame3d(painter, item, SystemColour(*this, QPalette::Dark), SystemColour(*this, QPalette::Light));
            } else {
                SunkenEdge(painter, *this, item);
            }
        }
    } else {
        const StateLook look = (m_bHover && m_look.Hover().IsValid()) ? LookHover : LookNormal;
        if (!DrawStateLook(painter, look, 0, 0)) painter.fillRect(item, face);
        const QPixmap& icon = (m_bHover && !HoverIcon().isNull()) ? HoverIcon() : m_iconMain;
        if (!icon.isNull()) painter.drawPixmap(m_rcIcon, icon);
        if (m_bBorder && (m_bHover || !m_bFlat)) {
            if (m_bDefault) {
                SunkenEdge(painter, *this, item);
                RaisedEdge(painter, *this, item.adjusted(1, 1, -1, -1));
            } else if (m_bFlat) {
                Frame3d(painter, item, SystemColour(*this, QPalette::Light), SystemColour(*this, QPalette::Dark));
            } else {
                RaisedEdge(painter, *this, item);
            }
        }
    }

    if (hasFocus() && m > 0) {
        // The frame's sides sit at m and at w - m (h - m), the lines starting one pixel in.
        const int left = m;
        const int top = m;
        const int right = w - m;
        const int bottom = h - m;
        PaletteDibImage::DrawAt(m_look.HorizontalFocusLine(), &painter, left + 1, top);
        PaletteDibImage::DrawAt(m_look.HorizontalFocusLine(), &painter, left + 1, bottom);
        PaletteDibImage::DrawAt(m_look.VerticalFocusLine(), &painter, left, top + 1);
        PaletteDibImage::DrawAt(m_look.VerticalFocusLine(), &painter, right, top + 1);
    }
    painter.setPen(PaletteDibImage::ToQColor(m_bHover ? m_crTextHover : m_crText));
    painter.drawText(textRect, textFlags, caption);
}

}  // namespace hushline::ui
