// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its content, its link, how it closes, and how the main window opens it
// from the "About" link's message.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include "platform/SystemMenu.h"
#endif

#include "BuildSettings.h"
#include "res/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/LinkNotifyEvent.h"
#include "ui/main/CAboutDlg.h"

namespace hushline::ui {
namespace {

using namespace test;

bool IsBlue(const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

int CountPixels(const QImage& image, const std::function<bool(const QColor&)>& match) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y))) ++count;
    return count;
}

QString LabelText(const QDialog& dialog, int id) {
    const auto* label = dialog.findChild<QLabel*>(DialogBuilder::ObjectName(id), Qt::FindDirectChildrenOnly);
    return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

// The box on its own, shown the way its modal run shows it.
class AboutBox : public ::testing::Test {
protected:
    void SetUp() override {
        about = std::make_unique<CAboutDlg>(launcher);
        ASSERT_TRUE(about->OnInitDialog());
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    }
    static QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    RecordingLauncher launcher;
    std::unique_ptr<CAboutDlg> about;
};

TEST_F(AboutBox, ShowsTheProductItsEditionTheContactAndTheSite) {
    EXPECT_EQ(about->windowTitle().toStdString(), "About Tessaly Hushline");
    struct Text {
        int id;
        std::string text;
    };
    const Text texts[] = {
        {res::kIdAboutHeading, "Product Information"},
        {res::kIdProductTitle, "Tessaly Hushline Enterprise Edition"},
        {res::kIdEditionVersion, "2021 Edition (Version 4.0.0.1)"},
        {res::kIdSupportContact, HUSHLINE_SUPPORT_CONTACT},
        {res::kIdWebsiteLink, HUSHLINE_MAKER_SITE_NAME},
    };
    for (const Text& t : texts) EXPECT_EQ(LabelText(*about, t.id).toStdString(), t.text) << t.id;

    const QFont heading = ControlOf(*about, res::kIdAboutHeading)->font();
    EXPECT_EQ(heading.family().toStdString(), "Tahoma");
    // 12 is the height of the character cell, not of the characters.
    EXPECT_LE(QFontMetrics(heading).height(), 12);
    EXPECT_GE(QFontMetrics(heading).height(), 10);
    EXPECT_EQ(heading.weight(), QFont::Bold);
    EXPECT_NE(ControlOf(*about, res::kIdProductTitle)->font(), heading) << "only the heading";

    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(res::kDialogAbout);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(about->size(), DialogBuilder(*dialogTemplate).ClientSize());
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "a fixed frame";
    EXPECT_TRUE(about->findChildren<QAbstractButton*>().isEmpty()) << "the box has no buttons";
    EXPECT_EQ(about->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size() -
                  about->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(),
              3)
        << "three etched lines";
    int banners = 0;
    for (QLabel* label : about->findChildren<QLabel*>())
        if (label->pixmap().size() == QSize(450, 65)) ++banners;
    EXPECT_EQ(banners, 1) << "picture 166 at the top";
}

TEST_F(AboutBox, TheSiteLinkIsBlueAlsoUnderTheMouseAndOpensTheProductPage) {
    auto* link = qobject_cast<CStaticHyperLink*>(ControlOf(*about, res::kIdWebsiteLink));
    ASSERT_NE(link, nullptr) << "label 1015 is a link";
    EXPECT_EQ(link, &(*ControlOf<CStaticHyperLink>(*about, res::kIdWebsiteLink)));
    EXPECT_TRUE(link->font().underline());
    EXPECT_TRUE(link->toolTip().isEmpty());

    QImage normal = Grab(*link);
    EXPECT_GT(CountPixels(normal, IsBlue), 0);
    EXPECT_EQ(CountPixels(normal, IsRed), 0);

    QTest::mouseMove(link, QPoint(5, link->height() / 2));
    ASSERT_EQ(QWidget::mouseGrabber(), link) << "hovering, the link holds the mouse";
    QImage hover = Grab(*link);
    EXPECT_GT(CountPixels(hover, IsBlue), 0);
    EXPECT_EQ(CountPixels(hover, IsRed), 0);

    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, link->height() / 2));
    EXPECT_EQ(launcher.opened, std::vector<std::string>{HUSHLINE_PRODUCT_PAGE});
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_TRUE(about->isVisible()) << "the box stays open";
}

