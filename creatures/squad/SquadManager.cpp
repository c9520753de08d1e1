/*
 * Holds the saved list of squad creatures and turns it into live helper characters. Add, AddAt and
 * Remove share one path: edit currentSquad, Save, then RebuildSquad, which loads the data again,
 * destroys the old helpers and spawns new ones in slot order. A rebuild also follows a character
 * teleport, a revive event and, when spawnSquad is set, Start. Health comes from
 * AnimalHealthDatabase as a helper is spawned, so its fractions must be up to date before a
 * rebuild. The number of unlocked slots limits how many helpers are spawned.
 */
#include "creatures/squad/SquadManager.h"

#include <algorithm>

#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "characters/items/Weapon.h"
#include "characters/position/CharacterPositionSaver.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadFormation.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/settings/KorrinSettings.h"
#include "engine/text/JsonText.h"

namespace {

// The duel hand-over starts empty in every run.
ENGINE_RUN_RESET([] {
    SquadManager::onSquadChanged.Clear();
    SquadManager::enemyFightData = {};
    SquadManager::playerFightData = {};
});

bool DebugMode() { return KorrinSDK::KorrinSettings::IsDebugMode(); }

engine::Json SquadToJson(const std::vector<SquadManager::AnimalSquad>& squad) {
    engine::Json entries = engine::Json::array();
    for (const SquadManager::AnimalSquad& entry : squad) {
        engine::Json item = engine::Json::object();
        item["slot"] = entry.slot;
        item["animal"] = entry.animal;
        entries.push_back(std::move(item));
    }
    engine::Json data = engine::Json::object();
    data["savedSquad"] = std::move(entries);
    return data;
}

// None when the text is not the saved squad's form.
std::optional<std::vector<SquadManager::AnimalSquad>> SquadFromText(const std::string& text) {
    const engine::Json data = engine::ParseLimitedJson(text);
    if (data.is_discarded() || !data.is_object() || !data.contains("savedSquad") || !data["savedSquad"].is_array())
        return std::nullopt;
    std::vector<SquadManager::AnimalSquad> squad;
    for (const engine::Json& item : data["savedSquad"]) {
        // One entry that is not an object rejects the whole list, while an entry with a missing or
        // mistyped field is kept with that field's default.
        if (!item.is_object()) return std::nullopt;
        SquadManager::AnimalSquad entry;
        if (item.contains("slot") && item["slot"].is_number_integer()) entry.slot = item["slot"].get<int>();
        if (item.contains("animal") && item["animal"].is_string()) entry.animal = item["animal"].get<std::string>();
        squad.push_back(std::move(entry));
    }
    return squad;
}

}  // namespace

// ---- SlotData ------------------------------------------------------------------------------------

bool SlotData::IsUnlocked() const { return unlockedByDefault || GetRVsWatched() >= RVsRequired; }
// The count is keyed by the slot's id, so ids must differ between slots or they share progress.
// Unset counts as 0, which already unlocks a slot with RVsRequired 0.
int SlotData::GetRVsWatched() const { return SecurePrefs::GetInt(id + ".RVsWatched", 0); }
void SlotData::SetRVsWatched(int watched) const { SecurePrefs::SetInt(id + ".RVsWatched", watched); }

bool SlotData::CanAfford() const {
    PlayerCharacterBase* player = PlayerCharacter::localPlayer.get();
    if (!player || !costCurrency) return false;
    const std::shared_ptr<CurrencyAmountStack> stack = CurrencyReference(costCurrency->type).GetStackOf(player);
    return stack && stack->HasAtLeast(cost);
}

bool SlotData::BuyWithCoins() const {
    if (!PlayerCharacter::localPlayer || !CanAfford()) return false;
    // CanAfford has checked that the currency and the player's stack exist, which this chained
    // call relies on.
    CurrencyReference(costCurrency->type).GetStackOf(PlayerCharacter::localPlayer.get())->Subtract(cost, false, false);
    // With RVsRequired 5 the count becomes 5, and 5 >= 5 makes IsUnlocked true without a separate
    // paid flag.
    SetRVsWatched(RVsRequired);
    return true;
}

