// CurrencyDisplay: the on-screen counter of one currency (the coin and gem counters). It binds to
// the local player's stack of the currency, or to the stack of a given wallet, and writes the
// amount into every text under it, at once or counting towards the new amount over frames (an
// exponential approach on scaled game time), with a short scale punch whenever the shown whole
// number changes. A scene component; main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/ui/UI.h"
#include "engine/math/Vector.h"
#include "progression/economy/Wallet.h"

class CurrencyDisplay : public engine::MonoBehaviour {
public:
    enum class NumberBehaviour {
        INSTANT = 0,
        COUNT_WHEN_ADDING = 1,
        COUNT_WHEN_SPENDING = 2,
        COUNT_BOTH = 3
    };

    struct FontData {
        engine::Ref<engine::Text> text;
        engine::Vector3 targetSize;
        engine::Vector3 defaultSize;
    };

    virtual void OnStackChanged();
    virtual void Refresh();
    virtual void Initialise();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void BindToLocalPlayer();
    engine::Routine Punch();

    CurrencyReference currency;
    bool useLocalPlayer = true;
    engine::Ref<Wallet> owner;
    NumberBehaviour numberBehaviour = NumberBehaviour::INSTANT;
    float countSpeed = 5;
    int decimalPlaces = 2;  // authored; the texts use the currency's own decimals
    bool useSymbol = false;
    float scaleFactor = 1.2f;
    float scaleAnimationTime = 0.4f;
    std::vector<FontData> textSizes;
    int lastWhole = 0;
    int currentWhole = 0;
    std::vector<engine::Ref<engine::Text>> texts;
    double shownValue = 0;
    double lastRefreshedValue = -1;
    std::shared_ptr<CurrencyAmountStack> stack;
    engine::CoroutineHandle punch;

private:
    bool CountsUp() const {
        return numberBehaviour == NumberBehaviour::COUNT_WHEN_ADDING ||
               numberBehaviour == NumberBehaviour::COUNT_BOTH;
    }
    bool CountsDown() const {
        return numberBehaviour == NumberBehaviour::COUNT_WHEN_SPENDING ||
               numberBehaviour == NumberBehaviour::COUNT_BOTH;
    }
    engine::SubscriptionId subscription_ = 0;
};
