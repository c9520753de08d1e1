#include "characters/skills/Skill.h"

ENGINE_REGISTER(Skill, "Skill", Vanto::Core::BaseScriptableType) {
    type.Field("fixedStats", &Skill::fixedStats);
}

ENGINE_REGISTER(SkillDatabase, "SkillDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<SkillDatabase>(type);
}

void Skill::Refresh() {
    stats.Clear(false);
    stats.MergeValues(fixedStats, false);
    stats.NotifyChanged();
}
