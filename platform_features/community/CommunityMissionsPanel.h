// CommunityMissionsPanel: the platform's daily play-time mission tied to its community chat
// server. It shows the day's mission and the player's online play time against it and, once the
// mission can be claimed, a verification code to redeem on the chat server (copied to the
// clipboard on its button, never written to the log); it opens the server's invite and reloads
// when the app comes back. It also notices the platform's daily reset, which zeroes the play-time
// counters once per reset. CommunityRewardItem shows one mission. A PlatformPanel with a static
// instance that the last woken one sets; scene components; main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/PlatformPanel.h"

class CommunityMissionsPanel : public PlatformPanel {
public:
    static constexpr const char* kLastResetKey = "KorrinSDK.discordLastResetTime";
    static constexpr float kCodeRetrySeconds = 6;
    static constexpr std::size_t kMaxMissions = 50;  // missions looked at from one reply
    static inline engine::Ref<CommunityMissionsPanel> instance;
    // The invite was opened and the app has not come back since.
    static inline bool inviteOpened = false;

    engine::Ref<engine::Button> Verifybutton;
    engine::Ref<engine::Button> copybutton;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::GameObject> inProgressSetup;
    engine::Ref<engine::GameObject> redeemSetup;
    engine::Ref<engine::GameObject> claimedSetup;
    engine::Ref<engine::GameObject> flameSetup;
    engine::Ref<engine::GameObject> loadingSetup;
    engine::Ref<engine::GameObject> codeSetup;
    engine::Ref<engine::GameObject> codeLockedSetup;
    engine::Ref<engine::GameObject> codeUnLockedSetup;
    engine::Ref<engine::Text> codeText;
    engine::Ref<engine::Text> maxTimeText;
    engine::Ref<engine::Text> copyText;
    engine::Ref<engine::Text> descriptionText;
    std::string inviteUrl;  // the chat server's invite address (authored)

    // Always shown through the animated path, whatever is asked; the mission state loads beside it.
    void Show(bool instant) override;
    engine::Task<void> getEventData();
    // Zeroes both play-time counters when the platform's last reset differs from the stored one.
    // Yields true in every case.
    engine::Task<bool> RefreshNewDay();
    engine::Task<void> GetCode();
    void OpenInvite();
    void CopyCode();
    static std::string LoadLastReset();
    static void SaveLastReset(const std::string& reset);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void ReturnFromInvite();
    void ShowMissions(const std::vector<KorrinSDK::Data::EventData>& missions);
};

class CommunityRewardItem : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> description;
    std::vector<engine::Ref<engine::Text>> flameReward;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::GameObject> canClaimSetup;
    engine::Ref<engine::GameObject> cannotClaimSetup;
    KorrinSDK::Data::EventData missionData;
    engine::Event<> onClickClaim;

    void Refresh(const KorrinSDK::Data::EventData& mission);
    void OnClickClaim();
};
