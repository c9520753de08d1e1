/*
 * Runs buildings that turn one resource into another. Each CraftBuilding owns an inventory and a
 * list of Craftable recipes; Start initialises the recipes, which add a deposit station each, and
 * Update ticks them. A deposit moves the recipe's input from the player's storage into the
 * backpack, from there into the building, crafts whole batches and hands the outputs over.
 * Unlocked recipes also make output over time, up to a cap set by their upgrade, and
 * ProduceOffline adds the share for time away. Money changes refresh the prompt that shows when
 * something is affordable.
 */
#include "production/crafting/CraftBuilding.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "production/effects/HarvestEffects.h"
#include "production/inventory/ResourceStorage.h"
#include "production/ui/InventoryList.h"
#include "progression/economy/Currency.h"
#include "progression/economy/Wallet.h"
#include "world/interaction/ActionStation.h"

// Authored recipes: [{"inputResource": {"resource": {"type": id}, "amount": n},
// "outputResource": {"type": id}, "animationSequence": text}]. A copied building gets recipes of
// its own with the same authored values.
template <>
struct engine::FieldTraits<std::vector<std::shared_ptr<Craftable>>> {
    using Recipes = std::vector<std::shared_ptr<Craftable>>;
    static Json ToJson(const Recipes& recipes, const ReferenceResolver*) {
        Json list = Json::array();
        for (const auto& recipe : recipes) {
            // Empty recipe slots are not written, so they are gone after a save and load.
            if (!recipe) continue;
            Json entry = Json::object();
            Json input = Json::object();
            to_json(input["resource"], recipe->inputResource.resource);
            input["amount"] = recipe->inputResource.amount;
            entry["inputResource"] = std::move(input);
            to_json(entry["outputResource"], recipe->outputResource);
            entry["animationSequence"] = recipe->animationSequence;
            list.push_back(std::move(entry));
        }
        return list;
    }
    static void FromJson(Recipes& recipes, const Json& j, const ReferenceResolver*) {
        // The old list is dropped first, so a value that is not an array leaves no recipes.
        // Missing or mistyped parts of an entry keep the defaults of a new Craftable, while
        // entries that are not objects are skipped.
        recipes.clear();
        if (!j.is_array()) return;
        for (const Json& entry : j) {
            if (!entry.is_object()) continue;
            auto recipe = std::make_shared<Craftable>();
            if (entry.contains("inputResource") && entry["inputResource"].is_object()) {
                const Json& input = entry["inputResource"];
                if (input.contains("resource")) from_json(input["resource"], recipe->inputResource.resource);
                if (input.contains("amount") && input["amount"].is_number_integer())
                    recipe->inputResource.amount = input["amount"].get<int>();
            }
            if (entry.contains("outputResource")) from_json(entry["outputResource"], recipe->outputResource);
            if (entry.contains("animationSequence") && entry["animationSequence"].is_string())
                recipe->animationSequence = entry["animationSequence"].get<std::string>();
            recipes.push_back(std::move(recipe));
        }
    }
    static void Copy(Recipes& dst, const Recipes& src, const ObjectRemap&) {
        dst.clear();
        for (const auto& recipe : src) {
            if (!recipe) continue;
            // A new object per recipe matters because Init stores the building, upgrade and
            // station in it; a shared recipe would serve two buildings at once.
            auto copy = std::make_shared<Craftable>();
            recipe->CopyAuthoredTo(*copy);
            dst.push_back(std::move(copy));
        }
    }
};

ENGINE_REGISTER(CraftBuilding, "CraftBuilding", engine::MonoBehaviour) {
    type.Field("craftables", &CraftBuilding::craftables)
        .Field("inventoryDisplay", &CraftBuilding::inventoryDisplay)
        .Field("modelAnimator", &CraftBuilding::modelAnimator)
        .Field("affordablePrompt", &CraftBuilding::affordablePrompt);
}

