// The leaderboard screen: the platform's global reward-currency leaderboard and one leaderboard
// per live event of this game, one tab each, with a countdown to the start or end of the event
// shown. LeaderboardScreen (tabs, totals line, countdown, loading indicator; a load at most every
// 70 seconds of game time), LeaderboardList (the rows, in the order received, capped) and
// LeaderboardEntryView (one row). The data comes from LeaderboardApi's two events. Scene
// components; main thread; the countdown re-runs every second of real time under the id
// "timeRemaining".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "platform_client/leaderboards/LeaderboardApi.h"
#include "platform_features/dashboard/PlatformDashboard.h"

struct KorrinUILeaderboardMetaData {
    std::string username;
    int32_t sat = 0;
    std::optional<std::string> scoreType;  // none for the global board
};

class LeaderboardEntryView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> posTXT, usernameTXT, satsTXT;
    engine::Ref<engine::Image> satIcon, scoreIcon;
    std::string username;
    std::optional<std::string> scoreType;
    int32_t sat = 0;
    int position = 0;

    void Setup(const std::string& name, int32_t score, int rowPosition, const std::optional<std::string>& type);
    void Refresh();
};

class LeaderboardList : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Transform> leaderboardParent;
    engine::Ref<LeaderboardEntryView> leaderboardEntry;

    // Shows these rows in order (at most PlatformListBudget::kMaxRows), in the row objects already
    // made as far as they go.
    void Rebuild(const std::vector<KorrinUILeaderboardMetaData>& rows);
};

class LeaderboardScreen : public engine::MonoBehaviour {
public:
    static constexpr float kReloadSeconds = 70;
    static constexpr const char* kGlobalTab = "Global";
    static constexpr const char* kCountdownId = "timeRemaining";
    static constexpr std::size_t kMaxTabs = 50;

    engine::Ref<engine::GameObject> loadingIcon;
    engine::Ref<engine::Text> scoreType;
    engine::Ref<engine::GameObject> endsIn;
    engine::Ref<engine::Text> endInCounter;
    engine::Ref<engine::Transform> communityParent;
    engine::Ref<PlatformTabButton> communityButtonTemplate;

    engine::Ref<LeaderboardList> entryList;
    std::vector<engine::Ref<PlatformTabButton>> tabButtons;
    std::vector<KorrinSDK::LeaderboardApi::GlobalPlayer> globalPlayers;
    KorrinSDK::LeaderboardApi::EventLeaderboards eventBoards;
    float lastLoadTime = 0;

    void RefreshLeaderboards();
    void ShowTab(const std::string& tab);
    void OnGlobalLeaderboardLoaded(const std::vector<KorrinSDK::LeaderboardApi::GlobalPlayer>* players);
    void OnEventLeaderboardsLoaded(const KorrinSDK::LeaderboardApi::EventLeaderboards& boards);
    void UpdateCountdown(const std::string& startDate, const std::string& endDate);
    static std::string DisplayName(const std::string& name);
    // "{days:D2}d {hours:D2}h {minutes:D2}m" of a span, whole days kept.
    static std::string CountdownText(const char* lead, engine::TimeSpan remaining);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void AddTab(const std::string& name);
};
