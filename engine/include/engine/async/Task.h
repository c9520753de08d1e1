// Awaitable results of asynchronous work on C++20 coroutines: Task<T> (a shared handle to a result
// that may not exist yet), TaskCompletionSource<T> (completes a task by hand) and WhenAll. Tasks
// have no clock (Delay in Async.h uses the engine's realtime) and are owned by nobody in
// particular: a coroutine returning Task<T> starts at once and runs to completion whether or not
// anyone keeps its Task, and its frame is freed as soon as it finishes.
//
// Continuations (resumed coroutines, ContinueWith callbacks) always run on the main thread. A task
// completed on the main thread resumes its awaiters inline, before the completing call returns; a
// task completed on any other thread posts them through MainThreadDispatcher, so they run at the
// next AsyncRuntime::Tick.
//
// A fault nobody looked at (Result, Exception, co_await, ContinueWith, WhenAll) is reported when the
// last handle to the task goes, which for a fire-and-forget coroutine is the moment it fails.
// Cancellation (TaskCanceledException) is an expected outcome and is not reported.
//
// A task whose completion source is destroyed before completing faults with TaskCanceledException,
// so its awaiters always finish. A coroutine that awaits a task only it can complete (say, it holds
// the task's only completion source) never finishes; keep sources outside the coroutine waiting on
// them.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"

namespace engine {

template <class T>
class Task;

namespace detail {

struct Unit {};
template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;

// The result shared by every Task handle, completion source and awaiting coroutine of one task.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    bool IsCompleted() const { return status_.load(std::memory_order_acquire) != Status::Pending; }
    bool IsFaulted() const { return status_.load(std::memory_order_acquire) == Status::Faulted; }
    std::exception_ptr Exception();  // counts as observing the fault
    bool TrySetException(std::exception_ptr error);

    // Arranges for `resume` to run on the main thread once the task completes. Returns false, keeping
    // nothing, when it has completed and the caller is on the main thread: the caller goes on inline.
    bool Await(std::function<void()> resume);
    // Like Await, but runs the continuation itself in that case.
    void OnCompleted(std::function<void()> continuation);

    // Throws the fault (or std::logic_error while pending); counts as observing it.
    void RethrowIfFaulted();

protected:
    template <class Store>
    bool TryComplete(Store&& store) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(mutex_);
            if (IsCompleted()) return false;
            store();
            status_.store(Status::Succeeded, std::memory_order_release);
            continuations.swap(continuations_);
        }
        Resume(continuations);
        return true;
    }

private:
    enum class Status { Pending, Succeeded, Faulted };
    bool Schedule(std::function<void()>& continuation);
    static void Resume(std::vector<std::function<void()>>& continuations);

    std::mutex mutex_;
    std::atomic<Status> status_{Status::Pending};
    std::exception_ptr error_;
    std::vector<std::function<void()>> continuations_;
    std::atomic<bool> observed_{false};
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    bool TrySetResult(Stored<T> value) {
        return TryComplete([&] { value_.emplace(std::move(value)); });
    }
    const Stored<T>& Value() {
        RethrowIfFaulted();
        return *value_;
    }

private:
    std::optional<Stored<T>> value_;
};

std::exception_ptr CanceledError(const char* message = nullptr);

// Completes when every state has; faults with the first fault in the given order.
Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states);

template <class T>
class PromiseBase {
public:
    PromiseBase() : state_(std::make_shared<TaskState<T>>()) {}

    Task<T> get_return_object() { return Task<T>(state_); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error_ = std::current_exception(); }

    // Completes the task only after the coroutine's locals are gone and its frame is freed, so
    // awaiters never see a half-torn-down coroutine and a finished task holds no frame.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> handle) noexcept {
            PromiseBase& promise = handle.promise();
            std::shared_ptr<TaskState<T>> state = std::move(promise.state_);
            std::exception_ptr error = std::move(promise.error_);
            // GCC 12, inlining this into a large translation unit at -O2 and above, takes the move
            // of an empty optional for a read of its value ("may be used uninitialized").
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
            std::optional<Stored<T>> value = std::move(promise.value_);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
            handle.destroy();
            if (error) {
                state->TrySetException(std::move(error));
            } else {
                state->TrySetResult(std::move(*value));
            }
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

protected:
    std::shared_ptr<TaskState<T>> state_;
    std::exception_ptr error_;
    std::optional<Stored<T>> value_;
};

