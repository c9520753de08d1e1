/*
 * Registers the upgrade types with the engine, makes calculated definitions at run time, and turns
 * levels into stat values. A multi-stat upgrade rebuilds its shared collection from the effective
 * level whenever it is read or its level changes. The source component hands saving, loading and
 * level notices on to whichever kind of source is selected. The affect view redraws on level
 * notices while enabled, and the store finds upgrades by stat and saves on level changes, pause,
 * focus loss and quit.
 */
#include "progression/upgrades/Upgrade.h"

#include "progression/upgrades/StatUpgradeScriptable.h"
#include "progression/upgrades/StatUpgradeStore.h"
#include "progression/util/AssetReferenceJson.h"

using Vanto::Core::CostMode;
using Vanto::Stats::Stat;
using Vanto::Stats::StatCollection;

ENGINE_REGISTER(Upgrade, "Vanto.Core.Upgrade", Vanto::Core::BasePurchasebleScriptable) {
    type.Field("affectPrefix", &Upgrade::affectPrefix).Field("affectSuffix", &Upgrade::affectSuffix);
    RegisterAffectFields<Upgrade>(type);
    type.Field("displayName", &Upgrade::displayName).Field("icon", &Upgrade::icon);
}

ENGINE_REGISTER(StatUpgradeScriptable, "Vanto.Stats.StatUpgradeScriptable",
                Vanto::Core::BasePurchasebleScriptable) {
    type.Field("statToModify", &StatUpgradeScriptable::statToModify);
    RegisterAffectFields<StatUpgradeScriptable>(type);
}

ENGINE_REGISTER(UpgradeComponent, "Vanto.Stats.UpgradeComponent", Vanto::Core::PurchasableComponent) {
    type.Field("statToModify", &UpgradeComponent::statToModify);
    RegisterAffectFields<UpgradeComponent>(type);
}

// Its curves sit per stat in statsToModify, so RegisterAffectFields is not used; the offset and
// the boost are registered here by hand.
ENGINE_REGISTER(MultiStatUpgradeScriptable, "Vanto.Stats.MultiStatUpgradeScriptable",
                Vanto::Core::BasePurchasebleScriptable) {
    type.Field("statsToModify", &MultiStatUpgradeScriptable::statsToModify)
        .Field("affectLevelOffset", &MultiStatUpgradeScriptable::affectLevelOffset)
        .Field("_levelBoost", &MultiStatUpgradeScriptable::_levelBoost);
}

ENGINE_REGISTER(StatUpgradeSourceComponent, "Vanto.Stats.StatUpgradeSourceComponent", CharacterComponent) {
    type.Field("upgradeSource", &StatUpgradeSourceComponent::upgradeSource)
        .Field("statUpgradeScriptable", &StatUpgradeSourceComponent::statUpgradeScriptable)
        .Field("statUpgradeComponent", &StatUpgradeSourceComponent::statUpgradeComponent)
        .Field("statUpgradeInterface", &StatUpgradeSourceComponent::statUpgradeInterface);
}

ENGINE_REGISTER(UpgradeAffectView, "Vanto.Stats.UpgradeAffectView", engine::MonoBehaviour) {
    type.Field("upgrade", &UpgradeAffectView::upgrade).Field("affect", &UpgradeAffectView::affect);
}

ENGINE_REGISTER(StatUpgradeStore, "Vanto.Stats.StatUpgradeStore", SaveableEntity) {
    type.Field("statUpgradeScriptables", &StatUpgradeStore::statUpgradeScriptables);
}

namespace {

// Both modes are set to CALCULATED, so the cost and the affect come from the two curves passed in
// and any preset lists are left out of play.
template <class T>
T* MadeWith(const CurrencyReference& currency, const GrowthFunctionReference& costFunction,
            const GrowthFunctionReference& affectFunction) {
    auto* made = engine::ScriptableObject::CreateInstance<T>();
    made->currency = currency;
    made->costMode = CostMode::CALCULATED;
    made->costFunction = costFunction;
    made->affectMode = CostMode::CALCULATED;
    made->affectFunction = affectFunction;
    return made;
}

}  // namespace

