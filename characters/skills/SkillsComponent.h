// SkillsComponent: the skills a character has, and the sum of their stats that the character
// combines with its equipment's. This build carries only that stats side. A character module
// (save name "skills"); main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"
#include "progression/stats/StatCollection.h"

class SkillsComponent : public CharacterComponent {
public:
    std::string GetSaveName() const override { return "skills"; }

    Vanto::Stats::ObservableStatCollection stats;
};
