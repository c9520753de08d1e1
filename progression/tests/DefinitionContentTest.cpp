// The authored definitions under content/ and the shared managers document every scene includes:
// each definition reads as the type it names, ids are unique within a kind, every reference from
// one definition to another finds it, and a scene of the managers alone loads without an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "platform_client/tests/support/NoPlatform.h"
#include "characters/cosmetics/CosmeticsComponent.h"
#include "characters/cosmetics/Hat.h"
#include "characters/items/Item.h"
#include "characters/items/Weapon.h"
#include "engine/core/Scene.h"
#include "engine/storage/Resources.h"
#include "foundation/definitions/AdVariant.h"
#include "creatures/definitions/Animal.h"
#include "progression/achievements/Achievement.h"
#include "progression/economy/Currency.h"
#include "progression/missions/MissionData.h"
#include "progression/missions/MissionManager.h"
#include "progression/rewards/Reward.h"
#include "progression/stats/Stat.h"
#include "progression/upgrades/StatUpgradeScriptable.h"
#include "production/building/BuildableObject.h"
#include "production/resources/Resource.h"
#include "world/objectives/MissionObjective.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::LogType;
using engine::Resources;
using engine::testing::LogCapture;

// The folders of definitions, each one kind, with the lookup of that kind's registry.
struct Kind {
    std::string folder;
    // Empty for a kind that no registry holds, so it has to be tested before it is called.
    std::function<bool(const std::string&)> registered;
};
// The lookup runs when the function is called, not when the table is built, so the table may exist
// before the managers have filled their registries.
template <class Registry>
std::function<bool(const std::string&)> In() {
    return [](const std::string& id) { return Registry::FindById(id) != nullptr; };
}
// Both reward folders share one registry. A new folder of definitions has to be added here as
// well, because the reference test learns the known ids from this table and not from the disk.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"currencies", In<CurrencyDatabase>()},
        {"stats", In<Vanto::Stats::StatDatabase>()},
        {"rewards", In<Vanto::Rewards::RewardDatabase>()},
        {"definitions/rewards", In<Vanto::Rewards::RewardDatabase>()},
        {"definitions/items", In<ItemDatabase>()},
        {"definitions/hats", In<EquippedHatSetting>()},
        {"definitions/cosmetics", In<CosmeticItemDatabase>()},
        {"definitions/resources", In<ResourceDatabase>()},
        {"definitions/objectives", In<MissionObjectiveRegistry>()},
        {"definitions/missions", In<Vanto::Missions::MissionDataDatabase>()},
        {"definitions/achievements", In<AchievementDatabase>()},
        {"definitions/ads", In<AdVariantDatabase>()},
        {"definitions/buildables", In<BuildableDatabase>()},
        {"definitions/upgrades", nullptr},  // held by the stores that sell them, not by a registry
    };
    return kinds;
}

// One parsed file. If its text was not valid JSON, json holds the parser's discarded value, which
// is not an object.
struct Document {
    std::string path;  // content path without ".json"
    Json json;
};

// Walks the folder with its subfolders, in no promised order. The folder must exist, since the
// directory iterator throws otherwise.
std::vector<Document> Documents(const std::string& folder) {
    std::vector<Document> out;
    const fs::path root(Resources::contentRoot());
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // The path is made relative to the content root and loses its extension, so
        // definitions/items/stick.json becomes "definitions/items/stick", the form that
        // Resources::LoadAsset is given.
        fs::path rel = entry.path().lexically_relative(root);
        rel.replace_extension();
        std::ifstream in(entry.path());
        // Parsing with exceptions turned off lets the caller report the broken document by its
        // path.
        out.push_back({rel.generic_string(), Json::parse(in, nullptr, false)});
    }
    return out;
}

// Every {"asset": path} inside a document, and every {"type": id} below its top level.
void CollectReferences(const Json& node, bool top, std::vector<std::string>& assets, std::vector<std::string>& ids) {
    if (node.is_object()) {
        if (auto a = node.find("asset"); a != node.end() && a->is_string()) assets.push_back(a->get<std::string>());
        // At the top level "type" is the definition's own id, so it counts as a reference only
        // further down.
        if (auto t = node.find("type"); !top && t != node.end() && t->is_string()) ids.push_back(t->get<std::string>());
    }
    // Covers arrays as well as objects, and iterating an object visits its values. Each child is
    // passed on as not top, which makes a nested "type" count at whatever depth it stands.
    if (node.is_structured())
        for (const Json& child : node) CollectReferences(child, false, assets, ids);
}

