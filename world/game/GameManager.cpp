#include "world/game/GameManager.h"

#include "engine/core/Engine.h"
#include <charconv>

#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/platform/Application.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/core/Core.h"
#include "framework/social/SocialServices.h"

ENGINE_REGISTER(GameManager, "GameManager", engine::MonoBehaviour) {
    type.Field("adsAvailableInEditor", &GameManager::adsAvailableInEditor)
        .Field("useCurrencyToSkipRvAds", &GameManager::useCurrencyToSkipRvAds)
        .Field("adSkipCurrency", &GameManager::adSkipCurrency);
}

GameManager::GameManager() {
    RegisterMessage("CountGameTime", [this] { CountGameTime(); });
}

void GameManager::Awake() {
    instance = this;
    Lumkit::Bootstrap();
    AdsManager::RegisterSdkEvents();
    StartCountingGameTime();
}

void GameManager::Start() {
    if (auto social = Velloran::Core::GetService<Velloran::IFacebookService>()) social->InitializeSdk();
    RemoteConfigReader::Initialize();
    AdsManager::Initialize();
    ReadReviewMode();
    if (Lumkit::AdsStarted() || engine::Application::isEditor()) {
        StartAdsDelayed();
    } else {
        engine::Ref<GameManager> self(this);
        Lumkit::AddSdkInitializedListener([self] {
            if (self) self->StartAdsDelayed();
        });
    }
    if (TimesPlayed() == 0) {
        isFirstPlay = true;
        AnalyticsLogger::LogEvent("First_Load");
        DelayedInvoker::Schedule([] { isFirstPlay = false; }, kFirstPlaySeconds);
    }
    engine::Time::set_targetFrameRate(60);
    SetTimesPlayed(TimesPlayed() + 1);
}

int GameManager::GetTimeInGame() {
    return engine::PlayerPrefs::GetInt(kTimeInGameKey, 0);
}
void GameManager::SetTimeInGame(int seconds) {
    engine::PlayerPrefs::SetInt(kTimeInGameKey, seconds);
}
int GameManager::TimesPlayed() {
    return engine::PlayerPrefs::GetInt(kTimesPlayedKey, 0);
}
void GameManager::SetTimesPlayed(int count) {
    engine::PlayerPrefs::SetInt(kTimesPlayedKey, count);
}

void GameManager::CountGameTime() {
    SetTimeInGame(GetTimeInGame() + 1);
    AdsManager::SetSecondsSinceLastInterstitial(AdsManager::GetSecondsSinceLastInterstitial() + 1);
}

void GameManager::StartCountingGameTime() {
    InvokeRepeating("CountGameTime", 1.0f, 1.0f);
}

void GameManager::StartAdsDelayed() {
    StartCoroutine(AdsManager::DelayedStart(1.0f));
}

void GameManager::ReadReviewMode() {
    const auto [found, text] = RemoteConfigReader::GetString("REVIEW_MODE", "");
    if (!found) {
        engine::Ref<GameManager> self(this);
        DelayedInvoker::Schedule(
            [self] {
                if (self) self->ReadReviewMode();
            },
            1.0f);
        return;
    }
    if (text.find('.') != std::string::npos) {
        std::vector<int> minimum, app;
        if (!ParseVersion(text, minimum) || !ParseVersion(engine::Application::version(), app)) return;
        reviewMode = VersionAtLeast(app, minimum);
    }
    engine::Debug::Log("Review mode: " + text);
}

bool GameManager::ParseVersion(const std::string& text, std::vector<int>& parts) {
    parts.clear();
    size_t begin = 0;
    while (true) {
        const size_t end = text.find('.', begin);
        const std::string_view part =
            std::string_view(text).substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        int value = 0;
        const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || ptr != part.data() + part.size() || value < 0) return false;
        parts.push_back(value);
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    return parts.size() >= 2 && parts.size() <= 4;
}

bool GameManager::VersionAtLeast(const std::vector<int>& version, const std::vector<int>& minimum) {
    for (size_t i = 0; i < version.size() && i < minimum.size(); ++i)
        if (version[i] != minimum[i]) return version[i] > minimum[i];
    return version.size() >= minimum.size();
}

namespace {
// Each run starts outside review mode and its first play.
[[maybe_unused]] const bool kRunReset = engine::AddRunReset([] {
    GameManager::isFirstPlay = false;
    GameManager::reviewMode = false;
});
}  // namespace
