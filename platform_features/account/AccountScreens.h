// The screens that join the game to the player's platform account:
// - PlatformLoginScreen links the player's wallet to the signed-in account, or logs the wallet out,
//   and shows the linked state (ready, loading, linked; a no-connection notice on top);
// - DataImportScreen restores the saved game from the platform's save record once a wallet is
//   linked and then offers to load the hub island; without a wallet it offers to link one;
// - DashboardLink turns a button into a link to the platform's web dashboard. The page signs the
//   player in with a short-lived one-time code the platform issues for the player's session: the
//   access and refresh tokens never travel in the address, nor reach a log line.
// Scene components; main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class PlatformLoginScreen : public UIPanel {
public:
    static constexpr float kCloseDelaySeconds = 3;

    engine::Ref<engine::Button> loginButton;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::GameObject> readySetup;
    engine::Ref<engine::GameObject> loadingSetup;
    engine::Ref<engine::GameObject> successSetup;
    engine::Ref<engine::GameObject> noWifiSetup;

    void Awake() override;
    void OnDestroy() override;
    using UIPanel::Show;
    // Starts Refresh, then shows the panel.
    void Show() override;

    engine::Task<void> Refresh();
    engine::Task<void> Login();
    engine::Task<void> Logout();
    engine::Task<void> WalletLinked();

    static inline engine::Ref<PlatformLoginScreen> instance;

private:
    void ShowLinkedAndClose();
    engine::SubscriptionId linked_{};
};

class DataImportScreen : public UIPanel {
public:
    engine::Ref<engine::Button> importButton;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::GameObject> readySetup;
    engine::Ref<engine::GameObject> loadingSetup;
    engine::Ref<engine::GameObject> successSetup;
    engine::Ref<engine::GameObject> noWifiSetup;
    engine::Ref<engine::GameObject> errorScreen;

    void Awake() override;
    void OnDestroy() override;
    using UIPanel::Show;
    // Refresh, then shows the panel.
    void Show() override;

    void Refresh();
    engine::Task<void> DoImport();
    void ConnectWallet();

    static inline engine::Ref<DataImportScreen> instance;

private:
    engine::SubscriptionId linked_{};
};

class DashboardLink : public engine::MonoBehaviour {
public:
    // The dashboard's base address: the authored value, replaced by the deployment's
    // KORRIN_DASHBOARD_URL when that is set.
    std::string dashboardUrl;

    void Start() override;
    // Asks the platform for a one-time code and opens the dashboard's sign-in page with it; without
    // a code (signed out, or the request failed) nothing opens and the failure is logged.
    engine::Task<void> OpenDashboard();

    // The page address for a code: <base>/webview-login?code=<code>&gameId=<game id>, both values
    // percent-encoded.
    static std::string DashboardAddress(const std::string& base, const std::string& code, const std::string& gameId);
    // The platform's one-time code for the signed-in player's session; none on failure.
    static engine::Task<std::optional<std::string>> RequestLoginCode();
    std::string BaseAddress() const;

    static constexpr const char* kCodeRoute = "users/oneTimeCode";
    static constexpr const char* kDashboardUrlVariable = "KORRIN_DASHBOARD_URL";
};
