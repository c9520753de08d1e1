#include "framework/utility/ThreadUtility.h"

#include <pthread.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/async/MainThreadDispatcher.h"
#include "framework/logging/Log.h"

namespace Velloran {

namespace {

const LogChannel kThreadUtilityLog("Velloran.ThreadUtility");

using Queue = std::vector<std::function<void()>>;
std::atomic<std::shared_ptr<Queue>> AwaitingCallbacks{std::make_shared<Queue>()};
std::atomic<bool> wasDispatched{false};

void Enqueue(std::function<void()> callback) {
    auto current = AwaitingCallbacks.load();
    for (;;) {
        auto next = std::make_shared<Queue>(*current);
        next->push_back(callback);
        if (AwaitingCallbacks.compare_exchange_weak(current, next)) return;
    }
}

// Runs the method, logging as the framework does; true when it ended normally.
bool RunLogged(const std::function<void()>& method, const std::string& threadName) {
    kThreadUtilityLog.InfoFormat("[Thread / {0}] Started", threadName);
    std::string result = "Success";
    bool ok = true;
    try {
        method();
    } catch (const std::exception& e) {
        kThreadUtilityLog.Error(std::string("Exception while executing thread:") + e.what());
        result = "Unexpected error";
        ok = false;
    } catch (...) {
        kThreadUtilityLog.Error("Thread aborted with nested exception while executing " + threadName);
        result = "Aborted";
        ok = false;
    }
    kThreadUtilityLog.InfoFormat("[Thread / {0}] Result: {1}", threadName, result);
    return ok;
}

std::thread StartNamed(std::function<void()> body, const std::string& threadName) {
    std::thread thread(std::move(body));
    pthread_setname_np(thread.native_handle(), threadName.substr(0, 15).c_str());
    return thread;
}

}  // namespace

void ThreadUtility::SetMainThreadId() {
    engine::MainThreadDispatcher::SetMainThread();
}

bool ThreadUtility::IsMainThread() {
    return engine::MainThreadDispatcher::IsMainThread();
}

bool ThreadUtility::WasDispatched() {
    return wasDispatched.load();
}

void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
    if (!callback) return;
    if (IsMainThread()) {
        if (!wasDispatched.load())
            kThreadUtilityLog.Warning(
                "The main-thread dispatcher was never called. Install the host service so that callbacks "
                "from other "
                "threads reach the main thread.");
        callback();
        return;
    }
    Enqueue(std::move(callback));
}

void ThreadUtility::InvokeAwaitingCallbacks() {
    wasDispatched = true;
    auto taken = AwaitingCallbacks.exchange(std::make_shared<Queue>());
    for (auto& callback : *taken) {
        try {
            callback();
        } catch (const std::exception& e) {
            kThreadUtilityLog.ErrorFormat("Exception in a callback run on the main thread:\n{0}", e.what());
        }
    }
}

void ThreadUtility::RunMethodInThread(std::function<void()> method, const std::string& threadName) {
    if (!method) {
        kThreadUtilityLog.Error("Target method passed to the thread is null");
        return;
    }
    StartNamed([method = std::move(method), threadName] { RunLogged(method, threadName); }, threadName)
        .detach();
}

engine::Task<bool> ThreadUtility::RunMethodInThreadAsync(std::function<void()> method,
                                                         const std::string& threadName) {
    if (!method) {
        kThreadUtilityLog.Error("Target method passed to the thread is null");
        return engine::Task<bool>::FromResult(false);
    }
    engine::TaskCompletionSource<bool> source;
    StartNamed(
        [method = std::move(method), threadName, source] {
            const bool ok = RunLogged(method, threadName);
            engine::MainThreadDispatcher::Enqueue([source, ok] { source.SetResult(ok); });
        },
        threadName)
        .detach();
    return source.Task();
}

}  // namespace Velloran
