/*
 * Loads the platform settings asset on first use, caches it and answers static questions from it.
 * Without the asset the getters fall back to empty text, false, null or the testing environment.
 * The three server addresses come from environment variables instead, and GetBaseUrl picks one by
 * the asset's environment. The authentication list fetched from the platform is kept in static
 * state until it is replaced or a run reset clears it.
 */
#include "platform_client/settings/KorrinSettings.h"

#include <cstdlib>

#include "engine/diag/Debug.h"
#include "engine/render/Sprite.h"
#include "platform_client/net/PlatformApiClient.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

struct DeploymentUrls {
    bool loaded = false;
    std::string test;
    std::string dev;
    std::string prod;
};

// Never destroyed: a request still pending when the process exits is abandoned by the shared HTTP
// client's own static teardown, and the sign-in it resumes reads these addresses afterwards.
DeploymentUrls& Urls() {
    static DeploymentUrls& urls = *new DeploymentUrls();
    // The environment is read once, and an unset variable gives an empty address.
    if (!urls.loaded) {
        auto read = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value ? value : "");
        };
        urls.test = read("KORRIN_TEST_URL");
        urls.dev = read("KORRIN_DEV_URL");
        urls.prod = read("KORRIN_PROD_URL");
        urls.loaded = true;
    }
    return urls;
}

engine::Ref<KorrinSettings>& Cached() {
    static engine::Ref<KorrinSettings> settings;
    return settings;
}

}  // namespace

KorrinSettings* KorrinSettings::GetInstance() {
    engine::Ref<KorrinSettings>& cached = Cached();
    if (KorrinSettings* current = cached.get()) return current;
    cached = engine::Resources::Load<KorrinSettings>(kResourcePath);
    // A failed load leaves the cache empty, so the next call tries again and logs this error
    // again.
    if (!cached) {
        engine::Debug::LogError(
            std::string("The platform settings asset is missing: expected a KorrinSDK.KorrinSettings asset at the "
                        "resource path \"") +
            kResourcePath + "\" (content/" + kResourcePath + ".json); create it there with the game's id and environment.");
    }
    return cached.get();
}

std::string KorrinSettings::GetGameId() {
    KorrinSettings* settings = GetInstance();
    return settings ? settings->gameID : std::string();
}

bool KorrinSettings::IsDebugMode() {
    // Read without loading: a log line must not itself log the missing-asset error again and again.
    KorrinSettings* settings = Cached().get();
    // The loaded asset is not put in the cache here; filling it is left to GetInstance.
    if (!settings) settings = engine::Resources::Load<KorrinSettings>(kResourcePath);
    return settings && settings->debugMode;
}

bool KorrinSettings::IsDevMode() {
    KorrinSettings* settings = GetInstance();
    return settings && settings->devMode;
}

KorrinEnvironment KorrinSettings::GetEnvironment() {
    KorrinSettings* settings = GetInstance();
    return settings ? settings->currentEnvironment : KorrinEnvironment::TESTING;
}

std::string KorrinSettings::GetBaseUrl() {
    // Switches on the number so that a value outside the enum, such as 7 from an asset, falls to
    // the test address just as 0 does.
    switch (static_cast<int>(GetEnvironment())) {
        case 2: return prodUrl();
        case 1: return devUrl();
        default: return testUrl();
    }
}

std::string KorrinSettings::GetDeepLinkUrl() {
    KorrinSettings* settings = GetInstance();
    return settings ? settings->deepLinkURL : std::string();
}

InGameCurrencySettings* KorrinSettings::GetInGameCurrencySettings() {
    KorrinSettings* settings = GetInstance();
    return settings ? settings->inGameCurrencySettings.get() : nullptr;
}

std::optional<AuthObjectList> KorrinSettings::GetAuthList() {
    return KorrinSettingAuthList;
}

void KorrinSettings::SetAuthList(std::optional<AuthObjectList> list) {
    KorrinSettingAuthList = std::move(list);
}

engine::Task<std::optional<AuthObjectList>> KorrinSettings::GetAuthConfig() {
    auto result = co_await PlatformApiClient::DoGet<AuthObjectList>("auth/getConfig", true, false, true);
    // On failure, or success without a record, the caller gets none while the list stored earlier
    // stays as it was.
    if (!result.success || !result.record) co_return std::nullopt;
    KorrinSettingAuthList = result.record;
    co_return result.record;
}

void KorrinSettings::SetDeploymentUrls(std::string test, std::string dev, std::string prod) {
    // Urls() reads the environment before the new values go in and marks it as read, so no later
    // call can overwrite them.
    DeploymentUrls& urls = Urls();
    urls.test = std::move(test);
    urls.dev = std::move(dev);
    urls.prod = std::move(prod);
}

const std::string& KorrinSettings::testUrl() {
    return Urls().test;
}

const std::string& KorrinSettings::devUrl() {
    return Urls().dev;
}

const std::string& KorrinSettings::prodUrl() {
    return Urls().prod;
}

// Static state outlives a single engine run, so it is put back here. Emptying the cache makes the
// next GetInstance load the asset afresh; the server addresses are not reset and keep any values
// set by SetDeploymentUrls.
const bool KorrinSettings::kRunReset = engine::AddRunReset([] {
    showKorrinLogin = true;
    reviewMode = false;
    KorrinSettingAuthList.reset();
    Cached() = nullptr;
});

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::KorrinSettings, "KorrinSDK.KorrinSettings", engine::ScriptableObject) {
    using S = KorrinSDK::KorrinSettings;
    // These names are the link between the asset's saved fields and the members, so renaming one
    // means changing existing assets as well. The static switches and the authentication list are
    // not among them, since they belong to the run.
    type.Field("gameID", &S::gameID)
        .Field("deepLinkURL", &S::deepLinkURL)
        .Field("customScoreTypes", &S::customScoreTypes)
        .Field("inGameCurrencySettings", &S::inGameCurrencySettings)
        .Field("currentEnvironment", &S::currentEnvironment)
        .Field("adHandler", &S::adHandler)
        .Field("adTrackingHandler", &S::adTrackingHandler)
        .Field("hapticsHandler", &S::hapticsHandler)
        .Field("firebaseManager", &S::firebaseManager)
        .Field("playGamesManager", &S::playGamesManager)
        .Field("notificationsManager", &S::notificationsManager)
        .Field("debugMode", &S::debugMode)
        .Field("devMode", &S::devMode);
}
