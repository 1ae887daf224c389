#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <type_traits>
#include <utility>

namespace hushline::ui {

// Runs f on the thread that owns target and returns its result. The background worker
// reaches the widgets only this way: the call waits until the user-interface thread has
// carried it out, one at a time with everything else that thread does.
template <typename F>
auto RunInThreadOf(QObject* target, F&& f) -> std::invoke_result_t<F&> {
    using Result = std::invoke_result_t<F&>;
    if (QThread::currentThread() == target->thread()) return f();
    // Qt's blocking call already orders the two threads; the hand-off below states that
    // order in the language's own terms too, so that checkers that cannot see inside Qt
    // (a thread sanitizer) see it as well.
    std::atomic<bool> handoff{false};
    handoff.store(true, std::memory_order_release);
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(
            target,
            [&f, &handoff] {
                handoff.load(std::memory_order_acquire);
                f();
                handoff.store(false, std::memory_order_release);
            },
            Qt::BlockingQueuedConnection);
        handoff.load(std::memory_order_acquire);
    } else {
        Result result{};
        QMetaObject::invokeMethod(
            target,
            [&f, &result, &handoff] {
                handoff.load(std::memory_order_acquire);
                result = f();
                handoff.store(false, std::memory_order_release);
            },
            Qt::BlockingQueuedConnection);
        handoff.load(std::memory_order_acquire);
        return result;
    }
}

}  // namespace hushline::ui
