#include "characters/levels/LevelComponent.h"

#include "engine/math/Mathf.h"

ENGINE_REGISTER(LevelComponent, "LevelComponent", CharacterComponent) {}

engine::Json LevelComponent::SaveToJson() {
    return engine::Json{{"level", level}, {"xp", xp}};
}

void LevelComponent::LoadFromJson(const engine::Json& node) {
    if (!node.is_object()) return;
    if (auto it = node.find("level"); it != node.end() && it->is_number()) level = it->get<int>();
    if (auto it = node.find("xp"); it != node.end() && it->is_number()) xp = it->get<double>();
}

double LevelComponent::GetXPForNextLevel() const {
    return static_cast<double>(10.0f * engine::Mathf::Pow(2.0f, static_cast<float>(level)));
}

bool LevelComponent::WouldLevelUp(double amount) const {
    return GetXPForNextLevel() <= xp + amount;
}

bool LevelComponent::AddXP(double amount, bool silent) {
    const double total = xp + amount;
    const double required = GetXPForNextLevel();
    const bool levelled = required <= total;
    if (levelled) {
        ++level;
        onLevelUp.Raise();
        xp = 0;
    } else {
        xp = total;
    }
    SaveOwner();
    if (!silent) onXPChanged.Raise();
    return levelled;
}

void LevelComponent::SetXP(double value, bool silent) {
    xp = value;
    SaveOwner();
    if (!silent) onXPChanged.Raise();
}
