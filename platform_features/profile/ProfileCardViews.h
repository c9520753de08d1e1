// The views of the player's platform profile card, each a data view of the User record, so each
// shows the latest user any request brought: PlatformAvatarView (the mascot with its loading and
// disconnected overlays and its reactions), BalanceText (the balance, counted up over 1.5 s on
// every change, with a cheer when the whole balance changed) and PlayerNameEditor (the name in a
// text input; a submitted name goes out as PATCH "users/me"). Scene components; main thread.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_features/panels/KorrinDataView.h"

enum class AvatarAnimation { CHEER = 0, IDLE = 1, CRY = 2, DANCE = 3 };

class PlatformAvatarView : public KorrinDataView<KorrinSDK::Data::User> {
public:
    static inline engine::Event<engine::Animator*> onAvatarLoaded;
    static inline engine::Ref<PlatformAvatarView> instance;

    engine::Ref<engine::GameObject> loadingOverlay;
    engine::Ref<engine::GameObject> disconnectedOverlay;
    engine::Ref<engine::Animator> incentiveAnimator;  // handed to the dashboard's avatar controller
    engine::Ref<engine::Animator> avatarAnimator;     // the mascot's
    engine::Ref<engine::GameObject> tovelAvatar;
    engine::Ref<engine::GameObject> tovelRenderPic;

    PlatformAvatarView();
    // The record is not looked at: a failed read shows the avatar as a successful one does.
    void OnRefresh(const KorrinSDK::Data::User* record) override;
    void TakeCachedUser(const std::any& record);
    void SetAvatarVisible(bool visible);
    static void PlayAnimation(AvatarAnimation animation);
    void PlayDanceSoon();
    void PlayCheerSoon();
    void PlayDefeatSoon();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool cachedUserSubscribed_ = false;
};

class BalanceText : public KorrinDataView<KorrinSDK::Data::User> {
public:
    static constexpr float kCountSeconds = 1.5f;

    engine::Ref<engine::Text> balanceText;
    double lastBalance = 0;  // the balance of the last record handled

    void OnRefresh(const KorrinSDK::Data::User* record) override;
    void ShowLogIn();
    engine::Routine CountUp(double from, double to);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class PlayerNameEditor : public KorrinDataView<KorrinSDK::Data::User> {
public:
    static constexpr float kFailedSeconds = 3;

    engine::Ref<engine::InputField> playerName;
    engine::Ref<engine::Button> editNameButton;

    void OnRefresh(const KorrinSDK::Data::User* record) override;
    void BeginEdit();
    engine::Task<void> OnEditedName(std::string name);

protected:
    void Start() override;
};