Upgrade* Upgrade::Create(const CurrencyReference& currency, const GrowthFunctionReference& costFunction,
                         const GrowthFunctionReference& affectFunction) {
    return MadeWith<Upgrade>(currency, costFunction, affectFunction);
}

StatUpgradeScriptable* StatUpgradeScriptable::Create(const CurrencyReference& currency,
                                                     const GrowthFunctionReference& costFunction,
                                                     const GrowthFunctionReference& affectFunction) {
    return MadeWith<StatUpgradeScriptable>(currency, costFunction, affectFunction);
}

// ---- Multi-stat upgrade ---------------------------------------------------------------------------

void to_json(engine::Json& j, const MultiStatUpgradeScriptable::StatAffect& affect) {
    j = engine::Json{{"statToModify", affect.statToModify}, {"affectFunction", affect.affectFunction}};
}

// A missing key leaves that member as it was, and a node that is not an object changes nothing.
void from_json(const engine::Json& j, MultiStatUpgradeScriptable::StatAffect& affect) {
    if (!j.is_object()) return;
    if (j.contains("statToModify")) j.at("statToModify").get_to(affect.statToModify);
    if (j.contains("affectFunction")) j.at("affectFunction").get_to(affect.affectFunction);
}

void MultiStatUpgradeScriptable::AddStatsAt(StatCollection& into, int level) const {
    for (const StatAffect& entry : statsToModify) {
        // The reference is copied, so resolving it leaves the authored entry as it was.
        Vanto::Stats::StatReference reference = entry.statToModify;
        const Stat* stat = reference.Resolve();
        // An entry without a stat or a curve adds nothing (it used to be read regardless).
        if (!stat || !entry.affectFunction.function) continue;
        into.Add(stat, entry.affectFunction.Evaluate(level), true, false);
    }
}

void MultiStatUpgradeScriptable::RefreshStats(bool silent) {
    // Without the clear, each refresh would add the new values on top of the old ones. The notice
    // waits until the refill is done, so a listener never reads a half-filled collection.
    _stats.Clear(false);
    AddStatsAt(_stats, EffectiveLevel());
    if (!silent) _stats.NotifyChanged();
}

// Fills a fresh collection and leaves _stats alone, so another level can be previewed without
// disturbing readers of the current one. The level is used as given; no boost is added here.
StatCollection MultiStatUpgradeScriptable::StatsForLevel(int level) const {
    StatCollection made;
    AddStatsAt(made, level);
    return made;
}

// Recalculates on every call, so a level that was set silently still shows. The refresh is silent,
// which lets a change listener read the stats without setting off another notice. The reference is
// to the shared collection, which the next refresh rewrites.
Vanto::Stats::ObservableStatCollection& MultiStatUpgradeScriptable::Stats() {
    RefreshStats(true);
    return _stats;
}

std::string MultiStatUpgradeScriptable::GetAffectsText(std::optional<int> level, std::string_view separator) const {
    // Only an absent level falls back to the effective one; an explicit 0 is shown as level 0.
    return StatsForLevel(level.value_or(EffectiveLevel())).GetText(separator);
}

// The boost is stored before the notice, so the recalculation and the listeners that follow
// already work with the new value.
void MultiStatUpgradeScriptable::SetLevelBoost(int boost) {
    LevelBoost(boost);
    NotifyLevelChanged();
}

// The stats are rebuilt before the base class passes the notice on, so that a level listener
// reading them finds the new values. The silent refresh sends no stat notice of its own.
void MultiStatUpgradeScriptable::NotifyLevelChanged() {
    RefreshStats(true);
    BasePurchasebleScriptable::NotifyLevelChanged();
}

