#include "engine/async/MainThreadDispatcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "diag/ErrorReport.h"

namespace engine {
namespace {

struct DispatcherState {
    std::mutex mutex;
    std::condition_variable queued;
    std::vector<std::function<void()>> work;
    std::atomic<std::thread::id> mainThread{};
};

// Never destroyed: work still queued when the process exits (a reply that arrived after the last
// frame) would otherwise be destroyed among the other statics, and destroying it can resume game
// code that uses statics already gone.
DispatcherState& State() {
    static DispatcherState& state = *new DispatcherState;
    return state;
}

}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
    if (!work) return;
    DispatcherState& state = State();
    {
        std::lock_guard lock(state.mutex);
        state.work.push_back(std::move(work));
    }
    state.queued.notify_all();
}

std::size_t MainThreadDispatcher::Pump() {
    DispatcherState& state = State();
    std::thread::id unset{};
    state.mainThread.compare_exchange_strong(unset, std::this_thread::get_id());
    if (!IsMainThread()) {
        detail::ReportException("MainThreadDispatcher::Pump",
                                std::logic_error("called off the main thread; nothing was run"));
        return 0;
    }
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(state.mutex);
        batch.swap(state.work);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            detail::ReportCurrentException("work queued to the main thread");
        }
        // Release captured state now, while the frame is still running, not at the end of the batch.
        work = nullptr;
    }
    return batch.size();
}

bool MainThreadDispatcher::IsMainThread() {
    std::thread::id main = State().mainThread.load();
    return main != std::thread::id{} && main == std::this_thread::get_id();
}

void MainThreadDispatcher::SetMainThread() {
    State().mainThread.store(std::this_thread::get_id());
}

bool MainThreadDispatcher::WaitForWork(double maxSeconds) {
    DispatcherState& state = State();
    std::unique_lock lock(state.mutex);
    auto limit = std::chrono::duration<double>(maxSeconds > 0 ? maxSeconds : 0);
    return state.queued.wait_for(lock, limit, [&] { return !state.work.empty(); });
}

}  // namespace engine