namespace {

// Seconds after Init during which deposits are refused.
constexpr float kDepositGuardSeconds = 2;
constexpr float kLabelSpacingSeconds = 0.2f;

PlayerCharacterBase* LocalPlayer() { return PlayerCharacterBase::localPlayer.get(); }

// Null when there is no local player, so callers check the result before use.
ResourceInventory* PlayerInventory() {
    PlayerCharacterBase* player = LocalPlayer();
    return player ? player->inventory.get() : nullptr;
}

std::shared_ptr<CurrencyAmountStack> PlayerMoney() {
    PlayerCharacterBase* player = LocalPlayer();
    return player && player->currencies ? player->currencies->money : nullptr;
}

std::string CraftSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

}  // namespace

// ---- Recipe --------------------------------------------------------------------------------------------

void Craftable::CopyAuthoredTo(Craftable& target) const {
    target.inputResource = inputResource;
    target.outputResource = outputResource;
    target.animationSequence = animationSequence;
    target.isUnlocked = isUnlocked;
}

float Craftable::UnlockPrice() const {
    const Resource* input = inputResource.resource.GetResource();
    // A recipe whose input does not resolve to a resource has a price of 0.
    return input ? input->unlockValue : 0;
}

bool Craftable::IsPlayer(CharacterBase* character) const {
    return character && dynamic_cast<PlayerCharacterBase*>(character) != nullptr;
}

float Craftable::SinceInit() const { return engine::Time::time() - initTime; }

void Craftable::Init(CraftBuilding* owner) {
    engine::Debug::Log("Init craft building");
    building = owner;
    initTime = engine::Time::time();
    isUnlocked = true;

    const Resource* output = outputResource.GetResource();
    const float b = output ? output->baseValue : 0;
    upgrade = std::make_unique<ItemUpgrade>();
    // The id carries the output's type and falls back to the type in the reference when the
    // resource cannot be resolved.
    upgrade->id = "craftbuilding-" + (output ? output->type : outputResource.type);
    if (output) upgrade->icon = output->npcIcon512;
    upgrade->displayName = output ? output->name() : std::string();
    upgrade->affectPrefix = "";
    upgrade->affectSuffix = "% Speed";
    upgrade->baseAffect = 0;
    upgrade->affectMultiplier = 5;
    upgrade->baseAffect2 = 3;
    upgrade->affect2Multiplier = 3;
    upgrade->maxLevel = 10;
    // Prices scale with the output's base value: 10 gives a base cost of 50 and a linear increase
    // of 30.
    upgrade->baseCost = b * 5;
    upgrade->baseExpo = 1.1f;
    upgrade->linearIncrease = b * 3;
    upgrade->rvBehaviour = ItemUpgradeRewardedRule::RV_WHEN_UNAFFORDABLE;
    upgrade->adType = AdVariantReference("RV_FREE_CRAFT_UPGRADE");
    // Keeps the idle time in step with later upgrades. The recipe owns the upgrade, so the
    // captured pointer stays valid as long as the upgrade exists.
    upgrade->onUpgrade.Subscribe([this] { RecalculateIdleTime(); });
    upgrade->Load();
    // Must follow Load, so that the stored state of the upgrade counts in the first idle time.
    RecalculateIdleTime();

    engine::Debug::Log("adding deposit trigger...");
    AddDepositStation(owner);
    engine::Debug::Log("added deposit trigger...");
    // The stored value decides in the end; without one the recipe starts locked.
    isUnlocked = engine::PlayerPrefs::GetInt(UnlockKey(), 0) == 1;
}

void Craftable::RecalculateIdleTime() {
    const Resource* output = outputResource.GetResource();
    const float t = output ? output->idleProductionTime : 0;
    const float s = upgrade ? upgrade->GetAffect(-1) : 0;
    // The upgrade's effect is a percentage taken off the time: 60 seconds with an effect of 25
    // give 60 - 15 = 45. Fractions are cut, so 9.5 becomes 9.
    idleProductionTime = static_cast<int>(std::floor(t + t * (s / -100.0f)));
}

