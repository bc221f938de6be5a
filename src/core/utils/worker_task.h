#pragma once

// Work that would hold the UI thread up (parsing or copying megabytes) runs on the global thread
// pool while the awaiting coroutine waits without blocking; it resumes on its own thread.
// Include only from .cpp files: it brings in QtConcurrent.

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavora::app {

// The value `work()` returns, computed on a worker thread; an exception it throws is thrown
// again to the awaiting coroutine.
template <class Work, class T = std::invoke_result_t<Work&>> QCoro::Task<T> onWorker(Work work)
{
    // The worker fills a shared holder and the future carries no value: with GCC 12 a value
    // returned through an awaited QFuture loses a reference count.
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr error;
    };
    auto outcome = std::make_shared<Outcome>();
    QFuture<void> done = QtConcurrent::run([outcome, work = std::move(work)]() mutable {
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
    });
    co_await done;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    T value = std::move(*outcome->value);
    co_return value;
}

} // namespace tavora::app
