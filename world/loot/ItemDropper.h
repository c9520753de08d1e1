// Loot that falls out of the spot where it was spawned: an ItemDropper drops with a little random
// scatter, spin and growth when it starts, and becomes collectable when the fall ends. The
// treasure chest is the dropper of the game: the player opens it by standing at it while the
// character plays an opening animation under a progress ring, and then the chest popup offers its
// reward. Scene components; main thread; the fall is a tween, the settling wait real time.
#pragma once

#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

namespace engine {
class Collider;
}

class ItemDropper : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnTriggerEnter(engine::Collider* /*other*/) override {}
    // Plays a copy of onDestroyParticleSystem where the dropper was.
    void OnDestroy() override;

    // The fall to a landing point (x moved by -4..3, z by forwardsFallRadius), turning and growing.
    void Drop();

    engine::AnimationCurve fallCurve;
    float forwardsFallRadius = 2;
    float dropTime = 0.5f;
    engine::Vector2 rotRange;
    engine::Ref<engine::ParticleSystem> onDestroyParticleSystem;
    bool collectable = false;
    bool settled = false;
};

class TreasureChest : public ItemDropper {
public:
    // Only the local player opens a settled chest, once.
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    void SetId(std::string value) { id = std::move(value); }
    // The plain stored setting set to 1 once the chest with that id was opened: "TreasureChest."
    // and the id; empty when the id is empty, longer than 128 or not printable ASCII (ids can
    // come from the platform).
    static std::string OpenedKey(const std::string& chestId);

    std::string id;
    engine::Ref<engine::GameObject> worldSpaceObjTemplate;
    bool opened = false;
    engine::Ref<engine::Image> progressFill;

private:
    void FinishOpening();
    bool opening_ = false;
    engine::Ref<engine::GameObject> progressDisplay_;
};

class ChestPopup : public UIPanel {
public:
    // The two buttons reach their actions by name ("OnClickOpenChest", "OnClickNoThanks").
    ChestPopup();
    void Awake() override;
    using UIPanel::Show;
    // Ignored while the popup is open; keeps the chest's id, since the chest goes right after.
    void Show(TreasureChest* opened);
    void OnClickOpenChest();
    void OnClickNoThanks();

    static inline engine::Ref<ChestPopup> instance;
    engine::Ref<TreasureChest> chest;
    std::string chestId;

private:
    void DestroyChest();
};
