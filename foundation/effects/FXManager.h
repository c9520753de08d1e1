// FXManager: the entry points of the short visual effects of the world. This build carries only
// the two that the economy calls: flying a currency's models between two transforms (the timing
// and the callbacks; nothing is drawn) and the floating amount text (nothing is shown headless).
// A scene object registered when it wakes; the static operations need no instance. Main thread.
#pragma once

#include <functional>

#include "engine/Transform.h"
#include "engine/Vector.h"
#include "foundation/util/SafeInstancedBehaviour.h"
#include "progression/inventory/FlightCallbackTiming.h"

class CurrencyReference;

class FXManager : public SafeInstancedBehaviour<FXManager> {
public:
    using Action = std::function<void()>;

    // One model per unit of the amount (rounded up, at most the flyer's cap) sets off after
    // another, every transferAnimationTime / 30 seconds of real time, and arrives after
    // transferAnimationTime seconds of game time; onEachItem runs per model as it sets off
    // (ON_BEGIN) or arrives (ON_FINISH), onAllDone once after the last arrival.
    static void FlyCurrency(const CurrencyReference& currency, double amount, engine::Transform* from,
                            engine::Transform* to, bool haptic, Action onAllDone, Action onEachItem,
                            FlightCallbackTiming moment, bool visible);
    static void ShowCurrencyText(engine::Vector3 position, const CurrencyReference& currency, double amount);
};
