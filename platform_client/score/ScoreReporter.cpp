/*
 * Appends the event to a process-wide list and returns an already finished, successful task.
 */
#include "platform_client/score/ScoreReporter.h"

#include <utility>

namespace KorrinSDK {

engine::Task<bool> ScoreReporter::SendScore(std::string name, int amount, bool isBackLog) {
    sent.push_back({std::move(name), amount, isBackLog});
    return engine::Task<bool>::FromResult(true);
}

}  // namespace KorrinSDK