TEST_F(AboutBox, EnterEscAndTheCloseBoxCloseIt) {
    struct Case {
        const char* what;
        std::function<void(CAboutDlg&)> act;
        int result;
    };
    const Case cases[] = {
        {"Enter", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, QDialog::Accepted},
        {"keypad Enter", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Enter, Qt::KeypadModifier); },
         QDialog::Accepted},
        {"Esc", [](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected},
        {"close box", [](CAboutDlg& d) { d.close(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CAboutDlg box(launcher);
        box.OnInitDialog();
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        c.act(box);
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), c.result);
    }
    QTest::keyClick(about.get(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(about->isVisible()) << "Shift+Enter is not Enter";
}

// ---------------------------------------------------------------------------------------
// Opening it from the main window

// Looks at whatever modal dialog is running once the event loop turns, then closes it
// the way `close` says.
struct ModalWatch {
    bool seen = false;
    bool isAbout = false;
    bool modal = false;
    QWidget* parent = nullptr;
    std::string title;
    std::string productTitle;
    std::string contact;
    std::string site;
    std::function<void(QWidget&)> close = [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); };
    bool leftOpen = false;

    void Arm() {
        QTimer::singleShot(0, qApp, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            if (shown == nullptr) return;
            seen = true;
            modal = shown->isModal();
            parent = shown->parentWidget();
            title = shown->windowTitle().toStdString();
            if (auto* about = qobject_cast<CAboutDlg*>(shown)) {
                isAbout = true;
                productTitle = LabelText(*about, res::kIdProductTitle).toStdString();
                contact = LabelText(*about, res::kIdSupportContact).toStdString();
                site = LabelText(*about, res::kIdWebsiteLink).toStdString();
            }
            close(*shown);
            if (shown->isVisible()) {
                leftOpen = true;
                shown->hide();
                if (auto* dialog = qobject_cast<QDialog*>(shown)) dialog->reject();
            }
        });
    }
};

class AboutFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
    }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
};