void Craftable::AddDepositStation(CraftBuilding* owner) {
    AddStation(owner, [this](CharacterBase* character) { Deposit(character); });
}

void Craftable::AddStation(CraftBuilding* owner, std::function<void(CharacterBase*)> begin) {
    // Every recipe adds a station of its own to the building's object. The handlers hold a bare
    // pointer to the recipe, which therefore has to live as long as the station; the building's
    // recipe list keeps it alive.
    ActionStation* station = owner->gameObject()->AddComponent<ActionStation>();
    station->SetAction(StationAction::DEPOSIT_RESOURCE, CharacterAnimator::Type::DEPOSIT_RESOURCE, false)
        ->SetAllowUseCheck([this](CharacterBase* character) { return CanDeposit(character); })
        ->AddBeginEndHandlers(std::move(begin), nullptr);
    depositStation = station;
}

void Craftable::Tick(float deltaSeconds) {
    if (isUnlocked) ProduceIdle(deltaSeconds);
}

void Craftable::ProduceIdle(float deltaSeconds) {
    idleProductionTimer += deltaSeconds;
    // One unit at most is made per call, however long the frame was.
    if (idleProductionTimer <= static_cast<float>(idleProductionTime)) return;
    ResourceInventory* stock = building ? building->inventory.get() : nullptr;
    // The cap is rounded down: an effect of 3.7 gives 3, so the last unit is added when 2 are in
    // stock.
    if (stock && upgrade && stock->GetAmount(outputResource) < std::floor(upgrade->GetAffect2(-1)))
        stock->Add(outputResource, 1);
    // Reset even when the stock is full, so no time is saved up and a collected stock waits a
    // whole period for its next unit. Time beyond the period is dropped as well.
    idleProductionTimer = 0;
}

// The player's resource storage holds what its pickups gave (wood from a producer's products): the
// recipe's input of it goes into the backpack at the station, where the recipe takes it from.
int Craftable::StoredInput(CharacterBase* character) const {
    ResourceStorage* storage = character ? character->resourceInventory.get() : nullptr;
    return storage ? static_cast<int>(storage->GetAmount(inputResource.resource)) : 0;
}

void Craftable::TakeStoredInput(CharacterBase* character) {
    const int stored = StoredInput(character);
    // A positive count already proves that the character and its storage exist, so just the
    // backpack needs a check.
    if (stored <= 0 || !character->inventory) return;
    // What did not fit stays in the storage: with 10 stored and an overflow of 4, 6 are added and
    // 6 removed.
    const int added = stored - static_cast<int>(character->inventory->Add(inputResource.resource, stored).overflow);
    if (added > 0) character->resourceInventory->RemoveNow(inputResource.resource, added);
}

bool Craftable::CanDeposit(CharacterBase* character) {
    // IsPlayer comes before the inventory checks because it also rejects null. Any item in the
    // backpack is enough, even one the recipe does not use, since Deposit then still hands over
    // finished outputs.
    return isUnlocked && IsPlayer(character) && character->inventory &&
           (!character->inventory->GetItems().empty() || StoredInput(character) > 0) &&
           SinceInit() > kDepositGuardSeconds;
}

std::vector<ResourceTransfer> Craftable::GatherDeposits(CharacterBase* character) {
    std::vector<ResourceTransfer> deposits;
    if (!character || !character->inventory) return deposits;
    int total = 0;
    bool found = false;
    // Several stacks of the input become one transfer: stacks of 3 and 5 give a single transfer of
    // 8. When none is held the list stays empty, which Deposit takes as a plain pick-up.
    for (const ResourceInventoryItem& held : character->inventory->GetItems()) {
        if (held.resource.type != inputResource.resource.type) continue;
        total += held.amount;
        found = true;
    }
    if (found) deposits.emplace_back(inputResource.resource, total);
    return deposits;
}

