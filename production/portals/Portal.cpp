/*
 * Runs a portal that is fed resources, takes time to build and then carries the player to another
 * scene. Deposits move resources from the backpack into the portal's own inventory; once the
 * requirements are met, GetTime stores a start time from the world clock and the build time counts
 * from there. RefreshPortalObjects is the hub: deposits, a newly stored time, an expired countdown
 * and a return to the application lead to it, and it opens the portal or starts Countdown. The
 * portal can be destroyed during a clock request, so code that resumes afterwards checks a Ref
 * before touching it.
 */
#include "production/portals/Portal.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "ads/analytics/AnalyticsLogger.h"
#include "characters/character/CharacterBase.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/position/CharacterPositionSaver.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/diag/Debug.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_features/popup/MessagePopup.h"
#include "production/effects/HarvestEffects.h"
#include "production/ui/InventoryList.h"
#include "progression/balance/GlimmoraSettings.h"
#include "world/interaction/ActionStation.h"
#include "world/islands/IslandSceneManager.h"
#include "world/transitions/FadeTransition.h"
#include "world/triggers/WorldTriggers.h"
#include "world/ui/SmallPanels.h"

ENGINE_REGISTER(Portal, "Portal", engine::MonoBehaviour) {
    type.Field("SpawnPoint", &Portal::SpawnPoint)
        .Field("tranisitionScene", &Portal::tranisitionScene)
        .Field("collider", &Portal::collider)
        .Field("unlocksIsland", &Portal::unlocksIsland)
        .Field("islandUnlockKey", &Portal::islandUnlockKey)
        .Field("inputResources", &Portal::inputResources)
        .Field("unlockedPortalItems", &Portal::unlockedPortalItems)
        .Field("inventoryDisplay", &Portal::inventoryDisplay)
        .Field("depositTriggerPoint", &Portal::depositTriggerPoint)
        .Field("buildTimeUI", &Portal::buildTimeUI)
        .Field("timeLeftText", &Portal::timeLeftText)
        .Field("canvas", &Portal::canvas)
        .Field("loadingUI", &Portal::loadingUI)
        .Field("PortalBuildTime", &Portal::PortalBuildTime)
        .Field("onDepositEffect", &Portal::onDepositEffect)
        .Field("timerTaskIMG", &Portal::timerTaskIMG);
}

namespace {

constexpr float kRetrySeconds = 3;
// Countdown takes this off timeLeft on a pass, so it has to match the one second that Countdown
// waits between passes.
const engine::TimeSpan kOneSecond = engine::TimeSpan::FromSeconds(1);

// The portal's progress lines are written only in debug builds of the platform settings.
void DebugLog(const std::string& message) {
    if (KorrinSDK::KorrinSettings::IsDebugMode()) engine::Debug::Log(message);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

bool IsPlayer(CharacterBase* character) { return character && dynamic_cast<PlayerCharacterBase*>(character); }

void PlaySound(void (SimpleSoundManager::*play)()) {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) (sounds->*play)();
}

}  // namespace

// ---- Requirements --------------------------------------------------------------------------------------

bool Portal::HasAllInputs() const {
    // With no requirements the loop does not run and the answer is true, even without an
    // inventory. With requirements, a missing inventory counts as not met.
    for (const ResourceInventoryItem& input : inputResources)
        if (!inventory || inventory->GetAmount(input.resource) < input.amount) return false;
    return true;
}

// Goes below zero when more was deposited than required: 20 required and 25 held gives -5. A
// resource that is not required gives 0.
int Portal::GetRemaining(const ResourceReference& resource) const {
    for (const ResourceInventoryItem& input : inputResources)
        if (input.resource.type == resource.type) return input.amount - (inventory ? inventory->GetAmount(resource) : 0);
    return 0;
}

std::string Portal::InputIds() const {
    std::string ids;
    for (const ResourceInventoryItem& input : inputResources) ids += input.resource.type + " ";
    return ids;
}