class DefinitionContentTest : public engine::testing::EngineFixture {
protected:
    // Loads the shared managers document as the sole scene and runs three frames so that start-up
    // work can finish. Tests that look ids up in a registry call this first.
    void LoadManagersAlone() {
        engine::SceneManager::RegisterSceneAsset(0, "Managers", "scenes/common/Managers.json");
        engine::SceneManager::LoadSceneImmediate(0);
        Step(3);
    }
    // Joins the text of logged errors and exceptions, so that a failed count also says what went
    // wrong.
    static std::string Errors(const LogCapture& log) {
        std::string text;
        for (const auto& m : log.messages())
            if (m.type == LogType::Error || m.type == LogType::Exception) text += m.text + "\n";
        return text;
    }
};

// Every folder of authored definitions, one kind each: content/definitions/** and the older
// top-level folders.
std::vector<std::string> DefinitionFolders() {
    // The older folders are named by hand, while those under definitions are found on disk at any
    // depth, so a new one is checked for types and ids without a change here.
    std::vector<std::string> folders = {"currencies", "stats", "rewards"};
    const fs::path root(Resources::contentRoot());
    for (const auto& entry : fs::recursive_directory_iterator(root / "definitions"))
        if (entry.is_directory()) folders.push_back(entry.path().lexically_relative(root).generic_string());
    return folders;
}

// Loads each document directly as an asset, without the managers, and compares the class that was
// built with the "$type" the document names.
TEST_F(DefinitionContentTest, EveryDefinitionReadsAsItsTypeWithAnIdUniqueInItsKind) {
    LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    size_t count = 0;
    for (const std::string& folder : DefinitionFolders()) {
        // A fresh set for each folder makes ids unique within a kind only. The id "energy", for
        // one, names both a currency and a reward.
        std::set<std::string> ids;
        for (const Document& doc : Documents(folder)) {
            // Documents also returns what lies in subfolders, and those are visited as folders of
            // their own. Without this line a nested definition would be handled twice and mixed
            // into its parent's ids.
            if (fs::path(doc.path).parent_path().generic_string() != folder) continue;  // a subfolder's
            SCOPED_TRACE(doc.path);
            ASSERT_TRUE(doc.json.is_object()) << "not a JSON object";
            ASSERT_TRUE(doc.json.contains("$type"));
            engine::ScriptableObject* asset = Resources::LoadAsset(doc.path, nullptr);
            ASSERT_NE(asset, nullptr);
            EXPECT_EQ(asset->GetType()->fullName, doc.json["$type"].get<std::string>());
            auto* definition = dynamic_cast<Vanto::Core::BaseScriptableType*>(asset);
            if (!definition) continue;  // a settings asset kept beside the definitions
            EXPECT_NE(definition->type, "NONE");
            EXPECT_FALSE(definition->type.empty());
            EXPECT_TRUE(ids.insert(definition->type).second) << "id '" << definition->type << "' used twice";
            ++count;
        }
    }
    // A lower bound, so that the test cannot pass by finding few or no definitions. Assets skipped
    // as settings are not part of the count.
    EXPECT_GT(count, 60u);
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
}

