/*
 * Answers whether a hat is unlocked, purchased or affordable, and records which one is worn. The
 * answers are worked out from the stored preferences on each call, with no cached copy to keep in
 * step. Default unlocks and completed video counts are tested before the stored flags and so
 * override them. Hat::Equip stores the id and then raises onNewHatEquipped, which makes each
 * subscribed HatDisplay read that id again.
 */
#include "characters/cosmetics/Hat.h"

#include <cmath>

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/CompositeFormat.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(Hat, "Hat", Vanto::Core::BaseScriptableType) {
    type.Field("cost", &Hat::cost)
        .Field("icon", &Hat::icon)
        .Field("RVsRequired", &Hat::RVsRequired)
        .Field("unlockedByDefault", &Hat::unlockedByDefault);
}
ENGINE_REGISTER(HatReference, "HatReference") {
    type.Field<HatReference, std::string>("type", &HatReference::type);
}
ENGINE_REGISTER(EquippedHatSetting, "EquippedHatSetting", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<EquippedHatSetting>(type);
}
ENGINE_REGISTER(HatDisplay, "HatDisplay", engine::MonoBehaviour) {}
ENGINE_REGISTER(HatDropper, "HatDropper", ItemDropper) {
    type.Field("hat", &HatDropper::hat);
}

bool Hat::IsUnlocked() const {
    if (unlockedByDefault || VideosWatched()) return true;
    return SecurePrefs::GetInt(GetId() + ".unlocked", 1) == 1;
}

// Storing 0 is what locks a hat, since a missing flag reads as 1. A hat unlocked by default or by
// videos stays unlocked whatever is stored here.
void Hat::SetUnlocked(bool unlocked) {
    SecurePrefs::SetInt(GetId() + ".unlocked", unlocked ? 1 : 0);
}

int Hat::GetRVsWatched() const {
    return SecurePrefs::GetInt(GetId() + ".RVsWatched", 0);
}

// Takes the new total, not an increment. With RVsRequired at 3, storing 3 makes the hat both
// unlocked and purchased without touching those two flags.
void Hat::SetRVsWatched(int watched) {
    SecurePrefs::SetInt(GetId() + ".RVsWatched", watched);
}

bool Hat::IsPurchased() const {
    if (unlockedByDefault || VideosWatched()) return true;
    return SecurePrefs::GetInt(GetId() + ".purchased", 0) == 1;
}

// The number is stored as given, and only 1 reads back as purchased.
void Hat::SetPurchased(int purchased) {
    SecurePrefs::SetInt(GetId() + ".purchased", purchased);
}

bool Hat::CanAfford() const {
    const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const Wallet* wallet = player ? player->currencies.get() : nullptr;
    // A missing player, wallet or money counts as not affordable. A cost of 99.5 needs at least
    // 100.
    return wallet && wallet->money && wallet->money->HasAtLeast(std::ceil(cost));
}

Hat::PurchaseState Hat::GetState() const {
    // Ownership is tested first, so the price matters only for a hat not yet bought; the unlock
    // flag plays no part.
    if (IsPurchased())
        return EquippedHatSetting::GetEquippedHatId() == GetId() ? PurchaseState::PURCHASED_EQUIPED
                                                                 : PurchaseState::PURCHASED_NON_EQUIPPED;
    return CanAfford() ? PurchaseState::CAN_AFFORD : PurchaseState::CANT_AFFORD;
}

std::string Hat::ActionText(PurchaseState state, float price) {
    switch (state) {
        case PurchaseState::PURCHASED_NON_EQUIPPED:
            return "EQUIP";
        case PurchaseState::PURCHASED_EQUIPED:
            return "EQUIPPED";
        case PurchaseState::CAN_AFFORD:
            return engine::StringFormat("PURCHASE (${0})", price);
        case PurchaseState::CANT_AFFORD:
            return engine::StringFormat("CAN'T AFFORD (${0})", price);
        case PurchaseState::LOCKED:
            return "LOCKED";
    }
    // Reached only by a number outside the enum, as each named state returns above.
    return "N/A";
}

std::string Hat::GetActionText() const {
    return ActionText(GetState(), cost);
}

void Hat::Equip() {
    if (!IsUnlocked() && !IsPurchased()) return;
    // The id must be stored before the event is raised, because HatDisplay::Refresh reads it from
    // the preferences and ignores the hat it is passed.
    EquippedHatSetting::SetEquippedHatId(GetId());
    onNewHatEquipped.Raise(this);
}

// ---- EquippedHatSetting ---------------------------------------------------------------------

std::string EquippedHatSetting::GetEquippedHatId() {
    return SecurePrefs::GetString(kEquippedHatKey, Vanto::Core::kNoneId);
}

void EquippedHatSetting::SetEquippedHatId(const std::string& id) {
    SecurePrefs::SetString(kEquippedHatKey, id);
}

std::optional<std::vector<std::string>> EquippedHatSetting::UnlockedHatIds() {
    auto* registry = instance();
    // No value means there is no registry; an empty list means there is one but it holds no
    // unlocked hat.
    if (!registry) return std::nullopt;
    std::vector<std::string> ids;
    for (const engine::Ref<Hat>& hat : registry->list)
        if (hat && hat->IsUnlocked()) ids.push_back(hat->GetId());
    return ids;
}

void EquippedHatSetting::Equip(Hat* hat) {
    // Stricter than Hat::Equip, which also accepts a hat that is merely unlocked. The event raised
    // here belongs to this registry object, not to the Hat class.
    if (!hat || !hat->IsPurchased()) return;
    SetEquippedHatId(hat->GetId());
    onHatEquipped.Raise(hat);
}

// ---- HatDisplay -----------------------------------------------------------------------------

void HatDisplay::Awake() {
    Hat::onNewHatEquipped.Subscribe(this, [this](Hat*) { Refresh(); });
}

void HatDisplay::OnDestroy() {
    // The event is static and outlives this display, so a subscription left behind would call
    // Refresh on a destroyed object.
    Hat::onNewHatEquipped.UnsubscribeAll(this);
}

void HatDisplay::Refresh() {
    const std::string id = EquippedHatSetting::GetEquippedHatId();
    engine::Transform* parent = transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        // If no child bears the stored id, all children end up hidden.
        child->SetActive(child->name() == id);
    }
}

// ---- HatDropper -----------------------------------------------------------------------------

void HatDropper::Start() {
    // An unset hat does not cancel the drop. The early return keeps the base class from starting a
    // drop on an object already marked for destruction.
    if (hat && hat->IsUnlocked()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    ItemDropper::Start();
}