// Needs a building with an inventory; Deposit checks both before the call.
int Craftable::CraftHeldBatches() {
    ResourceInventory& stock = *building->inventory;
    // Also keeps the division below from dividing by zero.
    if (inputResource.amount <= 0) return 0;
    // Whole batches count: 17 held at 5 per batch give 3 outputs and use 15, and the other 2 wait
    // in the building for the next deposit.
    const int batches = stock.GetAmount(inputResource.resource) / inputResource.amount;
    if (batches == 0) return 0;
    stock.Add(outputResource, batches);
    PlayCraftAnimation();
    stock.RemoveMany({ResourceTransfer(inputResource.resource, batches * inputResource.amount)});
    return batches;
}

void Craftable::PlayCraftAnimation() {
    if (building->modelAnimator && !animationSequence.empty()) building->modelAnimator->Play(animationSequence);
}

void Craftable::Deposit(CharacterBase* character) {
    // Repeats the conditions of the station's check because DepositForPlayer comes here without
    // passing through CanDeposit.
    if (!isUnlocked || SinceInit() < kDepositGuardSeconds || !IsPlayer(character) || !building ||
        !building->inventory || !character->inventory)
        return;
    // Has to run before GatherDeposits, which looks in the backpack alone.
    TakeStoredInput(character);
    std::vector<ResourceTransfer> deposits = GatherDeposits(character);
    if (deposits.empty()) {
        // Without any input the visit still collects what idle production has made.
        GiveOutputs();
        return;
    }
    for (const ResourceTransfer& deposit : deposits)
        if (deposit.amount > 0) building->inventory->Add(deposit.resource, deposit.amount);
    // The deposit flies to the building; what it makes is handed over at once, so a scene change
    // during the flight cannot lose it.
    character->inventory->RemoveMany(deposits, building->transform()->position(), true);
    CraftHeldBatches();
    GiveOutputs();
}

void Craftable::DepositForPlayer() { Deposit(LocalPlayer()); }

void Craftable::GiveOutputs() {
    if (!building || !building->inventory || building->inventory->GetItems().empty()) return;
    ResourceInventory* player = PlayerInventory();
    if (!player) return;
    std::vector<ResourceTransfer> handed;
    int k = 0;
    const engine::Vector3 from = building->transform()->position();
    for (const ResourceInventoryItem& held : building->inventory->GetItems()) {
        if (held.resource.type != outputResource.type || held.amount == 0) continue;
        // Collected first and moved after the loop, because removing items here would change the
        // list being walked.
        handed.emplace_back(held);
        const ResourceReference resource = held.resource;
        const int amount = held.amount;
        // The label is just for show and does not move the goods. It captures copies because the
        // item may be gone when it fires, and looks the player up again for the same reason.
        // Labels for several stacks start at 0, 0.2 and 0.4 seconds.
        DelayedInvoker::Schedule([resource, amount, from] {
            PlayerCharacterBase* target = LocalPlayer();
            if (!target) return;
            HarvestEffects::FlyResourceLabel(resource, amount, from, target->transform()->position(), 2, nullptr, false);
        }, static_cast<float>(k) * kLabelSpacingSeconds);
        ++k;
    }
    for (const ResourceTransfer& transfer : handed) player->Add(transfer.resource, transfer.amount);
    building->inventory->RemoveMany(handed);
}

// Writes 1 or 0 under the key that Init reads back.
void Craftable::SaveUnlock() const { engine::PlayerPrefs::SetInt(UnlockKey(), isUnlocked ? 1 : 0); }

// ---- Building ------------------------------------------------------------------------------------------

std::string CraftBuilding::OutputIds() const {
    std::string ids;
    for (const auto& recipe : craftables)
        if (recipe) ids += recipe->outputResource.type + " ";
    // Removes the trailing space, so two recipes give an id list such as "plank chair"; with no
    // recipes there is nothing to remove.
    if (!ids.empty()) ids.pop_back();
    return ids;
}

