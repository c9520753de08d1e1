// The whole game played through, headless on the fast clock (frames back to back at the script's
// fixed step, no waiting), from a fresh install (settings in memory, the network refused as the
// script was recorded) to the hub behind the last island.
// BM_Playthrough: the shipped "playthrough" script played from start-up to shutdown: frames a
// second and milliseconds a frame, the process's peak memory over the run (its high-water mark,
// reset first), beside a plain baseline stepping the same number of frames of an island's work on
// plain arrays (for the road's average number of wild creatures). On the way it counts, every
// kSampleFrames frames, the live behaviours (active and enabled) and wild creatures of each
// island; the island with the most live behaviours is the busiest.
// BM_BusiestIslandFrame: the road played again to the busiest island's fullest moment, then
// frames of the road there, each timed beside the plain baseline of the same counts (the island's
// work on plain arrays for its wild creatures and a plain virtual call per live behaviour). Goal:
// at most 1 ms a frame.
// Each refuses to report figures when the work did not happen: the script did not load, or the
// road did not reach the hub (or, in the brief form, its brief end), or the timed frames left the
// busiest island.
// Brief form: with --benchmark_min_time below kWholeRoadMinTime seconds (as CI runs every
// benchmark once briefly) only the road's start is played, up to a little after the second
// island is entered, and the busiest island is chosen among the islands reached; the context
// line "playthrough" and each label say which form ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlainIsland.h"
#include "SideBySide.h"
#include "app/host/GameHost.h"
#include "characters/character/CharacterBase.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScript.h"
#include "engine/storage/Resources.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kHub = "BASE_HUB";
constexpr const char* kDuelArena = "BattleScene";
// How often the road's live behaviours and creatures are counted.
constexpr long kSampleFrames = 30;
// A --benchmark_min_time below this plays the brief form.
constexpr double kWholeRoadMinTime = 0.5;
// The brief form ends this many frames after the second island is entered.
constexpr long kBriefFramesOnSecondIsland = 600;
// Timed frames on the busiest island, around its fullest count (4 s of the road: the fullest
// moment may come in a short stay, such as the first island's before its duel).
constexpr long kTimedFrames = 240;
constexpr double kGoalMsPerFrame = 1.0;

bool gBrief = false;

std::string FormName() {
    return gBrief ? "brief: the road's start, to a little after the second island"
                  : "the whole road, from a fresh install to the hub";
}

// The process's resident memory in KiB: now ("VmRSS") or its high-water mark ("VmHWM").
long MemoryKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
    return -1;
}

// Starts the high-water mark afresh from the current resident memory (Linux: "5" to clear_refs);
// false when the kernel does not allow it (the mark then covers the process so far).
bool ResetPeakMemory() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

std::optional<engine::InputScript> LoadRoad(std::string& why) {
    const std::filesystem::path path =
        std::filesystem::path(engine::Resources::contentRoot()) / "scripts" / "playthrough.json";
    std::string error;
    auto script = engine::InputScript::Load(path.string(), &error);
    if (!script) why = "no playthrough script: " + error;
    return script;
}

std::string ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

bool IsIsland(const std::string& scene) {
    return !scene.empty() && scene != kDuelArena;
}

// What lives on the road at a frame: behaviours active and enabled, and wild creatures in play.
struct Count {
    std::string island;
    long frame = 0;
    size_t behaviours = 0;
    size_t creatures = 0;   // wild creatures
    size_t characters = 0;  // every character the game moves: the player's squad helpers, wild creatures, ...
    // The stay on the island the count was made in (a duel in between ends a stay), first and
    // last frame.
    long stayFrom = 0, stayTo = 0;
};

Count CountNow(long frame) {
    Count count;
    count.island = ActiveScene();
    count.frame = frame;
    for (const engine::MonoBehaviour* behaviour : engine::Object::FindObjectsOfType<engine::MonoBehaviour>())
        if (behaviour->isActiveAndEnabled()) ++count.behaviours;
    for (const CharacterBase* character : engine::Object::FindObjectsOfType<CharacterBase>()) {
        if (!character->isActiveAndEnabled()) continue;
        ++count.characters;
        if (dynamic_cast<const WildCreatureCharacter*>(character)) ++count.creatures;
    }
    return count;
}