// Works in two passes, because a document may refer to an id from a folder that is read later; the
// set of known ids must be complete before the first reference is checked.
TEST_F(DefinitionContentTest, EveryReferenceBetweenDefinitionsFindsItsTarget) {
    LoadManagersAlone();
    std::set<std::string> known;
    for (const Kind& kind : Kinds())
        for (const Document& doc : Documents(kind.folder)) {
            const std::string id = doc.json.value("type", "");
            // Ids of the different kinds go into one set, since a nested "type" gives an id
            // without saying which kind it belongs to.
            known.insert(id);
            if (kind.registered) {
                EXPECT_TRUE(kind.registered(id)) << doc.path << " is in no registry of the managers";
            }
        }
    // The capture starts after the managers have loaded, so the count below covers the loading of
    // referenced assets and not the start-up.
    LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    for (const Kind& kind : Kinds())
        for (const Document& doc : Documents(kind.folder)) {
            SCOPED_TRACE(doc.path);
            std::vector<std::string> assets, ids;
            CollectReferences(doc.json, true, assets, ids);
            for (const std::string& path : assets) EXPECT_NE(Resources::LoadAsset(path, nullptr), nullptr) << path;
            for (const std::string& id : ids) EXPECT_TRUE(known.contains(id)) << "no definition has the id " << id;
        }
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);

    // The references as the game reads them.
    auto* reward = dynamic_cast<Vanto::Rewards::CurrencyReward*>(Vanto::Rewards::RewardDatabase::FindById("energy"));
    ASSERT_NE(reward, nullptr);
    // Compares pointers: the id must resolve to the very object the registry holds, not to an
    // equal one.
    EXPECT_EQ(reward->currency.Resolve(), CurrencyDatabase::FindById("energy"));
    // Upgrades have no registry, so this one is fetched by its path, and its stat must still be
    // the registered object.
    auto* damage = dynamic_cast<StatUpgradeScriptable*>(Resources::LoadAsset("definitions/upgrades/damage_upgrade", nullptr));
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->StatToModify(), Vanto::Stats::StatDatabase::FindById("damage"));
    EXPECT_GT(damage->GetCost(), 0.0);
    Achievement* first = AchievementDatabase::FindById("capture_first");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->onCompleteRewards.size(), 1u);
    // This reward names its currency directly, and the pointer must match the one the registry
    // gives for "money".
    EXPECT_EQ(first->onCompleteRewards[0].currency.get(), CurrencyDatabase::FindById("money"));
    auto* thornback = dynamic_cast<CharacterAchievement*>(AchievementDatabase::FindById("capture_thornback"));
    ASSERT_NE(thornback, nullptr);
    ASSERT_TRUE(thornback->glimmoraToCapture);
    EXPECT_EQ(thornback->glimmoraToCapture->type, "Thornback");
    auto* stick = dynamic_cast<EquipableItem*>(ItemDatabase::Create("stick"));
    ASSERT_NE(stick, nullptr);
    EXPECT_GT(stick->stats.GetValue("damage"), 0.0);
}

// Asks for exactly one weapon and one other piece of equipment per rarity, so a second item of the
// same sort and rarity fails this test just as a missing one does.
TEST_F(DefinitionContentTest, AnItemOrWeaponOfEveryRarity) {
    LoadManagersAlone();
    std::map<int, int> weapons, equipables;
    for (const Document& doc : Documents("definitions/items")) {
        // Items that cannot be equipped fail the cast and are left out of the tally.
        auto* item = dynamic_cast<EquipableItem*>(ItemDatabase::FindById(doc.json.value("type", "")));
        if (!item) continue;
        const bool weapon = dynamic_cast<Weapon*>(item) != nullptr;
        // A weapon is also an equipable item, so it is counted in one map or the other, never in
        // both. The first access to a rarity creates its counter at zero.
        ++(weapon ? weapons : equipables)[static_cast<int>(item->rarity)];
    }
    for (int rarity = 0; rarity <= 3; ++rarity) {
        // Indexing a rarity that never occurred yields 0, so a gap shows up as a failed comparison
        // that names the rarity.
        EXPECT_EQ(weapons[rarity], 1) << "weapons of rarity " << rarity;
        EXPECT_EQ(equipables[rarity], 1) << "equipment of rarity " << rarity;
    }
}

TEST_F(DefinitionContentTest, ASceneOfTheManagersAloneLoadsClean) {
    // The capture has to exist before the scene loads, otherwise errors raised during start-up
    // would go unseen.
    LogCapture log;
    log.Tolerate(KorrinSDK::testing::kNoPlatformSignIn);
    LoadManagersAlone();
    EXPECT_EQ(log.ErrorCount(), 0u) << Errors(log);
    for (const char* id : {"GameManager", "IslandSceneManager", "CurrencyDatabase", "MissionManager"})
        EXPECT_NE(engine::GameObject::Find(id), nullptr) << id;
    // The mission manager made its quests from the authored missions, the first two active.
    auto* missions = engine::GameObject::Find("MissionManager")->GetComponent<MissionManager>();
    ASSERT_NE(missions, nullptr);
    // Stops the test on a wrong number of missions, which also guards the access to the first
    // element below.
    ASSERT_EQ(missions->missions.size(), 3u);
    EXPECT_NE(missions->missions[0].GetData(), nullptr);
}

}  // namespace
