// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "ui/main/WindowMessageOwner.h"

namespace hushline::ui {
namespace {

// Shows one yes/no message through WindowMessageOwner and checks the box the user would see as
// well as the answer that comes back. ShowMessage does not return until the box is answered, so a
// timer started beforehand finds the box, notes its properties and clicks Yes from within the
// box's own event loop.
TEST(WindowMessageOwner, AMessageIsABoxOwnedByTheWindowWithTheProgramsCaption) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    WindowMessageOwner owner(&window);

    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QWidget* parent = nullptr;
        bool onWindowThread = false;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up find nothing; the next one looks again 5 ms later.
        if (box == nullptr) return;
        // Copied before the click, since the box may be gone once ShowMessage returns.
        seen = {box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                box->thread() == window.thread()};
        box->button(QMessageBox::Yes)->click();
    });
    poll.start(5);

    const MessageAnswer answer = owner.ShowMessage("Replace it?", MessageIcon::Warning, MessageButtons::YesNo);

    EXPECT_EQ(answer, MessageAnswer::Yes);
    EXPECT_EQ(seen.title.toStdString(), "Tessaly Hushline");
    EXPECT_EQ(seen.text.toStdString(), "Replace it?");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.parent, &window);
    EXPECT_TRUE(seen.onWindowThread);
}

}  // namespace
}  // namespace hushline::ui