// The object's name and the scene's name are part of the stored key, so renaming either makes the
// portal start from a different, usually empty, record.
std::string Portal::InventoryName() const { return "portalInventory-" + gameObject()->name() + ActiveSceneName(); }

// Built from the scene alone, so portals in the same scene share one stored time.
std::string Portal::UnlockTimeKey() const { return ActiveSceneName() + "_PORTAL_UNLOCK_TIME"; }

bool Portal::HasStoredStartTime() const { return SecurePrefs::HasKey(UnlockTimeKey()); }

// Despite its name this is the moment the build began, as GetTime stored it; portalTimeLeft adds
// the build hours to it. A missing or unreadable entry gives a default DateTime.
engine::DateTime Portal::portalCompleteTime() const {
    if (!HasStoredStartTime()) return engine::DateTime();
    engine::DateTime stored;
    return engine::DateTime::TryParse(SecurePrefs::GetString(UnlockTimeKey()), stored,
                                      engine::DateTimeStyles::AdjustToUniversal)
               ? stored
               : engine::DateTime();
}

// ---- Lifecycle -----------------------------------------------------------------------------------------

void Portal::Awake() {
    EndPortal = this;
    onUnlockTimeStored = [this] { OnUnlockTimeStored(); };
    if (inputResources.empty()) {
        RefreshPortalObjects(false);
        return;
    }
    inventory = std::make_shared<ResourceInventory>(InventoryName());
    // The required amounts are scaled in place, once, before Start binds the display to them. In
    // the default rounding mode nearbyint takes halves to the even number: 5 at a multiplier of
    // 0.5 is 2.5 and becomes 2, while 7 is 3.5 and becomes 4.
    for (ResourceInventoryItem& input : inputResources)
        input.amount = static_cast<int>(std::nearbyint(input.amount * GlimmoraSettings::portalResourcesMutliplier));
    ActionStation* deposit = gameObject()->AddComponent<ActionStation>();
    deposit->SetAction(StationAction::COLLECT_RESOURCE, CharacterAnimator::Type::COLLECT_RESOURCE, false)
        ->SetAllowUseCheck([this](CharacterBase* character) { return CanDeposit(character); })
        ->AddBeginEndHandlers([this](CharacterBase* character) { DepositResources(character); }, nullptr);
    station = deposit;
}

void Portal::Start() {
    // For a portal without requirements HasAllInputs is true, so this call replaces the closed
    // state that Awake asked for.
    RefreshPortalObjects(HasAllInputs());
    if (inputResources.empty() || !inventory) return;  // requirements given after waking have no store
    if (inventoryDisplay) inventoryDisplay->Bind(inventory.get(), inputResources);
    if (inventory->GetItems().empty())
        for (const ResourceInventoryItem& input : inputResources) inventory->Add(input.resource, 0);
    engine::Ref<Portal> self(this);
    // Raised from the invoker, not from inside Start, so both the portal's existence and the
    // onboarding state are checked when the call runs.
    DelayedInvoker::Schedule([self] {
        if (self && !IsDepositOnboarded()) self->onStartedOnboarding.Raise();
    }, 0);
}

void Portal::OnDestroy() {
    onUnlockTimeStored = nullptr;
    // A portal that woke later may have taken over the static reference, so it is cleared only
    // while it still points here.
    if (EndPortal.get() == this) EndPortal = {};
}

void Portal::OnUnlockTimeStored() { RefreshPortalObjects(HasAllInputs()); }

// ---- Deposits ------------------------------------------------------------------------------------------

bool Portal::CanDeposit(CharacterBase* character) {
    if (!IsPlayer(character) || !character->inventory) return false;
    // One unit of one required resource is enough. What the portal already holds is not
    // considered, so a deposit stays possible after the requirements are met.
    int carried = 0;
    for (const ResourceInventoryItem& input : inputResources) carried += character->inventory->GetAmount(input.resource);
    return carried > 0;
}

