// CosmeticsComponent: what dresses a character. Only its place among the character's modules in
// this build. A character module (save name "cosmetics"); main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"

class CosmeticsComponent : public CharacterComponent {
public:
    std::string GetSaveName() const override { return "cosmetics"; }
};
