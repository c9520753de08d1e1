// Skill: a skill definition whose stats (an observable collection) are built from its fixed
// stat values; SkillDatabase is the scene's registry of skills. This build carries only the stat
// side of skills. Definitions are shared assets; characters use initialised copies. Main thread.
#pragma once

#include <vector>

#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "progression/stats/StatCollection.h"

class Skill : public Vanto::Core::BaseScriptableType {
public:
    void Init() override { Refresh(); }
    // Rebuilds `stats` from `fixedStats` and announces the change once.
    virtual void Refresh();

    std::vector<Vanto::Stats::StatValue> fixedStats;
    Vanto::Stats::ObservableStatCollection stats;
};

class SkillDatabase : public Vanto::Core::DefinitionRegistry<Skill> {};
