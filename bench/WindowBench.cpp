// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-window figures, each a mode of this one program so that bench/run can time the
// process from exec to exit (hyperfine) or read what it prints:
//   start DIR       the main window on DIR/{hosts,settings.db,tmp/} shown and painted once, then exit;
//                   prints the monotonic clock in milliseconds when the first paint is done,
//                   so that bench/run can time exec to first paint without the exit
//   empty           a bare dialog of the same size shown and painted once, then exit
//   rss DIR|empty   as start/empty, then stay idle a moment and print the peak resident size in KiB
//   blockall DIR    milliseconds from Block All (in the painted window) to the success
//                   message, pauses cut to 0
//   core DIR        milliseconds of the same change made by the engine alone: the rows
//                   marked, Actions::Apply (lock, reload, rewrite with its flushes,
//                   statuses stored), no window
//   sqlite DIR      milliseconds of the same status updates in settings.db alone
//   listpaint DIR   milliseconds of one repaint of the network list in the painted window
//                   (median of 21): Block All repaints it twice, with the pending marks
//                   and with the settled rows
//   blocktrace DIR  as blockall, then the user-interface thread's events during it, one a
//                   line: start and length in microseconds, nesting, receiver, event type
//   buttonpaint DIR milliseconds of the command buttons' two repaints in a change, in the
//                   painted window: disabled (as the change starts) and enabled again (Report,
//                   Refresh Status, Settings, Block All and Unblock All, as it ends)
//   settings DIR    milliseconds from opening the Settings dialog to its first paint
//   paint           milliseconds of one full background paint at 1920×1080 (median of 21)
//   fill            milliseconds of filling and drawing a QImage of that size (median of 21)
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRow.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/Pause.h"
#include "platform/SystemPaths.h"
#include "res/ResourceIds.h"
#include "store/SettingsStore.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/PaletteDibImage.h"
#include "ui/main/CRavelinDlg.h"
#include "ui/main/MainWindowSetup.h"
#include "ui/main/MessageOwner.h"
#include "ui/settings/SettingsDlg.h"

namespace {

using namespace hushline;
using hushline::ui::MainWindowSetup;
using hushline::ui::CRavelinDlg;

SystemPaths PathsIn(const std::string& dir) {
    SystemPaths paths;
    paths.hostsFile = dir + "/hosts";
    paths.tempDir = dir + "/tmp/";
    paths.settingsFile = dir + "/settings.db";
    return paths;
}

// The event loop the figures run and stop. QCoreApplication::quit would close every
// window as well; stopping this loop leaves them as they are.
QEventLoop& Loop() {
    static QEventLoop loop;
    return loop;
}

void Run() { Loop().exec(); }

void StopSoon() { QTimer::singleShot(0, &Loop(), &QEventLoop::quit); }

// Stops the loop once the watched widget has finished its first paint.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_bSeen) {
            m_bSeen = true;
            StopSoon();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_bSeen = false;
};

class RecordingOwner final : public MessageOwner {
public:
    MessageAnswer ShowMessage(const std::string& text, MessageIcon, MessageButtons) override {
        last = text;
        StopSoon();
        return MessageAnswer::Ok;
    }
    std::string last;
};

// Times every event the user-interface thread delivers while `tracing` is set.
class TracingApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!tracing) return QApplication::notify(receiver, event);
        const std::size_t index = records.size();
        records.push_back({clock.nsecsElapsed(), 0, depth, receiver->metaObject()->className(),
                           receiver->objectName().toStdString(), static_cast<int>(event->type())});
        ++depth;
        const bool handled = QApplication::notify(receiver, event);
        --depth;
        records[index].end = clock.nsecsElapsed();
        return handled;
    }

    struct Record {
        qint64 start;
        qint64 end;
        int depth;
        std::string className;
        std::string objectName;
        int type;
    };
    bool tracing = false;
    int depth = 0;
    QElapsedTimer clock;
    std::vector<Record> records;
};

