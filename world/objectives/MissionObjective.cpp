#include "world/objectives/MissionObjective.h"

#include "engine/core/TypeRegistry.h"

void MissionObjective::Increment(MissionObjective* objective) {
    if (objective) ++objective->progress;
}

ENGINE_REGISTER(MissionObjective, "MissionObjective", engine::MonoBehaviour) {
    type.Field("progress", &MissionObjective::progress).Field("target", &MissionObjective::target);
}
