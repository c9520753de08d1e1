// ReviewModeOnlyObject: an object that exists only while the game runs in review mode. When it
// starts it hides its companion `target`; away from iOS it then keeps its own object active exactly
// when review mode is on, as soon as remote configuration is ready. A scene component; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/utility/MulticastEvent.h"

class ReviewModeOnlyObject : public engine::MonoBehaviour {
public:
    void Start() override;
    void OnDestroy() override;

    engine::Ref<engine::GameObject> target;

private:
    void Apply();
    Velloran::HandlerId readySubscription_ = 0;
};
