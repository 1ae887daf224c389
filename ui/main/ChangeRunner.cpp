// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ChangeRunner.h"

#include <QTimer>

#include <system_error>
#include <vector>

namespace hushline::ui {

namespace {
// How often the window looks whether a worker is done: only while one runs, where it adds
// at most this much to a change.
constexpr int kPollMilliseconds = 1;
}  // namespace

ChangeRunner::ChangeRunner(QObject* parent) : QObject(parent), m_poll(new QTimer(this)) {
    m_poll->setInterval(kPollMilliseconds);
    m_poll->setTimerType(Qt::PreciseTimer);
    connect(m_poll, &QTimer::timeout, this, &ChangeRunner::HandBackFinished);
}

ChangeRunner::~ChangeRunner() { WaitForAll(); }

bool ChangeRunner::Run(std::function<void()> work, std::function<void()> finished) {
    Reap();
    auto job = std::make_shared<Job>();
    job->finished = std::move(finished);
    Worker& worker = m_workers.emplace_back();
    worker.job = job;
    try {
        worker.thread = std::thread([job, work = std::move(work)] {
            {
                const std::lock_guard<std::mutex> lock(job->mutex);
                work();
            }
            job->done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        m_workers.pop_back();
        return false;
    }
    // The result is looked for here rather than posted through Qt's queues, which a
    // thread checker cannot see into.
    m_poll->start();
    return true;
}

void ChangeRunner::HandBackFinished() {
    // Taken out first: a result shows message boxes, whose own event loops may come back
    // here or start the next change.
    std::vector<std::shared_ptr<Job>> finished;
    bool working = false;
    for (const Worker& worker : m_workers) {
        Job& job = *worker.job;
        if (job.handedBack) continue;
        if (!job.done.load(std::memory_order_acquire)) {
            working = true;
            continue;
        }
        job.handedBack = true;
        finished.push_back(worker.job);
    }
    if (!working) m_poll->stop();
    Reap();
    for (const std::shared_ptr<Job>& job : finished) {
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->finished) job->finished();
    }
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
