// CosmeticsComponent: the authored cosmetics of one character, each a set of objects on the
// character's model plus material and texture swaps, switched on or off and saved under
// "cosmetics" as [{"cosmetic": id, "isActive": bool}, ...] in list order. A cosmetic can be handed
// over to another character, its objects flying across as pickups. CosmeticItem is the authored
// definition a cosmetic points at. A character model module; main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "characters/items/CharacterModelComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "foundation/util/RecordJson.h"

class CharacterBase;

class CosmeticItem : public Vanto::Core::BaseScriptableType {
public:
    std::string name;
    std::string description;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::GameObject> worldModel;
};

class CosmeticItemDatabase : public Vanto::Core::DefinitionRegistry<CosmeticItem> {};

class CosmeticItemReference : public Vanto::Core::BaseScriptableTypeReference<CosmeticItem> {
public:
    CosmeticItemReference() = default;
    explicit CosmeticItemReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};

class CosmeticsComponent : public CharacterModelComponent {
public:
    using Action = std::function<void()>;

    struct MaterialChange {
        engine::Ref<engine::Renderer> renderer;
        engine::Ref<engine::Material> material;
    };
    struct TextureChange {
        engine::Ref<engine::Renderer> renderer;
        engine::Ref<engine::Texture> texture;
    };

    class Cosmetic {
    public:
        virtual ~Cosmetic() = default;
        // Shows or hides as saved.
        virtual void Refresh();
        // Sets the objects to `on`; when on, applies the texture swaps, then the material swaps
        // (switching off keeps the swaps). With `save` the state is also remembered.
        virtual void Show(bool on, bool save);

        CosmeticItemReference cosmetic;
        std::vector<engine::Ref<engine::GameObject>> objects;
        std::vector<MaterialChange> materialSwaps;
        std::vector<TextureChange> textureSwaps;
        bool isActive = false;
    };

    std::string GetSaveName() const override { return "cosmetics"; }
    // Refreshes every entry, then keeps the character.
    void SetOwner(SaveableEntity* entity) override;
    engine::Json SaveToJson() override;
    // An empty list changes nothing; otherwise matching entries take their saved state and every
    // entry refreshes.
    void LoadFromJson(const engine::Json& node) override;

    virtual Cosmetic* Find(const std::string& id);
    // Shows the cosmetic here, flies copies of its objects (or its world model, from the right
    // hand) to the target character's matching objects (its own transform where it has fewer), hides
    // it here; when the last copy lands the target shows it and onDone runs.
    virtual void TransferTo(const std::string& id, CharacterBase* target, Action onDone);
    virtual void ShowById(const std::string& id) { Show(id, true); }
    virtual void ShowByIdUnsaved(const std::string& id) { Show(id, false); }
    virtual void Show(const CosmeticItemReference& reference, bool save) { Show(reference.type, save); }
    virtual void Show(const std::string& id, bool save) { Switch(id, true, save); }
    virtual void HideById(const std::string& id) { Hide(id, true); }
    virtual void HideByIdUnsaved(const std::string& id) { Hide(id, false); }
    virtual void Hide(const CosmeticItemReference& reference, bool save) { Hide(reference.type, save); }
    virtual void Hide(const std::string& id, bool save) { Switch(id, false, save); }
    virtual void HideAll(bool save);

    std::vector<Cosmetic> cosmetics;

private:
    void Switch(const std::string& id, bool on, bool save);
};

FOUNDATION_RECORD_JSON(CosmeticsComponent::MaterialChange)
FOUNDATION_RECORD_JSON(CosmeticsComponent::TextureChange)
FOUNDATION_RECORD_JSON(CosmeticsComponent::Cosmetic)
