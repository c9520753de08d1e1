// Routines: a Routine is a C++20 coroutine that yields what it waits for, started on
// a MonoBehaviour with StartCoroutine and resumed by the engine's frame loop on the main thread.
//
//   Routine Blink() {
//       co_yield WaitForSeconds(0.5f);      // scaled game time
//       co_yield nullptr;                   // one frame
//       auto isReady = [this] { return ready; };       // a condition: named first (below)
//       co_yield WaitUntil(isReady);
//       auto served = [order] { return order->served; };
//       co_yield WaitUntil(served);
//       co_yield Other();                   // a nested routine, run to its end
//       co_yield StartCoroutine(Other());   // a started routine: waits for its end; stopping
//                                           // this routine leaves that one running
//       co_yield reply;                     // a Task: resumes in the first frame after it completed;
//                                           // reply.Result() then gives its value or rethrows its fault
//   }
//   StartCoroutine(Blink());
//
// A routine is stopped by StopCoroutine / StopAllCoroutines on its owner and when the owner's
// object is deactivated or destroyed, but not when the behaviour is only disabled. An exception
// escaping a routine is logged with the owner and ends only that routine.
//
// A condition is bound to a named local before the co_yield, never written as a lambda inside the
// co_yield operand: this compiler destroys such a temporary twice, which frees what its captures
// own (a handle, a string, a shared pointer by value). WaitUntil and WaitWhile refuse a temporary
// that owns state, so that faulty form does not compile; name every condition all the same.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/async/Task.h"

namespace engine {

class MonoBehaviour;
class Routine;

// A running coroutine, as returned by StartCoroutine (through a shared handle, so keeping one
// after the routine ended is safe: IsRunning then reads false).
class Coroutine {
public:
    MonoBehaviour* owner() const { return owner_; }
    bool IsRunning() const { return running_; }

private:
    friend class CoroutineScheduler;
    MonoBehaviour* owner_ = nullptr;
    bool running_ = true;
};

using CoroutineHandle = std::shared_ptr<Coroutine>;

namespace detail {
template <class Y>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};
}  // namespace detail

struct WaitForSeconds {
    float seconds;  // scaled time
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;  // unscaled real time
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

// A condition a routine may wait on: a named (lvalue) callable, which is copied, or a temporary
// that owns nothing a destructor would free.
template <class F>
concept WaitPredicate = std::is_invocable_r_v<bool, F&> && (std::is_lvalue_reference_v<F> ||
                                                             std::is_trivially_destructible_v<std::remove_cvref_t<F>>);

struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
        requires WaitPredicate<F>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    template <class F>
        requires WaitPredicate<F>
    explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {}
};

// What a routine waits for at one step. A nested routine is held by pointer to its frame owner.
using YieldInstruction =
    std::variant<std::monostate, WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
                 WaitForFixedUpdate, WaitUntil, WaitWhile, std::shared_ptr<Routine>>;

// The coroutine return type. Move-only; owns its coroutine frame.
class Routine {
public:
    struct promise_type {
        YieldInstruction current;
        std::exception_ptr exception;
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(std::nullptr_t) {
            current = std::monostate{};
            return {};
        }
        template <class Y>
        std::suspend_always yield_value(Y&& y) {
            if constexpr (std::is_same_v<std::decay_t<Y>, Routine>) {
                current = std::make_shared<Routine>(std::forward<Y>(y));
            } else if constexpr (detail::IsTask<std::decay_t<Y>>::value) {
                // The routine reads the outcome from its own handle (Result) once resumed.
                auto state = y.State();
                if (!state) throw std::logic_error("a coroutine waited on an empty Task");
                const auto completed = [state] { return state->IsCompleted(); };
                current = WaitUntil(completed);
            } else if constexpr (std::is_same_v<std::decay_t<Y>, CoroutineHandle>) {
                // A started routine runs on its own; this one only waits for it to end.
                const auto ended = [coroutine = CoroutineHandle(y)] { return !coroutine || !coroutine->IsRunning(); };
                current = WaitUntil(ended);
            } else {
                current = YieldInstruction(std::forward<Y>(y));
            }
            return {};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    // Runs to the next yield; rethrows an exception that escaped the body.
    void Resume();
    const YieldInstruction& current() const { return handle_.promise().current; }

private:
    std::coroutine_handle<promise_type> handle_;
};

inline Routine Routine::promise_type::get_return_object() {
    return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
}

}  // namespace engine