long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The monotonic clock (the one Python's time.monotonic reads) in milliseconds.
double MonotonicMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int ShowAndPaint(QWidget& window, bool idle, bool printPaintClock = false) {
    FirstPaint watcher;
    window.installEventFilter(&watcher);
    window.show();
    Run();
    if (printPaintClock) std::printf("%.3f\n", MonotonicMs());
    if (idle) {
        QTimer::singleShot(300, &Loop(), &QEventLoop::quit);
        Run();
        std::printf("%ld\n", PeakRssKiB());
    }
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    TracingApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    const std::string dir = argc > 2 ? argv[2] : "";

    if (mode == "empty" || (mode == "rss" && dir == "empty")) {
        QDialog dialog;
        dialog.resize(760, 580);
        return ShowAndPaint(dialog, mode == "rss");
    }
    if (mode == "start" || mode == "rss") {
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(PathsIn(dir), {});
        CRavelinDlg& dialog = *window;
        if (!dialog.OnInitDialog()) return 1;
        return ShowAndPaint(dialog, mode == "rss", mode == "start");
    }
    if (mode == "blockall" || mode == "blocktrace") {
        Pause::OverrideDuration(0);
        RecordingOwner owner;
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(PathsIn(dir), {.messages = &owner});
        CRavelinDlg& dialog = *window;
        if (!dialog.OnInitDialog()) return 1;
        // The window is up and painted before the click, as a user sees it.
        ShowAndPaint(dialog, false);
        QElapsedTimer timer;
        timer.start();
        app.clock.start();
        app.tracing = mode == "blocktrace";
        dialog.OnBlockAll();
        Run();
        app.tracing = false;
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (owner.last != kMessageBlockSuccess) return 1;
        std::printf("%.3f\n", ms);
        for (const TracingApplication::Record& record : app.records)
            std::printf("%8.1f %7.1f %*s%s %s %d\n", static_cast<double>(record.start) / 1e3,
                        static_cast<double>(record.end - record.start) / 1e3, 2 * record.depth, "",
                        record.className.c_str(), record.objectName.c_str(), record.type);
        return 0;
    }
    if (mode == "core") {
        // What the window holds when Block All is clicked: the model as loaded, its rows.
        const SystemPaths paths = PathsIn(dir);
        SettingsStore store(paths.settingsFile, FileSystem::Default());
        Actions actions(FileSystem::Default(), store, paths);
        auto model = std::make_unique<NetworkModel>();
        actions.Load(*model);
        MemoryNetworkRows list;
        RefreshStatusList(list, *model);
        QElapsedTimer timer;
        timer.start();
        std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
        std::vector<int> all(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) all[i] = static_cast<int>(i);
        BlockChange::Mark(rows, all, kStatusBlocked);
        if (actions.Apply(rows, *model).result != BlockOutcome::Result::Written) return 1;
        NetworkRow::SettleAll(list, rows);
        std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return 0;
    }
    if (mode == "listpaint") {
        RecordingOwner owner;
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(PathsIn(dir), {.messages = &owner});
        CRavelinDlg& dialog = *window;
        if (!dialog.OnInitDialog()) return 1;
        ShowAndPaint(dialog, false);
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer timer;
            timer.start();
            dialog.findChild<ui::CEnhancedListCtrl*>(ui::DialogBuilder::ObjectName(res::kIdNetworkList))->RepaintNow();
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%.3f\n", Median(times));
        return 0;
    }
    if (mode == "buttonpaint") {
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(PathsIn(dir), {});
        CRavelinDlg& dialog = *window;
        if (!dialog.OnInitDialog()) return 1;
        ShowAndPaint(dialog, false);
        const auto button = [&dialog](int id) {
            return dialog.findChild<QWidget*>(ui::DialogBuilder::ObjectName(id));
        };
        QElapsedTimer timer;
        timer.start();
        for (const int id : {res::kIdRefreshStatus, res::kIdRefresh, res::kIdReport, res::kIdSettings, res::kIdBlock,
                             res::kIdUnblock, res::kIdBlockAll, res::kIdUnblockAll})
            if (QWidget* control = button(id)) control->setEnabled(false);
        QCoreApplication::processEvents();
        for (const int id : {res::kIdReport, res::kIdRefreshStatus, res::kIdSettings, res::kIdBlockAll,
                             res::kIdUnblockAll})
            if (QWidget* control = button(id)) control->setEnabled(true);
        QCoreApplication::processEvents();
        std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return 0;
    }
    if (mode == "sqlite") {
        auto model = std::make_unique<NetworkModel>();
        model->InitCatalogue();
        SettingsStore store(PathsIn(dir).settingsFile, FileSystem::Default());
        store.LoadSettings(*model);
        for (std::int32_t& status : model->builtinStatus) status = 1;
        for (std::uint32_t j = 0; j < model->customCount; ++j) model->customStatus[j] = 1;
        QElapsedTimer timer;
        timer.start();
        if (store.SaveNetworkStatuses(*model) != StoreOutcome::Saved) return 1;
        std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return 0;
    }
    if (mode == "settings") {
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(PathsIn(dir), {});
        CRavelinDlg& dialog = *window;
        if (!dialog.OnInitDialog()) return 1;
        QElapsedTimer timer;
        timer.start();
        ui::SettingsDlg& settings = *dialog.findChild<ui::SettingsDlg*>();
        ShowAndPaint(settings, false);
        std::printf("%.3f\n", static_cast<double>(timer.nsecsElapsed()) / 1e6);
        return 0;
    }
    if (mode == "paint" || mode == "fill") {
        QWidget target;
        target.resize(1920, 1080);
        ui::PaletteDib picture;
        std::vector<double> times;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (mode == "paint") {
                QImage out(1920, 1080, QImage::Format_RGB32);
                QPainter painter(&out);
                ui::DialogPainter::BuildDialogBackground(picture, 1920, 1080, target.palette());
                ui::PaletteDibImage::DrawAt(picture, &painter, 0, 0);
            } else {
                QImage image(1920, 1080, QImage::Format_RGB32);
                image.fill(QColor(240, 240, 240));
                QImage out(1920, 1080, QImage::Format_RGB32);
                QPainter painter(&out);
                painter.drawImage(0, 0, image);
            }
            times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        }
        std::printf("%.3f\n", Median(times));
        return 0;
    }
    std::fprintf(stderr, "usage: %s start|empty|rss|blockall|core|sqlite|listpaint|settings|paint|fill [DIR]\n",
                 argv[0]);
    return 2;
}
