/*
 * Loads the daily missions and switches on the group of objects that fits their state: loading, in
 * progress, claimable or claimed. Opening the panel starts getEventData, which checks for the
 * daily reset before it fetches the missions, because the reset zeroes the play time that the
 * progress bar then reads. A claimable mission leads on to GetCode, which schedules itself again
 * until a code arrives. Opening the invite sets a static flag, and the next focus or resume uses
 * it up to show the panel again. The loading coroutines hold a Ref to the panel and give up once
 * it is gone.
 */
#include "platform_features/community/CommunityMissionsPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"

using KorrinSDK::GameTimeTracker;
using KorrinSDK::PlatformApiClient;
using KorrinSDK::Data::EventData;

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

// A reply value as text: strings as they are, other values in their JSON form.
std::string ValueText(const engine::Json& value) {
    // For a string, dump() would add quotation marks: the value AB12 has to appear as AB12, not
    // "AB12", while the number 42 becomes 42 through dump().
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The flag is static and outlives the panel; left set, it would make the first focus of the next
// run show the panel.
ENGINE_RUN_RESET([] { CommunityMissionsPanel::inviteOpened = false; });

}  // namespace

void CommunityMissionsPanel::Awake() {
    instance = this;
    if (Verifybutton) Verifybutton->onClick.AddListener(this, [this] { OpenInvite(); });
    if (copybutton) copybutton->onClick.AddListener(this, [this] { CopyCode(); });
    PlatformPanel::Awake();
}

void CommunityMissionsPanel::OnDestroy() {
    // A panel that woke later has already taken over the instance and must keep it when this older
    // one goes.
    if (instance.get() == this) instance = nullptr;
}

void CommunityMissionsPanel::OpenInvite() {
    // Tested before the flag is set, so that a missing address does not make the next focus show
    // the panel.
    if (inviteUrl.empty()) {
        engine::Debug::LogWarning("Community missions: no invite address is set");
        return;
    }
    // Set before the call, so it is already in place when leaving the app raises focus or pause
    // events.
    inviteOpened = true;
    engine::Application::OpenURL(inviteUrl);
}

void CommunityMissionsPanel::ReturnFromInvite() {
    if (!inviteOpened) return;
    // One return to the app can be reported by both the focus and the pause callback; clearing the
    // flag first lets only the first of them show the panel.
    inviteOpened = false;
    Show(false);
}

void CommunityMissionsPanel::OnApplicationFocus(bool focused) {
    if (focused) ReturnFromInvite();
}

void CommunityMissionsPanel::OnApplicationPause(bool paused) {
    if (!paused) ReturnFromInvite();
}

void CommunityMissionsPanel::Show(bool /*instant*/) {
    getEventData();
    PlatformPanel::Show(false);
}

engine::Task<void> CommunityMissionsPanel::getEventData() {
    engine::Ref<CommunityMissionsPanel> self(this);
    // Switches off what an earlier load left on, so that two states never stand side by side.
    // codeSetup and flameSetup are not touched here because every branch of ShowMissions sets
    // both.
    SetActive(inProgressSetup, false);
    SetActive(redeemSetup, false);
    SetActive(codeLockedSetup, false);
    SetActive(codeUnLockedSetup, false);
    SetActive(claimedSetup, false);
    SetActive(loadingSetup, true);
    // Must finish before ShowMissions runs, or the bar would show the play time of the day before.
    co_await RefreshNewDay();
    if (!self) co_return;
    auto missions = co_await EventData::GetDiscordEvents();
    if (!self) co_return;
    // An empty list counts as a failed load, which lets ShowMissions read the first mission
    // without a test.
    if (missions && !missions->empty()) {
        ShowMissions(*missions);
        co_return;
    }
    engine::Debug::LogWarning("Community missions: the missions could not be loaded");
    SetActive(inProgressSetup, true);
    SetText(descriptionText, "an error occured, please try again shortly");
    PanelObject()->SetActive(false);
}

