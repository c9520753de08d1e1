// ResourceStorage: a character's stored resource amounts, shown by the inventory list views. Only
// its place among the character's modules in this build (save name "inventory.resources").
// A character module; main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"

class ResourceStorage : public CharacterComponent {
public:
    std::string GetSaveName() const override { return "inventory.resources"; }
};
