/*
 * Makes the resource types known to the engine's type registry and implements what a definition
 * can do at run time. A definition's answers come from several places: authored fields, the
 * scene's ResourceValueFactors, the list of resource tiles, and PlayerPrefs entries keyed by the
 * resource id. BuildSaleUpgrade turns the authored tier, baseValue and icon into `upgrade`, which
 * is null until that call. CheckReferences only writes to the log and changes nothing.
 */
#include "production/resources/Resource.h"

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/TextFormat.h"
#include "production/resources/ResourceValueFactors.h"
#include "production/tiles/ResourceTile.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/upgrades/TimedUpgradeManager.h"

ENGINE_REGISTER(Resource::UserData, "Resource.UserData") {
    type.Field("key", &Resource::UserData::key).Field("val", &Resource::UserData::val);
}

// `upgrade` is left out of this list: BuildSaleUpgrade creates it from the fields here, so it is
// not authored data.
ENGINE_REGISTER(Resource, "Resource", Vanto::Core::BaseScriptableType) {
    type.Field("tier", &Resource::tier)
        .Field("baseValue", &Resource::baseValue)
        .Field("unlockValue", &Resource::unlockValue)
        .Field("idleProductionTime", &Resource::idleProductionTime)
        .Field("worldModel", &Resource::worldModel)
        .Field("worldObj", &Resource::worldObj)
        .Field("backpackModelRotation", &Resource::backpackModelRotation)
        .Field("backpackModelOffset", &Resource::backpackModelOffset)
        .Field("backpackModelScale", &Resource::backpackModelScale)
        .Field("icon", &Resource::icon)
        .Field("backPackIcon", &Resource::backPackIcon)
        .Field("npcIcon128", &Resource::npcIcon128)
        .Field("npcIcon512", &Resource::npcIcon512)
        .Field("npcName", &Resource::npcName)
        .Field("npcModel", &Resource::npcModel)
        .Field("npcModelHighRes", &Resource::npcModelHighRes)
        .Field("npcWorkingThoughts", &Resource::npcWorkingThoughts)
        .Field("userData", &Resource::userData)
        .Field("worldModels", &Resource::worldModels);
}

ENGINE_REGISTER(ResourceDatabase, "ResourceDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<ResourceDatabase>(type);
}

ENGINE_REGISTER(ResourceReference, "ResourceReference") {
    // The template arguments are spelled out because `type` is inherited: &ResourceReference::type
    // has the base class's member pointer type, so the class could not be deduced as
    // ResourceReference.
    type.Field<ResourceReference, std::string>("type", &ResourceReference::type);
}

