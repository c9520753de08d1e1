// Squad formation: the leader's authored sets of slot points (SquadFormation), the slot a helper
// is assigned to (SquadFollower) and the squad size label (SquadAmountDisplay). Slot assignment
// only; helpers walk to their slot themselves. Components of the player's character and of each
// helper, owned by their scene; main thread.
//
// Saved (SaveStore, section = the character's save type): "squadLeader.formation" (int, the
// current formation's index, "0") on the leader, "squadFollow.pos" (int, the follower's slot
// index, -1 when its slot was given to another) on the follower.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "creatures/definitions/Animal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/util/RecordListTraits.h"

namespace engine {
class Text;
}
class CharacterBase;
class SquadFollower;

class Slot {
public:
    // A follower already on the slot gets its stored position set to -1; it keeps its cached slot.
    void Assign(SquadFollower* follower);

    engine::Ref<engine::Transform> transform;
    engine::Ref<SquadFollower> assignedFollower;
    engine::Ref<Animal> originAnimal;
};

class SquadFormation : public engine::MonoBehaviour {
public:
    struct Formation {
        Slot* FindSlotOf(const SquadFollower* follower);
        Slot* FirstFreeSlot();
        // Slot 0 (with an error) for an index past the end; none for a formation without slots.
        Slot* GetSlot(int index);

        std::vector<Slot> slots;
    };

    void Awake() override;

    int GetFormationIndex() const;
    void SetFormationIndex(int index);
    // None when there are no formations.
    Formation* GetCurrentFormation();

    std::vector<Formation> formations;
    engine::Ref<CharacterBase> leader;

private:
    // The stored index as last read, with the stored settings' change count and the section then.
    mutable std::optional<int> storedIndex_;
    mutable uint64_t storedChanges_ = 0;
    mutable std::string storedSection_;
};
FOUNDATION_RECORD_LIST_TRAITS(Slot);
FOUNDATION_RECORD_LIST_TRAITS(SquadFormation::Formation);

class SquadFollower : public engine::MonoBehaviour {
public:
    void Awake() override;

    void AssignSlot(int index);
    Slot* GetAssignedSlot();
    void StorePosition(int index);
    int GetStoredPosition() const;

    engine::Ref<SquadFormation> assignedLeader;
    engine::Ref<CharacterBase> followerCharacter;
    AnimalReference originAnimal;
    Slot* cachedSlot = nullptr;  // points into the leader's formation, which is authored and fixed
};

class SquadAmountDisplay : public engine::MonoBehaviour {
public:
    void LateUpdate() override;

    engine::Ref<engine::Text> squadTXT;
};
