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
//   pictures       the plain window whose background and buttons show grainy pictures
//                  made at start, as the main window's are: one value of the C library's
//                  generator for every pixel, through a 256-colour palette into 32-bit
//                  colour, drawn under the captions. No shading curve, no fonts chosen by
//                  cell height: the least any window showing such pictures does.
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <chrono>
#include <cstdint>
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

// A w × h picture of grain: each pixel one draw of the C library's generator, an index into
// a palette of greys.
QImage GrainPicture(int w, int h, std::uint32_t& state) {
    std::array<QRgb, 256> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int grey = 160 + static_cast<int>(i % 64);
        palette[i] = qRgb(grey, grey, grey + 8);
    }
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            state = state * 214013u + 2531011u;
            line[x] = palette[(state >> 16) & 0xFF];
        }
    }
    return image;
}

class PictureDialog : public QDialog {
public:
    QImage picture;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!picture.isNull()) QPainter(this).drawImage(0, 0, picture);
    }
};

class PictureButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QImage picture;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (picture.isNull()) return QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.drawImage(0, 0, picture);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

void FillPlain(QDialog& dialog, std::uint32_t* grain = nullptr) {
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
        auto* button = new PictureButton(QString::fromUtf8(text), &dialog);
        button->setGeometry(x, kHeight - 120, 100, 30);
        if (grain != nullptr) button->picture = GrainPicture(100, 30, *grain);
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
    PictureDialog dialog;
    dialog.resize(kWidth, kHeight);
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "plain") == 0) FillPlain(dialog);
    if (std::strcmp(mode, "pictures") == 0) {
        std::uint32_t state = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        FillPlain(dialog, &state);
        dialog.picture = GrainPicture(kWidth, kHeight, state);
    }
    FirstPaint watcher;
    dialog.installEventFilter(&watcher);
    dialog.show();
    const int result = QApplication::exec();
    std::printf("%.3f\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count());
    return result;
}
