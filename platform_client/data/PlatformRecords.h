// The platform's JSON answers as typed records: the account and tokens, badges and shard cards,
// events and community missions, the daily streak, the piggy bank and public settings, and the
// offerwall. Plain records filled from JSON by field name (the key is exactly the field's name,
// see RecordMapping.h); keys a record lacks are ignored, missing keys keep the initial values (empty
// text and lists, 0, false; nested records and arrays absent). A list wrapper has the one field
// `list`, which a bare JSON array answer fills. Three records carry a little behaviour: EventData's
// two loaders, DailyStreak's local countdown and PublicSettingsData's reward values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/time/DateTime.h"
#include "platform_client/data/RecordMapping.h"

namespace KorrinSDK::Data {

// ---- Account and tokens ----------------------------------------------------------------------

struct User {
    std::string id;
    double balance = 0;  // the player's reward-currency balance
    int32_t timeZone = 0;
    bool claimedFirstLoot = false;
    std::string email;
    std::string primaryEmail;
    std::string name;  // display name
    std::string surname;
    std::string gmail;
    std::string facebook;
    std::string role;  // "USER" or "ADMIN" for a signed-in player
};
KORRIN_RECORD(User, id, balance, timeZone, claimedFirstLoot, email, primaryEmail, name, surname, gmail, facebook,
              role)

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
// Both tokens are kept in stored settings: an answer with an over-long one does not map, so the
// sign-in that asked for it fails.
KORRIN_RECORD_CHECKED(
    AuthTokenData,
    [](const AuthTokenData& tokens) {
        RequireStorable("AuthTokenData", "accessToken", tokens.accessToken);
        RequireStorable("AuthTokenData", "refreshToken", tokens.refreshToken);
    },
    message, error, accessToken, refreshToken)

struct TimeResponse {
    std::string utc_datetime;
};
KORRIN_RECORD_CHECKED(
    TimeResponse, [](const TimeResponse& time) { RequireStorable("TimeResponse", "utc_datetime", time.utc_datetime); },
    utc_datetime)

// ---- Badges and shard cards --------------------------------------------------------------------

struct ShardRewards {
    int32_t bronze = 0;
    int32_t silver = 0;
    int32_t gold = 0;
};
KORRIN_RECORD(ShardRewards, bronze, silver, gold)

struct BadgeData {
    std::string id;
    std::string imageUrl;
    std::string name;
    std::string description;
    bool hasBadge = false;  // the player has earned it
    bool claimed = false;   // its reward was claimed
    std::optional<ShardRewards> shardRewards;
    std::string type;  // its group ("daily" for a daily-streak badge)
};
KORRIN_RECORD(BadgeData, id, imageUrl, name, description, hasBadge, claimed, shardRewards, type)

struct BadgeDataList {
    std::vector<BadgeData> list;
};
KORRIN_RECORD(BadgeDataList, list)

struct SegmentedBadge {
    std::string type;
    int32_t totalBadges = 0;
    int32_t completedBadges = 0;
    std::vector<BadgeData> badges;
};
KORRIN_RECORD(SegmentedBadge, type, totalBadges, completedBadges, badges)

struct SegmentedBadgeList {
    int32_t total = 0;
    int32_t completed = 0;
    std::vector<SegmentedBadge> badgesByType;
};
KORRIN_RECORD(SegmentedBadgeList, total, completed, badgesByType)

struct ShardCardData {
    std::string id;
    std::string rarity;  // "bronze", "silver" or "gold"
    std::string imageUrl;
    std::string name;
    std::string description;
    std::string gameId;
    int32_t count = 0;
};
KORRIN_RECORD(ShardCardData, id, rarity, imageUrl, name, description, gameId, count)

struct ShardCardList {
    std::vector<ShardCardData> list;
};
KORRIN_RECORD(ShardCardList, list)

struct ChestKeyData {
    int32_t bronze = 0;
    int32_t silver = 0;
    int32_t gold = 0;
};
KORRIN_RECORD(ChestKeyData, bronze, silver, gold)

struct ChestRewardData {
    std::string type;
    std::string name;
    std::string description;
    std::string imageUrl;
    double amount = 0;
    std::string cosmeticId;
};
KORRIN_RECORD(ChestRewardData, type, name, description, imageUrl, amount, cosmeticId)

// ---- Events, quests and community missions -------------------------------------------------------

struct EventParameters {
    std::string gameId;
    int32_t playTime = 0;
    int32_t count = 0;
    int32_t totalPacksOpened = 0;
    int32_t level = 0;
    std::string resourceUnlocked;
    int32_t totalPagesFilled = 0;
    std::string scoreType;
    int32_t goal = 0;
};
KORRIN_RECORD(EventParameters, gameId, playTime, count, totalPacksOpened, level, resourceUnlocked, totalPagesFilled,
              scoreType, goal)

struct EventCategoryParameters {
    double flames = 0;
    std::string badgeId;  // the badge that the event awards
};
KORRIN_RECORD(EventCategoryParameters, flames, badgeId)

struct BadgeEventList;

struct EventData {
    std::string id;
    std::string name;
    std::string type;
    std::optional<EventParameters> parameters;
    std::string taskId;
    std::string description;
    bool autoComplete = false;
    std::string category;
    std::optional<EventCategoryParameters> categoryParameters;
    bool claimed = false;
    bool canClaim = false;