// The recipes' output types and their order are part of the name, so changing either makes the
// building use a different record.
std::string CraftBuilding::InventoryName() const {
    // Each building keeps a record of its own: the island, the building's object and its outputs.
    return "craftbuilding-" + CraftSceneName() + "-" + gameObject()->name() + "-" + OutputIds();
}

// Created here because Start binds the display to it.
void CraftBuilding::Awake() { inventory = std::make_shared<ResourceInventory>(InventoryName()); }

void CraftBuilding::Start() {
    if (inventoryDisplay) inventoryDisplay->Bind(inventory.get(), std::nullopt);
    // Recipes are initialised before the prompt is refreshed, which reads their upgrade and unlock
    // state.
    for (const auto& recipe : craftables)
        if (recipe) recipe->Init(this);
    // The player may become ready after this building is gone, so the callbacks hold a reference
    // that they can test instead of a bare pointer.
    engine::Ref<CraftBuilding> self(this);
    PlayerCharacterBase::WhenLocalPlayerReady([self] {
        if (!self) return;
        if (auto money = PlayerMoney()) money->onChanged.Subscribe(self.get(), [self] {
            if (self) self->RefreshAffordablePrompt();
        });
        self->RefreshAffordablePrompt();
    });
    // Sets the prompt at once; with no player yet there is no money, so it is hidden until the
    // callback above refreshes it.
    RefreshAffordablePrompt();
}

void CraftBuilding::Update() {
    const float delta = engine::Time::deltaTime();
    for (const auto& recipe : craftables)
        if (recipe) recipe->Tick(delta);
}

// The static list holds the enabled buildings, as OnDisable takes this one out again.
void CraftBuilding::OnEnable() { objects.emplace_back(this); }

void CraftBuilding::OnDisable() { std::erase(objects, engine::Ref<CraftBuilding>(this)); }

void CraftBuilding::RefreshAffordablePrompt() {
    auto money = PlayerMoney();
    bool affordable = false;
    for (const auto& recipe : craftables) {
        if (!recipe || !money) continue;
        // One recipe is enough to show the prompt, either through an upgrade below its highest
        // level or through an unlock the player can pay for.
        if (recipe->isUnlocked && recipe->upgrade && !recipe->upgrade->IsMaxLevel() &&
            money->Has(recipe->upgrade->GetCost()))
            affordable = true;
        if (!recipe->isUnlocked && money->Has(recipe->UnlockPrice())) affordable = true;
    }
    if (affordablePrompt) affordablePrompt->SetActive(affordable);
}

void CraftBuilding::ProduceOffline(double hoursAway) {
    for (const auto& recipe : craftables) {
        if (!recipe || !recipe->isUnlocked || !recipe->upgrade) continue;
        const Resource* output = recipe->outputResource.GetResource();
        const float t = output ? output->idleProductionTime : 0;
        // Without a production time nothing is made, and the division below needs a value above
        // zero.
        if (t <= 0) continue;
        // Hours away in seconds over the seconds per unit.
        const int made = static_cast<int>(std::floor(3600.0f / t * static_cast<float>(hoursAway)));
        const int cap = static_cast<int>(std::floor(recipe->upgrade->GetAffect2(-1)));
        // Fills up to the same cap as ProduceIdle. At 60 seconds per unit, half an hour makes 30;
        // with a cap of 8 and 3 in stock, 5 are added. A stock above the cap gives a negative
        // number and is left alone.
        const int added = std::min(made, cap - inventory->GetAmount(recipe->outputResource));
        if (added <= 0) continue;
        inventory->Add(recipe->outputResource, added);
        engine::Debug::Log("crafter made " + std::to_string(added) + " " + recipe->outputResource.type + " offline");
    }
}

namespace {
// A new run starts without the last run's scene objects.
ENGINE_RUN_RESET([] { CraftBuilding::objects.clear(); });
}  // namespace
