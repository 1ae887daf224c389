// SPDX-License-Identifier: GPL-3.0-or-later
// The references of the start-up figure: programs that link Qt Widgets and nothing else,
// shown and painted once, then ended, timed from exec to exit (hyperfine). Each prints the
// monotonic clock in milliseconds when its first paint is done, for the time from exec to
// first paint without the exit.
//   (no argument)  an empty dialog of the main window's size
//   plain          a plain Qt window with what the main window shows at start: a banner
//                  picture of the same size (filled, not decoded), a list of 30 rows with
//                  a 24-pixel picture and two columns of text under a header, six buttons,
//                  two link labels and a line. No settings file, no shading, no grain: what
//                  Qt itself needs to show that much, the floor of any window showing it.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// The main window's size at start.
constexpr int kWidth = 887;
constexpr int kHeight = 580;

const char* const kNames[30] = {"Badoo",    "Crunchyroll", "Facebook",   "Flickr", "Foursquare", "Instagram",
                                "LINE",     "Linkedin",    "Medium",     "Meetup", "Mix",        "Myspace",
                                "Nextdoor", "Pinterest",   "QQ & QZone", "Reddit", "Sina Weibo", "Snapchat",
                                "Tagged",   "TikTok",      "Tinder",     "Tumblr", "Twitch",     "Twitter",
                                "VK",       "Wattpad",     "WhatsApp",   "XING",   "YouTube",    "YY"};

// Ends the program once the watched widget has been painted.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_bSeen = false;
};

void FillPlain(QDialog& dialog) {
    auto* banner = new QLabel(&dialog);
    QPixmap picture(5000, 80);
    picture.fill(QColor(0x2a, 0x5d, 0xa8));
    banner->setPixmap(picture);
    banner->setGeometry(0, 0, 5000, 80);

    auto* list = new QTreeWidget(&dialog);
    list->setGeometry(13, 100, kWidth - 25, kHeight - 240);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels({QStringLiteral("Social Network"), QStringLiteral("Current Status")});
    list->header()->resizeSection(0, 370);
    list->setIconSize(QSize(24, 24));
    QPixmap icon(24, 24);
    icon.fill(QColor(0x3b, 0x59, 0x98));
    for (const char* name : kNames) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, QStringLiteral(" ") + QString::fromUtf8(name));
        item->setText(1, QStringLiteral("Not Blocked"));
        item->setIcon(0, QIcon(icon));
    }

    const char* const buttons[] = {"Block", "Unblock", "Block All", "Unblock All", "Settings", "Report"};
    int x = 180;
    for (const char* text : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), &dialog);
        button->setGeometry(x, kHeight - 120, 100, 30);
        x += 110;
    }
    for (const char* text : {"Help", "About"}) {
        auto* link = new QLabel(QString::fromUtf8(text), &dialog);
        link->setGeometry(kWidth - (std::strcmp(text, "Help") == 0 ? 45 : 100), 60, 40, 16);
    }
    auto* line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(13, kHeight - 75, kWidth - 25, 1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(kWidth, kHeight);
    if (argc > 1 && std::strcmp(argv[1], "plain") == 0) FillPlain(dialog);
    FirstPaint watcher;
    dialog.installEventFilter(&watcher);
    dialog.show();
    const int result = QApplication::exec();
    std::printf("%.3f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
    return result;
}