// ---- Source component -----------------------------------------------------------------------------

IStatUpgrade* StatUpgradeSourceComponent::GetSource() const {
    // The interface slot holds a general object, so its cast gives null when the object is no
    // IStatUpgrade. An empty slot gives null too, and callers have to check.
    switch (upgradeSource) {
        case UpgradeSource::SCRIPTABLE: return statUpgradeScriptable.get();
        case UpgradeSource::COMPONENT: return statUpgradeComponent.get();
        case UpgradeSource::INTERFACE: return dynamic_cast<IStatUpgrade*>(statUpgradeInterface.get());
    }
    return nullptr;
}

// Makes the same choice as GetSource but asks for the purchasable side. The interface object is
// cast separately because it may implement one interface and not the other.
Vanto::Core::IPurchasable* StatUpgradeSourceComponent::SourcePurchasable() const {
    switch (upgradeSource) {
        case UpgradeSource::SCRIPTABLE: return statUpgradeScriptable.get();
        case UpgradeSource::COMPONENT: return statUpgradeComponent.get();
        case UpgradeSource::INTERFACE: return dynamic_cast<Vanto::Core::IPurchasable*>(statUpgradeInterface.get());
    }
    return nullptr;
}

// Needed for the interface kind alone; SaveToJson and LoadFromJson call the other two kinds
// directly through their own types.
IJsonSaveable* StatUpgradeSourceComponent::SourceJson() const {
    return upgradeSource == UpgradeSource::INTERFACE ? dynamic_cast<IJsonSaveable*>(statUpgradeInterface.get())
                                                     : nullptr;
}

// The save name is the type of the stat, not of the source, so pointing the source at another stat
// changes the name. It is empty without a source or a stat.
std::string StatUpgradeSourceComponent::GetSaveName() const {
    const IStatUpgrade* source = GetSource();
    const Stat* stat = source ? source->StatToModify() : nullptr;
    return stat ? stat->type : std::string();
}

engine::Json StatUpgradeSourceComponent::SaveToJson() {
    switch (upgradeSource) {
        case UpgradeSource::SCRIPTABLE:
            if (statUpgradeScriptable) return statUpgradeScriptable->SaveToJson();
            break;
        case UpgradeSource::COMPONENT:
            if (statUpgradeComponent) return statUpgradeComponent->SaveToJson();
            break;
        case UpgradeSource::INTERFACE:
            if (IJsonSaveable* json = SourceJson()) return json->SaveToJson();
            break;
    }
    // Reached when the selected slot is empty or its object cannot save; the caller still gets an
    // object, not a null node.
    return engine::Json::object();
}

void StatUpgradeSourceComponent::LoadFromJson(const engine::Json& node) {
    switch (upgradeSource) {
        case UpgradeSource::SCRIPTABLE:
            if (statUpgradeScriptable) statUpgradeScriptable->LoadFromJson(node);
            break;
        case UpgradeSource::COMPONENT:
            if (statUpgradeComponent) statUpgradeComponent->LoadFromJson(node);
            break;
        case UpgradeSource::INTERFACE:
            if (IJsonSaveable* json = SourceJson()) json->LoadFromJson(node);
            break;
    }
    // Listeners are told once loading is over, so they read the loaded level. This also happens
    // when the source had no JSON side to load.
    if (Vanto::Core::IPurchasable* purchasable = SourcePurchasable()) purchasable->NotifyLevelChanged();
}

// ---- Affect view ----------------------------------------------------------------------------------

void UpgradeAffectView::Bind(StatUpgradeScriptable* value) {
    // The field is set first because Follow and Refresh both read it. An inactive view draws its
    // text now but subscribes later, in OnEnable.
    upgrade = value;
    if (isActiveAndEnabled()) Follow();
    Refresh();
}

