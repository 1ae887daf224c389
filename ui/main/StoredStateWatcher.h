// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QFileSystemWatcher;
class QTimer;

namespace hushline::ui {

// Notices that another window or command changed the files a window shows (settings.db
// and the hosts file): it watches each file and its folder, since a replacement swaps
// the file, lets a burst of events settle, and then asks its owner to look, once, when
// the owner is ready. A change seen while the owner is not ready waits for LookIfPending.
class StoredStateWatcher : public QObject {
    Q_OBJECT

public:
    // How long a burst of events (a replacement gives several) settles before a look.
    static constexpr int kSettleMilliseconds = 250;

    // `ready` tells whether the owner may look now; `look` is the look.
    StoredStateWatcher(const std::vector<std::string>& files, std::function<bool()> ready, std::function<void()> look,
                       QObject* parent = nullptr);
    ~StoredStateWatcher() override;

    // The owner is ready again: a change it has not looked at is looked at after the
    // settling time.
    void LookIfPending();

private:
    void OnEvent();
    void OnSettled();

    std::vector<std::string> m_files;
    std::function<bool()> m_ready;
    std::function<void()> m_look;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    bool m_bPending = false;
};

}  // namespace hushline::ui
