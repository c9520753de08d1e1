// KorrinSettings: the one settings asset of the player-platform client ("KorrinSDK/KorrinSettings"
// in the content folder): the game's id on the platform, the environment and so the base address
// of every request, the diagnostic and developer switches, the custom score types, the in-game
// currency, and one handler container per service interface. Also the process-wide switches other
// code sets at run time. The three base addresses are deployment settings, never part of the
// source: the environment variables KORRIN_TEST_URL, KORRIN_DEV_URL and KORRIN_PROD_URL, or
// SetDeploymentUrls (hosts, tests). Loaded once and kept for the process; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/storage/Resources.h"
#include "engine/async/Task.h"
#include "platform_client/login/AuthObject.h"
#include "platform_client/scores/CustomScoreType.h"
#include "platform_client/services/ServiceInterfaces.h"
#include "platform_client/settings/BaseContainer.h"
#include "platform_client/settings/InGameCurrencySettings.h"
#include "platform_client/settings/KorrinEnvironment.h"

namespace KorrinSDK {

class KorrinSettings : public engine::ScriptableObject {
public:
    static constexpr const char* kResourcePath = "KorrinSDK/KorrinSettings";

    // Authored fields, in this order (the asset's saved form).
    std::string gameID;
    std::string deepLinkURL;
    std::vector<CustomScoreType> customScoreTypes;
    engine::Ref<InGameCurrencySettings> inGameCurrencySettings;
    KorrinEnvironment currentEnvironment = KorrinEnvironment::TESTING;
    BaseContainer<Interfaces::IAdHandler> adHandler;
    BaseContainer<Interfaces::IAdTracker> adTrackingHandler;
    BaseContainer<Interfaces::IHapticHandler> hapticsHandler;
    BaseContainer<Interfaces::IFirebaseManager> firebaseManager;
    BaseContainer<Interfaces::IPlayGamesManager> playGamesManager;
    BaseContainer<Interfaces::INotificationInterface> notificationsManager;
    bool debugMode = false;
    bool devMode = false;

    // Process-wide state, not part of the asset.
    static inline bool showKorrinLogin = true;
    static inline bool reviewMode = false;
    static inline std::optional<AuthObjectList> KorrinSettingAuthList;

    // The asset; null (with an error naming the path) when it is missing.
    static KorrinSettings* GetInstance();
    // Each of these reads the asset; with no asset they give the field's default.
    static std::string GetGameId();
    static bool IsDebugMode();
    static bool IsDevMode();
    static KorrinEnvironment GetEnvironment();
    // prodUrl for PRODUCTION, devUrl for DEVELOPMENT, testUrl for every other value.
    static std::string GetBaseUrl();
    static std::string GetDeepLinkUrl();
    static InGameCurrencySettings* GetInGameCurrencySettings();
    static std::optional<AuthObjectList> GetAuthList();
    static void SetAuthList(std::optional<AuthObjectList> list);

    // The sign-in providers from "auth/getConfig" (always asked of the server); none on failure,
    // which keeps the previous list.
    static engine::Task<std::optional<AuthObjectList>> GetAuthConfig();

    // The deployment's base addresses. Read from the environment on first use unless set here.
    static void SetDeploymentUrls(std::string testUrl, std::string devUrl, std::string prodUrl);
    static const std::string& testUrl();
    static const std::string& devUrl();
    static const std::string& prodUrl();

private:
    // Puts the start-of-process state back at every engine start (stored values are kept).
    static const bool kRunReset;
};

}  // namespace KorrinSDK