TEST_F(AboutFromMainWindow, TheLinkMessageWithId1016OpensTheBoxModally) {
    const std::vector<std::string> rowsBefore = RowNames(NetworkListOf(*dialog));
    const struct {
        const char* what;
        std::function<void(QWidget&)> close;
    } closings[] = {
        {"Enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](QWidget& w) { w.close(); }},
    };
    for (const auto& closing : closings) {
        SCOPED_TRACE(closing.what);
        ModalWatch watch;
        watch.close = closing.close;
        watch.Arm();
        LinkNotifyEvent notify(res::kIdAboutLink);
        QCoreApplication::sendEvent(dialog.get(), &notify);
        EXPECT_TRUE(watch.seen);
        EXPECT_TRUE(watch.isAbout);
        EXPECT_TRUE(watch.modal);
        EXPECT_EQ(watch.parent, dialog.get());
        EXPECT_EQ(watch.title, "About Tessaly Hushline");
        EXPECT_EQ(watch.productTitle, "Tessaly Hushline Enterprise Edition");
        EXPECT_EQ(watch.contact, HUSHLINE_SUPPORT_CONTACT);
        EXPECT_EQ(watch.site, HUSHLINE_MAKER_SITE_NAME);
        EXPECT_FALSE(watch.leftOpen) << "the box closed";
    }
    EXPECT_TRUE(dialog->isVisible()) << "nothing in the main window changes";
    EXPECT_EQ(RowNames(NetworkListOf(*dialog)), rowsBefore);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(AboutFromMainWindow, AnyOtherIdOpensNothing) {
    for (const int id : {0, 1, res::kIdHelpLink, 1017, 1077, -1}) {
        SCOPED_TRACE(id);
        ModalWatch watch;
        watch.Arm();
        LinkNotifyEvent notify(id);
        QCoreApplication::sendEvent(dialog.get(), &notify);
        QCoreApplication::processEvents();  // lets the watch look
        EXPECT_FALSE(watch.seen);
        EXPECT_EQ(dialog->OnHyperlinkNotify(id, 0), 0);
    }
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(AboutFromMainWindow, ClickingTheAboutLinkOpensTheBoxAndNoBrowser) {
    auto* link = qobject_cast<CStaticHyperLink*>(ControlOf(*dialog, res::kIdAboutLink));
    ASSERT_NE(link, nullptr) << "label 1016 is a link";
    EXPECT_EQ(link->text().toStdString(), "About");
    EXPECT_EQ(link->ControlId(), res::kIdAboutLink);
    EXPECT_TRUE(link->isVisible());

    ModalWatch watch;
    watch.Arm();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, link->height() / 2));
    EXPECT_TRUE(watch.seen);
    EXPECT_TRUE(watch.isAbout);
    EXPECT_FALSE(watch.leftOpen);
    EXPECT_TRUE(launcher.opened.empty()) << "no browser for About";
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(AboutFromMainWindow, SystemCommand16OpensTheSameBoxAndOtherCommandsAreLeftToTheSystem) {
    // The system keeps the low four bits of a command for itself.
    for (const unsigned command : {16u, 16u | 0x3u, 16u | 0xFu}) {
        SCOPED_TRACE(command);
        ModalWatch watch;
        watch.Arm();
        EXPECT_TRUE(dialog->OnSysCommand(command));
        EXPECT_TRUE(watch.isAbout);
        EXPECT_EQ(watch.parent, dialog.get());
        EXPECT_EQ(watch.title, "About Tessaly Hushline");
        EXPECT_EQ(watch.productTitle, "Tessaly Hushline Enterprise Edition");
        EXPECT_FALSE(watch.leftOpen);
    }
    // Close, minimize, move, a neighbouring id: default processing, no box.
    for (const unsigned command : {0xF060u, 0xF020u, 0xF010u, 32u, 0u}) {
        SCOPED_TRACE(command);
        ModalWatch watch;
        watch.Arm();
        EXPECT_FALSE(dialog->OnSysCommand(command));
        QCoreApplication::processEvents();
        EXPECT_FALSE(watch.seen);
    }
    EXPECT_TRUE(dialog->isVisible());
}

#ifdef _WIN32
// The native system menu exists only on the windows platform: scripts/test-windows runs
// this on an X server under Wine; on the offscreen platform of the suite it is skipped.
TEST_F(AboutFromMainWindow, OnWindowsTheSystemMenuEndsWithTheAboutItemWhichOpensTheBox) {
    if (QGuiApplication::platformName() != QStringLiteral("windows"))
        GTEST_SKIP() << "needs the windows platform, not " << QGuiApplication::platformName().toStdString();
    const auto window = static_cast<std::uintptr_t>(dialog->winId());
    const std::vector<SystemMenu::Item> items = SystemMenu::Items(window);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2].command, 0u) << "a separator before it";
    EXPECT_EQ(items.back().command, CRavelinDlg::kAboutCommand);
    EXPECT_EQ(items.back().text, "&About Tessaly Hushline...");

    ModalWatch watch;
    watch.Arm();
    // What the system sends when the item is chosen.
    SendMessageA(reinterpret_cast<HWND>(window), WM_SYSCOMMAND, CRavelinDlg::kAboutCommand, 0);
    EXPECT_TRUE(watch.isAbout);
    EXPECT_FALSE(watch.leftOpen);
    EXPECT_TRUE(dialog->isVisible());
}
#endif

TEST_F(AboutFromMainWindow, TheHandlerAnswersZero) {
    ModalWatch watch;
    watch.Arm();
    EXPECT_EQ(dialog->OnHyperlinkNotify(res::kIdAboutLink, 0), 0);
    EXPECT_TRUE(watch.isAbout);
}

}  // namespace
}  // namespace hushline::ui
