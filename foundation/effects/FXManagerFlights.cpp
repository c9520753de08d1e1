// The flights of currency and resource models: their timing and callbacks, without models on screen yet.
#include <memory>

#include "characters/settings/GameSettings.h"
#include "foundation/effects/FXManager.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"

namespace {

constexpr int kMaxModelsPerTransfer = 32;

struct Transfer {
    int flights = 0;
    FlightCallbackTiming moment = FlightCallbackTiming::ON_FINISH;
    FXManager::Action onAllDone;
    FXManager::Action onEachItem;
};

void LandFlight(const std::shared_ptr<Transfer>& transfer, int index) {
    if (transfer->moment == FlightCallbackTiming::ON_FINISH && transfer->onEachItem) transfer->onEachItem();
    if (index == transfer->flights - 1 && transfer->onAllDone) transfer->onAllDone();
}

void LaunchFlight(const std::shared_ptr<Transfer>& transfer, int index, float duration) {
    if (transfer->moment == FlightCallbackTiming::ON_BEGIN && transfer->onEachItem) transfer->onEachItem();
    TweenEngine::StartTween(duration, 0, TweenEasing::SMOOTH, nullptr,
                            [transfer, index] { LandFlight(transfer, index); });
}

// One model per unit (at most the flyer's cap), launched a thirtieth of the flight time apart.
void FlyModels(double amount, FXManager::Action onAllDone, FXManager::Action onEachItem,
               FlightCallbackTiming moment) {
    const GameSettings* settings = GameSettings::instance();
    const float duration = settings ? settings->transferAnimationTime : 1.5f;
    const int cap = settings ? settings->maxItemsPerTransferAnimation : kMaxModelsPerTransfer;
    auto transfer = std::make_shared<Transfer>();
    transfer->moment = moment;
    transfer->onAllDone = std::move(onAllDone);
    transfer->onEachItem = std::move(onEachItem);
    for (int i = 0; i < cap && i < amount; ++i) ++transfer->flights;
    const float stagger = duration / 30;
    for (int i = 0; i < transfer->flights; ++i)
        DelayedInvoker::Schedule([transfer, i, duration] { LaunchFlight(transfer, i, duration); },
                                 i * stagger);
}

}  // namespace

void FXManager::FlyCurrency(const CurrencyReference&, double amount, engine::Transform*, engine::Transform*,
                            bool, Action onAllDone, Action onEachItem, FlightCallbackTiming moment, bool) {
    FlyModels(amount, std::move(onAllDone), std::move(onEachItem), moment);
}

void FXManager::FlyResource(const ResourceReference&, double, engine::Transform*, engine::Transform*,
                            int modelCount, Action onEachItem, Action onAllDone, FlightCallbackTiming moment,
                            bool) {
    FlyModels(modelCount, std::move(onAllDone), std::move(onEachItem), moment);
}
