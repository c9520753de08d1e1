// Coroutines and delayed calls of MonoBehaviours. Routines and calls are kept in start order and
// walked by index over the entries present when a phase begins, so whatever a step starts waits
// for a later phase. Stopping only marks an entry: its coroutine frames are released when no
// step is running them (a routine may stop itself, or its owner may be destroyed from inside it).
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "async/CoroutineScheduler.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

// A routine that threw leaves its exception in the promise. It is taken out before rethrowing, so
// one failure surfaces once, in Step, which reports it and ends the task.
void Routine::Resume() {
    if (!handle_ || handle_.done()) return;
    handle_.resume();
    if (auto e = std::exchange(handle_.promise().exception, nullptr)) std::rethrow_exception(e);
}

namespace {

enum class Wait { Frame, Seconds, Realtime, Until, While, EndOfFrame, Fixed };

struct RoutineTask {
    CoroutineHandle handle;
    Ref<MonoBehaviour> owner;
    // Compared by address and never dereferenced, so StopAllFor can match the task even when the
    // Ref no longer resolves.
    const MonoBehaviour* ownerKey = nullptr;
    std::vector<std::shared_ptr<Routine>> stack;  // the started routine, then the nested ones it waits on
    Wait wait = Wait::Frame;
    double until = 0;
    std::shared_ptr<std::function<bool()>> predicate;
    int frame = 0;         // Time::frameCount() at the yield
    uint64_t phaseAt = 0;  // fixed or end-of-frame runs at the yield
    bool finished = false;
};

struct PendingCall {
    Ref<MonoBehaviour> owner;
    const MonoBehaviour* ownerKey = nullptr;
    std::string method;
    // In Time::time() seconds; a repeatRate of 0 means the call runs once.
    double due = 0;
    float repeatRate = 0;
    bool cancelled = false;
};

struct SchedulerState {
    std::vector<std::shared_ptr<RoutineTask>> tasks;
    std::vector<std::shared_ptr<PendingCall>> calls;
    uint64_t fixedRuns = 0;
    uint64_t endRuns = 0;
    int busy = 0;  // walks and steps in progress: entries are only erased at 0
};

// Never destroyed: routine frames hold game state that must not be torn down after the objects
// they refer to at exit.
SchedulerState& state() {
    static SchedulerState* s = new SchedulerState();
    return *s;
}

struct Busy {
    Busy() { ++state().busy; }
    ~Busy() { --state().busy; }
};

// Erasing would shift the indices of a walk in progress, so a nested caller leaves the work to the
// outermost one, which calls this after its own Busy has ended.
void Compact() {
    SchedulerState& s = state();
    if (s.busy != 0) return;
    std::erase_if(s.tasks, [](const auto& t) { return t->finished; });
    std::erase_if(s.calls, [](const auto& c) { return c->cancelled; });
}

// Ends a task whether it ran out, failed or was stopped. The flag goes up before anything is
// destroyed, so a Stop coming back in from a frame's locals skips this task. A frame that Step is
// resuming outlives this call through Step's own pointer.
void Finish(RoutineTask& t) {
    t.finished = true;
    if (t.handle) CoroutineScheduler::MarkEnded(*t.handle);
    // Moved out first: a frame's locals may stop other routines while they are destroyed.
    auto frames = std::move(t.stack);
    auto predicate = std::move(t.predicate);
    t.stack.clear();
}

void ReportFailure(RoutineTask& t, const std::exception* e) {
    MonoBehaviour* owner = t.owner.get();
    if (e)
        Debug::LogException(*e, owner);
    else
        Debug::LogException("a coroutine threw a value that is not an exception", owner);
}

void SetWait(RoutineTask& t, const YieldInstruction& y) {
    SchedulerState& s = state();
    // Ready's Update phase refuses this same frame, so WaitForSeconds with 0 also lasts until the
    // next one.
    t.frame = Time::frameCount();
    t.predicate.reset();
    std::visit(
        [&](const auto& w) {
            using W = std::decay_t<decltype(w)>;
            if constexpr (std::is_same_v<W, WaitForSeconds>) {
                t.wait = Wait::Seconds;
                t.until = static_cast<double>(Time::time()) + w.seconds;
            } else if constexpr (std::is_same_v<W, WaitForSecondsRealtime>) {
                t.wait = Wait::Realtime;
                t.until = Time::realtimeSinceStartupAsDouble() + w.seconds;
            } else if constexpr (std::is_same_v<W, WaitUntil> || std::is_same_v<W, WaitWhile>) {
                t.wait = std::is_same_v<W, WaitUntil> ? Wait::Until : Wait::While;
                t.predicate = std::make_shared<std::function<bool()>>(w.predicate);
            } else if constexpr (std::is_same_v<W, WaitForEndOfFrame>) {
                t.wait = Wait::EndOfFrame;
                // RunEndOfFrame raises the counter before walking: a routine yielding during run 5
                // stores 5, fails the test 5 < 5 and goes on in run 6. Fixed waits work the same
                // way.
                t.phaseAt = s.endRuns;
            } else if constexpr (std::is_same_v<W, WaitForFixedUpdate>) {
                t.wait = Wait::Fixed;
                t.phaseAt = s.fixedRuns;
            } else {
                t.wait = Wait::Frame;  // nullptr (nested routines never get here)
            }
        },
        y);
}

// Resumes the innermost routine; nested routines start at once and, when they end, their parent
// goes on at once.
void Step(const std::shared_ptr<RoutineTask>& task) {
    Busy busy;
    RoutineTask& t = *task;
    while (!t.finished && !t.stack.empty()) {
        std::shared_ptr<Routine> routine = t.stack.back();  // alive even if the task is stopped inside
        try {
            routine->Resume();
        } catch (const std::exception& e) {
            ReportFailure(t, &e);
            Finish(t);
            return;
        } catch (...) {
            ReportFailure(t, nullptr);
            Finish(t);
            return;
        }
        // The routine may have stopped itself while running; Finish has then emptied the stack and
        // there is no wait to record.
        if (t.finished) return;
        if (routine->done()) {
            // The next pass resumes the parent, which was suspended on this routine, without
            // waiting a frame.
            t.stack.pop_back();
            continue;
        }
        if (auto* nested = std::get_if<std::shared_ptr<Routine>>(&routine->current())) {
            t.stack.push_back(*nested);
            continue;
        }
        SetWait(t, routine->current());
        return;
    }
    if (!t.finished) Finish(t);
}

enum class Phase { Fixed, Update, EndOfFrame };

bool Ready(RoutineTask& t, Phase phase) {
    SchedulerState& s = state();
    switch (phase) {
        case Phase::Fixed:
            return t.wait == Wait::Fixed && t.phaseAt < s.fixedRuns;
        case Phase::EndOfFrame:
            return t.wait == Wait::EndOfFrame && t.phaseAt < s.endRuns;
        case Phase::Update:
            break;
    }
    // Waits of the Update phase last at least one frame, and a predicate is first tried in the
    // frame after its yield.
    if (Time::frameCount() <= t.frame) return false;
    switch (t.wait) {
        case Wait::Frame:
            return true;
        case Wait::Seconds:
            return Time::time() >= t.until;
        case Wait::Realtime:
            return Time::realtimeSinceStartupAsDouble() >= t.until;
        case Wait::Until:
        case Wait::While: {
            auto predicate = t.predicate;  // kept alive should the predicate stop this routine
            // A missing or empty predicate reads as false: WaitUntil then holds on until stopped,
            // WaitWhile goes on at this check.
            const bool value = predicate && *predicate && (*predicate)();
            return t.wait == Wait::Until ? value : !value;
        }
        default:
            return false;
    }
}

void RunPhase(Phase phase) {
    SchedulerState& s = state();
    {
        // The inner scope ends Busy before Compact runs; with the count still raised Compact would
        // do nothing.
        Busy busy;
        const size_t count = s.tasks.size();
        // The second bound covers Clear emptying the list from inside a step.
        for (size_t i = 0; i < count && i < s.tasks.size(); ++i) {
            // Copied because a step may start routines and make the vector reallocate.
            std::shared_ptr<RoutineTask> task = s.tasks[i];
            if (task->finished) continue;
            if (!task->owner) {  // owner gone without telling us
                Finish(*task);
                continue;
            }
            bool ready = false;
            try {
                ready = Ready(*task, phase);
            } catch (const std::exception& e) {
                ReportFailure(*task, &e);
                Finish(*task);
            } catch (...) {
                ReportFailure(*task, nullptr);
                Finish(*task);
            }
            // A predicate may stop its own routine and still return true.
            if (ready && !task->finished) Step(task);
        }
    }
    Compact();
}

void RunCalls() {
    SchedulerState& s = state();
    {
        Busy busy;
        const size_t count = s.calls.size();
        for (size_t i = 0; i < count && i < s.calls.size(); ++i) {
            std::shared_ptr<PendingCall> call = s.calls[i];
            // A repeating call catches up on every period the frame covered.
            while (!call->cancelled && call->owner && Time::time() >= call->due) {
                // Moved on before the method runs, so inside the method a single call no longer
                // counts in IsInvoking. With due 1.0, rate 0.25 and time 1.6 the method runs for
                // 1.0, 1.25 and 1.5, leaving due at 1.75.
                if (call->repeatRate > 0)
                    call->due += call->repeatRate;
                else
                    call->cancelled = true;
                MonoBehaviour* owner = call->owner.get();
                // Stays true when the method throws, so a throwing repeating call is logged and
                // keeps its schedule; an unknown message drops it.
                bool handled = true;
                try {
                    handled = owner->ReceiveMessage(call->method, {});
                } catch (const std::exception& e) {
                    Debug::LogException(e, owner);
                } catch (...) {
                    Debug::LogException("Invoke '" + call->method + "' threw", owner);
                }
                if (!handled) {
                    Debug::LogError(
                        "Invoke: '" + call->method + "' is not a message of this behaviour; dropped", owner);
                    call->cancelled = true;
                }
            }
            if (!call->owner) call->cancelled = true;
        }
    }
    Compact();
}

}  // namespace

