#include "characters/jobs/JobRunner.h"

#include "characters/character/AICharacterBase.h"
#include "engine/core/GameObject.h"

ENGINE_REGISTER(JobRunner, "JobRunner", engine::MonoBehaviour) {}

void JobRunner::Awake() {
    character = gameObject()->GetComponent<AICharacterBase>();
}

bool JobRunner::AddJob(std::shared_ptr<Job> job, int priority, const std::string& description,
                       bool onlyIfHigherPriority) {
    if (!job) return false;
    job->owner = character;
    job->description = description;
    job->priority = priority;
    if (currentJob) {
        if (priority > currentJob->priority) {
            currentJob->SetState(JobState::PAUSED);
            currentJob->OnPaused();
        } else if (onlyIfHigherPriority) {
            return false;
        }
    }
    jobs.push_back(job);
    ActivateJob(job);
    return true;
}

void JobRunner::ActivateJob(const std::shared_ptr<Job>& job) {
    currentJob = job;
    job->SetState(JobState::ACTIVE);
    job->Begin();
}

void JobRunner::FinishCurrent(bool notify) {
    std::shared_ptr<Job> finished = currentJob;
    if (!finished) return;
    std::erase(jobs, finished);
    if (jobs.empty()) {
        currentJob.reset();
    } else {
        std::shared_ptr<Job> best = jobs.front();
        for (const std::shared_ptr<Job>& candidate : jobs)
            if (candidate->priority > best->priority) best = candidate;
        ActivateJob(best);
    }
    if (notify) finished->OnCompleted();
    KeepWhileTicking(std::move(finished));
}

void JobRunner::CancelCurrent() {
    if (!currentJob) return;
    std::shared_ptr<Job> cancelled = currentJob;  // kept alive through its own callback
    cancelled->SetState(JobState::CANCELLED);
    cancelled->OnCancelled();
    if (currentJob == cancelled) FinishCurrent(false);
    KeepWhileTicking(std::move(cancelled));
}

void JobRunner::ClearJobs() {
    std::vector<std::shared_ptr<Job>> cancelled;
    cancelled.swap(jobs);
    currentJob.reset();
    for (const std::shared_ptr<Job>& job : cancelled) {
        job->SetState(JobState::CANCELLED);
        job->OnCancelled();
    }
    for (std::shared_ptr<Job>& job : cancelled) KeepWhileTicking(std::move(job));
}

void JobRunner::KeepWhileTicking(std::shared_ptr<Job> job) {
    if (ticking_ > 0 && job) dropped_.push_back(std::move(job));
}

void JobRunner::Update() {
    if (!character || !currentJob) return;
    // Ticked without taking a share of it each frame: a job let go during its own tick is kept
    // alive (dropped_) until the tick has returned.
    if (Job* running = currentJob.get(); running->GetState() == JobState::ACTIVE) {
        struct Ticking {
            JobRunner& runner;
            explicit Ticking(JobRunner& r) : runner(r) { ++runner.ticking_; }
            ~Ticking() {
                if (--runner.ticking_ == 0 && !runner.dropped_.empty()) {
                    std::vector<std::shared_ptr<Job>> released;
                    released.swap(runner.dropped_);
                }
            }
        } ticking(*this);
        running->Tick();
    }
    if (currentJob && currentJob->GetState() == JobState::COMPLETED) {
        FinishCurrent(true);
        onCurrentJobComplete.Raise();
    }
}
