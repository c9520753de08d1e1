// The world points that move amounts between a character and a place: CollectPoint (hands its
// stock to a character standing in it), ConverterPoint (takes inputs by fixed ratios and rewards
// every complete ratio) and PaymentPad (takes a price from the local player in steps). Each is
// generic over the definition, reference, stack, inventory and display types its instance fixes.
// This build holds what their instances use: the authored fields and the converter's reward hook;
// standing in them, stocks and payments come with the points' own work. Saveable scene entities;
// main thread.
#pragma once

#include <vector>

#include "characters/entity/SaveableEntity.h"
#include "engine/core/Object.h"

class CharacterBase;

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class CollectPoint : public SaveableEntity {
public:
    Reference reference;            // what the point stores and hands out
    engine::Ref<Display> display;  // optional display of the stock
};

// One accepted input: amountRequired units of it make one conversion.
template <class Reference>
struct ConversionRatio {
    Reference reference;
    double amountRequired = 1;
};

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class ConverterPoint : public SaveableEntity {
public:
    // Rewards the character for `conversions` complete conversions of the input.
    virtual void OnConverted(CharacterBase* character, const Reference& input, int conversions) = 0;

    std::vector<ConversionRatio<Reference>> input;
    bool canDepositPartialAmounts = true;
};

template <class Definition, class Reference, class Stack, class Inventory, class Display>
class PaymentPad : public SaveableEntity {
public:
    float paymentFrequency = 0.1f;  // seconds between two payment steps; 0 pays at once
    Reference reference;            // what is paid
    engine::Ref<Display> display;   // optional display of what remains
    double price = 0;
};
