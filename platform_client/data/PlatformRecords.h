// Records of the platform's JSON answers used by the client's own calls: the account, the token
// answers, the public world time and the game's daily streak. Filled from JSON by field name (the
// key is exactly the field's name); keys a record lacks are ignored, missing keys keep the
// defaults. Plain records.
#pragma once

#include <string>
#include <vector>

#include "framework/utility/JsonRecord.h"

namespace KorrinSDK::Data {

struct User {
    std::string id;
    double balance = 0;  // the player's reward-currency balance
    int timeZone = 0;
    bool claimedFirstLoot = false;
    std::string email;
    std::string primaryEmail;
    std::string name;  // display name
    std::string surname;
    std::string gmail;
    std::string facebook;
    std::string role;  // "USER" or "ADMIN" for a signed-in player
};
VELLORAN_JSON_RECORD(User, id, balance, timeZone, claimedFirstLoot, email, primaryEmail, name, surname, gmail,
                     facebook, role)

struct AuthTokenData {
    std::string message;
    std::string error;
    std::string accessToken;
    std::string refreshToken;

    AuthTokenData() = default;
    // Only the two tokens of the other answer.
    static AuthTokenData TokensOf(const AuthTokenData& other) {
        AuthTokenData copy;
        copy.accessToken = other.accessToken;
        copy.refreshToken = other.refreshToken;
        return copy;
    }
};
VELLORAN_JSON_RECORD(AuthTokenData, message, error, accessToken, refreshToken)

struct TimeResponse {
    std::string utc_datetime;
};
VELLORAN_JSON_RECORD(TimeResponse, utc_datetime)

struct CanClaimStreak {
    bool canClaim = false;
    double timeLeft = 0;
};
VELLORAN_JSON_RECORD(CanClaimStreak, canClaim, timeLeft)

struct GameDailyStreak {
    std::string id;
    int day = 0;
};
VELLORAN_JSON_RECORD(GameDailyStreak, id, day)

struct GameDailyStreakList {
    std::vector<GameDailyStreak> list;
};
VELLORAN_JSON_RECORD(GameDailyStreakList, list)

}  // namespace KorrinSDK::Data
