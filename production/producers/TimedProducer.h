// TimedProducer: makes products appear in a fixed number of slots over time and lets them be
// taken one by one. The base decides when to produce (a fixed rate, the hits of an animation, or
// all at once), pauses after every harvest and can lock until emptied; the subclass makes the
// product (a resource pickup, a hostile character). Times are scaled game time, except the pause
// after a production animation (real time). Generic over a product handle whose empty value is a
// free slot. A scene component; main thread.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "characters/entity/SaveableEntity.h"
#include "engine/diag/Debug.h"
#include "engine/core/Event.h"
#include "engine/time/Time.h"
#include "foundation/animation/AnimationPresetPlayer.h"
#include "foundation/scheduling/DelayedInvoker.h"

// FIXED_TIME makes single products at even intervals, FROM_ANIMATION makes one per reported
// animation hit, and INSTANT tries to fill all missing slots in one step.
enum class ProductionTiming { FIXED_TIME = 0, FROM_ANIMATION = 1, INSTANT = 2 };

// Each frame Update runs StepProduction, which checks the lock, the pause and the capacity before
// choosing how to produce. An override of Produce must store its product with SetProduct itself:
// the returned value is ignored here, and progress is judged by counting filled slots. Product
// needs a default value that converts to false, copying and equality.
template <class Product>
class TimedProducer : public SaveableEntity {
public:
    using ProductType = Product;
    static constexpr int kMaxSlots = 1000;

    void Update() override { StepProduction(); }

    // ---- Capacity and timing (scaled by the time multiplier) ----------------------------------
    virtual int GetExtraCapacity() const { return 0; }
    virtual float GetTimeMultiplier() const { return 1; }
    virtual int GetBaseCapacity() const { return maxProduction + GetExtraCapacity(); }
    // Negative authored times are raised to 0 here and in the getters below, which means no wait.
    virtual float GetTimeToProductionAfterHarvest() const {
        return std::max(timeToProductionAfterHarvest * GetTimeMultiplier(), 0.0f);
    }
    virtual float GetTimeToMaxProduction() const { return std::max(timeToMaxProduction * GetTimeMultiplier(), 0.0f); }
    virtual float GetProductionAnimationSpeed() const {
        return std::max(productionAnimationSpeed * GetTimeMultiplier(), 0.0f);
    }
    virtual float GetTimeBetweenProductionAnimations() const {
        return std::max(timeBetweenProductionAnimations * GetTimeMultiplier(), 0.0f);
    }

