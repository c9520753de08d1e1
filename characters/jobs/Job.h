// Jobs: what a computer-driven character is doing: idle for a time, walk to an object, walk to a
// point, or wait until a condition holds. The character's JobRunner keeps one current job out of
// a prioritised set and calls Begin, Tick and the pause, cancel and completion hooks. The move
// jobs walk over the navigation mesh through the character's agent and re-plan on timers of
// scaled frame time; retries and the idle end run on the delayed-action scheduler (real time).
// Jobs are owned by their runner; main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/text/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

class AICharacterBase;

enum class JobState { NONE = 0, ACTIVE = 1, PAUSED = 2, COMPLETED = 3, CANCELLED = 4 };

class Job {
public:
    using Action = std::function<void()>;

    virtual ~Job();

    virtual void Begin() {}
    virtual void OnCompleted() {}
    virtual void Tick() {}
    virtual std::string GetName() const = 0;
    virtual void OnCancelled() {}
    virtual void OnPaused() {}

    void AddLog(const std::string& text) { log.push_back(text); }
    // Every line followed by "\n".
    std::string GetLog() const;
    JobState GetState() const { return state; }
    void SetState(JobState value) { state = value; }
    void Complete() { state = JobState::COMPLETED; }
    template <class T>
    void SetData(const std::string& key, const T& value);

    std::vector<std::string> log;
    std::map<std::string, std::string> data;
    engine::Ref<AICharacterBase> owner;
    int priority = 0;
    std::string description;
    JobState state = JobState::NONE;

protected:
    // Runs the action after a delay of real time unless the job has been destroyed by then.
    void After(float seconds, std::function<void(Job&)> action);
    // The owner's debug flag.
    bool Debugging() const;
    void DebugLog(const std::string& text) const;

private:
    std::shared_ptr<Job*> self_ = std::make_shared<Job*>(this);
};

class IdleJob : public Job {
public:
    IdleJob() = default;
    explicit IdleJob(float seconds) : duration(seconds) {}

    // Stands still; completes after `duration` seconds of real time unless that is -1.
    void Begin() override;
    std::string GetName() const override { return "Idle Job"; }

    float duration = -1;
};

// A job that hands its completion, pause and cancellation to the callbacks it was given.
class CallbackJob : public Job {
public:
    void OnCompleted() override;
    void OnPaused() override;
    void OnCancelled() override;

    Action onArrived;
    Action onPausedCallback;
    Action onCancelledCallback;

protected:
    CallbackJob(Action arrived, Action paused, Action cancelled);
};

class MoveToObjectJob : public CallbackJob {
public:
    MoveToObjectJob(engine::Transform* target, float stopDistance = 1, Action onArrived = nullptr,
                    Action onPaused = nullptr, Action onCancelled = nullptr);
    MoveToObjectJob(engine::Transform* target, engine::Vector3 lookOffset, float stopDistance = 1,
                    Action onArrived = nullptr, Action onPaused = nullptr, Action onCancelled = nullptr);

    void Begin() override;
    // Arrives within agent radius + stopDistance; re-plans every 0.5 s while the target moves.
    void Tick() override;
    std::string GetName() const override { return "Move To Object"; }
    void OnPaused() override;

    engine::Ref<engine::Transform> target;
    std::optional<engine::Vector3> lookOffset;
    float stopDistance = 1;
    bool pathing = false;
    float repathTimer = 0;
};

class MoveToPointJob : public CallbackJob {
public:
    MoveToPointJob(engine::Vector3 point, float stopDistance = 1, Action onArrived = nullptr,
                   Action onPaused = nullptr, Action onCancelled = nullptr);
    MoveToPointJob(engine::Vector3 point, engine::Vector3 lookOffset, float stopDistance = 1,
                   Action onArrived = nullptr, Action onPaused = nullptr, Action onCancelled = nullptr);
    MoveToPointJob(engine::Vector3 point, engine::Transform* lookTarget, float stopDistance = 1,
                   Action onArrived = nullptr, Action onPaused = nullptr, Action onCancelled = nullptr);

    void Begin() override;
    // Arrives within stopDistance; re-plans only while stuck within 1 unit of where it set off.
    void Tick() override;
    std::string GetName() const override { return "Move To Point "; }
    void OnPaused() override;

    engine::Vector3 point;
    std::optional<engine::Vector3> lookOffset;
    engine::Ref<engine::Transform> lookTarget;
    float stopDistance = 1;
    bool pathing = false;
    float repathTimer = 0;  // time stuck near the start
    engine::Vector3 startPosition;
};

class WaitJob : public CallbackJob {
public:
    explicit WaitJob(std::function<bool()> condition, Action onArrived = nullptr, Action onPaused = nullptr,
                     Action onCancelled = nullptr);

    void Tick() override;
    std::string GetName() const override { return "Wait Job"; }

    std::function<bool()> condition;
};

template <class T>
void Job::SetData(const std::string& key, const T& value) {
    if constexpr (std::is_convertible_v<T, std::string>)
        data[key] = std::string(value);
    else
        data[key] = engine::ToString(value);
}