// The game on a fresh install with the script's input fed frame by frame, as the program plays it
// offline: nothing listens on port 1, so every platform request is refused at once.
class Road {
public:
    explicit Road(const engine::InputScript& script) : script_(script) {
        GameHostOptions options;
        options.echoEngineLog = false;
        options.echoEvents = false;
        host_ = std::make_unique<GameHost>(options);
    }
    ~Road() {
        if (replayer_) replayer_->Stop();
        if (host_) host_->Shutdown();
    }

    bool Start(std::string& why) {
        if (!engine::InputScript::SameStep(script_.step, host_->step())) {
            why = "the script was recorded at another frame step";
            return false;
        }
        if (!host_->Start()) {
            why = "the host did not start";
            return false;
        }
        const std::string nowhere = "https://127.0.0.1:1/api/v1/";
        KorrinSDK::KorrinSettings::SetDeploymentUrls(nowhere, nowhere, nowhere);
        KorrinSDK::GameTimeTracker::InitializePlatform();
        replayer_ = std::make_unique<engine::InputReplayer>(script_);
        replayer_->Start();
        return true;
    }
    bool finished() const { return !replayer_ || replayer_->finished(); }
    long frame() const { return host_->frame(); }
    void Step() { host_->Step(); }
    // The islands entered so far, in order (a return from a duel is no new entry).
    const std::vector<std::string>& entered() {
        const std::string scene = ActiveScene();
        if (IsIsland(scene) && std::find(entered_.begin(), entered_.end(), scene) == entered_.end())
            entered_.push_back(scene), enteredAt_ = frame();
        return entered_;
    }
    long enteredAt() const { return enteredAt_; }

private:
    const engine::InputScript& script_;
    std::unique_ptr<GameHost> host_;
    std::unique_ptr<engine::InputReplayer> replayer_;
    std::vector<std::string> entered_;
    long enteredAt_ = 0;
};

// What one play of the road found.
struct Survey {
    bool complete = false;     // the whole script (brief form: its brief part) was played
    std::string why;           // why not
    long frames = 0;
    double seconds = 0;        // the frames' own time (counting between frames left out)
    long startKiB = 0, peakKiB = 0;
    bool peakFromStart = false;  // the high-water mark was reset before the run
    std::string endScene;
    std::vector<std::string> entered;
    std::map<std::string, Count> fullest;  // per island, the count with the most live behaviours
    double creatureFrames = 0;             // wild creatures summed over the counts
    long counts = 0;

    const Count* Busiest() const {
        const Count* best = nullptr;
        for (const auto& [island, count] : fullest)
            if (!best || count.behaviours > best->behaviours) best = &count;
        return best;
    }
};

// Plays the road (brief form: its start) and counts what lives on it; counting is not timed.
Survey PlayAndCount(const engine::InputScript& script) {
    Survey survey;
    survey.peakFromStart = ResetPeakMemory();
    survey.startKiB = MemoryKiB("VmRSS");
    Road road(script);
    if (!road.Start(survey.why)) return survey;
    std::string stayScene;
    long stayFrom = 0;
    while (!road.finished()) {
        const Clock::time_point started = Clock::now();
        road.Step();
        survey.seconds += std::chrono::duration<double>(Clock::now() - started).count();
        const std::vector<std::string>& entered = road.entered();
        if (gBrief && entered.size() >= 2 && road.frame() - road.enteredAt() >= kBriefFramesOnSecondIsland) break;
        const std::string scene = ActiveScene();
        if (scene != stayScene) stayScene = scene, stayFrom = road.frame();
        if (!IsIsland(scene)) continue;
        Count& fullest = survey.fullest[scene];
        if (fullest.stayFrom == stayFrom) fullest.stayTo = road.frame();
        if (road.frame() % kSampleFrames == 0) {
            Count count = CountNow(road.frame());
            count.stayFrom = stayFrom;
            count.stayTo = road.frame();
            if (count.behaviours > fullest.behaviours) fullest = count;
            survey.creatureFrames += static_cast<double>(count.creatures);
            ++survey.counts;
        }
    }
    survey.frames = road.frame();
    survey.peakKiB = MemoryKiB("VmHWM");
    survey.endScene = ActiveScene();
    survey.entered = road.entered();
    if (gBrief) {
        survey.complete = survey.entered.size() >= 2;
        if (!survey.complete) survey.why = "the road's start did not reach a second island";
    } else {
        survey.complete = survey.endScene == kHub;
        if (!survey.complete) survey.why = "the road did not reach the hub: it ended on " + survey.endScene;
    }
    return survey;
}

