#include "engine/core/RecordKeys.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"

namespace engine {
namespace {

// The record keys already logged this run; bounded so a stream of distinct bad keys cannot grow it
// without end (past the bound, problems are still logged, each time).
constexpr std::size_t kMaxNoted = 4096;

std::mutex& NotedMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<std::pair<std::string, std::string>>& Noted() {
    static std::set<std::pair<std::string, std::string>> noted;
    return noted;
}

ENGINE_RUN_RESET([] {
    std::lock_guard lock(NotedMutex());
    Noted().clear();
});

}  // namespace

namespace {

// True the first time `record`.`key` is noted in this run (and past the bound, every time).
bool FirstNote(std::string_view record, std::string_view key) {
    std::lock_guard lock(NotedMutex());
    auto& noted = Noted();
    std::pair<std::string, std::string> at(record, key);
    if (noted.count(at)) return false;
    if (noted.size() < kMaxNoted) noted.insert(std::move(at));
    return true;
}

}  // namespace

void NoteRecordKeyMissing(std::string_view record, std::string_view key) {
    if (!FirstNote(record, key)) return;
    Debug::Log("JSON record " + std::string(record) + "." + std::string(key) + ": missing, the default is kept");
}

void NoteRecordKeyProblem(std::string_view record, std::string_view key, std::string_view problem) {
    {
        std::lock_guard lock(NotedMutex());
        auto& noted = Noted();
        std::pair<std::string, std::string> at(record, key);
        if (noted.count(at)) return;
        if (noted.size() < kMaxNoted) noted.insert(std::move(at));
    }
    std::string where(record);
    if (!key.empty()) where += "." + std::string(key);
    Debug::LogError("JSON record " + where + ": " + std::string(problem));
}

}  // namespace engine
