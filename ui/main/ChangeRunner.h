// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QEvent;

namespace hushline::ui {

// Runs the window's changes off the user-interface thread and hands each result back on
// it. A change is accepted with Begin, works on a worker thread (Run) with copies of what
// it needs, and is over with End, once its result has been shown; meanwhile the window
// is busy and starts no other change. User-interface thread only, but for the work itself.
class ChangeRunner : public QObject {
    Q_OBJECT

public:
    explicit ChangeRunner(QObject* parent = nullptr);
    // Waits for the workers still running (WaitForAll).
    ~ChangeRunner() override;

    // From Begin until End.
    bool IsBusy() const { return m_bBusy; }
    void Begin() { m_bBusy = true; }
    void End() { m_bBusy = false; }

    // Starts `work` on a worker thread. Once it has returned, `finished` runs on this
    // thread from the event loop, woken by the worker. Both run under one mutex, so
    // `finished` reads all that `work` wrote, through means that a thread checker sees.
    // False, with neither run, when no thread could be started.
    bool Run(std::function<void()> work, std::function<void()> finished);
    // Waits for every worker, then runs the `finished` of each that has not run yet.
    void WaitForAll();

private:
    // What the worker and this thread share; it outlives the list entry while its result
    // is being handed back.
    struct Job {
        std::mutex mutex;
        std::function<void()> finished;
        // Set last by the worker (release), read by the poll (acquire).
        std::atomic<bool> done{false};
        bool handedBack = false;
    };
    struct Worker {
        std::thread thread;
        std::shared_ptr<Job> job;
    };

    // The worker's wake-up (the only event of its own the runner gets): the finished
    // results are handed back.
    void customEvent(QEvent* event) override;
    // Runs `finished` for every worker that is done.
    void HandBackFinished();
    // Joins and forgets the workers whose results are handed back.
    void Reap();

    std::list<Worker> m_workers;
    bool m_bBusy = false;
};

}  // namespace hushline::ui