// Needs at least one mission. The first one supplies the minutes to play, while the state comes
// from all missions within the limit.
void CommunityMissionsPanel::ShowMissions(const std::vector<EventData>& all) {
    if (all.size() > kMaxMissions)
        engine::Debug::LogWarning("Community missions: " + std::to_string(all.size() - kMaxMissions) +
                                  " past the first " + std::to_string(kMaxMissions) + " are left out");
    // With 60 missions the warning reports 10 and the scans below cover the first 50; with 3, the
    // minimum keeps the end inside the vector.
    const auto end = all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), kMaxMissions));
    SetActive(loadingSetup, false);
    const int32_t minutes = all.front().parameters ? all.front().parameters->playTime : 0;
    SetText(descriptionText, "Play for <color=#FF7020>" + std::to_string(minutes) +
                                 " Minutes </color>& earn \n Tovel Flames");
    // Play time counts in seconds and the goal in minutes: 900 seconds against 30 minutes is 900 /
    // 1800 = 0.5. A goal of 0 would divide by zero, so the bar stays empty.
    if (progressSlider)
        progressSlider->set_value(minutes > 0 ? static_cast<float>(GameTimeTracker::GetTotalGameTime()) /
                                                    static_cast<float>(minutes * 60)
                                              : 0.0f);
    SetText(maxTimeText, std::to_string(minutes));

    // One open claim wins over missions already claimed: with one claimed and another claimable,
    // the code is still offered. The claimed state appears only when nothing is left to claim.
    const bool claimable =
        std::any_of(all.begin(), end, [](const EventData& mission) { return mission.canClaim && !mission.claimed; });
    const bool claimed = std::any_of(all.begin(), end, [](const EventData& mission) { return mission.claimed; });
    if (claimable) {
        SetActive(redeemSetup, true);
        SetActive(codeUnLockedSetup, true);
        SetActive(codeSetup, true);
        SetActive(flameSetup, true);
        // Replaces a code from an earlier load until GetCode brings the new one.
        SetText(codeText, "loading...");
        GetCode();
    } else if (claimed) {
        SetActive(claimedSetup, true);
        SetActive(codeSetup, false);
        SetActive(flameSetup, false);
    } else {
        SetActive(codeSetup, true);
        SetActive(flameSetup, true);
        SetActive(inProgressSetup, true);
        SetActive(codeLockedSetup, true);
        engine::Debug::Log("Got data: " + std::to_string(all.size()));
    }
}

engine::Task<void> CommunityMissionsPanel::GetCode() {
    engine::Ref<CommunityMissionsPanel> self(this);
    if (!self || !gameObject()) co_return;
    engine::Json payload{{"gameId", KorrinSDK::KorrinSettings::GetGameId()}};
    auto reply = co_await PlatformApiClient::DoPost<engine::Json>("discord/code", std::move(payload), true, false, false);
    if (!self) co_return;
    // The order matters: the record is tested before it is dereferenced, and it must be an object
    // before a key is looked up.
    if (reply.success && reply.record && reply.record->is_object() && reply.record->contains("code")) {
        // The code is the player's to redeem: it is shown, never logged.
        SetText(codeText, ValueText((*reply.record)["code"]));
        co_return;
    }
    // Any reply without a code leads here, and the attempts go on until one arrives or the panel
    // is destroyed. The callback captures the Ref rather than the bare pointer, as the panel may
    // go during the delay.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->GetCode();
        },
        kCodeRetrySeconds, "");
}

void CommunityMissionsPanel::CopyCode() {
    engine::Application::set_clipboard(codeText ? codeText->text() : std::string());
    SetText(copyText, "COPIED");
}

