/*
 * Switches a character's cosmetics on and off, writes their state to JSON and back, and hands one
 * over to another character. The show and hide calls that take an id end in Switch, which finds
 * the entry, lets it apply itself to the model and saves the owner when asked. The isActive flag
 * of an entry is its remembered state: SaveToJson reads it, LoadFromJson writes it and Refresh
 * replays it. TransferTo builds on the same calls, but the receiver's show waits in a callback for
 * the pickup that lands last in list order.
 */
#include "characters/cosmetics/CosmeticsComponent.h"

#include <memory>

#include "characters/character/CharacterBase.h"
#include "characters/entity/SaveableEntity.h"
#include "engine/diag/Debug.h"
#include "world/pickups/PickupFactory.h"

ENGINE_REGISTER(CosmeticItem, "CosmeticItem", Vanto::Core::BaseScriptableType) {
    type.Field("name", &CosmeticItem::name)
        .Field("description", &CosmeticItem::description)
        .Field("icon", &CosmeticItem::icon)
        .Field("worldModel", &CosmeticItem::worldModel);
}
ENGINE_REGISTER(CosmeticItemDatabase, "CosmeticItemDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<CosmeticItemDatabase>(type);
}
ENGINE_REGISTER(CosmeticItemReference, "CosmeticItemReference") {
    // The field is inherited, so the member pointer has a base class type; naming both template
    // arguments lets it convert to this class.
    type.Field<CosmeticItemReference, std::string>("type", &CosmeticItemReference::type);
}
ENGINE_REGISTER(CosmeticsComponent::MaterialChange, "CosmeticsComponent.MaterialChange") {
    type.Field("renderer", &CosmeticsComponent::MaterialChange::renderer)
        .Field("material", &CosmeticsComponent::MaterialChange::material);
}
ENGINE_REGISTER(CosmeticsComponent::TextureChange, "CosmeticsComponent.TextureChange") {
    type.Field("renderer", &CosmeticsComponent::TextureChange::renderer)
        .Field("texture", &CosmeticsComponent::TextureChange::texture);
}
ENGINE_REGISTER(CosmeticsComponent::Cosmetic, "CosmeticsComponent.Cosmetic") {
    using C = CosmeticsComponent::Cosmetic;
    type.Field("cosmetic", &C::cosmetic)
        .Field("objects", &C::objects)
        .Field("materialSwaps", &C::materialSwaps)
        .Field("textureSwaps", &C::textureSwaps)
        .Field("isActive", &C::isActive);
}
ENGINE_REGISTER(CosmeticsComponent, "CosmeticsComponent", CharacterModelComponent) {
    type.Field("cosmetics", &CosmeticsComponent::cosmetics);
}

// ---- Cosmetic -------------------------------------------------------------------------------

void CosmeticsComponent::Cosmetic::Refresh() {
    // Passing true here only writes isActive back to itself; the owner is saved by Switch and
    // HideAll, not by the entry.
    Show(isActive, true);
}

void CosmeticsComponent::Cosmetic::Show(bool on, bool save) {
    // An unsaved change lasts until the next Refresh. With isActive false, ShowByIdUnsaved turns
    // the objects on, and a later SetOwner turns them off again.
    if (save) isActive = on;
    for (const engine::Ref<engine::GameObject>& object : objects)
        if (object) object->SetActive(on);
    // Hidden entries leave the renderers alone, so refreshing them cannot overwrite the swaps of a
    // visible entry on the same renderer. Between two visible entries the later one in the list
    // wins.
    if (!on) return;
    for (const TextureChange& swap : textureSwaps)
        if (engine::Renderer* renderer = swap.renderer.get())
            if (engine::Material* own = renderer->material()) own->set_mainTexture(swap.texture.get());
    for (const MaterialChange& swap : materialSwaps)
        if (engine::Renderer* renderer = swap.renderer.get()) renderer->set_material(swap.material.get());
}

// ---- CosmeticsComponent ---------------------------------------------------------------------

void CosmeticsComponent::SetOwner(SaveableEntity* entity) {
    for (Cosmetic& entry : cosmetics) entry.Refresh();
    CharacterModelComponent::SetOwner(entity);
}

engine::Json CosmeticsComponent::SaveToJson() {
    engine::Json list = engine::Json::array();
    // Inactive entries are written too, so that loading can switch off a cosmetic that is authored
    // as active.
    for (const Cosmetic& entry : cosmetics)
        list.push_back(engine::Json{{"cosmetic", entry.cosmetic.type}, {"isActive", entry.isActive}});
    return list;
}

// Merges by id: entries the node does not mention keep their current flag, and for a repeated id
// the last element wins. Elements lacking a key are passed over silently, while wrongly typed
// values and unknown ids are logged.
void CosmeticsComponent::LoadFromJson(const engine::Json& node) {
    if (!node.is_array() || node.empty()) return;
    for (const engine::Json& element : node) {
        if (!element.is_object() || !element.contains("cosmetic") || !element.contains("isActive")) continue;
        const engine::Json& id = element["cosmetic"];
        const engine::Json& active = element["isActive"];
        if (!id.is_string() || !active.is_boolean()) {
            engine::Debug::LogWarning("A saved cosmetic entry is malformed; it is skipped", this);
            continue;
        }
        if (Cosmetic* entry = Find(id.get<std::string>()))
            entry->isActive = active.get<bool>();
        else
            engine::Debug::LogWarning(
                "The saved cosmetic '" + id.get<std::string>() + "' is not on this character; it is skipped",
                this);
    }
    // Refreshing after the loop applies the final flags once, also to entries the node left out.
    for (Cosmetic& entry : cosmetics) entry.Refresh();
}

