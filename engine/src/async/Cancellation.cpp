/*
 * Shares one cancelled flag and its waiting callbacks between a source, its tokens and their
 * registrations. Tokens add callbacks to the shared state, the source's Cancel sets the flag and
 * runs them, and a registration takes its callback back out by id. A callback runs at most once,
 * on the thread that cancels, or on the registering thread when cancellation came first. Callbacks
 * run with the mutex released, so they may use the same state again.
 */
#include "engine/async/Cancellation.h"

#include <map>
#include <mutex>
#include <vector>

#include "diag/ErrorReport.h"

namespace engine {
namespace detail {

class CancellationState {
public:
    bool IsCancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }

    // Returns 0, having run nothing, when already cancelled: the caller runs the callback itself.
    std::uint64_t Add(std::function<void()>& callback) {
        std::lock_guard lock(mutex_);
        if (cancelled_) return 0;
        // Ids start at 1, which leaves 0 free to mean no registration. The callback is moved from
        // only on this path, so a refused one stays usable for the caller.
        std::uint64_t id = nextId_++;
        callbacks_.emplace(id, std::move(callback));
        return id;
    }

    void Remove(std::uint64_t id) {
        std::function<void()> removed;  // destroyed outside the lock: it may own anything
        std::lock_guard lock(mutex_);
        auto it = callbacks_.find(id);
        if (it == callbacks_.end()) return;
        removed = std::move(it->second);
        callbacks_.erase(it);
    }

    void Cancel() {
        std::map<std::uint64_t, std::function<void()>> callbacks;
        {
            std::lock_guard lock(mutex_);
            if (cancelled_) return;
            // Set under the same lock that hands over the callbacks, so an Add meets either the
            // open list or the flag and no callback is lost in between.
            cancelled_ = true;
            callbacks.swap(callbacks_);
        }
        for (auto& [id, callback] : callbacks) Run(callback);
    }

    static void Run(std::function<void()>& callback) {
        try {
            callback();
        } catch (...) {
            ReportCurrentException("cancellation callback");
        }
    }

private:
    std::mutex mutex_;
    bool cancelled_ = false;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::function<void()>> callbacks_;
};

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
    // Dispose on the emptied object now returns at once, so one owner is left for the callback.
    other.id_ = 0;
}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void CancellationRegistration::Dispose() {
    if (id_ == 0) return;
    if (auto state = state_.lock()) state->Remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->IsCancelled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw TaskCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    // A token without a state can never be cancelled, so there is nothing to register with.
    if (!state_ || !callback) return {};
    std::uint64_t id = state_->Add(callback);
    if (id == 0) {
        detail::CancellationState::Run(callback);
        return {};
    }
    return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    if (state_) state_->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const {
    return state_ && state_->IsCancelled();
}

}  // namespace engine
