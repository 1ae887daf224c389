// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StoredStateWatcher.h"

#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/FileSystem.h"

namespace hushline::ui {

// Turns bursts of file-system events into single calls of the owner's look. Each event sets
// m_bPending and restarts the single-shot timer, so OnSettled runs once no event has come for the
// settling time. There m_look is called if m_ready agrees; otherwise the flag stays set until
// another event or LookIfPending starts the timer again. Watcher and timer are children of this
// object and are deleted with it.
StoredStateWatcher::StoredStateWatcher(const std::vector<std::string>& files, std::function<bool()> ready,
                                       std::function<void()> look, QObject* parent)
    : QObject(parent),
      m_files(files),
      m_ready(std::move(ready)),
      m_look(std::move(look)),
      m_watcher(new QFileSystemWatcher(this)),
      m_settle(new QTimer(this)) {
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, &StoredStateWatcher::OnSettled);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &StoredStateWatcher::OnEvent);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &StoredStateWatcher::OnEvent);
    for (const std::string& path : m_files) {
        m_watcher->addPath(QString::fromStdString(path));
        m_watcher->addPath(QString::fromStdString(DirectoryOf(path)));
    }
}

StoredStateWatcher::~StoredStateWatcher() = default;

void StoredStateWatcher::LookIfPending() {
    // Goes through the timer instead of looking directly, so events still arriving join the same
    // look.
    if (m_bPending) m_settle->start();
}

void StoredStateWatcher::OnEvent() {
    m_bPending = true;
    m_settle->start();
}

void StoredStateWatcher::OnSettled() {
    // A replaced file leaves the watch list: it is watched again under its name.
    for (const std::string& path : m_files) {
        const QString file = QString::fromStdString(path);
        if (!m_watcher->files().contains(file)) m_watcher->addPath(file);
    }
    if (!m_bPending || !m_ready()) return;
    // Cleared before the look, so an event that arrives during it stays pending.
    m_bPending = false;
    m_look();
}

}  // namespace hushline::ui