// One survey per process: the playthrough benchmark makes it, the busiest island's uses it.
const Survey& TheSurvey(const engine::InputScript& script) {
    static std::optional<Survey> survey;
    if (!survey) survey = PlayAndCount(script);
    return *survey;
}

// Steps `frames` frames of the plain island for `creatures` wild creatures; its seconds.
double PlainSeconds(long frames, int creatures) {
    bench::PlainIsland plain(creatures);
    const Clock::time_point started = Clock::now();
    for (long i = 0; i < frames; ++i) plain.Step(i);
    return std::chrono::duration<double>(Clock::now() - started).count();
}

void BM_Playthrough(benchmark::State& state) {
    std::string why;
    const std::optional<engine::InputScript> script = LoadRoad(why);
    if (!script) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        const Survey& survey = TheSurvey(*script);
        state.SetIterationTime(survey.seconds);
    }
    const Survey& survey = TheSurvey(*script);
    if (!survey.complete) {
        state.SkipWithError(survey.why.c_str());
        return;
    }
    const double frames = static_cast<double>(survey.frames);
    const int creatures = survey.counts > 0 ? static_cast<int>(survey.creatureFrames / survey.counts + 0.5) : 0;
    const double plain = PlainSeconds(survey.frames, std::max(creatures, 1));
    state.counters["frames"] = frames;
    state.counters["script_frames"] = script->frameCount;
    state.counters["islands_entered"] = static_cast<double>(survey.entered.size());
    state.counters["fps"] = survey.seconds > 0 ? frames / survey.seconds : 0;
    state.counters["ms_per_frame"] = survey.seconds * 1000 / frames;
    state.counters["plain_fps"] = plain > 0 ? frames / plain : 0;
    state.counters["plain_ms_per_frame"] = plain * 1000 / frames;
    state.counters["ratio_to_plain"] = plain > 0 ? survey.seconds / plain : 0;
    state.counters["avg_wild_creatures"] = creatures;
    state.counters["start_rss_MiB"] = static_cast<double>(survey.startKiB) / 1024;
    state.counters["peak_rss_MiB"] = static_cast<double>(survey.peakKiB) / 1024;
    state.SetLabel(FormName() + ": " + std::to_string(survey.frames) + " frames, " +
                   std::to_string(survey.entered.size()) + " islands, ended on " + survey.endScene +
                   (survey.peakFromStart ? "" : "; peak memory is the process's so far"));
}

