// TamingArea: the trigger a knocked-out wild creature lies in; walking into it tames the creature.
// Scene component; main thread.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"

// The trigger of a knocked-out creature that the player walks into to tame it; its fill follows
// the player's "Taming" animation.
class TamingArea : public engine::MonoBehaviour {
public:
    static constexpr const char* kCollectorName = "Collector";

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;

    engine::Event<> onEnterTamingArea;
    engine::Ref<engine::Collider> areaCollider;
    engine::Ref<engine::GameObject> tamingParent;
    engine::Ref<engine::Image> tamingProgress;
    bool isComplete = false;
};