    // ---- Production ------------------------------------------------------------------------------
    virtual void StepProduction() {
        if (!isProductionEnabled || awaitingFullHarvest) return;
        const float now = engine::Time::time();
        // Counted from the latest harvest, even a partial one: with a pause of 10, a harvest at
        // time 30 blocks production until after 40. As lastHarvestTime starts at 0, the pause also
        // applies from game time 0.
        const bool pauseOver = now - lastHarvestTime > GetTimeToProductionAfterHarvest();
        const int capacity = GetCapacity();
        // A capacity of 0 also returns here, which keeps the division in the FIXED_TIME case from
        // dividing by zero.
        if (GetProducedCount() >= capacity || !pauseOver) return;
        switch (timing) {
            case ProductionTiming::INSTANT:
                ProduceAll();
                break;
            case ProductionTiming::FROM_ANIMATION:
                // The flag stays set through the animation and the gap after it, so a frame in
                // between does not start a second one.
                if (!isAnimatingProduction) PlayProductionAnimation();
                break;
            case ProductionTiming::FIXED_TIME:
                // The time for a full fill is shared out evenly: 5 seconds over 5 slots means one
                // product about every second. A step makes at most one, and setting the time to
                // now means a long frame is not caught up on.
                if (now - lastProductionTime > GetTimeToMaxProduction() / static_cast<float>(capacity)) {
                    lastProductionTime = now;
                    ProduceOne();
                }
                break;
        }
    }
    virtual void ProduceOne() {
        // An animation may report more hits than there are free slots: those make nothing.
        if (GetFirstFreeSlot() < 0) return;
        // An empty producer marks the start of a new fill, so the event is raised before the first
        // product and not for later ones.
        if (GetProducedCount() == 0 && useAuthoredEvents) OnProductionBegin.Raise();
        Produce();
        if (GetProducedCount() >= GetCapacity()) Completed();
    }
    virtual void ProduceAll() {
        if (GetProducedCount() == 0 && useAuthoredEvents) OnProductionBegin.Raise();
        // The number of attempts is fixed up front, so a Produce that yields nothing uses up an
        // attempt instead of looping forever. GetCapacity also pads the slots that Produce fills.
        const int missing = GetCapacity() - GetProducedCount();
        for (int i = 0; i < missing; ++i) Produce();
        Completed();
    }
    virtual Product Produce() {
        engine::Debug::LogError(
            "Default Produce() was called! You need to override this function and make it spawn something", this);
        return Product{};
    }
    // Pads the slots up to the base capacity; they never shrink. An authored or upgraded capacity
    // beyond kMaxSlots is held there (logged once), so a bad number cannot exhaust memory.
    virtual int GetCapacity() {
        // A negative capacity counts as 0.
        int capacity = std::max(GetBaseCapacity(), 0);
        if (capacity > kMaxSlots) {
            if (!capacityLogged_)
                engine::Debug::LogError("A producer's capacity of " + std::to_string(capacity) +
                                            " is held at " + std::to_string(kMaxSlots) + " slots",
                                        this);
            capacityLogged_ = true;
            capacity = kMaxSlots;
        }
        if (static_cast<int>(slots.size()) < capacity) slots.resize(static_cast<size_t>(capacity));
        return capacity;
    }
    virtual bool RefreshMaxProduction() { return false; }
    virtual void SetProduct(int index, Product product) {
        // An index outside the slots is dropped silently, so GetCapacity must have padded them
        // before a product is stored.
        if (index >= 0 && index < static_cast<int>(slots.size())) slots[static_cast<size_t>(index)] = product;
    }
    virtual Product GetProduct(int index) const {
        return index >= 0 && index < static_cast<int>(slots.size()) ? slots[static_cast<size_t>(index)] : Product{};
    }
    // A product that no slot holds is logged and changes nothing.
    virtual void Harvest(Product product) {
        // The filled test matters because free slots hold the empty value: without it, harvesting
        // an empty product would match the first free slot and restart the pause.
        auto found = std::find_if(slots.begin(), slots.end(),
                                  [&](const Product& entry) { return IsFilled(entry) && entry == product; });
        if (found == slots.end()) {
            engine::Debug::LogWarning("Harvest of a product that no slot holds", this);
            return;
        }
        if (debug) engine::Debug::Log(">> Harvest", this);
        lastHarvestTime = engine::Time::time();
        *found = Product{};
        // Raised once the slot is empty, so listeners see the reduced count. The iterator is not
        // used after this point, as a listener may cause the slots to grow.
        onHarvest.Raise();
        if (matchAnimationToProduction && deltaProductionAnimation)
            deltaProductionAnimation->SetTime(deltaProductionAnimationType, GetProductionFraction());
        if (!HasProduced()) {
            // The last product taken lifts the full-harvest lock, before the completion events, so
            // listeners already find the producer unlocked.
            awaitingFullHarvest = false;
            onHarvestComplete.Raise();
            if (useAuthoredEvents) OnHarvestComplete.Raise();
        }
    }