    // The platform's badge events; an empty list on failure.
    static engine::Task<BadgeEventList> GetBadgeEvents();
    // This game's community missions with their claim state joined in; none on failure, when the
    // request is tried again 4 seconds later (its answer reaches only the response cache).
    static engine::Task<std::optional<std::vector<EventData>>> GetDiscordEvents();
};
KORRIN_RECORD(EventData, id, name, type, parameters, taskId, description, autoComplete, category, categoryParameters,
              claimed, canClaim)

struct BadgeEventList {
    std::vector<EventData> list;
};
KORRIN_RECORD(BadgeEventList, list)

struct EventStatus {
    std::string id;
    std::string eventId;  // the EventData it belongs to
    bool claimed = false;
};
KORRIN_RECORD(EventStatus, id, eventId, claimed)

struct UserMissionList {
    std::vector<EventData> discordEvents;
    std::vector<EventStatus> allUserMissions;

    // Joins the statuses into the events: each status, in order, marks the first event of its id
    // claimed or not, and an unclaimed one claimable. Statuses of no listed event are skipped.
    void ApplyStatuses();
};
KORRIN_RECORD(UserMissionList, discordEvents, allUserMissions)

struct UserMission {
    bool claimed = false;
    std::optional<EventData> discordEvent;
};
KORRIN_RECORD(UserMission, claimed, discordEvent)

// ---- Daily streak ------------------------------------------------------------------------------

struct DailyStreak {
    double reward = 0;
    double timeLeft = 0;  // hours until the next claim
    int32_t day = 0;
    int32_t totalStreaks = 0;
    double _timeLeft = 0;           // local: hours to count down from lastUpdated
    engine::DateTime lastUpdated;   // local: when the countdown was set; never read from JSON