void Portal::DepositResources(CharacterBase* character) {
    if (!IsPlayer(character) || !character->inventory || !inventory) return;
    std::vector<ResourceTransfer> transfers;
    bool found = false;
    // Takes the whole held amount of each required resource, not just what is still lacking, and
    // merges entries of the same type: wood held as 3 and 4 becomes one transfer of 7.
    for (const ResourceInventoryItem& held : character->inventory->GetItems()) {
        const bool required = std::any_of(inputResources.begin(), inputResources.end(),
                                          [&](const ResourceInventoryItem& i) { return i.resource.type == held.resource.type; });
        if (!required) continue;
        found = true;
        auto it = std::find_if(transfers.begin(), transfers.end(),
                               [&](const ResourceTransfer& t) { return t.resource.type == held.resource.type; });
        if (it == transfers.end()) it = transfers.insert(transfers.end(), ResourceTransfer(held.resource, 0));
        it->amount += held.amount;
    }
    if (!found) {
        ShowRequirements();
        if (UIPortalRequirementsScreen* screen = UIPortalRequirementsScreen::Instance.get()) screen->Show();
        return;
    }
    // The portal is credited at once, before the models fly, so the checks below already see the
    // new amounts. Working from transfers, a separate copy, lets RemoveMany change the backpack's
    // list freely.
    for (const ResourceTransfer& transfer : transfers) inventory->Add(transfer.resource, transfer.amount);
    PlaySound(&SimpleSoundManager::PlayResourceSell);
    engine::Ref<Portal> self(this);
    // Runs when the removal reports that it is done, possibly after the portal is gone: the
    // haptics play regardless, the effect needs the portal's position.
    character->inventory->RemoveMany(transfers, transform()->position(), true, [self] {
        Haptics::Play(HapticPreset::LightImpact);
        if (self && self->onDepositEffect)
            engine::Instantiate(self->onDepositEffect.get(), self->transform()->position(),
                                        engine::Quaternion::identity);
    });
    RefreshPortalObjects(HasAllInputs());
    if (!HasAllInputs()) return;
    onCompletedPortal.Raise(this);
    PlaySound(&SimpleSoundManager::PlayPositiveAction);
    const std::string island = IslandSceneName(IslandSceneManager::instance()->GetCurrentIsland());
    const std::string trackedKey = "TRACKED_COMPLETION_" + island;
    // The stored flag limits only the analytics event to once per island. The completion event,
    // sound and confetti run for any deposit that ends with the requirements met.
    if (engine::PlayerPrefs::GetInt(trackedKey, 0) != 1) {
        AnalyticsLogger::LogEvent("PORTAL_COMPLETED_" + island);
        engine::PlayerPrefs::SetInt(trackedKey, 1);
    }
    HarvestEffects::PlayConfetti(transform()->position());
}

// ---- Requirements screen -------------------------------------------------------------------------------

PortalBuildRequirementData Portal::WaitingRow() const {
    // Progress is the elapsed share of the build time: 2 hours are 7200 seconds, so with 1800 left
    // the row shows 0.75. A build time of zero counts as complete and avoids a division by zero.
    const double total = PortalBuildTime * 3600.0;
    const double left = timeLeft.TotalSeconds();
    return {timerTaskIMG, "Waiting for portal", total > 0 ? static_cast<float>((total - left) / total) : 1.0f};
}

