// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ChangeRunner.h"

#include <QCoreApplication>
#include <QEvent>

#include <system_error>
#include <vector>

namespace hushline::ui {

namespace {
// What a worker posts to the runner once its work is done, so that the result is handed back
// as soon as the event loop comes round, not at the next look of a timer.
const QEvent::Type kWorkDone = static_cast<QEvent::Type>(QEvent::registerEventType());
}  // namespace

ChangeRunner::ChangeRunner(QObject* parent) : QObject(parent) {}

ChangeRunner::~ChangeRunner() { WaitForAll(); }

bool ChangeRunner::Run(std::function<void()> work, std::function<void()> finished) {
    Reap();
    auto job = std::make_shared<Job>();
    job->finished = std::move(finished);
    Worker& worker = m_workers.emplace_back();
    worker.job = job;
    try {
        worker.thread = std::thread([this, job, work = std::move(work)] {
            {
                const std::lock_guard<std::mutex> lock(job->mutex);
                work();
            }
            job->done.store(true, std::memory_order_release);
            // Only a wake-up: what the work wrote reaches this thread through the job's flag
            // and mutex, which a thread checker sees, not through Qt's queue. The runner
            // outlives its workers (its end joins them).
            QCoreApplication::postEvent(this, new QEvent(kWorkDone));
        });
    } catch (const std::system_error&) {
        m_workers.pop_back();
        return false;
    }
    return true;
}

void ChangeRunner::customEvent(QEvent*) {
    // Only the workers post to the runner, so every event of its own is a wake-up. The
    // event is not looked at: the worker made it, and the toolkit's queue, which hands it
    // over, is not one a thread checker sees; a look would be taken for a race.
    HandBackFinished();
}

void ChangeRunner::HandBackFinished() {
    // Taken out first: a result shows message boxes, whose own event loops may come back
    // here or start the next change.
    std::vector<std::shared_ptr<Job>> finished;
    for (const Worker& worker : m_workers) {
        Job& job = *worker.job;
        if (job.handedBack || !job.done.load(std::memory_order_acquire)) continue;
        job.handedBack = true;
        finished.push_back(worker.job);
    }
    for (const std::shared_ptr<Job>& job : finished) {
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->finished) job->finished();
    }
    // Joined after the hand-back: a worker that has posted its wake-up is still closing
    // down, and the window need not wait for that before it shows the result.
    Reap();
}

void ChangeRunner::Reap() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!it->job->handedBack || !it->job->done.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        it = m_workers.erase(it);
    }
}

void ChangeRunner::WaitForAll() {
    // The work needs nothing of this thread: it is joined, and its result handed back.
    for (Worker& worker : m_workers)
        if (worker.thread.joinable()) worker.thread.join();
    HandBackFinished();
    m_workers.clear();
}

}  // namespace hushline::ui