    void SetTimeLeft(double hours);
    double GetTimeLeft() const { return _timeLeft; }
    // What is left of the countdown as "<hours>:<minutes>:<seconds>", plain integers without
    // leading zeros; the hours are the whole hours left, days included (30 h 5 min gives 30:5:0).
    // Negative components once the time has passed.
    std::string GetTimeLeftText() const;
    static std::string SpanText(engine::TimeSpan span);
};
KORRIN_RECORD(DailyStreak, reward, timeLeft, day, totalStreaks, _timeLeft)

struct DailyStreakList {
    std::vector<DailyStreak> list;
};
KORRIN_RECORD(DailyStreakList, list)

struct DailyStreakHistory {
    std::string id;
    std::string userId;
    int32_t day = 0;
    double reward = 0;
    std::string createdAt;
    std::string updatedAt;
};
KORRIN_RECORD(DailyStreakHistory, id, userId, day, reward, createdAt, updatedAt)

struct DailyStreakHistoryList {
    std::vector<DailyStreakHistory> list;
};
KORRIN_RECORD(DailyStreakHistoryList, list)

struct gameDetail {
    std::optional<std::string> id;
    std::optional<std::string> name;
};
KORRIN_RECORD(gameDetail, id, name)

struct DailyStreakReward {
    std::string id;
    int32_t day = 0;
    std::optional<BadgeData> badge;  // the badge given on that day
    std::optional<gameDetail> game;
};
KORRIN_RECORD(DailyStreakReward, id, day, badge, game)

struct DailyStreakRewardList {
    std::vector<DailyStreakReward> list;
};
KORRIN_RECORD(DailyStreakRewardList, list)

struct GameDailyStreak {
    std::string id;
    int32_t day = 0;
    std::optional<DailyStreakReward> reward;
};
KORRIN_RECORD(GameDailyStreak, id, day, reward)

struct GameDailyStreakList {
    std::vector<GameDailyStreak> list;
};
KORRIN_RECORD(GameDailyStreakList, list)

struct CanClaimStreak {
    bool canClaim = false;
    double timeLeft = 0;
};
KORRIN_RECORD(CanClaimStreak, canClaim, timeLeft)

// ---- Piggy bank and public settings --------------------------------------------------------------

struct PiggyBankAttribute {
    bool won = false;
    double amount = 0;
};
KORRIN_RECORD(PiggyBankAttribute, won, amount)

struct PiggyBankRewardItem {
    std::string type;
    std::optional<PiggyBankAttribute> attributes;
};
KORRIN_RECORD(PiggyBankRewardItem, type, attributes)

struct PiggyBankRewardItemList {
    std::vector<PiggyBankRewardItem> list;
};
KORRIN_RECORD(PiggyBankRewardItemList, list)

struct PiggyBank {
    double sparks = 0;  // reward currency held
    std::string lastClaim;
    std::vector<PiggyBankRewardItem> items;
    bool canClaim = false;
    double playTimeLeft = 0;
    double canClaimAfter = 0;
};
KORRIN_RECORD(PiggyBank, sparks, lastClaim, items, canClaim, playTimeLeft, canClaimAfter)

struct RewardAmount {
    double reward = 0;
};
KORRIN_RECORD(RewardAmount, reward)

class RewardAmountHelper {
public:
    // The rewards in order as 32-bit floats; empty for an absent array.
    static std::vector<float> ToFloats(const std::optional<std::vector<RewardAmount>>& amounts);
};

struct PublicSettingsData {
    std::string companyEmail;
    std::optional<std::vector<RewardAmount>> dailyCoinOptions;
    std::optional<std::vector<RewardAmount>> dailySpinOptions;
    double minTotalPlayTime = 0;

    std::vector<float> DailyCoinValues() const { return RewardAmountHelper::ToFloats(dailyCoinOptions); }
    std::vector<float> DailySpinValues() const { return RewardAmountHelper::ToFloats(dailySpinOptions); }
};
KORRIN_RECORD(PublicSettingsData, companyEmail, dailyCoinOptions, dailySpinOptions, minTotalPlayTime)

// ---- Offerwall ---------------------------------------------------------------------------------

struct AdGemDeal {
    std::string icon;  // image address
    std::string name;
    std::string trackingUrl;
    std::string description;
    double amount = 0;  // reward
    double payoutUsd = 0;
    std::string startDateTime;
    std::string endDatTime;
    bool isMultiReward = false;
    int32_t completionDifficulty = 0;
    bool cellular = false;
    bool wifi = false;
    bool android = false;
    bool ios = false;
    bool web = false;
    std::string source;
    double networkEpc = 0;
    std::string instructions;
    std::string disclaimer;
    std::vector<std::string> countries;
    bool completed = false;
};
KORRIN_RECORD(AdGemDeal, icon, name, trackingUrl, description, amount, payoutUsd, startDateTime, endDatTime,
              isMultiReward, completionDifficulty, cellular, wifi, android, ios, web, source, networkEpc, instructions,
              disclaimer, countries, completed)

struct AdGemFetch {
    int32_t totalDeals = 0;
    int32_t totalDealsAfterFilter = 0;
    std::vector<AdGemDeal> deals;
    int32_t currentPage = 0;
};
KORRIN_RECORD(AdGemFetch, totalDeals, totalDealsAfterFilter, deals, currentPage)

struct AdGemCountry {
    int32_t id = 0;
    std::string name;
    std::string code;
};
KORRIN_RECORD(AdGemCountry, id, name, code)

struct AdGemCountryList {
    std::vector<AdGemCountry> list;
};
KORRIN_RECORD(AdGemCountryList, list)

}  // namespace KorrinSDK::Data
