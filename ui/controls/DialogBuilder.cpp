// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/DialogBuilder.h"

#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QWidget>

#include "res/MenuTemplate.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/Pictures.h"

namespace hushline::ui {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    // The 64-bit product keeps two large int factors from overflowing before the division brings
    // the value back down.
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    // Integer division truncates toward zero, so half the divisor is added or subtracted by sign:
    // 7 * 6 / 4 gives (42 + 2) / 4 = 11, and -7 * 6 / 4 gives -11.
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QWidget* CreateControl(const res::DialogControl& control, QWidget& parent) {
    using res::ControlKind;
    switch (control.kind) {
        case ControlKind::PushButton: {
            // The button reads its kind, its default edge and its caption alignment from
            // the low word of the template style, as the templates give it.
            auto* button = new CxShadeButton(&parent, control.style & 0xFFFFu);
            button->setText(QString::fromUtf8(control.text));
            return button;
        }
        case ControlKind::StaticText: {
            auto* label = new QLabel(QString::fromUtf8(control.text), &parent);
            if ((control.style & res::style::kStaticRight) != 0) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
            return label;
        }
        case ControlKind::StaticBitmap: {
            auto* label = new QLabel(&parent);
            label->setPixmap(Pictures::Bitmap(control.imageId));
            return label;
        }
        case ControlKind::StaticLine: {
            auto* line = new QFrame(&parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::ListView: {
            auto* list = new CEnhancedListCtrl(&parent);
            if ((control.style & res::style::kListSingleSelection) != 0)
                list->setSelectionMode(QAbstractItemView::SingleSelection);
            if ((control.style & res::style::kBorder) == 0) list->setFrameShape(QFrame::NoFrame);
            return list;
        }
        case ControlKind::GroupBox: return new QGroupBox(QString::fromUtf8(control.text), &parent);
        case ControlKind::Edit: {
            if ((control.style & res::style::kEditMultiLine) != 0) {
                auto* edit = new QPlainTextEdit(QString::fromUtf8(control.text), &parent);
                edit->setReadOnly((control.style & res::style::kEditReadOnly) != 0);
                return edit;
            }
            auto* edit = new QLineEdit(QString::fromUtf8(control.text), &parent);
            if ((control.style & res::style::kEditPassword) != 0) edit->setEchoMode(QLineEdit::Password);
            edit->setReadOnly((control.style & res::style::kEditReadOnly) != 0);
            return edit;
        }
        case ControlKind::CheckBox: return new QCheckBox(QString::fromUtf8(control.text), &parent);
        case ControlKind::RadioButton: return new QRadioButton(QString::fromUtf8(control.text), &parent);
        case ControlKind::DateTimePicker: {
            if ((control.style & res::style::kPickTime) == res::style::kPickTime) {
                auto* time = new QTimeEdit(&parent);
                time->setDisplayFormat(QStringLiteral("HH:mm"));
                return time;
            }
            auto* date = new QDateEdit(&parent);
            date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            date->setCalendarPopup(true);
            return date;
        }
        case ControlKind::CheckListBox: {
            auto* list = new QListWidget(&parent);
            if ((control.style & res::style::kBorder) == 0) list->setFrameShape(QFrame::NoFrame);
            return list;
        }
    }
    return nullptr;
}

}  // namespace

// Only a reference to the template is kept, so the template must outlive the builder.
DialogBuilder::DialogBuilder(const res::DialogTemplate& dialog)
    : m_dialog(dialog), m_font(QString::fromUtf8(dialog.fontName), dialog.fontPointSize) {
    const QFontMetrics metrics(m_font);
    // The average width over the alphabet in both cases, as the template's units expect.
    const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Dividing 52 letters' width by 26 gives twice the average, and adding one before halving
    // rounds it: a width of 340 gives 13, then 14 / 2 = 7.
    m_nBaseX = (alphabet / 26 + 1) / 2;
    m_nBaseY = metrics.height();
}

// With base units of 6 by 13, a 50 by 14 control becomes 75 by 23 pixels. Position and size are
// rounded separately, so a right edge can differ by a pixel from its own converted coordinate.
QRect DialogBuilder::ToPixels(int x, int y, int width, int height) const {
    return QRect(MulDiv(x, m_nBaseX, 4), MulDiv(y, m_nBaseY, 8), MulDiv(width, m_nBaseX, 4),
                 MulDiv(height, m_nBaseY, 8));
}

QSize DialogBuilder::ClientSize() const { return ToPixels(0, 0, m_dialog.width, m_dialog.height).size(); }

// Build names the controls through this and the lookups search through it, so both sides change
// together.
QString DialogBuilder::ObjectName(int id) { return QStringLiteral("id%1").arg(id); }

void DialogBuilder::TakePlaceOf(QLabel& built, QLabel& replacement) {
    replacement.setObjectName(built.objectName());
    replacement.setGeometry(built.geometry());
    replacement.setAlignment(built.alignment());
    replacement.setFocusPolicy(built.focusPolicy());
    // Stacking works between siblings only, and needs `built` still alive; once that is deleted,
    // the replacement holds its exact level.
    replacement.stackUnder(&built);
    // Asks whether the label would show with its parent, since plain isVisible() is false for
    // everything while the window itself is still hidden.
    replacement.setVisible(built.isVisibleTo(built.parentWidget()));
    // Pointers bound to the old label dangle from here on, so members must be bound after the
    // replacement.
    delete &built;
}

QMenu* DialogBuilder::BuildMenu(QWidget& owner, int menuId) {
    const res::MenuTemplate* menu = res::FindMenuTemplate(menuId);
    auto* popup = new QMenu(menu != nullptr ? QString::fromUtf8(menu->popupTitle) : QString(), &owner);
    popup->setObjectName(QStringLiteral("menu%1").arg(menuId));
    // An unknown id gives an empty, untitled menu instead of nullptr.
    if (menu == nullptr) return popup;
    for (const res::MenuItem& item : menu->items) {
        // Command 0 marks a separator, so no real item can use it.
        if (item.command == 0) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(QString::fromUtf8(item.text));
        action->setData(item.command);
        action->setObjectName(ObjectName(item.command));
        action->setIcon(QIcon(Pictures::Bitmap(item.bitmapId)));
    }
    return popup;
}

// Direct children only: a nested widget that reuses the id is not found.
QWidget* DialogBuilder::Control(const QWidget& window, int id) {
    return window.findChild<QWidget*>(ObjectName(id), Qt::FindDirectChildrenOnly);
}

void DialogBuilder::Build(QWidget& window) const {
    window.setFont(m_font);
    window.resize(ClientSize());
    // Siblings stack in creation order, so later template entries lie above earlier ones.
    for (const res::DialogControl& control : m_dialog.controls) {
        QWidget* widget = CreateControl(control, window);
        if (widget == nullptr) continue;
        widget->setObjectName(ObjectName(control.id));
        QRect rect = ToPixels(control.x, control.y, control.width, control.height);
        // The cast below relies on CreateControl making a QLabel for this kind.
        if (control.kind == res::ControlKind::StaticBitmap &&
            (control.style & res::style::kStaticRealSizeImage) != 0) {
            // A real-size picture takes the size of its bitmap.
            const QPixmap pixmap = static_cast<QLabel*>(widget)->pixmap();
            rect.setSize(pixmap.size());
        }
        widget->setGeometry(rect);
        const bool tabStop = (control.style & res::style::kTabStop) != 0;
        // The list keeps its own policy: it takes the focus from clicks on its rows only.
        if (!tabStop) widget->setFocusPolicy(Qt::NoFocus);
        else if (control.kind != res::ControlKind::ListView) widget->setFocusPolicy(Qt::StrongFocus);
        // An explicitly hidden child stays hidden when the window is shown later.
        widget->setVisible((control.style & res::style::kVisible) != 0);
    }
}

}  // namespace hushline::ui
