// The platform dashboard and its pieces. PlatformDashboard: the platform panel over the game's
// screens (profile box, community-missions button, the button to the signed-in panel), a data
// panel of the User record; remote flags show or hide its parts, it starts the sign-in when nobody
// is signed in (its button then leads to the login screen, or where the scene has none to the
// sign-in prompt, or the offline notice while the platform cannot be reached, until a sign-in
// succeeds), and a user
// record with a higher balance than the last one seen flies reward gems to its gem target.
// SignedInPanel: the player's platform profile, opened only for a signed-in player outside review
// mode. KorrinUIDashboardAvatarController: plays the avatar's incentive every `incentiveTime`
// seconds while the signed-in panel stays closed. PlatformTabController and KorrinTab: the tab bar
// (quests, earn, rank, badges), each tab optionally switched on by a remote flag.
// PlatformTabButton: a self-highlighting tab button. GridCellScaler: stretches a grid's cells to
// the screen width. Scene components; main thread; retries run on the delayed-action scheduler.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/util/RecordListTraits.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/KorrinDataView.h"
#include "platform_features/panels/PlatformPanel.h"

class OfflineNotice;

class PlatformDashboard : public KorrinPanel<KorrinSDK::Data::User> {
public:
    static constexpr const char* kLastBalanceKey = "KorrinSDK.lastBalance";
    static constexpr int kMaxGems = 15;

    engine::Ref<engine::Transform> gemTarget;
    engine::Ref<engine::GameObject> gemUI;
    engine::Ref<engine::Animator> profileBox;
    engine::Ref<engine::Button> discordButton;
    engine::Ref<engine::Button> dashboardViewButton;

    static PlatformDashboard* instance();

    // The heads-up screen's platform button reaches "OnClickDashboardView" by name.
    PlatformDashboard();
    // What the profile box's button does now: the signed-in panel, or the login screen.
    void OnClickDashboardView();
    void Show(bool instant) override;
    void OnPanelRefresh(const KorrinSDK::Data::User* user) override;
    void ApplyShowUiFlag();
    void ApplyShowDiscordFlag();
    void ApplyReviewMode();
    void SetButtonToSignedIn();
    void SetButtonToLogin();
    void PlayProfileIncentive();
    void SpawnGems(engine::Vector3 start, int count);
    void SpawnGem(engine::Vector3 start);
    engine::Routine FlyGem(engine::Ref<engine::GameObject> gem, float duration, engine::Ref<engine::Transform> target,
                           float height);

    static float GetLastBalance();
    static void SetLastBalance(float balance);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OpenSignedInPanel();
    void ShowSignInPath();

    // The scene's offline notice (authored inactive), found at the first tap that needs it.
    engine::Ref<OfflineNotice> offlineNotice_;
};

class SignedInPanel : public PlatformPanel {
public:
    static inline engine::Ref<SignedInPanel> instance;
    // Shows only for a signed-in player outside review mode.
    void Show(bool instant) override;

protected:
    void Awake() override;
};

class KorrinUIDashboardAvatarController : public engine::MonoBehaviour {
public:
    static inline engine::Event<> onPlayingIncentive;

    float incentiveTime = 60;
    engine::Ref<engine::MonoBehaviour> avatar;  // authored, not read
    engine::Ref<SignedInPanel> signedInPanel;
    engine::CoroutineHandle incentiveLoop;
    engine::Ref<engine::Animator> incentiveAnimator;
    bool showPlayed = false;

    void OnAvatarLoaded(engine::Animator* animator);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine IncentiveLoop();
};

enum class PlatformTabType { QUESTS = 0, EARN = 1, RANK = 2, BADGES = 3 };

struct KorrinTab {
    PlatformTabType type = PlatformTabType::QUESTS;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> panel;
    std::string remoteParam;  // empty: always on
};

class PlatformTabController : public engine::MonoBehaviour {
public:
    static constexpr const char* kLastTabKey = "KorrinUI.lastTab";
    static constexpr float kRetrySeconds = 3;

    std::vector<KorrinTab> tabs;

    PlatformTabController();
    void SelectTab(PlatformTabType type);
    void SelectQuestsTab() { SelectTab(PlatformTabType::QUESTS); }
    void SelectEarnTab() { SelectTab(PlatformTabType::EARN); }
    static int GetLastTab();
    static void SetLastTab(int tab);
    // `index` into tabs (the entry is looked up again at each retry).
    void RefreshTabVisibility(std::size_t index);

protected:
    void Awake() override;
    void Start() override;
};

class PlatformTabButton : public engine::MonoBehaviour {
public:
    static inline engine::Event<const std::string&> onClicked;

    std::vector<engine::Ref<engine::Text>> compName;
    engine::Ref<engine::Sprite> buttonActive;
    engine::Ref<engine::Sprite> buttonInactive;
    engine::Ref<engine::GameObject> textSelected;
    engine::Ref<engine::GameObject> textNotSelected;
    std::string tabName;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;

    void Setup(const std::string& name, bool selected);
    void OnClick();
    const std::string& GetTabName() const { return tabName; }
    void ApplySelected(bool selected);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class GridCellScaler : public engine::MonoBehaviour {
public:
    engine::Vector2 relativeSize{1080, 1920};  // reference screen width and height
    bool scaleOnWidth = false;
    bool refresh = true;

protected:
    void OnEnable() override;
};

FOUNDATION_RECORD_LIST_TRAITS(KorrinTab);