void BM_BusiestIslandFrame(benchmark::State& state) {
    std::string why;
    const std::optional<engine::InputScript> script = LoadRoad(why);
    if (!script) {
        state.SkipWithError(why.c_str());
        return;
    }
    const Survey& survey = TheSurvey(*script);
    const Count* busiest = survey.complete ? survey.Busiest() : nullptr;
    if (!busiest) {
        state.SkipWithError((survey.complete ? "the road counted no island" : survey.why).c_str());
        return;
    }
    // The road again, to where the timed frames run around the busiest island's fullest count
    // and within the island's stay.
    const long timed = kTimedFrames;
    const long from = std::max(busiest->stayFrom + 1, std::min(busiest->frame - timed / 2, busiest->stayTo - timed));
    Road road(*script);
    if (!road.Start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    while (!road.finished() && road.frame() < from) road.Step();
    const Count before = CountNow(road.frame());
    if (before.island != busiest->island) {
        state.SkipWithError(("the road did not come to " + busiest->island + " again").c_str());
        return;
    }
    bench::PlainIsland plain(std::max(static_cast<int>(busiest->creatures), 1));
    long plainFrame = 0, plainCalls = 0;
    std::vector<std::unique_ptr<bench::PlainBehaviour>> objects;
    for (size_t i = 0; i < busiest->behaviours; ++i) {
        if (i % 3 == 0)
            objects.push_back(std::make_unique<bench::PlainDoubler>(plainCalls));
        else
            objects.push_back(std::make_unique<bench::PlainCounter>(plainCalls));
    }
    bool left = false;
    const uint64_t searchesBefore = engine::ObjectRegistry::SearchCount();
    bench::SideBySide(
        state, 1,
        [&] {
            if (road.finished() || ActiveScene() != busiest->island) left = true;
        },
        [&] { road.Step(); },
        [&] {
            plain.Step(plainFrame++);
            for (const auto& object : objects) object->Update();
        });
    const uint64_t searches = engine::ObjectRegistry::SearchCount() - searchesBefore;
    benchmark::DoNotOptimize(plainCalls);
    const Count after = CountNow(road.frame());
    if (left || after.island != busiest->island) {
        state.SkipWithError(("the timed frames left " + busiest->island + ": the road went on to " + after.island).c_str());
        return;
    }
    const double ms = state.counters["ns_per_op"] / 1e6;
    state.counters["ms_per_frame"] = ms;
    state.counters["plain_ms_per_frame"] = state.counters["baseline_ns_per_op"] / 1e6;
    state.counters["goal_ms"] = kGoalMsPerFrame;
    state.counters["within_goal"] = ms <= kGoalMsPerFrame ? 1 : 0;
    state.counters["live_behaviours"] = static_cast<double>(after.behaviours);
    state.counters["wild_creatures"] = static_cast<double>(after.creatures);
    state.counters["characters"] = static_cast<double>(after.characters);
    state.counters["fullest_behaviours"] = static_cast<double>(busiest->behaviours);
    state.counters["fullest_wild_creatures"] = static_cast<double>(busiest->creatures);
    state.counters["scene_searches_per_frame"] =
        static_cast<double>(searches) / static_cast<double>(state.iterations());
    std::string counted;
    for (const auto& [island, count] : survey.fullest)
        counted += (counted.empty() ? "" : ", ") + island + " " + std::to_string(count.behaviours);
    state.SetLabel("busiest island by live behaviours: " + busiest->island + " (" + std::to_string(busiest->behaviours) +
                   " behaviours, " + std::to_string(busiest->creatures) + " wild creatures, " + std::to_string(busiest->characters) + " characters at frame " +
                   std::to_string(busiest->frame) + "; most live behaviours counted on each: " + counted + "); " + FormName());
}

// The brief form when the minimum time asked for is short (seconds, "0.01" or "0.01s").
bool BriefRun(int argc, char** argv) {
    const std::string flag = "--benchmark_min_time=";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(flag, 0) != 0) continue;
        const std::string value = arg.substr(flag.size());
        if (!value.empty() && value.back() == 'x') return true;  // a number of iterations: brief
        char* end = nullptr;
        const double seconds = std::strtod(value.c_str(), &end);
        if (end != value.c_str()) return seconds < kWholeRoadMinTime;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    gBrief = BriefRun(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("playthrough", FormName());
    benchmark::RegisterBenchmark("BM_Playthrough", BM_Playthrough)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_BusiestIslandFrame", BM_BusiestIslandFrame)
        ->UseManualTime()
        ->Iterations(kTimedFrames)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
