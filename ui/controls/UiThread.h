#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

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
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(target, [&f] { f(); }, Qt::BlockingQueuedConnection);
    } else {
        Result result{};
        QMetaObject::invokeMethod(target, [&f, &result] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
}

}  // namespace hushline::ui
