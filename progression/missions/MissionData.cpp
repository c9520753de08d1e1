/*
 * The two text getters hand an authored template to FillProgressTemplate together with the
 * caller's numbers. They read no quest state, so the caller decides which progress and target
 * appear.
 */
#include "progression/missions/MissionData.h"

#include "progression/quests/QuestBase.h"

using namespace Vanto::Missions;

ENGINE_REGISTER(MissionData, "Vanto.Missions.MissionData", Vanto::Core::BaseScriptableType) {
    type.Field("icon", &MissionData::icon)
        .Field("title", &MissionData::title)
        .Field("progressString", &MissionData::progressString)
        .Field("resource", &MissionData::resource)
        .Field("countsTamedCreatures", &MissionData::countsTamedCreatures);
}
ENGINE_REGISTER(MissionDataDatabase, "Vanto.Missions.MissionDataDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<MissionDataDatabase>(type);
}
ENGINE_REGISTER(MissionDataReference, "Vanto.Missions.MissionDataReference") {
    // The template arguments are spelled out because type is inherited, so its member pointer
    // would otherwise name the base class.
    type.Field<MissionDataReference, std::string>("type", &MissionDataReference::type);
}

// The template itself stays unchanged, so one asset can serve several missions with different
// goals.
std::string MissionData::GetTitle(double progress, double target) const {
    return FillProgressTemplate(title, progress, target);
}

std::string MissionData::GetProgressText(double progress, double target) const {
    return FillProgressTemplate(progressString, progress, target);
}