    // ---- Queries -----------------------------------------------------------------------------------
    const std::vector<Product>& GetSlots() const { return slots; }
    bool HasProduced() const { return std::any_of(slots.begin(), slots.end(), IsFilled); }
    // Harvesting can leave gaps between filled slots, so this count must not be used as a slot
    // index.
    int GetProducedCount() const { return static_cast<int>(std::count_if(slots.begin(), slots.end(), IsFilled)); }
    bool IsFull() { return GetProducedCount() == GetCapacity(); }
    // Not const, like IsFull, because GetCapacity may grow the slots.
    float GetProductionFraction() {
        const int capacity = GetCapacity();
        if (capacity <= 0) return 0;
        // The clamp matters when the capacity has dropped below the products held: 5 products over
        // a capacity of 3 would give 1.67 and is returned as 1.
        return std::clamp(static_cast<float>(GetProducedCount()) / static_cast<float>(capacity), 0.0f, 1.0f);
    }
    int GetFirstFreeSlot() const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (!IsFilled(slots[i])) return static_cast<int>(i);
        return -1;
    }
    int GetLastFreeSlot() const {
        // The test reads i before lowering it, so the unsigned index runs from size - 1 to 0 and
        // an empty list is skipped.
        for (size_t i = slots.size(); i-- > 0;)
            if (!IsFilled(slots[i])) return static_cast<int>(i);
        return -1;
    }
    int GetFirstProducedSlot() const {
        for (size_t i = 0; i < slots.size(); ++i)
            if (IsFilled(slots[i])) return static_cast<int>(i);
        return -1;
    }

    // ---- Authored --------------------------------------------------------------------------------
    int maxProduction = 5;
    // Seconds without production after each harvest.
    float timeToProductionAfterHarvest = 10;
    // When set, a completed fill blocks production until the last product is harvested, so a
    // partly emptied producer is not topped up.
    bool requireFullHarvestToProduce = false;
    ProductionTiming timing = ProductionTiming::FIXED_TIME;
    // Seconds for a whole fill, not for one product; used by FIXED_TIME only.
    float timeToMaxProduction = 5;
    engine::Ref<AnimationPresetPlayer> productionAnimation;
    std::string productionAnimationType;
    float productionAnimationSpeed = 1;
    // Seconds of real time between the end of one production animation and the next start.
    float timeBetweenProductionAnimations = 1;
    // When set, deltaProductionAnimation is moved to the produced fraction instead of being
    // played.
    bool matchAnimationToProduction = false;
    engine::Ref<AnimationPresetPlayer> deltaProductionAnimation;
    std::string deltaProductionAnimationType;
    // Gates only OnProductionBegin and OnHarvestComplete; the events with a lower-case first
    // letter do not depend on it.
    bool useAuthoredEvents = false;
    engine::Event<> OnProductionBegin;
    engine::Event<> OnHarvestComplete;
    bool debug = false;

    // Not raised by this base: an override of Produce raises it for its own product.
    engine::Event<Product> onProduce;
    engine::Event<> onProductionComplete;
    engine::Event<> onHarvest;
    engine::Event<> onHarvestComplete;

    // ---- Run time ----------------------------------------------------------------------------------
    bool isProductionEnabled = false;
    float lastProductionTime = 0;
    float lastHarvestTime = 0;
    // Set by Completed, cleared by the Harvest that empties the last slot.
    bool awaitingFullHarvest = false;
    bool isAnimatingProduction = false;
    std::vector<Product> slots;

protected:
    static bool IsFilled(const Product& product) { return static_cast<bool>(product); }

private:
    // GetCapacity can run every frame, so this keeps the error to one entry per producer.
    bool capacityLogged_ = false;

    void Completed() {
        onProductionComplete.Raise();
        if (requireFullHarvestToProduce) awaitingFullHarvest = true;
    }
    void PlayProductionAnimation() {
        // Without an animation the flag stays clear and FROM_ANIMATION makes nothing.
        if (!productionAnimation) return;
        isAnimatingProduction = true;
        engine::Ref<TimedProducer> self(this);
        // The first callback handles the end of the animation and clears the flag only after the
        // gap; the second makes one product per hit. Both hold a handle and test it, since they
        // may run after the producer is gone.
        productionAnimation->Play(
            productionAnimationType, GetProductionAnimationSpeed(), true,
            [self] {
                if (!self) return;
                DelayedInvoker::Schedule(
                    [self] {
                        if (self) self->isAnimatingProduction = false;
                    },
                    self->GetTimeBetweenProductionAnimations());
            },
            [self] {
                if (self) self->ProduceOne();
            });
    }
};

// Registers the authored fields of a concrete producer class P inside its ENGINE_REGISTER block.
template <class P>
void RegisterTimedProducerFields(engine::TypeInfo& type) {
    // The chained calls need the template keyword because the result of Field depends on P.
    // Run-time state such as slots and the harvest times is not registered.
    type.Field<P, int>("maxProduction", &P::maxProduction)
        .template Field<P, float>("timeToProductionAfterHarvest", &P::timeToProductionAfterHarvest)
        .template Field<P, bool>("requireFullHarvestToProduce", &P::requireFullHarvestToProduce)
        .template Field<P, ProductionTiming>("timing", &P::timing)
        .template Field<P, float>("timeToMaxProduction", &P::timeToMaxProduction)
        .template Field<P, engine::Ref<AnimationPresetPlayer>>("productionAnimation", &P::productionAnimation)
        .template Field<P, std::string>("productionAnimationType", &P::productionAnimationType)
        .template Field<P, float>("productionAnimationSpeed", &P::productionAnimationSpeed)
        .template Field<P, float>("timeBetweenProductionAnimations", &P::timeBetweenProductionAnimations)
        .template Field<P, bool>("matchAnimationToProduction", &P::matchAnimationToProduction)
        .template Field<P, engine::Ref<AnimationPresetPlayer>>("deltaProductionAnimation",
                                                               &P::deltaProductionAnimation)
        .template Field<P, std::string>("deltaProductionAnimationType", &P::deltaProductionAnimationType)
        .template Field<P, bool>("useAuthoredEvents", &P::useAuthoredEvents)
        .template Field<P, bool>("debug", &P::debug);
}
