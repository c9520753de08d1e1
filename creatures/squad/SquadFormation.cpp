/*
 * Links followers to slot points of their leader's current formation and stores the choice per
 * character. AssignSlot puts the follower on a slot and saves the index; GetAssignedSlot later
 * finds that slot by searching for the follower. The leader and followerCharacter must be set
 * before AssignSlot, since they supply the formation and the save section. Slot pointers handed
 * out here point into the formation's vector, which must not be resized while they are held.
 */
#include "creatures/squad/SquadFormation.h"

#include "characters/character/CharacterBase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/SaveStore.h"

namespace {
constexpr char kFormationKey[] = "squadLeader.formation";
constexpr char kFollowKey[] = "squadFollow.pos";

std::string SaveTypeOf(const CharacterBase* character) { return character ? character->type : std::string(); }
}  // namespace

// The previous holder is told first, while the slot still knows it. It may be the same follower,
// whose stored position is then -1 until AssignSlot writes the index again.
void Slot::Assign(SquadFollower* follower) {
    if (SquadFollower* previous = assignedFollower.get()) previous->StorePosition(-1);
    assignedFollower = follower;
}

Slot* SquadFormation::Formation::FindSlotOf(const SquadFollower* follower) {
    for (Slot& slot : slots)
        if (slot.assignedFollower.get() == follower) return &slot;
    return nullptr;
}

Slot* SquadFormation::Formation::FirstFreeSlot() {
    for (Slot& slot : slots)
        if (!slot.assignedFollower) return &slot;
    return nullptr;
}

Slot* SquadFormation::Formation::GetSlot(int index) {
    // Negative indices take the same path: with 3 slots, both -2 and 3 log the error and give slot
    // 0.
    if (index < 0 || index >= static_cast<int>(slots.size())) {
        engine::Debug::LogError(engine::StringFormat("Tried to get slot {0} but there are only {1} slots available",
                                                     index, static_cast<int>(slots.size())));
        return slots.empty() ? nullptr : &slots.front();
    }
    return &slots[static_cast<size_t>(index)];
}

void SquadFormation::Awake() {
    if (!leader) leader = GetComponent<CharacterBase>();
}

int SquadFormation::GetFormationIndex() const {
    // Read from the stored settings when they changed (or the leader's save type did), not on
    // every ask: wild creatures ask each frame, and a read decrypts.
    const uint64_t changes = engine::PlayerPrefs::changeCount();
    // The section is part of the cache key because another save type has its own stored index.
    std::string section = SaveTypeOf(leader.get());
    if (!storedIndex_ || storedChanges_ != changes || storedSection_ != section) {
        storedIndex_ = SaveStore::Get<int>(section, kFormationKey, "0");
        storedChanges_ = changes;
        storedSection_ = std::move(section);
    }
    const int stored = *storedIndex_;
    // The raw stored value is cached and the range is checked on each ask: a stored 4 with 3
    // formations gives 0. With no formations the result is also 0, so check for an empty list
    // before indexing.
    return stored >= 0 && stored < static_cast<int>(formations.size()) ? stored : 0;
}

void SquadFormation::SetFormationIndex(int index) { SaveStore::Set(SaveTypeOf(leader.get()), kFormationKey, index); }

SquadFormation::Formation* SquadFormation::GetCurrentFormation() {
    if (formations.empty()) return nullptr;
    return &formations[static_cast<size_t>(GetFormationIndex())];
}

void SquadFollower::Awake() {
    if (!followerCharacter) followerCharacter = GetComponent<CharacterBase>();
}

void SquadFollower::AssignSlot(int index) {
    SquadFormation* leader = assignedLeader.get();
    SquadFormation::Formation* formation = leader ? leader->GetCurrentFormation() : nullptr;
    if (formation) {
        // -1 asks for the first free slot and leaves the character where it stands; another index
        // also teleports it to the slot's point, when there is one.
        if (index == -1) {
            if (Slot* free = formation->FirstFreeSlot()) free->Assign(this);
        } else if (Slot* slot = formation->GetSlot(index)) {
            slot->Assign(this);
            if (CharacterBase* character = followerCharacter.get())
                if (engine::Transform* point = slot->transform.get()) character->Teleport(point->position());
        }
    }
    // Must follow Assign: a follower put again on its own slot 2 is first stored as -1, then as 2
    // here.
    StorePosition(index);
}

Slot* SquadFollower::GetAssignedSlot() {
    SquadFormation* leader = assignedLeader.get();
    if (!leader) return nullptr;
    // A failed search is not remembered and runs again on the next call, but a found slot is kept,
    // even if the leader's formation index changes later.
    if (!cachedSlot)
        if (SquadFormation::Formation* formation = leader->GetCurrentFormation()) cachedSlot = formation->FindSlotOf(this);
    return cachedSlot;
}

void SquadFollower::StorePosition(int index) { SaveStore::Set(SaveTypeOf(followerCharacter.get()), kFollowKey, index); }

int SquadFollower::GetStoredPosition() const {
    return SaveStore::Get<int>(SaveTypeOf(followerCharacter.get()), kFollowKey, "0");
}

void SquadAmountDisplay::LateUpdate() {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad || !squadTXT) return;
    squadTXT->set_text(engine::StringFormat("{0}/{1}", squad->GetSquadCount(), squad->GetSlotCount()));
}

// Authored as {"formations": [{"slots": [{"transform": "<point id>/Engine.Transform"}, ...]}, ...]}.
ENGINE_REGISTER(Slot, "Glimmora.Slot") { type.Field("transform", &Slot::transform); }
ENGINE_REGISTER(SquadFormation::Formation, "Glimmora.SquadFormation.Formation") {
    type.Field("slots", &SquadFormation::Formation::slots);
}
// leader is not an authored field; Awake fills it from the same object when nothing set it before.
ENGINE_REGISTER(SquadFormation, "Glimmora.SquadFormation", engine::MonoBehaviour) {
    type.Field("formations", &SquadFormation::formations);
}
ENGINE_REGISTER(SquadFollower, "Glimmora.SquadFollower", engine::MonoBehaviour) {
    type.Field("assignedLeader", &SquadFollower::assignedLeader)
        .Field("followerCharacter", &SquadFollower::followerCharacter);
}
ENGINE_REGISTER(SquadAmountDisplay, "Glimmora.SquadAmountDisplay", engine::MonoBehaviour) {
    type.Field("squadTXT", &SquadAmountDisplay::squadTXT);
}