// Only refreshes the rows; callers that want the screen visible call Show afterwards. Once the
// inputs are complete, a single waiting row replaces the resource rows.
void Portal::ShowRequirements() {
    UIPortalRequirementsScreen* screen = UIPortalRequirementsScreen::Instance.get();
    std::vector<PortalBuildRequirementData> rows;
    if (HasAllInputs()) {
        rows.push_back(WaitingRow());
    } else {
        for (const ResourceInventoryItem& input : inputResources) {
            const int held = inventory ? inventory->GetAmount(input.resource) : 0;
            DebugLog("item: " + std::to_string(held) + " amount " + std::to_string(input.amount));
            const Resource* definition = input.resource.GetResource();
            // The fraction is not clamped: 5 of 20 gives 0.25, and 25 of 20 gives 1.25. A required
            // amount of zero shows as complete.
            rows.push_back({definition ? definition->icon : engine::Ref<engine::Sprite>(), "Gather " + input.resource.type,
                            input.amount > 0 ? static_cast<float>(held) / static_cast<float>(input.amount) : 1.0f});
        }
    }
    if (screen) screen->Refresh(rows);
}

Portal::Portal() {
    RegisterMessage("OnInteractionPointEnter", [this] { OnInteractionPointEnter(); });
    RegisterMessage("OnInteractionPointExit", [this] { OnInteractionPointExit(); });
}

void Portal::OnInteractionPointEnter() {
    if (IsDepositOnboarded()) {
        ShowRequirements();
        if (UIPortalRequirementsScreen* screen = UIPortalRequirementsScreen::Instance.get()) screen->Show();
        return;
    }
    PortalIntroPopup* popup = PortalIntroPopup::instance.get();
    // Without a popup nothing is recorded or raised, so the introduction is not marked as seen by
    // a visit that could not show it.
    if (!popup) return;
    popup->Show();
    engine::PlayerPrefs::SetInt("Onboarded.DepositResource", 1);
    onEndedOnboarding.Raise();
    onResourceOnboarded.Raise();
}

void Portal::OnInteractionPointExit() {
    UIPortalRequirementsScreen* screen = UIPortalRequirementsScreen::Instance.get();
    if (screen && screen->IsShowing()) screen->Hide();
}

// ---- Build state ---------------------------------------------------------------------------------------

void Portal::HideDepositPoint() {
    if (!depositTriggerPoint) return;
    // The whole parent object is hidden, along with whatever else sits under it; a trigger point
    // without a parent stays visible.
    if (engine::Transform* parent = depositTriggerPoint->transform()->parent()) parent->gameObject()->SetActive(false);
}

void Portal::OpenPortal() {
    DebugLog("portal enabled");
    if (inventoryDisplay) inventoryDisplay->gameObject()->SetActive(false);
    SetShown(canvas, false);
    const bool complete = HasAllInputs();
    for (const auto& item : unlockedPortalItems) SetShown(item, complete);
    if (collider) collider->set_enabled(true);
    HideDepositPoint();
}

// Resets the view to closed first, then decides what to show. The flag is the caller's view of
// whether the requirements are met, whereas HasAllInputs is asked again where the answer matters
// after the wait.
engine::Task<void> Portal::RefreshPortalObjects(bool enabled) {
    engine::Ref<Portal> self(this);
    SetShown(loadingUI, false);
    for (const auto& item : unlockedPortalItems) SetShown(item, false);
    SetShown(canvas, true);
    DebugLog("refresing portal");
    StopAllCoroutines();
    SetShown(buildTimeUI, false);
    if (inventoryDisplay) inventoryDisplay->gameObject()->SetActive(!enabled);

    // Requirements met but no start time yet: GetTime stores one and then calls
    // onUnlockTimeStored, which runs this method again. That second pass finds the stored time and
    // goes on below.
    if (enabled && !HasStoredStartTime() && PortalBuildTime > 0) {
        GetTime();
        co_return;
    }
    if (HasAllInputs() && PortalBuildTime == 0) {
        if (inventoryDisplay) inventoryDisplay->gameObject()->SetActive(false);
        HideDepositPoint();
    }
    // Empty when no start time is stored or the clock gave no answer; timeLeft then keeps its
    // earlier value.
    const std::optional<engine::TimeSpan> remaining = co_await portalTimeLeft();
    if (!self) co_return;

    if (enabled && (PortalBuildTime == 0 || timeLeft <= engine::TimeSpan::Zero)) {
        if (HasAllInputs()) SetShown(loadingUI, true);
        // Because timeLeft may be old, a portal with a build time opens only on an answer obtained
        // in this call. If the clock failed, the build timer is shown and the countdown starts
        // instead.
        if (PortalBuildTime == 0 || (remaining && *remaining <= engine::TimeSpan::Zero)) {
            OpenPortal();
            co_return;
        }
        DebugLog("portal waiting to be built");
        SetShown(loadingUI, false);
        SetShown(buildTimeUI, true);
        StopAllCoroutines();
    } else {
        DebugLog("portal waiting to be built");
        SetShown(loadingUI, false);
        if (enabled) SetShown(buildTimeUI, true);
        StopAllCoroutines();
    }
    // No wait lies between the stop in either branch above and this start, so refreshes that
    // overlap during the clock request still leave a single countdown running.
    StartCoroutine(Countdown());
    if (collider) collider->set_enabled(false);
}

