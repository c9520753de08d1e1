/*
 * Checks how a character's runner orders jobs by priority, pauses and resumes them, and ends them
 * by completion, cancelling or clearing. Recorded jobs and a subscription to the runner write into
 * one shared journal, so a single list shows the order of hooks across jobs. Jobs change state
 * either through direct calls or inside Tick, which runs as frames are stepped. Further tests
 * cover idle and wait jobs, a job dropped during its own tick, and the text of job data and logs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "characters/character/AICharacterBase.h"
#include "characters/jobs/JobRunner.h"

namespace {

// A job that records its hooks and completes when told.
class Recorded : public Job {
public:
    // Keeps a reference to the journal, not a copy, so the journal has to outlive each job that
    // can still call a hook.
    Recorded(std::string jobName, std::vector<std::string>& journal) : name_(std::move(jobName)), log_(journal) {}
    void Begin() override { log_.push_back(name_ + " begin"); }
    void OnCompleted() override { log_.push_back(name_ + " completed"); }
    void OnPaused() override { log_.push_back(name_ + " paused"); }
    void OnCancelled() override { log_.push_back(name_ + " cancelled"); }
    // Completion happens inside the runner's own tick, so a test sets finishNow and then steps a
    // frame.
    void Tick() override {
        if (finishNow) Complete();
    }
    std::string GetName() const override { return name_; }
    bool finishNow = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class JobRunnerTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        character = Spawn<AICharacterBase>("Worker", {}, [](AICharacterBase* c) { c->useCurrencyInventoryModule = false; });
        runner = character->jobRunner.get();
        // Adds the runner's own event to the same journal, which shows that it comes after the
        // finished job's OnCompleted.
        runner->onCurrentJobComplete.Subscribe([this] { journal.push_back("runner complete"); });
    }
    std::shared_ptr<Recorded> Make(const std::string& name) { return std::make_shared<Recorded>(name, journal); }

    AICharacterBase* character = nullptr;
    JobRunner* runner = nullptr;
    std::vector<std::string> journal;
};

TEST_F(JobRunnerTest, AHigherPriorityPausesAndTheOldJobResumesBeforeTheNewOneReportsArrival) {
    auto low = Make("low");
    auto high = Make("high");
    ASSERT_TRUE(character->AddJob(low, 0, "walk"));
    ASSERT_TRUE(character->AddJob(high, 1, "fight"));
    EXPECT_EQ(low->GetState(), JobState::PAUSED);
    EXPECT_EQ(character->GetCurrentJobDescription(), "fight");
    EXPECT_EQ(character->GetCurrentJobPriority(), 1);

    high->finishNow = true;
    Step();
    // "low begin" appears twice because resuming calls Begin again; Begin must therefore cope with
    // being run more than once. The second one comes before "high completed", so a completion hook
    // already finds the next job running.
    EXPECT_EQ(journal, (std::vector<std::string>{"low begin", "low paused", "high begin", "low begin",
                                                 "high completed", "runner complete"}));
    EXPECT_EQ(runner->GetCurrentJob(), low.get());
    EXPECT_EQ(low->GetState(), JobState::ACTIVE);
}

TEST_F(JobRunnerTest, TheCharacterRefusesAJobThatDoesNotOutrankTheCurrentOne) {
    auto first = Make("first");
    character->AddJob(first, 0, "");
    journal.clear();
    // An equal priority is not enough: the new job must rank strictly higher. A refused job gets
    // no hook and is not added to the list.
    EXPECT_FALSE(character->AddJob(Make("equal"), 0, ""));
    EXPECT_FALSE(character->AddJob(Make("lower"), -1, ""));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runner->jobs.size(), 1u);

    // The runner itself takes it when not told to refuse; the first stays listed and active.
    EXPECT_TRUE(runner->AddJob(Make("forced"), 0, "", false));
    EXPECT_EQ(runner->jobs.size(), 2u);
    EXPECT_EQ(first->GetState(), JobState::ACTIVE);
}

TEST_F(JobRunnerTest, AmongEqualsTheFirstAddedResumes) {
    auto a = Make("a");
    auto b = Make("b");
    auto top = Make("top");
    runner->AddJob(a, 2, "", false);
    runner->AddJob(b, 2, "", false);
    runner->AddJob(top, 3, "", false);
    journal.clear();
    // Both waiting jobs have priority 2, so the order of adding decides and a resumes while b
    // stays waiting. As before, the resumed job begins ahead of the completion hook.
    runner->FinishCurrent(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"a begin", "top completed"}));
}

TEST_F(JobRunnerTest, CancellingResumesTheNextButClearingResumesNothing) {
    auto a = Make("a");
    auto b = Make("b");
    runner->AddJob(a, 0, "", false);
    runner->AddJob(b, 1, "", false);
    journal.clear();
    character->CancelCurrentJob();
    // The order is the reverse of completing: the cancelled job hears of it first, and only then
    // does the next one begin.
    EXPECT_EQ(journal, (std::vector<std::string>{"b cancelled", "a begin"}));
    EXPECT_EQ(b->GetState(), JobState::CANCELLED);

    // A cancelled job object can be added again and takes over from a, which has the lower
    // priority.
    runner->AddJob(b, 1, "", false);
    journal.clear();
    character->ClearJobs();
    // Clearing cancels the waiting job as well as the current one, in the order they are listed,
    // with no "a begin" between them. The extra frame below confirms that nothing starts later
    // either.
    EXPECT_EQ(journal, (std::vector<std::string>{"a cancelled", "b cancelled"}));
    EXPECT_EQ(runner->GetCurrentJob(), nullptr);
    EXPECT_EQ(character->GetCurrentJobDescription(), "");
    EXPECT_EQ(character->GetCurrentJobPriority(), 0);
    Step();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(JobRunnerTest, IdleJobsEndAfterTheirRealTimeOrNever) {
    auto timed = std::make_shared<IdleJob>(2.0f);
    character->AddJob(timed, 0, "");
    // The text is already there right after adding, before any frame, and 2.0 is printed without
    // decimals.
    EXPECT_EQ(timed->GetLog(), "Job Will Complete in 2seconds.\n");
    // Seven frames fall short of the 2 seconds and nine go past them.
    Step(7, kFrame);
    EXPECT_EQ(runner->GetCurrentJob(), timed.get());
    Step(2, kFrame);
    EXPECT_EQ(runner->GetCurrentJob(), nullptr);

    // Made without a duration, the job has no end and is still current after 400 frames.
    auto endless = std::make_shared<IdleJob>();
    character->AddJob(endless, 0, "");
    Step(400, kFrame);
    EXPECT_EQ(runner->GetCurrentJob(), endless.get());
}

TEST_F(JobRunnerTest, WaitJobsCompleteWhenTheirConditionHolds) {
    bool ready = false;
    int arrived = 0;
    // Both lambdas refer to locals of this test. The condition is checked again as frames pass, so
    // changing ready is enough to finish the job on the next one.
    character->AddJob(std::make_shared<WaitJob>([&] { return ready; }, [&] { ++arrived; }), 0, "");
    Step(3);
    EXPECT_EQ(arrived, 0);
    ready = true;
    Step();
    EXPECT_EQ(arrived, 1);
}

// A job that lets itself go in its own tick (by clearing the runner's jobs or by cancelling
// itself), then still writes to itself and to a tally kept outside it.
class LetsGo : public Job {
public:
    LetsGo(JobRunner& jobRunner, bool clear, int& tally) : runner_(jobRunner), clear_(clear), tally_(tally) {}
    void Tick() override {
        if (clear_)
            runner_.ClearJobs();
        else
            runner_.CancelCurrent();
        // Writes to a member after the runner has let the job go. This is valid only if something
        // keeps the job alive until Tick returns; the runner must therefore hold its own reference
        // during the call.
        ++ticks;
        tally_ += ticks;
    }
    std::string GetName() const override { return "lets go"; }
    int ticks = 0;

private:
    JobRunner& runner_;
    bool clear_;
    int& tally_;
};

TEST_F(JobRunnerTest, AJobThatLetsItselfGoInItsTickLivesToTheEndOfItAndIsThenReleased) {
    for (const bool clear : {true, false}) {
        SCOPED_TRACE(clear ? "cleared" : "cancelled");
        int tally = 0;
        auto job = std::make_shared<LetsGo>(*runner, clear, tally);
        // Watches the job without owning it, so expiry proves that the last owner is gone. The
        // tally lives outside the job because it has to be read after the job is destroyed.
        const std::weak_ptr<LetsGo> watched = job;
        character->AddJob(std::move(job), 0, "");  // the runner is its only owner now
        Step();
        EXPECT_EQ(tally, 1) << "its tick ran to its end";
        EXPECT_TRUE(watched.expired()) << "released once its tick returned";
        EXPECT_EQ(runner->GetCurrentJob(), nullptr);
        Step(3);
        EXPECT_EQ(tally, 1) << "never ticked again";
    }
}

TEST_F(JobRunnerTest, DataAndLogsKeepTheirText) {
    IdleJob job;
    job.SetData("count", 3);
    // The second call replaces the first value under the same key; numbers are kept as text, so
    // 4.5f reads back as "4.5".
    job.SetData("count", 4.5f);
    job.SetData("who", "wolf");
    job.AddLog("one");
    job.AddLog("two");
    EXPECT_EQ(job.data.at("count"), "4.5");
    EXPECT_EQ(job.data.at("who"), "wolf");
    EXPECT_EQ(job.GetLog(), "one\ntwo\n");
    EXPECT_EQ(MoveToPointJob({}).GetName(), "Move To Point ");
}

}  // namespace