// Runs the routine up to its first wait before returning, so the handle may already be marked
// ended when the caller gets it.
CoroutineHandle CoroutineScheduler::Start(MonoBehaviour* owner, Routine routine) {
    if (!owner || !routine.valid()) {
        Debug::LogError("StartCoroutine: no routine to start", owner);
        return {};
    }
    auto task = std::make_shared<RoutineTask>();
    task->handle = NewHandle(owner);
    task->owner = owner;
    task->ownerKey = owner;
    task->stack.push_back(std::make_shared<Routine>(std::move(routine)));
    // Listed before the first step so that a Stop or StopAllFor called from inside it finds the
    // task.
    state().tasks.push_back(task);
    Step(task);
    Compact();
    return task->handle;
}

void CoroutineScheduler::Stop(const CoroutineHandle& coroutine) {
    if (!coroutine) return;
    for (size_t i = 0; i < state().tasks.size(); ++i) {
        // Held across Finish, as locals destroyed there may change the list.
        std::shared_ptr<RoutineTask> t = state().tasks[i];
        if (t->handle == coroutine && !t->finished) Finish(*t);
    }
    Compact();
}

void CoroutineScheduler::StopAllFor(const MonoBehaviour* owner) {
    if (!owner) return;
    for (size_t i = 0; i < state().tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> t = state().tasks[i];
        if (t->ownerKey == owner && !t->finished) Finish(*t);
    }
    Compact();
}

