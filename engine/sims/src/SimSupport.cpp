#include <thread>

#include "sims/AndroidSims.h"

#include "engine/core/Engine.h"
#include "SimInternal.h"

namespace engine::sim {

void RunMaybeOnThread(bool fromOtherThread, const std::function<void()>& fn) {
    if (!fn) return;
    if (!fromOtherThread) {
        fn();
        return;
    }
    std::thread worker(fn);
    worker.join();
}

std::map<std::string, std::string> BundleEntries(const AndroidValue& bundle) {
    std::map<std::string, std::string> out;
    auto object = bundle.AsObject();
    if (!object || !object->HasMethod("keySetText")) return out;
    const std::string text = object->Call("keySetText", {}).AsString();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

void LateAnswers::Hold(bool fromOtherThread, std::function<void()> answer) {
    std::lock_guard<std::mutex> guard(lock_);
    held_.emplace_back(fromOtherThread, std::move(answer));
}

bool LateAnswers::DeliverLate() {
    std::vector<std::pair<bool, std::function<void()>>> taken;
    {
        std::lock_guard<std::mutex> guard(lock_);
        taken.swap(held_);
    }
    for (auto& [other, answer] : taken) RunMaybeOnThread(other, answer);
    return !taken.empty();
}

void LateAnswers::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    held_.clear();
}

size_t LateAnswers::Count() const {
    std::lock_guard<std::mutex> guard(lock_);
    return held_.size();
}

void Answer(const ReplyPlan& plan, LateAnswers& late, std::function<void()> succeed,
            std::function<void()> fail) {
    switch (plan.reply) {
        case Reply::Succeed:
            RunMaybeOnThread(plan.fromOtherThread, succeed);
            break;
        case Reply::Fail:
            RunMaybeOnThread(plan.fromOtherThread, fail);
            break;
        case Reply::Late:
            late.Hold(plan.fromOtherThread, std::move(succeed));
            break;
        case Reply::Never:
            break;
    }
}

void InstallAll() {
    RemoteConfigSim::Get().Reset();
    AnalyticsSim::Get().Reset();
    SocialSdkSim::Get().Reset();
    GamesSdkSim::Get().Reset();
    IntentSim::Get().Reset();
    LocaleSim::Get().Reset();
    PlatformWebViewSim::Get().Reset();
}

namespace {
// The simulated platform is there from the start, as the real one is on a device, and every run
// (every test) starts with it in its default state.
const bool supportSimsInstalled = [] {
    InstallAll();
    return true;
}();
ENGINE_RUN_RESET(&InstallAll);
}  // namespace

}  // namespace engine::sim
