// ScoreReporter: posts score events to the player platform. This form records each event in the
// order posted and completes at once with success; storing unsent events and replaying them after
// login join here with the client. Process-wide, main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"

namespace KorrinSDK {

class ScoreReporter {
public:
    struct SentScore {
        std::string name;
        int amount = 0;
        bool isBackLog = false;
    };

    static engine::Task<bool> SendScore(std::string name, int amount, bool isBackLog);

    static inline std::vector<SentScore> sent;
};

}  // namespace KorrinSDK
