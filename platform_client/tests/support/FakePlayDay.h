// A day of play on the fake platform as the whole game's road meets it: the daily wheel lists the
// one shard card its spin wins, the first treasure roll wins a chest holding a gold coin, and the
// daily streak's first day waits to be claimed; the badge paired with the first capture is earned
// and waits for its claim. Once the spin is taken the wheel has no spin left
// that day, once a roll won the rolls win nothing more, and a claimed day moves to the streak's
// history, a claimed badge is listed as claimed, as the real platform answers a player's day.
#pragma once

#include <string>

#include "FakePlatformServer.h"

namespace KorrinSDK::testing {

class FakePlayDay {
public:
    static constexpr const char* kGameId = "glimmora";
    static constexpr const char* kWheelCard = "card-1";
    static constexpr const char* kFirstCaptureBadge = "badge-capture-first";

    // Scripts the day's answers on the server.
    static void Script(FakePlatformServer& server);
    // Call from the server's request observer with every request answered: ends the day's spin
    // once it was taken, the wins after the first, the claimed streak day and the claimed badge.
    static void Answered(FakePlatformServer& server, const FakeRequest& request, int status);
};

}  // namespace KorrinSDK::testing
