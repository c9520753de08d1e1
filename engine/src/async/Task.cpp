/*
 * Completes tasks and runs what waits on them, keeping continuations on the main thread. A waiter
 * goes through Schedule, which stores it while the task is pending; TrySetException takes the
 * stored list under the lock and gives it to Resume, which runs it in place on the main thread or
 * queues it to MainThreadDispatcher from another. A fault counts as unobserved until OnCompleted,
 * Exception or RethrowIfFaulted is called, and the destructor reports one that stayed so. WhenAll
 * counts completions down and settles a joined task.
 */
#include "engine/async/Task.h"

#include "diag/ErrorReport.h"
#include "engine/async/MainThreadDispatcher.h"

namespace engine {
namespace detail {

TaskStateBase::~TaskStateBase() {
    if (!IsFaulted() || observed_.load()) return;
    try {
        std::rethrow_exception(error_);
    } catch (const TaskCanceledException&) {
        // Cancellation is an outcome the caller asked for, not a failure to report.
    } catch (...) {
        ReportCurrentException("a task whose fault nobody observed");
    }
}

std::exception_ptr TaskStateBase::Exception() {
    if (!IsFaulted()) return nullptr;
    observed_.store(true);
    return error_;
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    if (!error) error = std::make_exception_ptr(std::logic_error("task faulted with no exception"));
    std::vector<std::function<void()>> continuations;
    {
        // Check and write share this lock with Schedule, so a continuation is either in the list
        // taken here or finds the task completed; none is lost.
        std::lock_guard lock(mutex_);
        if (IsCompleted()) return false;
        error_ = std::move(error);
        status_.store(Status::Faulted, std::memory_order_release);
        continuations.swap(continuations_);
    }
    // After the lock is released, since a continuation may call back into this task.
    Resume(continuations);
    return true;
}

// False means completed and on the main thread: the continuation is left unmoved and the caller
// goes on by itself.
bool TaskStateBase::Schedule(std::function<void()>& continuation) {
    {
        std::lock_guard lock(mutex_);
        if (!IsCompleted()) {
            continuations_.push_back(std::move(continuation));
            return true;
        }
    }
    if (MainThreadDispatcher::IsMainThread()) return false;
    MainThreadDispatcher::Enqueue(std::move(continuation));
    return true;
}

bool TaskStateBase::Await(std::function<void()> resume) {
    return Schedule(resume);
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
    // Attaching counts as observing, even before a fault exists.
    observed_.store(true);
    std::function<void()> guarded = [continuation = std::move(continuation)] {
        try {
            continuation();
        } catch (...) {
            ReportCurrentException("task continuation");
        }
    };
    if (!Schedule(guarded)) guarded();
}

void TaskStateBase::RethrowIfFaulted() {
    if (!IsCompleted()) throw std::logic_error("task result read before the task completed");
    if (IsFaulted()) {
        observed_.store(true);
        std::rethrow_exception(error_);
    }
}

void TaskStateBase::Resume(std::vector<std::function<void()>>& continuations) {
    bool inline_ = MainThreadDispatcher::IsMainThread();
    for (auto& continuation : continuations) {
        if (!inline_) {
            MainThreadDispatcher::Enqueue(std::move(continuation));
            continue;
        }
        try {
            continuation();
        } catch (...) {
            ReportCurrentException("task continuation");
        }
    }
}

std::exception_ptr CanceledError(const char* message) {
    return message ? std::make_exception_ptr(TaskCanceledException(message))
                   : std::make_exception_ptr(TaskCanceledException());
}

Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
    for (const auto& state : states) {
        if (!state)
            return Task<void>::FromException(
                std::make_exception_ptr(std::logic_error("use of an empty Task")));
    }
    if (states.empty()) return Task<void>::FromResult();
    struct Join {
        std::shared_ptr<TaskState<void>> result = std::make_shared<TaskState<void>>();
        std::vector<std::shared_ptr<TaskStateBase>> states;
        std::atomic<std::size_t> remaining{0};
    };
    auto join = std::make_shared<Join>();
    join->states = states;
    // Set before registering, because OnCompleted runs the callback at once for a finished task on
    // the main thread.
    join->remaining = states.size();
    for (const auto& state : states) {
        state->OnCompleted([join] {
            // With three tasks fetch_sub returns 3, 2, then 1; the callback that gets 1 settles
            // the result.
            if (join->remaining.fetch_sub(1) != 1) return;
            // Faults are taken in list order, not by time: if the second and third failed, the
            // second's error is passed on.
            for (const auto& each : join->states) {
                if (auto error = each->Exception()) {
                    join->result->TrySetException(error);
                    return;
                }
            }
            join->result->TrySetResult({});
        });
    }
    return Task<void>(join->result);
}

}  // namespace detail

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) states.push_back(task.State());
    return detail::WhenAllStates(std::move(states));
}

}  // namespace engine
