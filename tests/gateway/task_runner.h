#pragma once

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <optional>
#include <type_traits>

namespace gatewaytest {

// How a task ended: its value, or the exception it threw, or neither when it did not end in time.
template <class T> struct Finished {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;

    // Rethrows the task's exception as type E and returns it; nothing when it threw another.
    template <class E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

struct Nothing { };

namespace detail {
template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, Finished<std::conditional_t<std::is_void_v<T>, Nothing, T>>* out,
                    QEventLoop* loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = Nothing{};
        } else {
            out->value = co_await std::move(task);
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    loop->quit();
}
} // namespace detail

// Runs the event loop until the task ends (or `timeoutMs` passes) and reports how it ended.
template <class T> auto runTask(QCoro::Task<T> task, int timeoutMs = 60000)
{
    using Value = std::conditional_t<std::is_void_v<T>, Nothing, T>;
    Finished<Value> out;
    QEventLoop loop;
    detail::drive<T>(std::move(task), &out, &loop);
    if (!out.done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return out;
}

} // namespace gatewaytest