// ---- SquadManager --------------------------------------------------------------------------------

void SquadManager::Awake() {
    instance = this;
    DefinitionRegistry<Animal>::Awake();
    Load();
    CharacterPositionSaver::onCharacterTeleported.Subscribe(this, [this](CharacterBase*) { RebuildSquad(); });
    if (AnimalHealthDatabase* health = AnimalHealthDatabase::instance())
        health->pnReviveEvent.Subscribe(this, [this] { RebuildSquad(); });
}

void SquadManager::Start() {
    if (spawnSquad) RebuildSquad();
}

void SquadManager::OnDestroy() {
    CharacterPositionSaver::onCharacterTeleported.UnsubscribeAll(this);
    if (AnimalHealthDatabase* health = AnimalHealthDatabase::instance()) health->pnReviveEvent.UnsubscribeAll(this);
}

// Resolves the entries in slot order and lets each creature in once. Entries 2: fox, 0: owl, 1:
// fox give owl, fox, so a position in the result is not a slot number. Entries that do not resolve
// collapse into a single null, which callers must skip.
std::vector<Animal*> SquadManager::GetSquadAnimals() const {
    std::vector<AnimalSquad> sorted = currentSquad;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AnimalSquad& a, const AnimalSquad& b) { return a.slot < b.slot; });
    std::vector<Animal*> animals;
    for (const AnimalSquad& entry : sorted) {
        Animal* animal = AnimalReference(entry.animal).Resolve();
        if (animal && std::find(animals.begin(), animals.end(), animal) != animals.end()) continue;
        if (!animal && std::find(animals.begin(), animals.end(), nullptr) != animals.end()) continue;
        animals.push_back(animal);
    }
    return animals;
}

bool SquadManager::Add(AnimalReference reference) {
    if (!HasFreeSlot()) return false;
    if (Contains(reference)) return false;
    if (GetSquadCount() >= GetSlotCount()) {
        engine::Debug::LogError(engine::StringFormat("Can not add animal {0} to squad as the squad is full: {1}",
                                                           reference.type, GetSlotCount()));
        return false;
    }
    currentSquad.push_back({GetSquadCount(), reference.type});
    // Saved before the rebuild, since RebuildSquad starts by loading and must find the new entry.
    Save();
    RebuildSquad();
    return true;
}

// Replaces whatever holds the slot. Other slots are not searched for the same creature; if it is
// there too, GetSquadAnimals uses the entry with the lower slot.
bool SquadManager::AddAt(int slot, AnimalReference reference) {
    if (slot > GetSlotCount()) {
        if (DebugMode())
            engine::Debug::LogError(engine::StringFormat(
                "Can not add animal {0} to slot {1} as the slot is greater than the max allowed: {2}", reference.type,
                slot, GetSlotCount()));
        return false;
    }
    auto taken = std::find_if(currentSquad.begin(), currentSquad.end(),
                              [slot](const AnimalSquad& entry) { return entry.slot == slot; });
    if (taken != currentSquad.end()) currentSquad.erase(taken);
    currentSquad.push_back({slot, reference.type});
    Save();
    RebuildSquad();
    return true;
}

// Remaining entries keep their slot numbers: taking 1 out of 0, 1, 2 leaves 0 and 2. The save and
// rebuild run even when the creature was not in the squad.
void SquadManager::Remove(AnimalReference reference) {
    auto held = std::find_if(currentSquad.begin(), currentSquad.end(),
                             [&](const AnimalSquad& entry) { return entry.animal == reference.type; });
    if (held != currentSquad.end()) currentSquad.erase(held);
    Save();
    RebuildSquad();
    RefreshSquadPanel();
}

bool SquadManager::Contains(const AnimalReference& reference) const {
    return std::any_of(currentSquad.begin(), currentSquad.end(),
                       [&](const AnimalSquad& entry) { return entry.animal == reference.type; });
}