namespace {

constexpr float kTierCount = 18.0f;
constexpr const char* kIncomeBoostId = "income";
// The resource id is appended to this, so the id "wood" gives "total.harvested.wood". With a
// changed prefix or id, totals stored earlier are no longer found.
constexpr const char* kHarvestedKeyPrefix = "total.harvested.";

// The harvest-speed affect: 100 % at level 0, 22 % more per level.
constexpr float kHarvestSpeedBase = 100;
constexpr float kHarvestSpeedPerLevel = 22;
constexpr float kSaleCostGrowth = 1.1f;

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// ---- Resource::UserData ------------------------------------------------------------------------

double Resource::UserData::AsDouble() const {
    double value = 0;
    if (!engine::TryParseDouble(val, value))
        engine::Debug::LogError("Resource user data \"" + key + "\" is not a number: " + val);
    return value;
}

// The cast drops the fraction towards zero: "7.9" reads as 7 and "-7.9" as -7. The authored number
// must fit in an int.
int Resource::UserData::AsInt() const { return static_cast<int>(AsDouble()); }

// ---- Resource ---------------------------------------------------------------------------------

engine::GameObject* Resource::GetWorldModel() const {
    // Reads the worldModels list and not the single worldModel field, which
    // ResourceValueFactors::GetCachedWorldModel uses. The two are authored separately, so a
    // resource can have one without the other.
    return worldModels.empty() ? nullptr : worldModels.front().get();
}

float Resource::GetValueFactor() const {
    const ResourceValueFactors* factors = ResourceValueFactors::instance.get();
    if (!factors) return 1;
    const TimedUpgrade* income = TimedUpgradeManager::GetUpgrade(kIncomeBoostId);
    // An unknown boost id counts as an inactive boost. With the default fields the result is 1.5
    // during the boost and 1 otherwise.
    return income && income->isActive ? factors->boostedResourceValueFactor
                                      : factors->standardResourceValueFactor;
}

bool Resource::HasResourceTile() const {
    // Walks the tile list on each call and stops at the first match by id, so the cost grows with
    // the number of tiles.
    for (const engine::Ref<ResourceTile>& tile : ResourceTile::objects)
        if (tile && tile->resourceType.type == type) return true;
    return false;
}

// A resource with no stored total reads as 0.
int Resource::GetTotalHarvested() const { return engine::PlayerPrefs::GetInt(kHarvestedKeyPrefix + type, 0); }

// Can be const because the total lives in PlayerPrefs and not in the definition. It replaces the
// stored number, so a caller that wants to add must read the old total first.
void Resource::SetTotalHarvested(int total) const { engine::PlayerPrefs::SetInt(kHarvestedKeyPrefix + type, total); }

// With duplicate keys the first entry wins. The pointer leads into the userData vector, so do not
// keep it across a SetUserData call that may append and move the entries.
Resource::UserData* Resource::FindUserData(std::string_view key) {
    for (UserData& entry : userData)
        if (entry.key == key) return &entry;
    return nullptr;
}

// Overwrites the first entry with this key, or appends one if there is none, so calls to this
// method never create a duplicate key. The change is made on the shared definition and is seen by
// everyone who holds it.
void Resource::SetUserData(const std::string& key, const std::string& value) {
    if (UserData* entry = FindUserData(key)) {
        entry->val = value;
        return;
    }
    userData.push_back({key, value});
}

void Resource::BuildSaleUpgrade() {
    // Each call makes a new object. Code that kept the shared pointer from an earlier call goes on
    // holding the older upgrade.
    upgrade = std::make_shared<ItemUpgrade>();
    upgrade->id = "resource-" + type;
    upgrade->icon = icon;
    upgrade->displayName = name() + " Sale Price";

    upgrade->affectPrefix = "+";
    upgrade->affectSuffix = "";
    // Base and multiplier are the same number: a baseValue of 5 puts 5 in both, so tuning
    // baseValue moves both together.
    upgrade->baseAffect = baseValue;
    upgrade->affectMultiplier = baseValue;

    upgrade->affect2Prefix = "+";
    upgrade->affect2Suffix = "% Harvest Speed";
    upgrade->baseAffect2 = kHarvestSpeedBase;
    upgrade->affect2Multiplier = kHarvestSpeedPerLevel;

    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    // Without settings the upgrade is still built, with 10 levels and 15 units per harvest.
    upgrade->maxLevel = settings ? settings->maxResourceUpgradeLevel : 10;
    const float perHarvest = settings ? settings->numberResourcesPerHarvest : 15;
    // With tier 2, baseValue 5 and 15 per harvest this is 2 * 5 * 15 = 150, and linearIncrease
    // below comes to the same 150. A tier or baseValue of 0 makes both 0.
    upgrade->baseCost = tier * baseValue * perHarvest;
    upgrade->baseExpo = kSaleCostGrowth;
    upgrade->linearIncrease = baseValue * perHarvest * tier;

    upgrade->rvBehaviour = ItemUpgradeRewardedRule::RV_WHEN_UNAFFORDABLE;
    upgrade->adType = AdVariantReference("RV_FREE_SALE_UPGRADE");
    // Loading comes last so that it works on an upgrade whose id, level limit and costs are
    // already set.
    upgrade->Load();
}

// ---- ResourceDatabase -------------------------------------------------------------------------

void ResourceDatabase::CheckReferences() const {
    const ResourceReference empty;
    const ResourceReference other;
    const ResourceReference null("NULL");
    const ResourceReference fail("FAIL");
    const ResourceReference fail2("FAIL");
    // The negations turn an expected inequality into "True", so a good run prints only "True" in
    // this block and only "False" in the next.
    engine::Debug::Log("Pass:");
    engine::Debug::Log(BoolText(empty == "NONE"));
    engine::Debug::Log(BoolText(empty == std::string_view("NONE")));
    engine::Debug::Log(BoolText(empty == other));
    engine::Debug::Log(BoolText(!(empty == null)));
    engine::Debug::Log(BoolText(!(null == "NONE")));
    engine::Debug::Log(BoolText(!(null == std::string_view("NONE"))));
    engine::Debug::Log("Fail:");
    engine::Debug::Log(BoolText(empty == fail));
    // Two separate references with the same id are expected to be equal, hence the negation in the
    // block of comparisons that must not hold.
    engine::Debug::Log(BoolText(!(fail == fail2)));
    engine::Debug::Log(BoolText(fail == empty));
    engine::Debug::Log(BoolText(empty == "FAIL"));
    engine::Debug::Log(BoolText(empty == std::string_view("FAIL")));
    engine::Debug::Log(BoolText(!(empty == "NONE")));
    engine::Debug::Log(BoolText(!(empty == std::string_view("NONE"))));
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    Resource::onResourceFirstUnlocked.Clear();
});
}  // namespace