void CoroutineScheduler::RunFixed() {
    ++state().fixedRuns;
    RunPhase(Phase::Fixed);
}

// Routines go first: a call one of them queues with no delay is due in RunCalls of the same
// update, while a routine started by a call has had its first step and waits for a later phase.
void CoroutineScheduler::RunUpdate() {
    RunPhase(Phase::Update);
    RunCalls();
}

void CoroutineScheduler::RunEndOfFrame() {
    ++state().endRuns;
    RunPhase(Phase::EndOfFrame);
}

void CoroutineScheduler::Clear() {
    SchedulerState& s = state();
    // Emptied before any frame is destroyed, so locals that call back into Stop do not find these
    // tasks. The run counters are kept.
    auto tasks = std::move(s.tasks);
    s.tasks.clear();
    for (const auto& t : tasks) Finish(*t);
    // Marked as well as dropped: a RunCalls walk holding one of them stops repeating it.
    for (const auto& c : s.calls) c->cancelled = true;
    auto calls = std::move(s.calls);
    s.calls.clear();
}

size_t CoroutineScheduler::RunningCount() {
    size_t n = 0;
    for (const auto& t : state().tasks) n += t->finished ? 0 : 1;
    return n;
}

// Each request gets its own entry, so the same method can be pending several times. Nothing runs
// here: a negative delay counts as 0 and the call waits for a RunCalls, the next one if queued
// from within a call.
void CoroutineScheduler::Invoke(MonoBehaviour* owner, std::string_view method, float delaySeconds,
                                float repeatRate) {
    if (!owner) return;
    auto call = std::make_shared<PendingCall>();
    call->owner = owner;
    call->ownerKey = owner;
    call->method = std::string(method);
    call->due = static_cast<double>(Time::time()) + std::max(0.0f, delaySeconds);
    call->repeatRate = repeatRate;
    state().calls.push_back(std::move(call));
}