engine::Task<void> Portal::GetTime() {
    engine::Ref<Portal> self(this);
    bool stored = false;
    try {
        WorldTimeClock::Answer answer = co_await WorldTimeClock::RequestUtcNow();
        if (!self) co_return;
        if (answer.ok) {
            SecurePrefs::SetString(UnlockTimeKey(), answer.text);
            DebugLog("set portal completed time to: " + answer.text);
            stored = true;
        }
    } catch (const std::exception& error) {
        DebugLog(std::string("portal time request failed: ") + error.what());
    }
    // Repeated here because a request that threw skipped the check inside the try block.
    if (!self) co_return;
    if (stored) {
        if (onUnlockTimeStored) onUnlockTimeStored();
        co_return;
    }
    // The notice appears on the first failure only; the flag set below keeps later retries silent
    // while they go on every kRetrySeconds.
    if (!errorShown) {
        MessagePopup::ShowPreset(PresetMessageType::ERROR, std::make_shared<PortalWifiNoticeContent>(), [] {
            if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(false);
        });
    }
    DelayedInvoker::Schedule([self] {
        if (self) self->GetTime();
    }, kRetrySeconds);
    errorShown = true;
}

engine::Task<std::optional<engine::TimeSpan>> Portal::portalTimeLeft() {
    if (!HasStoredStartTime()) co_return std::nullopt;
    engine::Ref<Portal> self(this);
    // Start and build time are copied before the wait, so the remaining time can be worked out
    // even if the portal is destroyed meanwhile; only the write to timeLeft needs it alive.
    const engine::DateTime start = portalCompleteTime();
    const double hours = PortalBuildTime;
    try {
        WorldTimeClock::Answer answer = co_await WorldTimeClock::RequestUtcNow();
        if (!answer.ok) co_return std::nullopt;
        // A build of 2 hours begun at 10:00 has 30 minutes left at 11:30 and minus 15 minutes at
        // 12:15. Zero or less means finished.
        const engine::TimeSpan remaining = (start + engine::TimeSpan::FromHours(hours)) - answer.now;
        if (self) self->timeLeft = remaining;
        co_return remaining;
    } catch (const std::exception& error) {
        DebugLog(std::string("portal time request failed: ") + error.what());
        co_return std::nullopt;
    }
}

std::string Portal::FormatTimeLeft(engine::TimeSpan remaining) {
    // Fractions of a second are cut off toward zero and the sign is printed separately: 3725.9
    // seconds give 01:02:05, and -65 seconds give -00:01:05. Hours do not wrap into days, so 100
    // hours print as 100:00:00.
    const int64_t seconds = remaining.Ticks() / engine::TimeSpan::TicksPerSecond;
    const int64_t shown = seconds < 0 ? -seconds : seconds;
    char text[40];
    std::snprintf(text, sizeof text, "%s%02lld:%02lld:%02lld", seconds < 0 ? "-" : "",
                  static_cast<long long>(shown / 3600), static_cast<long long>(shown / 60 % 60),
                  static_cast<long long>(shown % 60));
    return text;
}