size_t SquadManager::UnlockedSlotCount() const {
    return static_cast<size_t>(std::count_if(animalSlotData.begin(), animalSlotData.end(),
                                             [](const SlotData& slot) { return slot.IsUnlocked(); }));
}

// Measured against spawned helpers, not saved entries. A knocked-out creature still takes a place,
// because SpawnHelper lists its helper before destroying the body.
bool SquadManager::HasFreeSlot() const { return UnlockedSlotCount() > spawnedHelpers.size(); }

const SlotData* SquadManager::GetFirstLockedSlot() const {
    for (const SlotData& slot : animalSlotData)
        if (!slot.IsUnlocked()) return &slot;
    return nullptr;
}

std::vector<AICharacter*> SquadManager::GetHelpers() const {
    std::vector<AICharacter*> helpers;
    for (const engine::Ref<AICharacter>& helper : spawnedHelpers) helpers.push_back(helper.get());
    return helpers;
}

void SquadManager::RebuildSquad() {
    Load();
    for (const engine::Ref<AICharacter>& helper : spawnedHelpers)
        if (AICharacter* body = helper.get()) engine::Object::Destroy(body->gameObject());
    spawnedHelpers.clear();

    std::vector<Animal*> animals = GetSquadAnimals();
    const size_t unlocked = UnlockedSlotCount();
    // The list is sorted by slot, so the cut takes the highest slots: 5 creatures with 3 unlocked
    // slots lose the last two. Only this local list shrinks; currentSquad keeps its entries.
    if (animals.size() > unlocked) {
        engine::Debug::Log(engine::StringFormat("Removing {0} animals from squad due to insufficient slots.",
                                                      static_cast<int>(animals.size() - unlocked)));
        animals.resize(unlocked);
    }
    // Helpers get consecutive formation positions, whatever gaps the squad slots have: creatures
    // in slots 0 and 3 stand at 0 and 1.
    int counter = 0;
    for (Animal* animal : animals) {
        if (!animal) continue;
        SpawnHelper(animal, counter);
        ++counter;
    }
    RefreshSquadPanel();
    onSquadChanged.Raise();
    RefreshSquadPanel();
}

void SquadManager::SpawnHelper(Animal* animal, int counter) {
    if (!aiCharacterPrefab) return;
    engine::GameObject* body = engine::Object::Instantiate(aiCharacterPrefab->gameObject());
    AICharacter* helper = body->GetComponent<AICharacter>();
    engine::GameObject* model = nullptr;
    if (animal->model) {
        model = engine::Object::Instantiate(animal->model.get());
        engine::Transform* modelParent = helper->modelPos ? helper->modelPos.get() : helper->transform();
        model->transform()->SetParent(modelParent, true);
        model->transform()->set_localPosition({0, 0, 0});
    }
    // The body may still be asleep: its modules are read from the object itself.
    HealthComponent* health = helper->Health ? helper->Health.get() : body->GetComponent<HealthComponent>();
    // The maximum comes first, as the cached fraction is scaled by it below: 0.5 of 80 gives 40.
    if (health) health->SetMaxHealth(animal->GetHealth(), false);

    SquadFollower* follower = helper->follower ? helper->follower.get() : body->GetComponent<SquadFollower>();
    // Set by hand because the follower's Awake may not have run yet, and AssignSlot needs the
    // character for its save section.
    if (follower && !follower->followerCharacter) follower->followerCharacter = helper;
    if (auto* player = PlayerCharacter::localPlayer.get())
        if (follower) {
            // Without a leader AssignSlot finds no formation, so this assignment has to precede
            // it.
            follower->assignedLeader = player->squad;
            follower->AssignSlot(counter);
            // An asleep body cannot teleport yet: it starts on its slot.
            if (Slot* slot = follower->GetAssignedSlot(); slot && slot->transform)
                body->transform()->set_position(slot->transform->position());
        }
    if (model) helper->animation = model->GetComponentInChildren<CharacterAnimator>(true);
    helper->currentAnimal = AnimalReference(animal->type);
    spawnedHelpers.push_back(helper);
    // The body is activated after its creature, animation and slot are set, so a body that was
    // asleep wakes with them in place.
    body->SetActive(true);

    const AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    const double cached = database ? database->GetCachedHealth(animal) : -1;
    // -1 means no entry, and the helper keeps the health it has. A cached 0 leads to the branch
    // below, which removes the body while its reference stays in spawnedHelpers.
    if (health && cached != -1) health->SetHealth(cached * health->maxHealth);
    if (health && health->health <= 0) {
        if (DebugMode()) engine::Debug::Log("character is dead");
        body->SetActive(false);
        engine::Object::Destroy(body);
    }
}

