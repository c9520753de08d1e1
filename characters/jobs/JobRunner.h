// JobRunner: runs one current Job of a computer-driven character out of a prioritised set. A
// strictly higher priority pauses the current job; when a job finishes, the best remaining one
// (the first added among equals) becomes current with a fresh Begin, before the finished job's
// completion callback runs. Ticks jobs each frame (scaled time). Added to the character's object
// by the character; owns its jobs; main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "characters/jobs/Job.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class JobRunner : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Update() override;

    // With a current job: a strictly higher priority pauses it; otherwise, with
    // onlyIfHigherPriority, the job is refused (false). Else it becomes current.
    bool AddJob(std::shared_ptr<Job> job, int priority, const std::string& description, bool onlyIfHigherPriority);
    void ActivateJob(const std::shared_ptr<Job>& job);
    void FinishCurrent(bool notify);
    void CancelCurrent();
    // Cancels every job in order; nothing resumes.
    void ClearJobs();

    Job* GetCurrentJob() const { return currentJob.get(); }
    std::string GetCurrentDescription() const { return currentJob ? currentJob->description : ""; }
    int GetCurrentPriority() const { return currentJob ? currentJob->priority : 0; }

    engine::Event<> onCurrentJobComplete;
    engine::Ref<AICharacterBase> character;
    std::shared_ptr<Job> currentJob;
    std::vector<std::shared_ptr<Job>> jobs;

private:
    // Keeps jobs let go while a job ticks until its tick has returned (a tick may clear the jobs).
    void KeepWhileTicking(std::shared_ptr<Job> job);

    int ticking_ = 0;
    std::vector<std::shared_ptr<Job>> dropped_;
};
