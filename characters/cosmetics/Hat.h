// Hats: player-wide headwear. A Hat is an authored definition bought with money or with a number of
// rewarded videos; its unlock, watched-video and purchase counts and the one equipped hat id live in
// the encrypted preferences ("<id>.unlocked" default 1, "<id>.RVsWatched", "<id>.purchased",
// "Player.Hat" default "NONE"), shared by every scene. EquippedHatSetting is the registry of hats;
// HatDisplay shows the equipped hat among its children; HatDropper drops a locked hat in the world.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "world/loot/ItemDropper.h"

class Hat : public Vanto::Core::BaseScriptableType {
public:
    // Written in authored data as its number.
    enum class PurchaseState {
        PURCHASED_NON_EQUIPPED = 0,
        PURCHASED_EQUIPED = 1,
        CAN_AFFORD = 2,
        CANT_AFFORD = 3,
        LOCKED = 4
    };

    // Unlocked by default, by enough watched videos, or by its stored flag (1 when never stored).
    virtual bool IsUnlocked() const;
    virtual void SetUnlocked(bool unlocked);
    virtual bool HasRVRequirement() const { return RVsRequired != 0; }
    virtual int GetRVsWatched() const;
    virtual void SetRVsWatched(int watched);
    // Unlocked by default, by enough watched videos, or by its stored flag (0 when never stored).
    virtual bool IsPurchased() const;
    virtual void SetPurchased(int purchased);
    // Equipped, purchased, affordable or not; never LOCKED.
    virtual PurchaseState GetState() const;
    virtual std::string GetActionText() const;
    // The local player's money covers the cost rounded up.
    virtual bool CanAfford() const;
    // Equips an unlocked or purchased hat and announces it through onNewHatEquipped.
    virtual void Equip();
    virtual std::string GetId() const { return type; }

    static std::string ActionText(PurchaseState state, float cost);

    static inline engine::Event<Hat*> onNewHatEquipped;

    float cost = 2000;  // money
    engine::Ref<engine::Sprite> icon;
    int RVsRequired = 0;  // rewarded videos that buy the hat; 0 = bought with money
    bool unlockedByDefault = false;

private:
    bool VideosWatched() const { return RVsRequired != 0 && GetRVsWatched() >= RVsRequired; }
};

class HatReference : public Vanto::Core::BaseScriptableTypeReference<Hat> {
public:
    HatReference() = default;
    explicit HatReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class EquippedHatSetting : public Vanto::Core::DefinitionRegistry<Hat> {
public:
    static constexpr const char* kEquippedHatKey = "Player.Hat";

    static std::string GetEquippedHatId();
    static void SetEquippedHatId(const std::string& id);
    // The ids of the unlocked hats in registry order; none without a hat registry in the scene.
    static std::optional<std::vector<std::string>> UnlockedHatIds();

    // A purchased hat becomes the equipped one and onHatEquipped is raised; others change nothing.
    void Equip(Hat* hat);

    engine::Event<Hat*> onHatEquipped;
};

// Its direct children are hat models named as the hat ids; the one of the equipped hat is shown.
class HatDisplay : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override { Refresh(); }
    void OnDestroy() override;

    void Refresh();
};

// A hat dropped in the world: gone at once when its hat is unlocked already, otherwise it falls as
// an item dropper does.
class HatDropper : public ItemDropper {
public:
    void Start() override;

    engine::Ref<Hat> hat;
};