// Health lives in three places, the creature, its live helper and the cached fraction, and they
// are refilled together; a stale fraction would bring the old damage back at the next spawn.
void SquadManager::HealAllCreatures() {
    for (Animal* animal : GetSquadAnimals())
        if (animal) animal->SetHealth(animal->GetMaxHealth());
    for (const engine::Ref<AICharacter>& helper : spawnedHelpers)
        if (AICharacter* body = helper.get()) body->RefillHealth();
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->ResetAll();
}

void SquadManager::ReviveHelpers() {
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get())
        if (player->animation) player->animation->ReturnToMovement();
    for (AICharacter* helper : GetHelpers())
        if (helper) helper->Revive();
}

// Searches the registered creatures, tamed or not, and returns matches in registry order; the
// result is empty without a registry.
std::vector<Animal*> SquadManager::GetAnimalsOfType(const AnimalTypeReference& typeReference) {
    std::vector<Animal*> found;
    if (auto* registry = DefinitionRegistryBase<Animal>::instance())
        for (const engine::Ref<Animal>& entry : registry->list)
            if (Animal* animal = entry.get(); animal && animal->animalType.type == typeReference.type)
                found.push_back(animal);
    return found;
}

// Empty data changes nothing. A squad text that cannot be read leaves currentSquad as it was, and
// the registry still gets the node.
void SquadManager::LoadFromJson(const engine::Json& node) {
    if (node.is_null() || (node.is_object() && node.empty())) return;
    if (DebugMode()) engine::Debug::Log("got save data: " + node.dump());
    if (node.is_object() && node.contains("currentAnimalSquad") && node["currentAnimalSquad"].is_string())
        if (auto squad = SquadFromText(node["currentAnimalSquad"].get<std::string>())) currentSquad = std::move(*squad);
    DefinitionRegistry<Animal>::LoadFromJson(node);
}

engine::Json SquadManager::ToJson() {
    engine::Json data = DefinitionRegistry<Animal>::ToJson();
    // The squad is stored as JSON text inside a JSON string, which is why LoadFromJson parses it a
    // second time.
    data["currentAnimalSquad"] = SquadToJson(currentSquad).dump();
    return data;
}

void SquadManager::RefreshSquadPanel() {
    if (SquadPanel* panel = SquadPanel::instance.get()) panel->Refresh();
}

ENGINE_REGISTER(SlotData, "Glimmora.SlotData") {
    type.Field("id", &SlotData::id)
        .Field("unlockType", &SlotData::unlockType)
        .Field("unlockedByDefault", &SlotData::unlockedByDefault)
        .Field("RVsRequired", &SlotData::RVsRequired)
        .Field("cost", &SlotData::cost)
        .Field("costCurrency", &SlotData::costCurrency);
}
// currentSquad is not an authored field; it is filled from saved data and by the methods above.
ENGINE_REGISTER(SquadManager, "Glimmora.SquadManager", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<SquadManager>(type);
    type.Field("aiCharacterPrefab", &SquadManager::aiCharacterPrefab)
        .Field("spawnSquad", &SquadManager::spawnSquad)
        .Field("fallbackWeapon", &SquadManager::fallbackWeapon)
        .Field("animalSlotData", &SquadManager::animalSlotData)
        .Field("enemyBattleAnimal", &SquadManager::enemyBattleAnimal)
        .Field("attackParticles", &SquadManager::attackParticles);
}
