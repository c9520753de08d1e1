// Cooperative cancellation for asynchronous work: a CancellationTokenSource owned by whoever may
// cancel, tokens handed to the work (Delay, HTTP requests, coroutines that check them). No clock;
// thread-safe. Cancelled work faults with TaskCanceledException.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class TaskCanceledException : public std::runtime_error {
public:
    TaskCanceledException() : std::runtime_error("a task was canceled") {}
    explicit TaskCanceledException(const std::string& message) : std::runtime_error(message) {}
};

namespace detail {
class CancellationState;
}

// Keeps a callback registered with a token; destroying it (or Dispose) unregisters the callback.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancellationState> state, std::uint64_t id)
        : state_(std::move(state)), id_(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Dispose(); }

    void Dispose();

private:
    std::weak_ptr<detail::CancellationState> state_;
    std::uint64_t id_ = 0;
};

// A default-constructed token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}

    bool IsCancellationRequested() const;
    // Throws TaskCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs `callback` once, on the thread that cancels, when cancellation is requested; at once, on
    // this thread, if it already was. Exceptions escaping the callback are reported.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();
    CancellationTokenSource(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource& operator=(CancellationTokenSource&&) noexcept = default;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // Idempotent; runs the registered callbacks on the calling thread.
    void Cancel();
    bool IsCancellationRequested() const;
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
