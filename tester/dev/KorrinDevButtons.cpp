// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/dev/KorrinDevButtons.h"

#include <vector>

#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/utility/ReflectionUtility.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/scores/KorrinScoreManager.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/startup/GameTimeTracker.h"
#include "platform_features/treasure/TreasureSettings.h"

namespace KorrinSDK::DEV {

namespace {

// The fresh account record, so the client stores it and announces it.
engine::Task<void> RefreshUser() {
    // Both callers get here after awaiting a post, and play may have ended in the meantime, so the
    // check is made at this point and the fetch is skipped.
    if (!engine::Application::isPlaying()) co_return;
    co_await PlatformApiClient::DoGet<Data::User>(std::string("Users/Me"), true, false, true);
}

// The type is taken by value: the coroutine frame keeps its own copy across the await, independent
// of the loop variable in SendScore.
engine::Task<void> SendOneScore(CustomScoreType type) {
    type.AddScore(5);
    // The amount repeats the 5 passed to AddScore above; change both together or the local score
    // and the reported one drift apart.
    engine::Json body = {{"gameId", KorrinSettings::GetGameId()}, {"event", {{"amount", 5}, {"type", type.scoreType}}}};
    co_await PlatformApiClient::DoPost<engine::Json>(std::string("updatePlayTime"), std::move(body), true, false, false);
}

}  // namespace

// The reply to the post is not used, so the new balance reaches the client through the RefreshUser
// that follows. That order matters: fetched earlier, the record would still hold the old balance.
engine::Task<void> KorrinDevButtons::AddMote() {
    engine::Json body;
    body["amount"] = 1000;
    co_await PlatformApiClient::DoPost<engine::Json>(std::string("users/addBalance"), std::move(body), true, true, false);
    co_await RefreshUser();
}

// Collects one task per score type and completes when all of them have, instead of awaiting each
// in turn. With no score types the list is simply empty.
engine::Task<void> KorrinDevButtons::SendScore() {
    std::vector<engine::Task<void>> sends;
    for (const CustomScoreType& type : KorrinScoreManager::GetScoreTypes()) sends.push_back(SendOneScore(type));
    co_await engine::WhenAll(std::move(sends));
}

// Sends a play time of 60 together with a last claim many years back. Unlike AddMote and
// FakeAdWatched, it does not fetch the user record afterwards.
engine::Task<void> KorrinDevButtons::ResetPiggyBank() {
    engine::Json body = {{"piggyBankPlayTime", 60}, {"lastClaim", "2012-11-04T14:51:06.157Z"},
                         {"gameId", KorrinSettings::GetGameId()}};
    co_await PlatformApiClient::DoPost<engine::Json>(std::string("piggyBanks/test"), std::move(body), true, true, false);
}

engine::Task<void> KorrinDevButtons::FakeAdWatched() {
    engine::Json body = {{"type", "editor_test"}, {"gameId", KorrinSettings::GetGameId()}, {"method", "editor_test"},
                         {"revenue", 0.5}};
    co_await PlatformApiClient::DoPost<engine::Json>(std::string("ads"), std::move(body), true, true, false);
    co_await RefreshUser();
}

engine::Task<void> KorrinDevButtons::ResetData() {
    auto result = co_await PlatformApiClient::DoDelete<engine::Json>(std::string("users/me"));
    // A new login is started only once the account has been deleted; after a failed request the
    // current login is left alone.
    if (result.success) PlatformAuthManager::LoginUser();
}

void KorrinDevButtons::ClearStoredSettings() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
}

void KorrinDevButtons::FakeRewardedAction() {
    GameTimeTracker::OnDidRewardedAction();
}

engine::Task<void> TreasureDevButtons::RollTreasure() {
    // With no settings the coroutine finishes without awaiting anything.
    if (TreasureSettings* settings = TreasureSettings::Instance()) co_await settings->CheckCanGetTreasure();
}

void TreasureDevButtons::SpawnTreasure() {
    if (TreasureSettings* settings = TreasureSettings::Instance()) settings->SpawnChest();
}

}  // namespace KorrinSDK::DEV

namespace Velloran::TesterGUI {

// Registration under ITesterGUIFoldout is how CreateToolInstances finds this section; without it
// the panel would not list it.
VELLORAN_REGISTER(KorrinDevFoldout, "Velloran.TesterGUI.KorrinDevFoldout", ITesterGUIFoldout) {}

// The lambdas capture nothing, so they depend on neither this section nor the factory. The
// returned tasks are dropped, so a button does not show when its request has finished.
void KorrinDevFoldout::FillContent(IElementFactory& factory) {
    using KorrinSDK::DEV::KorrinDevButtons;
    factory.AddButton("Add 1000 reward currency", [] { KorrinDevButtons::AddMote(); });
    factory.AddButton("Send scores", [] { KorrinDevButtons::SendScore(); });
    factory.AddButton("Fake ad watched", [] { KorrinDevButtons::FakeAdWatched(); });
    factory.AddButton("Fake rewarded action", [] { KorrinDevButtons::FakeRewardedAction(); });
    factory.AddButton("Roll a treasure chest", [] { KorrinSDK::DEV::TreasureDevButtons::RollTreasure(); });
    factory.AddButton("Place a treasure chest", [] { KorrinSDK::DEV::TreasureDevButtons::SpawnTreasure(); });
    // From here on the actions reset or delete something, so they ask first; the buttons above act
    // on the first press.
    factory.AddConfirmation("Reset piggy bank", [] { KorrinDevButtons::ResetPiggyBank(); });
    factory.AddConfirmation("Delete the platform account", [] { KorrinDevButtons::ResetData(); });
    factory.AddConfirmation("Clear all stored settings", [] { KorrinDevButtons::ClearStoredSettings(); });
}

}  // namespace Velloran::TesterGUI

#endif  // GAME_TESTER_PANEL
