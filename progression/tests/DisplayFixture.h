// Builds the amount labels, currency counters and reward displays that the display tests check.
#pragma once

#include <gtest/gtest.h>
#include "EconomyFixture.h"
#include "LogCapture.h"
#include "engine/render/AssetStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "progression/displays/CurrencyAmountDisplay.h"
#include "progression/displays/CurrencyDisplay.h"
#include "progression/rewards/UIRewardDisplay.h"

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::testing::LogCapture;

// Hands out displays wired in code instead of loaded from a scene. A label needs an explicit Bind
// by the test, while a counter comes back already bound, so the local player must exist before
// MakeCounter if the counter is to show a balance.
class DisplayTest : public EconomyFixture {
protected:
    static Text* AddText(GameObject* parent) {
        GameObject* object = GameObject::Create("Text");
        object->transform()->SetParent(parent->transform());
        return object->AddComponent<Text>();
    }
    // A price label whose base object and text are its children.
    CurrencyAmountDisplay* MakeLabel() {
        GameObject* object = GameObject::Create("Price");
        auto* label = object->AddComponent<CurrencyAmountDisplay>();
        GameObject* base = GameObject::Create("Base");
        base->transform()->SetParent(object->transform());
        label->displayBaseObject = base;
        label->displayAmount = AddText(base);
        // The stack sits on the label's own object, not under the base, so hiding the base does
        // not deactivate it.
        label->modelStack = object->AddComponent<InstancedStack>();
        return label;
    }
    // A counter with two texts, bound in its start step.
    CurrencyDisplay* MakeCounter(CurrencyDisplay::NumberBehaviour behaviour, bool useSymbol = false,
                                 const std::string& currency = "money") {
        GameObject* object = GameObject::Create("Counter");
        // The object stays inactive while currency, behaviour and texts are set, so activation and
        // the start step see the finished setup rather than default fields.
        object->SetActive(false);
        auto* counter = object->AddComponent<CurrencyDisplay>();
        counter->currency = CurrencyReference(currency);
        counter->numberBehaviour = behaviour;
        counter->useSymbol = useSymbol;
        AddText(object);
        AddText(object);
        object->SetActive(true);
        Step();
        return counter;
    }
    // Reads the first text alone, and needs the texts the counter collected when it started.
    static std::string Shown(const CurrencyDisplay* counter) { return counter->texts[0]->text(); }
};