// Marking is enough to stop a repeating call from inside its own method, since RunCalls rechecks
// the flag before each catch-up pass. Without a method name, every call of the owner is cancelled.
void CoroutineScheduler::CancelInvoke(const MonoBehaviour* owner, std::optional<std::string_view> method) {
    for (const auto& c : state().calls)
        if (c->ownerKey == owner && (!method || c->method == *method)) c->cancelled = true;
    Compact();
}

bool CoroutineScheduler::IsInvoking(const MonoBehaviour* owner, std::string_view method) {
    for (const auto& c : state().calls)
        if (c->ownerKey == owner && !c->cancelled && c->owner && c->method == method) return true;
    return false;
}

// ---- MonoBehaviour front end ------------------------------------------------------------------

CoroutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
    GameObject* object = gameObject();
    if (!object || !object->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                            (object ? object->name() : "") + "' is inactive",
                        this);
        // StopCoroutine ignores this empty handle, so callers may keep it and pass it on.
        return {};
    }
    return CoroutineScheduler::Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(const CoroutineHandle& coroutine) {
    if (coroutine && coroutine->owner() == this) CoroutineScheduler::Stop(coroutine);
}

void MonoBehaviour::StopAllCoroutines() {
    CoroutineScheduler::StopAllFor(this);
}

void MonoBehaviour::Invoke(std::string_view method, float delaySeconds) {
    CoroutineScheduler::Invoke(this, method, delaySeconds, 0.0f);
}

void MonoBehaviour::InvokeRepeating(std::string_view method, float delaySeconds, float repeatRate) {
    // Written as a negation so that NaN is refused too. A rate of 0 would make RunCalls treat the
    // call as a single one.
    if (!(repeatRate > 0.0f)) {
        Debug::LogError(
            "InvokeRepeating '" + std::string(method) + "': the repeat rate must be more than zero", this);
        return;
    }
    CoroutineScheduler::Invoke(this, method, delaySeconds, repeatRate);
}

void MonoBehaviour::CancelInvoke() {
    CoroutineScheduler::CancelInvoke(this, std::nullopt);
}
void MonoBehaviour::CancelInvoke(std::string_view method) {
    CoroutineScheduler::CancelInvoke(this, method);
}
bool MonoBehaviour::IsInvoking(std::string_view method) const {
    return CoroutineScheduler::IsInvoking(this, method);
}

}  // namespace engine
