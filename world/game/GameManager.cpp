/*
 * Brings up the advertising, remote-config and play-count work in two steps: Awake publishes the
 * instance and registers the SDK listeners, then Start initialises the services. Game speed and
 * the one-second tick arrive as named messages bound in the constructor. Work that waits on an
 * outside answer is put off through a listener or a one-second retry; those that call back into
 * the component hold a Ref and test it first. The two static flags carry results to other code
 * without needing the component.
 */
#include "world/game/GameManager.h"

#include "engine/core/Engine.h"

#include "ads/analytics/AnalyticsLogger.h"
#include "ads/core/AdsManager.h"
#include "ads/core/Lumkit.h"
#include "ads/core/RemoteConfigReader.h"
#include "engine/platform/Application.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/events/GameEvents.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "framework/core/Core.h"
#include "framework/privacy/IConsentService.h"
#include "framework/social/SocialServices.h"
#include "platform_client/services/PlatformFacades.h"

ENGINE_REGISTER(GameManager, "GameManager", engine::MonoBehaviour) {
    type.Field("adsAvailableInEditor", &GameManager::adsAvailableInEditor)
        .Field("useCurrencyToSkipRvAds", &GameManager::useCurrencyToSkipRvAds)
        .Field("adSkipCurrency", &GameManager::adSkipCurrency);
}

GameManager::GameManager() {
    RegisterMessage("CountGameTime", [this] { CountGameTime(); });
    // The game speed from an authored call (a number; anything else is ignored).
    RegisterMessage("SetGameSpeed", [](const engine::MessageArg& arg) {
        // A number may arrive as a float or an int; an int 2 is passed on as 2.0f.
        if (const float* f = std::get_if<float>(&arg))
            GameEvents::SetGameSpeed(*f);
        else if (const int* i = std::get_if<int>(&arg))
            GameEvents::SetGameSpeed(static_cast<float>(*i));
    });
}

void GameManager::Awake() {
    instance = this;
    Fernwick::Brisklite::Lumkit::Bootstrap();
    AdsManager::RegisterSdkEvents();
    StartCountingGameTime();
}

namespace {

// Runs `action` once consent has been asked for every type and the advertising-identifier answer
// is known (at once when it is, or when there is no consent service), else at the first consent
// applied or failed: nothing that needs consent starts before the player was asked.
void WhenConsentAsked(std::function<void()> action) {
    using Velloran::Privacy::ConsentType;
    auto consent = Velloran::Core::GetService<Velloran::Privacy::IConsentService>();
    const auto advertising = consent ? consent->GetConsents(ConsentType::AdvertisingIdentifier)
                                     : std::vector<Velloran::Privacy::Consent>{};
    // With no service the first test decides alone. Otherwise both conditions must hold: every
    // type was asked for, and the first advertising-identifier entry has a status other than
    // Unknown. An empty list counts as not yet known.
    if (!consent || (consent->DidAskForConsent(ConsentType::All) && !advertising.empty() &&
                     advertising.front().Status() != Velloran::Privacy::ConsentStatus::Unknown)) {
        action();
        return;
    }
    // Shared by both handlers, because each must remove the other and the ids exist only after
    // registration.
    struct Wait {
        std::function<void()> action;
        Velloran::HandlerId changed = 0, failed = 0;
    };
    auto wait = std::make_shared<Wait>();
    wait->action = std::move(action);
    // Held weakly so that handlers stored in the service do not keep the service itself alive.
    std::weak_ptr<Velloran::Privacy::IConsentService> service = consent;
    auto done = [wait, service] {
        // The action doubles as the "not run yet" mark, so whichever event comes second does
        // nothing.
        if (!wait->action) return;
        if (auto s = service.lock()) {
            s->RemoveConsentChanged(wait->changed);
            s->RemoveAskForConsentFailed(wait->failed);
        }
        // Emptied before the call, so an event raised from inside the action finds nothing to run
        // again. The explicit null matters, since a moved-from std::function is left in an
        // unspecified state.
        auto run = std::move(wait->action);
        wait->action = nullptr;
        run();
    };
    wait->changed = consent->AddConsentChanged([done](ConsentType) { done(); });
    wait->failed = consent->AddAskForConsentFailed([done](const std::string&) { done(); });
}

}  // namespace

void GameManager::Start() {
    WhenConsentAsked([] {
        if (auto social = Velloran::Core::GetService<Velloran::IFacebookService>()) social->InitializeSdk();
    });
    RemoteConfigReader::Initialize();
    AdsManager::Initialize();
    ReadReviewMode();
    if (Fernwick::Brisklite::Lumkit::AdsStarted() || engine::Application::isEditor()) {
        StartAdsDelayed();
    } else {
        engine::Ref<GameManager> self(this);
        // The listener may fire after this component is gone, and StartAdsDelayed needs it alive
        // to run a coroutine.
        Fernwick::Brisklite::Lumkit::AddSdkInitializedListener([self] {
            if (self) self->StartAdsDelayed();
        });
    }
    // Tested before the count is raised at the end of Start: the first run reads 0 here and stores
    // 1, so the second run reads 1 and skips this block.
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
    // The name must match the message registered in the constructor. The first tick comes after
    // one second, not at once.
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
    // Only text with a dot is compared as a version. An app equal to the parameter compares as 0
    // and turns the flag on. Other text leaves the flag as it was and is just logged, while a
    // version that cannot be parsed returns before the log.
    if (text.find('.') != std::string::npos) {
        const auto minimum = KorrinSDK::PlatformRemoteConfig::ParseVersion(text);
        const auto app = KorrinSDK::PlatformRemoteConfig::ParseVersion(engine::Application::version());
        if (!minimum || !app) return;
        reviewMode = KorrinSDK::PlatformRemoteConfig::CompareVersions(*app, *minimum) >= 0;
    }
    engine::Debug::Log("Review mode: " + text);
}

namespace {
// Each run starts outside review mode and its first play.
ENGINE_RUN_RESET([] {
    GameManager::isFirstPlay = false;
    GameManager::reviewMode = false;
});
}  // namespace
