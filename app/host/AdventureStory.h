// AdventureStory: tells the event log what the player does beside the duels and the islands: a
// catch fished ("fish caught: Ripplefin", "fish caught: 25 coins", "fish caught: nothing"), an egg
// set hatching ("egg hatching: Sprig lv 1 in 30 s"; the hatch itself is told as the creature is
// tamed), an upgrade bought ("upgrade bought: damage_upgrade lv 1"), a mission collected
// ("mission collected: Tame 1 Glimmora (5 energy)"), an achievement redeemed by its title ("achievement
// redeemed: Capture Thornback") and a rewarded video skipped with the skip-ad currency ("rewarded
// video skipped: 1 Energy paid (4 left)"). It listens to the game's static events and to the
// engine's log (the ads manager's skip has no event of its own), and looks once a frame at the
// levels of the upgrades screens of the scene, found once after it loaded. Main thread; owned by the host for one engine run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class GameEventLog;
class QuestBase;
namespace Vanto::Core {
class IPurchasable;
}

class AdventureStory : public engine::EngineSystem {
public:
    explicit AdventureStory(GameEventLog& log) : log_(log) {}
    ~AdventureStory() override { Detach(); }
    AdventureStory(const AdventureStory&) = delete;
    AdventureStory& operator=(const AdventureStory&) = delete;

    // Call after the engine started: its start clears these events.
    void Attach();
    void Detach();

    // Looks at the upgrade levels after each frame's updates.
    int order() const override { return 1001; }
    void OnLateUpdate() override;
    void OnSceneUnloading() override;

private:
    void OnQuestListChanged();

    struct Upgrade {
        engine::Ref<engine::Object> owner;
        Vanto::Core::IPurchasable* purchasable = nullptr;
        int level = 0;
    };

    GameEventLog& log_;
    engine::SubscriptionId fished_ = 0, eggHatching_ = 0, quests_ = 0, redeemed_ = 0, logged_ = 0, loaded_ = 0;
    bool attached_ = false;
    // The mission quests active at the last change of the list, to tell which one was collected.
    std::vector<engine::Ref<QuestBase>> missions_;
    // The upgrades of the scene's upgrades screens by id, looked for once after each scene loaded.
    std::map<std::string, Upgrade> upgrades_;
    bool lookForUpgrades_ = false;
};