engine::Routine Portal::Countdown() {
    for (;;) {
        if (!HasStoredStartTime()) {
            if (timeLeftText) timeLeftText->set_text("no wifi");
            co_yield engine::WaitForSecondsRealtime(1);
            continue;
        }
        // Exactly zero is treated as having no reading, so the clock is asked. The result is not
        // awaited here; it arrives through timeLeft and is picked up on a later pass.
        if (timeLeft == engine::TimeSpan::Zero) {
            portalTimeLeft();
        } else if (timeLeft > engine::TimeSpan::Zero) {
            // Counts down locally between clock answers. From 1.5 seconds it goes to 0.5, then to
            // -0.5, and the pass after that takes the branch below.
            timeLeft -= kOneSecond;
        } else {
            // Refreshing stops every routine of the portal, this one included: it runs on the next tick.
            engine::Ref<Portal> self(this);
            DelayedInvoker::Schedule([self] {
                if (self) self->RefreshPortalObjects(self->HasAllInputs());
            }, 0);
            co_return;
        }
        if (timeLeftText) timeLeftText->set_text(timeLeft == engine::TimeSpan::Zero ? "no wifi" : FormatTimeLeft(timeLeft));
        if (HasAllInputs())
            if (UIPortalRequirementsScreen* screen = UIPortalRequirementsScreen::Instance.get())
                screen->Refresh({WaitingRow()});
        co_yield engine::WaitForSecondsRealtime(1);
    }
}

// ---- Entering ------------------------------------------------------------------------------------------

void Portal::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->gameObject()->name() != "Collector" || transitionStarted) return;
    EnterPortal();
}

engine::Task<void> Portal::EnterPortal() {
    engine::Ref<Portal> self(this);
    if (PortalBuildTime > 0) {
        // The local value turns away an early entry without a clock request; a fresh answer must
        // then confirm that the build is over, and no answer means no entry.
        if (timeLeft > engine::TimeSpan::Zero) co_return;
        const std::optional<engine::TimeSpan> remaining = co_await portalTimeLeft();
        // transitionStarted is checked again because another entry may have begun the transition
        // during the wait.
        if (!self || !remaining || *remaining > engine::TimeSpan::Zero || transitionStarted) co_return;
    }
    if (PlayerCharacter* player = PlayerCharacter::localPlayer.get())
        if (player->characterPersistentLocation) player->characterPersistentLocation->ClearSavedPosition();
    onPortalBuilt.Raise();
    onPortalEntered.Raise();
    // A portal without a target scene has still raised both events, and since transitionStarted
    // stays false it can do so again on the next entry.
    if (tranisitionScene == IslandScene::NONE) co_return;
    transitionStarted = true;
    if (FadeTransition* fade = FadeTransition::instance.get()) fade->FadeOut(tranisitionScene);
    if (unlocksIsland) {
        PlaySound(&SimpleSoundManager::PlayTeleport);
        IslandSceneManager::UnlockIsland(islandUnlockKey);
    }
}

void Portal::OnApplicationFocus(bool focused) {
    if (focused) ResumeFromBackground();
}

void Portal::OnApplicationPause(bool paused) {
    if (!paused) ResumeFromBackground();
}

engine::Task<void> Portal::ResumeFromBackground() {
    engine::Ref<Portal> self(this);
    // The locally counted time may be out of date after a pause, so the countdown stops before the
    // clock is asked; the refresh starts a new one if the portal is not ready.
    StopAllCoroutines();
    co_await portalTimeLeft();
    if (self) self->RefreshPortalObjects(self->HasAllInputs());
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    // These members are static, so they do not go away with a portal instance.
    Portal::EndPortal = {};
    Portal::onResourceOnboarded.Clear();
    Portal::onCompletedPortal.Clear();
});
}  // namespace