void UpgradeAffectView::Refresh() {
    if (!affect) return;
    StatUpgradeScriptable* shown = upgrade.get();
    affect->set_text(shown ? shown->Stats().GetText("\n") : std::string());
}

void UpgradeAffectView::Follow() {
    // Dropping the old subscription first keeps a rebind or a second call from leaving two of
    // them, which would redraw twice for one change.
    StopFollowing();
    StatUpgradeScriptable* shown = upgrade.get();
    if (!shown) return;
    followed_ = shown;
    subscription_ = shown->onLevelChanged.Subscribe(this, [this] { Refresh(); });
}

void UpgradeAffectView::StopFollowing() {
    // Uses followed_ rather than upgrade: Bind has already replaced upgrade by the time the old
    // definition must be unsubscribed.
    if (StatUpgradeScriptable* old = followed_.get()) old->onLevelChanged.Unsubscribe(subscription_);
    followed_ = nullptr;
    subscription_ = 0;
}

void UpgradeAffectView::OnEnable() {
    // Without an upgrade the text stays as it is; Bind with null is what clears it.
    if (!upgrade) return;
    Follow();
    Refresh();
}

void UpgradeAffectView::OnDisable() { StopFollowing(); }

// ---- Stat-upgrade store ---------------------------------------------------------------------------

StatUpgradeScriptable* StatUpgradeStore::FindByStatId(std::string_view id) {
    // Gives null until a store has set itself as the instance in Awake. If several upgrades share
    // a stat, the first in list order wins.
    StatUpgradeStore* store = instance.get();
    if (!store) return nullptr;
    for (const engine::Ref<StatUpgradeScriptable>& upgrade : store->statUpgradeScriptables)
        if (upgrade && upgrade->statToModify && upgrade->statToModify->type == id) return upgrade.get();
    return nullptr;
}

StatUpgradeScriptable* StatUpgradeStore::FindByStat(const Vanto::Stats::StatReference& stat) {
    return FindByStatId(stat.type);
}

void StatUpgradeStore::Awake() {
    instance = this;
    // Any listed upgrade's level notice calls Save on the store as a whole, not on that upgrade
    // alone.
    for (const engine::Ref<StatUpgradeScriptable>& upgrade : statUpgradeScriptables)
        if (upgrade) upgrade->onLevelChanged.Subscribe(this, [this] { Save(); });
    SaveableEntity::Awake();
    // Loading sets levels silently; the stats follow the loaded levels here.
    for (const engine::Ref<StatUpgradeScriptable>& upgrade : statUpgradeScriptables)
        if (upgrade) upgrade->RefreshStats();
}

// A mobile system may end a paused app without a quit callback, so saving at quit alone could lose
// progress.
void StatUpgradeStore::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void StatUpgradeStore::OnApplicationFocus(bool focused) {
    if (!focused) Save();
}

void StatUpgradeStore::OnApplicationQuit() { Save(); }

engine::Json StatUpgradeStore::SaveToJson() {
    engine::Json record = engine::Json::object();
    for (const engine::Ref<StatUpgradeScriptable>& upgrade : statUpgradeScriptables) {
        if (!upgrade) continue;
        engine::Json state = upgrade->SaveToJson();
        // An upgrade with nothing to save gets no key. Keys are upgrade types, so types must be
        // unique in the list: of two alike, the later state replaces the earlier one.
        if (state.is_object() && !state.empty()) record[upgrade->type] = std::move(state);
    }
    return record;
}

void StatUpgradeStore::LoadFromJson(const engine::Json& node) {
    if (!node.is_object()) return;
    // Goes by the saved keys: one that matches no listed upgrade is ignored, and an upgrade
    // without a key keeps the level it has.
    for (const auto& [id, value] : node.items())
        for (const engine::Ref<StatUpgradeScriptable>& upgrade : statUpgradeScriptables)
            if (upgrade && upgrade->type == id) {
                upgrade->LoadFromJson(value);
                break;
            }
}
