/*
 * Checks how upgrades turn a level into a cost, an affect, a text and applied stats, and how
 * levels survive a restart. Most tests build a scriptable in memory, set its mode and level, and
 * read the results straight from it. The store tests spawn a StatUpgradeStore around such
 * scriptables and look at the JSON it keeps under "statUpgrades". Scriptables outlive the store
 * object, so a simulated restart has to reset them by hand before a second store loads the record.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "engine/ui/Graphic.h"
#include "foundation/save/SaveStore.h"
#include "progression/upgrades/StatUpgradeScriptable.h"
#include "progression/upgrades/StatUpgradeStore.h"

namespace {

using engine::Json;
using engine::ScriptableObject;
using Vanto::Core::CostMode;
using Vanto::Stats::StatReference;

class UpgradeTest : public EconomyFixture {
protected:
    // The curve gives base + growth × level, so Linear(100, 50) yields 100 at level 0 and 150 at
    // level 1. The order of inputValues matters: base first, growth second.
    static GrowthFunctionReference Linear(double base, double growth) {
        GrowthFunctionReference curve;
        curve.function = engine::Resources::Load<GrowthFunction>("LinearGrowth");
        curve.inputValues = {base, growth};
        return curve;
    }
    static Vanto::Stats::Stat* StatById(const std::string& id) { return StatReference(id).Resolve(); }
    // A stat upgrade of "damage": affect 10 + 5 × level, cost 100 + 10 × level.
    static StatUpgradeScriptable* DamageUpgrade(const std::string& id = "damage-upgrade") {
        // Create takes the cost curve before the affect curve. Swapping them still compiles, since
        // both have the same type, but would change every number the tests expect.
        StatUpgradeScriptable* upgrade =
            StatUpgradeScriptable::Create(CurrencyReference("money"), Linear(100, 10), Linear(10, 5));
        upgrade->type = id;
        upgrade->statToModify = StatById("damage");
        return upgrade;
    }
    // The entity name "statUpgrades" is also the key under which tests read and seed the saved
    // record, so the two must stay the same. The scriptables are handed over in the setup
    // callback.
    StatUpgradeStore* SpawnStore(std::vector<StatUpgradeScriptable*> upgrades) {
        return SpawnEntity<StatUpgradeStore>("Store", "statUpgrades", [&](StatUpgradeStore& store) {
            for (StatUpgradeScriptable* upgrade : upgrades) store.statUpgradeScriptables.emplace_back(upgrade);
        });
    }
};

TEST_F(UpgradeTest, PresetAffectsSetTheLastLevelWhileCostsStayOnTheirCurve) {
    // The empty third argument leaves the upgrade without an affect curve, so its affects can only
    // come from the preset list.
    Upgrade* upgrade = Upgrade::Create(CurrencyReference("money"), Linear(100, 50), {});
    upgrade->affectMode = CostMode::PRESET_VALUES;
    upgrade->presetAffects = {5, 10, 20};
    // Three affects give a maximum of 3 although the list's last index is 2. Level 3 therefore has
    // no entry and its affect reads 0.
    EXPECT_EQ(upgrade->MaxLevel(), 3);
    EXPECT_EQ(upgrade->GetAffect(0), 5);
    EXPECT_EQ(upgrade->GetAffect(2), 20);
    EXPECT_EQ(upgrade->GetAffect(3), 0) << "past the list";
    upgrade->_level = 1;
    // At level 1 the affect is 10, and the percent form divides it by 100.
    EXPECT_DOUBLE_EQ(upgrade->GetAffectPercent(), 0.1);
    EXPECT_EQ(upgrade->Cost(), 150) << "preset affects leave the cost curve in charge";

    upgrade->costMode = CostMode::PRESET_VALUES;
    upgrade->presetCosts = {100, 200};
    upgrade->presetAffects = {1, 2, 3};
    // With both lists preset, two costs and three affects cap the level at 2. The cost at level 1
    // is then the second entry, 200, instead of the curve's 150.
    EXPECT_EQ(upgrade->MaxLevel(), 2) << "the shorter list";
    EXPECT_EQ(upgrade->Cost(), 200);
}

TEST_F(UpgradeTest, LevelBoostRaisesTheAffectAndAnnouncesOnce) {
    Upgrade* upgrade = Upgrade::Create(CurrencyReference("money"), Linear(1, 1), Linear(0, 10));
    upgrade->_level = 1;
    int changes = 0;
    upgrade->AddLevelChangedListener([&] { ++changes; });
    // Level 1 plus a boost of 2 is an effective level of 3, so the affect is 0 + 10 × 3 = 30 and
    // the next one 40. The cost stays at 1 + 1 × 1 = 2 because it is taken from the bought level.
    upgrade->SetLevelBoost(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(upgrade->EffectiveLevel(), 3);
    EXPECT_EQ(upgrade->GetAffect(), 30);
    EXPECT_EQ(upgrade->GetNextAffect(), 40);
    EXPECT_EQ(upgrade->GetAffectText(), "+30%");
    EXPECT_EQ(upgrade->Cost(), 2) << "costs ignore the boost";
}

TEST_F(UpgradeTest, IncreaseTextKeepsTwoDecimalsRoundedToEven) {
    struct Case {
        float from, to;
        const char* text;
    };
    // 0.125 and 0.375 are exact in binary, so they are true ties: one goes down to 0.12, the other
    // up to 0.38, each to the even digit. A plain round-half-up would give 0.13 for the first.
    // Increases that round to zero print as "+0%", without decimals.
    for (const Case& c : {Case{10, 12.5f, "+2.5%"}, Case{0, 0.00125f, "+0%"}, Case{1, 1.00375f, "+0%"},
                          Case{0, 0.125f, "+0.12%"}, Case{0, 0.375f, "+0.38%"}}) {
        Upgrade* upgrade = ScriptableObject::CreateInstance<Upgrade>();
        upgrade->affectMode = CostMode::PRESET_VALUES;
        // A new upgrade is at level 0, so the increase is the second entry minus the first.
        upgrade->presetAffects = {c.from, c.to};
        EXPECT_EQ(upgrade->GetAffectIncreaseText(), c.text) << c.from << " -> " << c.to;
    }
}

TEST_F(UpgradeTest, StatUpgradeListenersSeeTheNewLevelsStatsAndZeroLeavesNoEntry) {
    StatUpgradeScriptable* upgrade = DamageUpgrade();
    upgrade->affectMode = CostMode::PRESET_VALUES;
    upgrade->presetAffects = {0, 7};
    upgrade->RefreshStats();
    EXPECT_EQ(upgrade->Stats().Count(), 0) << "an affect of 0 adds nothing";

    // The start value of -1 cannot be mistaken for an affect, so a listener that was never called
    // shows up. The listener reads the stats during the notification, which requires them to be
    // rebuilt before listeners run.
    double seen = -1;
    upgrade->AddLevelChangedListener([&] { seen = upgrade->Stats().GetValue("damage"); });
    upgrade->LevelUp();
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(upgrade->GetAffectText(), "+7") << "the stat's own prefix and suffix";

    // Without a stat to modify, the affect text is empty, the increase text is a visible notice,
    // and refreshing adds no entry.
    StatUpgradeScriptable* bare = StatUpgradeScriptable::Create(CurrencyReference("money"), {}, Linear(1, 1));
    EXPECT_EQ(bare->GetAffectText(), "");
    EXPECT_EQ(bare->GetAffectIncreaseText(), "NO STAT SET");
    bare->RefreshStats();
    EXPECT_EQ(bare->Stats().Count(), 0);

    auto* view = engine::GameObject::Create("View")->AddComponent<UpgradeAffectView>();
    view->affect = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
    view->Bind(upgrade);
    // The view's text ends each affect with a line break, unlike GetAffectText. At level 0 the
    // preset affect is 0 and the whole text is empty, with no break left behind.
    EXPECT_EQ(view->affect->text(), "+7\n");
    upgrade->SetLevel(0, true);
    EXPECT_EQ(view->affect->text(), "") << "the view follows the level";
}

TEST_F(UpgradeTest, MultiStatTextsAndAppliedStatsUseTheSameLevel) {
    auto* upgrade = ScriptableObject::CreateInstance<MultiStatUpgradeScriptable>();
    upgrade->statsToModify = {{StatReference("damage"), Linear(0, 10)},
                              {StatReference("speed.boost"), Linear(1, 1)},
                              {StatReference("gone"), Linear(5, 5)},
                              {StatReference("health"), {}}};
    upgrade->_level = 2;
    upgrade->SetLevelBoost(1);
    // At effective level 3, damage gives 0 + 10 × 3 = 30 and speed.boost 1 + 1 × 3 = 4. The
    // separator follows each printed entry, so one also trails the last. The skipped entries leave
    // no separator and no applied stat.
    EXPECT_EQ(upgrade->GetAffectsText(std::nullopt, ", "), "+30, +4%, ") << "unresolved and curveless entries skipped";
    EXPECT_EQ(upgrade->Stats().GetValue("damage"), 30) << "applied at the level the text shows";
    EXPECT_EQ(upgrade->Stats().GetValue("speed.boost"), 4);
    EXPECT_EQ(upgrade->Stats().Count(), 2);
}

TEST_F(UpgradeTest, StoreSavesEveryLevelChangeAndRefreshesStatsAfterARestart) {
    StatUpgradeScriptable* damage = DamageUpgrade("damage-upgrade");
    StatUpgradeScriptable* other = DamageUpgrade("other-upgrade");
    // Giving the second upgrade another stat makes the lookups by stat unambiguous.
    other->statToModify = StatById("speed.boost");
    StatUpgradeStore* store = SpawnStore({damage, other});
    EXPECT_EQ(StatUpgradeStore::FindByStatId("speed.boost"), other);
    EXPECT_EQ(StatUpgradeStore::FindByStat(StatReference("damage")), damage);
    EXPECT_EQ(StatUpgradeStore::FindByStatId("health"), nullptr);

    damage->LevelUp();
    damage->LevelUp();
    // The record is a string holding JSON, keyed by each upgrade's type, so it has to be parsed
    // before comparing.
    const Json saved = Json::parse(SaveStore::Get<std::string>("statUpgrades", "saveData", ""));
    EXPECT_EQ(saved["damage-upgrade"], (Json{{"level", 2}})) << "written at the change, not only on pause";

    // A new run: the definitions start at level 0 with empty collections.
    engine::Object::DestroyImmediate(store->gameObject());
    // The scriptable still holds level 2 and its stats from the first run. Without this reset the
    // checks below would pass even if nothing were loaded. After loading, the affect is 10 + 5 × 2
    // = 20.
    damage->_level = 0;
    damage->Stats().Clear(false);
    SpawnStore({damage, other});
    EXPECT_EQ(damage->Level(), 2);
    EXPECT_EQ(damage->Stats().GetValue("damage"), 20) << "stats follow the loaded level";
}

TEST_F(UpgradeTest, StoreRecordSkipsUnknownIds) {
    StatUpgradeScriptable* speed = DamageUpgrade("speed");
    // "gone" matches no upgrade in the store; it must not stop "speed" from loading.
    SaveStore::Set("statUpgrades", "saveData",
                   Json{{"speed", {{"level", 3}}}, {"gone", {{"level", 1}}}}.dump());
    SpawnStore({speed});
    EXPECT_EQ(speed->Level(), 3);
}

TEST_F(UpgradeTest, SourceComponentLoadsAndRecomputesItsUpgradesStats) {
    StatUpgradeScriptable* upgrade = DamageUpgrade();
    PlayerCharacterBase* player = SpawnPlayer();
    auto* source = player->gameObject()->AddComponent<StatUpgradeSourceComponent>();
    source->statUpgradeScriptable = upgrade;
    EXPECT_EQ(source->GetSource(), upgrade);
    // The save name is the id of the modified stat, not the upgrade's own type "damage-upgrade".
    EXPECT_EQ(source->GetSaveName(), "damage");
    // Only the level is in the JSON; the stat is recomputed from it as 10 + 5 × 4 = 30.
    source->LoadFromJson(Json{{"level", 4}});
    EXPECT_EQ(upgrade->Level(), 4);
    EXPECT_EQ(upgrade->Stats().GetValue("damage"), 30);
    EXPECT_EQ(source->SaveToJson(), (Json{{"level", 4}}));

    // The scriptable is still assigned, but the chosen source decides which field counts. With no
    // source, saving yields an empty object rather than a level.
    source->upgradeSource = UpgradeSource::INTERFACE;
    EXPECT_EQ(source->GetSource(), nullptr) << "nothing set for that source";
    EXPECT_EQ(source->SaveToJson(), Json::object());
}

}  // namespace
