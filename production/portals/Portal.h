// Portal: the scene object at the end of an island that leads on to the next one. The player
// deposits the portal's required resources at its station; once every requirement is met the
// portal is completed, then built over its build time, measured against the UTC time of a
// world-time service (never the device clock), and finally opened: the player walking into it
// fades to the target island. The build start time, the deposits and the onboarding and
// completion flags persist. The last portal to wake is the scene's EndPortal. A scene object;
// main thread; the time requests complete asynchronously and resume on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Graphic.h"
#include "production/inventory/ResourceInventory.h"
#include "production/portals/UIPortalRequirementsScreen.h"
#include "production/portals/WorldTimeClock.h"
#include "world/islands/IslandScene.h"

class ActionStation;
class CharacterBase;
class CollectorTriggerRelay;
class InventoryList;

class Portal : public engine::MonoBehaviour {
public:
    // The interaction point's authored events reach OnInteractionPointEnter / Exit by name.
    Portal();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

    // True without requirements, or when the portal holds every required amount.
    bool HasAllInputs() const;
    // Required minus held; 0 for a resource that is not required; may be negative.
    int GetRemaining(const ResourceReference& resource) const;
    // Plain stored setting "Onboarded.DepositResource" is 1.
    static bool IsDepositOnboarded() { return engine::PlayerPrefs::GetInt("Onboarded.DepositResource", 0) == 1; }
    // The required ids, each followed by one blank.
    std::string InputIds() const;
    std::string InventoryName() const;
    // The stored build start: the world-time text as received, under the active scene's name.
    std::string UnlockTimeKey() const;
    bool HasStoredStartTime() const;
    // The stored build start; the zero date-time when none is stored or it does not parse.
    engine::DateTime portalCompleteTime() const;

    // Sets the portal's objects for its state; callers need not wait.
    engine::Task<void> RefreshPortalObjects(bool enabled);
    // Fetches the current UTC time and stores it as the build start.
    engine::Task<void> GetTime();
    // The remaining build time, or none when no start is stored or the time cannot be had.
    engine::Task<std::optional<engine::TimeSpan>> portalTimeLeft();

    bool CanDeposit(CharacterBase* character);
    void DepositResources(CharacterBase* character);
    void ShowRequirements();
    void OnInteractionPointEnter();
    void OnInteractionPointExit();
    void OnUnlockTimeStored();

    // The countdown text: total hours (at least two digits), minutes and seconds.
    static std::string FormatTimeLeft(engine::TimeSpan remaining);

    engine::Event<> onPortalEntered;
    static inline engine::Event<> onResourceOnboarded;
    static inline engine::Event<Portal*> onCompletedPortal;
    engine::Ref<engine::Transform> SpawnPoint;
    IslandScene tranisitionScene = IslandScene::NONE;
    engine::Ref<engine::Collider> collider;
    bool unlocksIsland = false;
    IslandScene islandUnlockKey = IslandScene::NONE;
    std::vector<ResourceInventoryItem> inputResources;
    std::vector<engine::Ref<engine::GameObject>> unlockedPortalItems;
    engine::Ref<InventoryList> inventoryDisplay;
    engine::Ref<CollectorTriggerRelay> depositTriggerPoint;
    engine::Ref<engine::GameObject> buildTimeUI;
    engine::Ref<engine::Text> timeLeftText;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> loadingUI;
    bool transitionStarted = false;
    engine::TimeSpan timeLeft = engine::TimeSpan::Zero;
    static inline engine::Ref<Portal> EndPortal;
    engine::Ref<ActionStation> station;
    std::shared_ptr<ResourceInventory> inventory;
    bool errorShown = false;
    std::function<void()> onUnlockTimeStored;
    float PortalBuildTime = 0;  // hours; 0 opens as soon as the requirements are met
    engine::Event<> onStartedOnboarding;
    engine::Event<> onEndedOnboarding;
    engine::Event<> onPortalBuilt;
    engine::Ref<engine::GameObject> onDepositEffect;
    engine::Ref<engine::Sprite> timerTaskIMG;

private:
    engine::Task<void> EnterPortal();
    engine::Task<void> ResumeFromBackground();
    engine::Routine Countdown();
    PortalBuildRequirementData WaitingRow() const;
    void OpenPortal();
    void HideDepositPoint();
};
