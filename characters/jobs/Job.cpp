#include "characters/jobs/Job.h"

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/AICharacterBase.h"
#include "engine/diag/Debug.h"
#include "engine/physics/NavMesh.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"

namespace {
constexpr float kRepathSeconds = 0.5f;
}

Job::~Job() {
    *self_ = nullptr;
}

std::string Job::GetLog() const {
    std::string text;
    for (const std::string& line : log) text += line + "\n";
    return text;
}

void Job::After(float seconds, std::function<void(Job&)> action) {
    std::weak_ptr<Job*> weak = self_;
    DelayedInvoker::Schedule(
        [weak, action = std::move(action)] {
            if (auto self = weak.lock(); self && *self) action(**self);
        },
        seconds, "");
}

bool Job::Debugging() const {
    const AICharacterBase* character = owner.get();
    return character && character->debug;
}

void Job::DebugLog(const std::string& text) const {
    if (Debugging()) engine::Debug::Log(text, owner.get());
}

// ---- CallbackJob -------------------------------------------------------------------------------

CallbackJob::CallbackJob(Action arrived, Action paused, Action cancelled)
    : onArrived(std::move(arrived)), onPausedCallback(std::move(paused)), onCancelledCallback(std::move(cancelled)) {}

void CallbackJob::OnCompleted() {
    if (onArrived) onArrived();
}

void CallbackJob::OnPaused() {
    if (onPausedCallback) onPausedCallback();
}

void CallbackJob::OnCancelled() {
    if (onCancelledCallback) onCancelledCallback();
}

// ---- IdleJob -----------------------------------------------------------------------------------

void IdleJob::Begin() {
    AddLog("Job Will Complete in " + engine::ToString(duration) + "seconds.");
    if (AICharacterBase* character = owner.get())
        if (character->animation) character->animation->SetSpeed(0);
    if (duration != -1) After(duration, [](Job& job) { job.Complete(); });
}

// ---- MoveToObjectJob ---------------------------------------------------------------------------

MoveToObjectJob::MoveToObjectJob(engine::Transform* targetTransform, float stop, Action arrived, Action paused,
                                 Action cancelled)
    : CallbackJob(std::move(arrived), std::move(paused), std::move(cancelled)),
      target(targetTransform),
      stopDistance(stop) {}

MoveToObjectJob::MoveToObjectJob(engine::Transform* targetTransform, engine::Vector3 offset, float stop,
                                 Action arrived, Action paused, Action cancelled)
    : MoveToObjectJob(targetTransform, stop, std::move(arrived), std::move(paused), std::move(cancelled)) {
    lookOffset = offset;
}

void MoveToObjectJob::Begin() {
    AICharacterBase* character = owner.get();
    if (!character) return;
    engine::NavMeshAgent* agent = character->GetAgent();
    if (!agent || !agent->isActiveAndEnabled()) return;
    if (!target) {
        state = JobState::COMPLETED;
        return;
    }
    if (!agent->SetDestination(target->position())) {
        DebugLog("MoveToObjectJob Can't path to target point");
        After(1, [](Job& job) { job.Begin(); });
        return;
    }
    pathing = true;
    repathTimer = 0;
}

void MoveToObjectJob::Tick() {
    if (!pathing) return;
    AICharacterBase* character = owner.get();
    if (!character) return;
    if (!target) {
        state = JobState::COMPLETED;
        return;
    }
    engine::NavMeshAgent* agent = character->GetAgent();
    const engine::Vector3 position = character->transform()->position();
    const float distance = engine::Vector3::Distance(position, target->position());
    const float radius = agent ? agent->radius() : 0;
    if (distance < radius + stopDistance) {
        if (agent) agent->ResetPath();
        character->LookAt(lookOffset ? position + *lookOffset : target->position());
        state = JobState::COMPLETED;
        return;
    }
    repathTimer += engine::Time::deltaTime();
    if (repathTimer > kRepathSeconds) {
        DebugLog("MoveToObjectJob repathed while moving");
        pathing = false;
        Begin();
    }
}

void MoveToObjectJob::OnPaused() {
    if (AICharacterBase* character = owner.get())
        if (engine::NavMeshAgent* agent = character->GetAgent()) agent->ResetPath();
    CallbackJob::OnPaused();
}

// ---- MoveToPointJob ----------------------------------------------------------------------------

MoveToPointJob::MoveToPointJob(engine::Vector3 target, float stop, Action arrived, Action paused,
                               Action cancelled)
    : CallbackJob(std::move(arrived), std::move(paused), std::move(cancelled)), point(target), stopDistance(stop) {}

MoveToPointJob::MoveToPointJob(engine::Vector3 target, engine::Vector3 offset, float stop, Action arrived,
                               Action paused, Action cancelled)
    : MoveToPointJob(target, stop, std::move(arrived), std::move(paused), std::move(cancelled)) {
    lookOffset = offset;
}

MoveToPointJob::MoveToPointJob(engine::Vector3 target, engine::Transform* look, float stop, Action arrived,
                               Action paused, Action cancelled)
    : MoveToPointJob(target, stop, std::move(arrived), std::move(paused), std::move(cancelled)) {
    lookTarget = look;
}

void MoveToPointJob::Begin() {
    AICharacterBase* character = owner.get();
    if (!character) return;
    engine::NavMeshAgent* agent = character->GetAgent();
    if (!agent) return;
    if (agent->isOnNavMesh()) {
        if (agent->SetDestination(point)) {
            pathing = true;
            repathTimer = 0;
            startPosition = character->transform()->position();
            return;
        }
        DebugLog("MoveToPointJob Can't path to target point");
    } else {
        const engine::Vector3 position = character->transform()->position();
        character->transform()->set_position({position.x, 0, position.z});
        DebugLog("MoveToPointJob found agent was not on the navmesh?");
    }
    After(0.1f, [](Job& job) { job.Begin(); });
}

void MoveToPointJob::Tick() {
    if (!pathing) return;
    AICharacterBase* character = owner.get();
    if (!character) return;
    const engine::Vector3 position = character->transform()->position();
    if (engine::Vector3::Distance(position, point) < stopDistance) {
        if (lookOffset) character->LookAt(position + *lookOffset);
        if (lookTarget) character->LookAt(lookTarget->position());
        state = JobState::COMPLETED;
        return;
    }
    if (engine::Vector3::Distance(position, startPosition) < 1) {
        repathTimer += engine::Time::deltaTime();
        if (repathTimer > kRepathSeconds) {
            DebugLog("MoveToPointJob repathed while moving");
            pathing = false;
            Begin();
        }
    }
}

void MoveToPointJob::OnPaused() {
    AICharacterBase* character = owner.get();
    if (!character) return;
    engine::NavMeshAgent* agent = character->GetAgent();
    if (!agent || !agent->isOnNavMesh()) return;
    agent->ResetPath();
    CallbackJob::OnPaused();
}

// ---- WaitJob -----------------------------------------------------------------------------------

WaitJob::WaitJob(std::function<bool()> until, Action arrived, Action paused, Action cancelled)
    : CallbackJob(std::move(arrived), std::move(paused), std::move(cancelled)), condition(std::move(until)) {}

void WaitJob::Tick() {
    if (condition && condition()) state = JobState::COMPLETED;
}
