/*
 * Polls the card counts in a coroutine and turns the dot on when they differ from the stored ones;
 * the page-opened event turns it off. The dot's state is written on quit and on destroy, and Start
 * reads it back.
 */
#include "world/hud/ProfileAlert.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/api/ShardCardApi.h"
#include "platform_features/profile/UIProfileScreen.h"

ENGINE_REGISTER(ProfileAlert, "ProfileAlert", engine::MonoBehaviour) { type.Field("alert", &ProfileAlert::alert); }

void ProfileAlert::Awake() {
    const engine::Ref<ProfileAlert> self = this;
    pageOpened_ = UIProfileScreen::onProfilePageOpened.Subscribe(this, [self] {
        if (self && self->alert) self->alert->SetActive(false);
    });
}

void ProfileAlert::Start() {
    if (alert) alert->SetActive(SecurePrefs::GetBool(kLastStateKey, false));
    StartCoroutine(RefreshLoop());
}

engine::Routine ProfileAlert::RefreshLoop() {
    while (true) {
        co_yield engine::WaitForSeconds(kRefreshSeconds);
        // Waits for the query to finish before the next delay begins, so the loop's own queries
        // never overlap.
        co_yield Refresh();
    }
}

engine::Task<void> ProfileAlert::Refresh() {
    const engine::Ref<ProfileAlert> self = this;
    const KorrinSDK::ShardCardApi::RarityCounts counts = co_await KorrinSDK::ShardCardApi::GetUserShardCards();
    // The component may be destroyed during the await, so no member is touched before this test.
    if (!self) co_return;
    // A drop counts as well as a rise: stored 3, now 2, lights the dot.
    const bool changed = counts.bronze != SecurePrefs::GetInt(kBronzeKey, 0) ||
                         counts.silver != SecurePrefs::GetInt(kSilverKey, 0) ||
                         counts.gold != SecurePrefs::GetInt(kGoldKey, 0);
    if (!changed) co_return;
    SecurePrefs::SetInt(kGoldKey, counts.gold);
    SecurePrefs::SetInt(kSilverKey, counts.silver);
    SecurePrefs::SetInt(kBronzeKey, counts.bronze);
    if (alert) alert->SetActive(true);
}

void ProfileAlert::StoreState() const {
    SecurePrefs::SetBool(kLastStateKey, alert && alert->activeInHierarchy());
}

void ProfileAlert::OnApplicationQuit() { StoreState(); }

void ProfileAlert::OnDestroy() {
    StoreState();
    UIProfileScreen::onProfilePageOpened.Unsubscribe(pageOpened_);
}
