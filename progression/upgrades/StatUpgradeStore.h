// What carries stat upgrades' levels and shows them: StatUpgradeSourceComponent keeps one stat
// upgrade's level in a character's record (and recomputes its stats when it loads);
// UpgradeAffectView writes an upgrade's stats on screen; StatUpgradeStore owns the saved levels
// of a list of stat-upgrade definitions, as one record "<id>.saveData" of
// {"<upgrade id>": {"level": n}, ...}. The store writes its record whenever a listed level
// changes and when the app pauses, loses focus or quits, and refreshes every listed upgrade's
// stats once its record has loaded. Scene components; main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "progression/upgrades/StatUpgradeScriptable.h"

enum class UpgradeSource { SCRIPTABLE = 0, COMPONENT = 1, INTERFACE = 2 };

class StatUpgradeSourceComponent : public CharacterComponent {
public:
    // The upgrade chosen by upgradeSource, or none.
    IStatUpgrade* GetSource() const;
    // The id of the source's stat ("" without one).
    std::string GetSaveName() const override;
    // The source's {"level": n}; an empty object without a source.
    engine::Json SaveToJson() override;
    // The source loads the level, then announces it, so its stats follow the loaded level.
    void LoadFromJson(const engine::Json& node) override;

    UpgradeSource upgradeSource = UpgradeSource::SCRIPTABLE;
    engine::Ref<StatUpgradeScriptable> statUpgradeScriptable;
    engine::Ref<UpgradeComponent> statUpgradeComponent;
    // Any object that is an IStatUpgrade, an IPurchasable and an IJsonSaveable.
    engine::Ref<engine::Object> statUpgradeInterface;

private:
    Vanto::Core::IPurchasable* SourcePurchasable() const;
    IJsonSaveable* SourceJson() const;
};

class UpgradeAffectView : public engine::MonoBehaviour {
public:
    void Bind(StatUpgradeScriptable* value);
    // The upgrade's stats, one per line; empty without an upgrade.
    void Refresh();
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<StatUpgradeScriptable> upgrade;
    engine::Ref<engine::Text> affect;

private:
    void Follow();
    void StopFollowing();

    engine::Ref<StatUpgradeScriptable> followed_;
    engine::SubscriptionId subscription_ = 0;
};

class StatUpgradeStore : public SaveableEntity {
public:
    static StatUpgradeScriptable* FindByStatId(std::string_view id);
    static StatUpgradeScriptable* FindByStat(const Vanto::Stats::StatReference& stat);

    // Registers the instance, follows every listed upgrade's level, loads the record, then
    // recomputes every listed upgrade's stats for its loaded level.
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // {"<id>": {"level": n}} for every listed upgrade whose own record has an entry.
    engine::Json SaveToJson() override;
    // Each key sets the level of the first listed upgrade with that id, silently; other keys
    // are skipped.
    void LoadFromJson(const engine::Json& node) override;

    static inline engine::Ref<StatUpgradeStore> instance;
    std::vector<engine::Ref<StatUpgradeScriptable>> statUpgradeScriptables;
};