// Returns the first match as a pointer into the cosmetics vector, so it must not be kept across a
// change to that list.
CosmeticsComponent::Cosmetic* CosmeticsComponent::Find(const std::string& id) {
    for (Cosmetic& entry : cosmetics)
        if (entry.cosmetic.type == id) return &entry;
    return nullptr;
}

void CosmeticsComponent::Switch(const std::string& id, bool on, bool save) {
    Cosmetic* entry = Find(id);
    if (!entry) return;
    entry->Show(on, save);
    // The save follows Show because Show updates isActive, the value SaveToJson reads.
    if (save) SaveOwner();
}

void CosmeticsComponent::HideAll(bool save) {
    for (Cosmetic& entry : cosmetics) entry.Show(false, save);
    if (save) SaveOwner();
}

void CosmeticsComponent::TransferTo(const std::string& id, CharacterBase* target, Action onDone) {
    Cosmetic* mine = Find(id);
    CharacterBase* self = character.get();
    if (!mine || !target || !self) {
        engine::Debug::LogWarning(
            "Cosmetic '" + id + "' cannot be handed over: no such entry here or no character", this);
        // A refused transfer still reports completion, before this method returns, so a caller may
        // wait on onDone in either case.
        if (onDone) onDone();
        return;
    }
    CosmeticsComponent* theirs = target->cosmetics.get();
    const Cosmetic* theirEntry = theirs ? theirs->Find(id) : nullptr;
    // Landing happens later, so the receiver is held by reference and tested again then. A target
    // without a cosmetics component still gets the flight; just the final show is skipped.
    engine::Ref<CosmeticsComponent> receiver = theirs;
    Action arrive = [receiver, id, onDone = std::move(onDone)] {
        if (receiver) receiver->ShowById(id);
        if (onDone) onDone();
    };
    auto noAction = [](CharacterBase*) {};
    // The pickup is collected for the target and flies to the point; it is gone when it lands.
    auto fly = [target](Pickup* pickup, engine::Transform* to, Action landed) {
        engine::Ref<Pickup> flying = pickup;
        // The pickup is discarded before landed runs, so the flying copy is dealt with before the
        // target shows its own object.
        pickup->MakeCollectibleAndPickup(target, to, [flying, landed = std::move(landed)] {
            if (flying) flying->Discard();
            if (landed) landed();
        });
    };

    // The objects are switched on before they are copied below, so the originals are active when
    // Instantiate runs.
    ShowById(id);
    if (mine->objects.empty()) {
        const CosmeticItem* definition = mine->cosmetic.Resolve();
        engine::GameObject* model = definition && definition->worldModel
                                        ? engine::Object::Instantiate(definition->worldModel.get())
                                        : nullptr;
        if (model) model->SetActive(true);
        Pickup* pickup = PickupFactory::CreateGenericPickup(model, self->GetRightHandPosition(), noAction,
                                                            definition ? definition->name : std::string(), 0,
                                                            PickupExpiryMode::DESTROY);
        // Without a hand bone the flight ends at the target's own transform; without a pickup
        // there is nothing to wait for and arrive runs at once.
        engine::Transform* hand = target->GetRightHandBone();
        if (pickup)
            fly(pickup, hand ? hand : target->transform(), std::move(arrive));
        else
            arrive();
    } else {
        const size_t count = mine->objects.size();
        for (size_t i = 0; i < count; ++i) {
            // The last index carries arrive. With 3 objects here and 2 on the target, copies 0 and
            // 1 fly to their counterparts, copy 2 flies to the target's transform, and its landing
            // completes the transfer.
            const bool last = i + 1 == count;
            engine::GameObject* original = mine->objects[i].get();
            Pickup* pickup = nullptr;
            if (original) {
                engine::GameObject* copy = engine::Object::Instantiate(original);
                pickup = PickupFactory::CreateGenericPickup(copy, original->transform()->position(), noAction,
                                                            "", 0, PickupExpiryMode::DESTROY);
                // Done after the pickup is created, this puts the copy at the origin of its parent
                // instead of at the offset it took from the original.
                copy->transform()->set_localPosition(engine::Vector3::zero);
            }
            engine::GameObject* destination =
                theirEntry && i < theirEntry->objects.size() ? theirEntry->objects[i].get() : nullptr;
            engine::Transform* to = destination ? destination->transform() : target->transform();
            if (pickup)
                fly(pickup, to, last ? arrive : Action{});
            else if (last)
                arrive();
        }
    }
    // Hiding does not wait for the flights; the copies are separate objects and carry on without
    // the originals.
    HideById(id);
}
