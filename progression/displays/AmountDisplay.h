// AmountDisplay: the world-space label of an amount of one definition (a price over a payment
// pad, the stock over a collect point) with a stack of the definition's models under it. It can
// hide itself at zero and colour itself by whether the local player can afford the amount,
// following the player's inventory as it changes. Generic over the definition, reference, stack
// and inventory types; the text, colour and models are the instance's. A scene component.
#pragma once

#include <cmath>
#include <optional>

#include "characters/character/CharacterBase.h"
#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/rendering/InstancedStack.h"

enum class AmountColorRule { REQUIRE_FULL_VALUE = 0, REQUIRE_MORE_THAN_ZERO = 1 };

template <class Definition, class Reference, class Stack, class Inventory>
class AmountDisplay : public engine::MonoBehaviour {
public:
    void Awake() override { unitsPerModel = defaultResourcesPerStack; }

    virtual void ApplyVisible() {
        if (displayBaseObject) displayBaseObject->SetActive(visible);
    }
    virtual void RefreshColour() {
        if (!bound || !payer) return;
        const double held = payer->GetAmount(reference);
        const bool affordable = colorType == AmountColorRule::REQUIRE_FULL_VALUE ? held >= amount : held > 0;
        SetColour(affordable ? affordableColor : unaffordableColor);
    }
    virtual void Refresh() {
        if (modelStack) {
            // Before waking the units are still 0; a model then stands for one unit.
            const double units = std::max(unitsPerModel, 1.0);
            modelStack->count = static_cast<int>(std::ceil(static_cast<float>(amount) / units));
        }
        if (doNotDisplayZeroResources && amount == 0) {
            if (displayBaseObject) displayBaseObject->SetActive(false);
            return;
        }
        ApplyVisible();
        SetAmountText(amount);
        if (colorBasedOnPlayersResources) RefreshColour();
    }
    virtual void SetVisible(bool on) {
        visible = on;
        ApplyVisible();
    }
    virtual void SetUnitsPerModel(double units) {
        unitsPerModel = std::max(units, 1.0);
        Refresh();
    }
    virtual void SetAmount(double value) {
        amount = value;
        Refresh();
    }
    virtual void Bind(const Reference& what, std::optional<double> value = std::nullopt) {
        reference = what;
        bound = true;
        if (value) amount = *value;
        SetUpModelStack();
        if (!colorBasedOnPlayersResources) {
            Refresh();
            return;
        }
        engine::Ref<AmountDisplay> self(this);
        PlayerCharacterBase::WhenLocalPlayerReady([self] {
            if (self) self->HookPlayer();
        });
    }

    virtual void SetAmountText(double value) = 0;
    virtual void SetColour(engine::Color colour) = 0;
    virtual void SetUpModelStack() = 0;

    // Follows the local player's inventory of this display's kind.
    void HookPlayer() {
        // A second binding follows the player once, not twice.
        if (payer) payer->onContentsChanged.Unsubscribe(payerSubscription_);
        PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
        payer = player ? player->GetComponentInChildren<Inventory>(true) : nullptr;
        if (payer) payerSubscription_ = payer->onContentsChanged.Subscribe(this, [this] { RefreshColour(); });
        Refresh();
    }

    engine::Ref<engine::GameObject> displayBaseObject;
    bool showAmountUI = true;
    bool colorBasedOnPlayersResources = false;
    AmountColorRule colorType = AmountColorRule::REQUIRE_FULL_VALUE;
    engine::Color affordableColor{1, 1, 1, 1};
    engine::Color unaffordableColor{1, 1, 1, 1};
    bool doNotDisplayZeroResources = true;
    engine::Ref<InstancedStack> modelStack;
    int defaultResourcesPerStack = 1;
    Reference reference;
    engine::Ref<Inventory> payer;
    double amount = 0;
    double unitsPerModel = 0;
    bool visible = true;
    bool bound = false;

private:
    engine::SubscriptionId payerSubscription_ = 0;
};

// Registers the authored fields of a concrete display class D inside its ENGINE_REGISTER block.
template <class D>
void RegisterAmountDisplayFields(engine::TypeInfo& type) {
    type.Field<D, engine::Ref<engine::GameObject>>("displayBaseObject", &D::displayBaseObject)
        .template Field<D, bool>("showAmountUI", &D::showAmountUI)
        .template Field<D, bool>("colorBasedOnPlayersResources", &D::colorBasedOnPlayersResources)
        .template Field<D, AmountColorRule>("colorType", &D::colorType)
        .template Field<D, engine::Color>("affordableColor", &D::affordableColor)
        .template Field<D, engine::Color>("unaffordableColor", &D::unaffordableColor)
        .template Field<D, bool>("doNotDisplayZeroResources", &D::doNotDisplayZeroResources)
        .template Field<D, engine::Ref<InstancedStack>>("modelStack", &D::modelStack)
        .template Field<D, int>("defaultResourcesPerStack", &D::defaultResourcesPerStack);
}