template <class T>
class Promise : public PromiseBase<T> {
public:
    template <class U>
    void return_value(U&& value) {
        this->value_.emplace(std::forward<U>(value));
    }
};

template <>
class Promise<void> : public PromiseBase<void> {
public:
    void return_void() { value_.emplace(); }
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;
    using ResultRef = std::conditional_t<std::is_void_v<T>, void, const detail::Stored<T>&>;

    // An empty handle: not valid, never completes; awaiting it or reading its result throws.
    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}

    static Task FromResult(detail::Stored<T> value) requires(!std::is_void_v<T>) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult(std::move(value));
        return Task(std::move(state));
    }
    static Task FromResult() requires std::is_void_v<T> {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetResult({});
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }

    bool Valid() const { return state_ != nullptr; }
    // True once finished either way (succeeded or faulted); a frame-by-frame coroutine polls this.
    bool IsCompleted() const { return state_ && state_->IsCompleted(); }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }
    // The fault, or null.
    std::exception_ptr Exception() const { return state_ ? state_->Exception() : nullptr; }

    // The value; rethrows the fault; throws std::logic_error while the task is pending.
    ResultRef Result() const {
        if constexpr (std::is_void_v<T>) {
            Checked().RethrowIfFaulted();
        } else {
            return Checked().Value();
        }
    }

    // Runs `continuation` on the main thread once the task completes (inline if it already has and
    // this is the main thread). Exceptions escaping it are reported.
    void ContinueWith(std::function<void(Task&)> continuation) const {
        auto state = state_;
        Checked().OnCompleted([state, continuation = std::move(continuation)] {
            Task task(state);
            continuation(task);
        });
    }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<detail::TaskState<T>> state;
            bool await_ready() const noexcept { return false; }
            bool await_suspend(std::coroutine_handle<> handle) {
                return state->Await([handle] { handle.resume(); });
            }
            auto await_resume() const {
                if constexpr (std::is_void_v<T>) {
                    state->RethrowIfFaulted();
                } else {
                    return state->Value();
                }
            }
        };
        Checked();
        return Awaiter{state_};
    }

    // The shared state, for combinators such as WhenAll.
    const std::shared_ptr<detail::TaskState<T>>& State() const { return state_; }

private:
    detail::TaskState<T>& Checked() const {
        if (!state_) throw std::logic_error("use of an empty Task");
        return *state_;
    }

    std::shared_ptr<detail::TaskState<T>> state_;
};

// Completes a task by hand, from any thread. Copies share the task; when the last copy goes while
// the task is pending, the task faults with TaskCanceledException. Each Set call returns false, and
// changes nothing, if the task had already completed.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : source_(std::make_shared<Source>()) {}

    ::engine::Task<T> Task() const { return ::engine::Task<T>(source_->state); }

    bool SetResult(detail::Stored<T> value) const requires(!std::is_void_v<T>) {
        return source_->state->TrySetResult(std::move(value));
    }
    bool SetResult() const requires std::is_void_v<T> { return source_->state->TrySetResult({}); }
    bool SetException(std::exception_ptr error) const {
        return source_->state->TrySetException(std::move(error));
    }
    bool SetCanceled() const { return source_->state->TrySetException(detail::CanceledError()); }

private:
    struct Source {
        std::shared_ptr<detail::TaskState<T>> state = std::make_shared<detail::TaskState<T>>();
        Source() = default;
        Source(const Source&) = delete;
        Source& operator=(const Source&) = delete;
        ~Source() {
            state->TrySetException(
                detail::CanceledError("the task's completion source was destroyed before completing it"));
        }
    };
    std::shared_ptr<Source> source_;
};

// Waits for every task, even after one faults, then yields their results in order or the first
// fault in order. An empty list completes at once.
template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<std::shared_ptr<detail::TaskStateBase>> states;
    states.reserve(tasks.size());
    for (const auto& task : tasks) states.push_back(task.State());
    co_await detail::WhenAllStates(std::move(states));
    std::vector<T> results;
    results.reserve(tasks.size());
    for (const auto& task : tasks) results.push_back(task.Result());
    co_return results;
}

Task<void> WhenAll(std::vector<Task<void>> tasks);

// Waits for tasks of any result types; read each result from its own task afterwards.
template <class... Ts>
Task<void> WhenAll(const Task<Ts>&... tasks) {
    return detail::WhenAllStates({tasks.State()...});
}

}  // namespace engine
