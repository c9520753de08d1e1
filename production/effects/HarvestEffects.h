// HarvestEffects: the effect player of harvesting: a particle where a unit is picked, confetti
// where something is completed, and a label of a resource amount flying along an arc. It is the
// scene's FXManager as well. A scene singleton; the label flies on the tween engine's clock.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "foundation/effects/FXManager.h"
#include "production/resources/Resource.h"

class HarvestEffects : public FXManager {
public:
    void Awake() override;

    static void PlayHarvestParticle(engine::Vector3 position);
    static void PlayConfetti(engine::Vector3 position);
    // A copy of the label template showing the resource's icon (its backpack icon when asked and
    // it has one) and the amount, eased from `from` to `to` over 0.5 s on an arc of `arcHeight`;
    // destroyed on landing, then onDone.
    static void FlyResourceLabel(const ResourceReference& resource, double amount, engine::Vector3 from,
                                 engine::Vector3 to, float arcHeight, std::function<void()> onDone,
                                 bool useBackpackIcon);
    // Where the label is at linear time t of the flight: smoothstep eased, lifted by sin(s π).
    static engine::Vector3 LabelPosition(engine::Vector3 from, engine::Vector3 to, float arcHeight, float t);

    static inline engine::Ref<HarvestEffects> instance;

    PositionEffect harvestParticle;
    PositionEffect confettiParticle;
    engine::Ref<engine::GameObject> resourceLabelTemplate;
};