engine::Task<bool> CommunityMissionsPanel::RefreshNewDay() {
    auto reply = co_await PlatformApiClient::DoGet<engine::Json>("discord/shouldStartNewDay", true, false, true);
    // A failed or malformed reply leaves both the counters and the stored reset alone, so the next
    // load compares again.
    if (!reply.success || !reply.record || !reply.record->is_object()) co_return true;
    auto reset = reply.record->find("lastReset");
    if (reset == reply.record->end() || reset->is_null()) co_return true;
    const std::string text = ValueText(*reset);
    // Compares for difference, not for a later time: any changed value counts as a new reset.
    if (text != LoadLastReset()) {
        GameTimeTracker::SetCommunityTimer(0);
        GameTimeTracker::SetTotalGameTime(0);
        // Storing the value is what limits the zeroing to once per reset; the next load finds
        // equal texts and keeps the counters.
        SaveLastReset(text);
    }
    co_return true;
}

std::string CommunityMissionsPanel::LoadLastReset() {
    return engine::PlayerPrefs::GetString(kLastResetKey, "");
}

void CommunityMissionsPanel::SaveLastReset(const std::string& reset) {
    engine::PlayerPrefs::SetString(kLastResetKey, reset);
}

// ---- One mission --------------------------------------------------------------------------------

void CommunityRewardItem::Refresh(const EventData& mission) {
    missionData = mission;
    SetText(description, mission.description);
    // A mission without category parameters shows a reward of 0.
    const double flames = mission.categoryParameters ? mission.categoryParameters->flames : 0;
    for (auto& text : flameReward) SetText(text, engine::ToString(flames));
    SetActive(canClaimSetup, mission.canClaim);
    SetActive(cannotClaimSetup, !mission.canClaim);
    if (claimButton) claimButton->onClick.AddListener(this, [this] { OnClickClaim(); });
}

void CommunityRewardItem::OnClickClaim() {
    // The row only passes the click on; what a claim does is up to the subscribers.
    if (onClickClaim.HasSubscribers()) onClickClaim.Raise();
}

ENGINE_REGISTER(CommunityMissionsPanel, "CommunityMissionsPanel", PlatformPanel) {
    type.Field("Verifybutton", &CommunityMissionsPanel::Verifybutton)
        .Field("copybutton", &CommunityMissionsPanel::copybutton)
        .Field("progressSlider", &CommunityMissionsPanel::progressSlider)
        .Field("inProgressSetup", &CommunityMissionsPanel::inProgressSetup)
        .Field("redeemSetup", &CommunityMissionsPanel::redeemSetup)
        .Field("claimedSetup", &CommunityMissionsPanel::claimedSetup)
        .Field("flameSetup", &CommunityMissionsPanel::flameSetup)
        .Field("loadingSetup", &CommunityMissionsPanel::loadingSetup)
        .Field("codeSetup", &CommunityMissionsPanel::codeSetup)
        .Field("codeLockedSetup", &CommunityMissionsPanel::codeLockedSetup)
        .Field("codeUnLockedSetup", &CommunityMissionsPanel::codeUnLockedSetup)
        .Field("codeText", &CommunityMissionsPanel::codeText)
        .Field("maxTimeText", &CommunityMissionsPanel::maxTimeText)
        .Field("copyText", &CommunityMissionsPanel::copyText)
        .Field("descriptionText", &CommunityMissionsPanel::descriptionText)
        .Field("inviteUrl", &CommunityMissionsPanel::inviteUrl);
}
// missionData and onClickClaim are left out because they are filled at run time, by Refresh and by
// subscribers.
ENGINE_REGISTER(CommunityRewardItem, "CommunityRewardItem", engine::MonoBehaviour) {
    type.Field("description", &CommunityRewardItem::description)
        .Field("flameReward", &CommunityRewardItem::flameReward)
        .Field("claimButton", &CommunityRewardItem::claimButton)
        .Field("canClaimSetup", &CommunityRewardItem::canClaimSetup)
        .Field("cannotClaimSetup", &CommunityRewardItem::cannotClaimSetup);
}
