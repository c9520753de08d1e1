#include "characters/skills/Skill.h"

#include <algorithm>
#include <cstdint>

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(SkillEffect, "SkillEffect", engine::MonoBehaviour) {}
ENGINE_REGISTER(Skill, "Skill", Vanto::Core::BaseScriptableType) {
    type.Field("icon", &Skill::icon)
        .Field("effectTemplate", &Skill::effectTemplate)
        .Field("name", &Skill::name)
        .Field("description", &Skill::description)
        .Field("levelLock", &Skill::levelLock)
        .Field("baseDuration", &Skill::baseDuration)
        .Field("baseCooldownTime", &Skill::baseCooldownTime)
        .Field("castType", &Skill::castType)
        .Field("projectedRadius", &Skill::projectedRadius)
        .Field("projectedTexture", &Skill::projectedTexture)
        .Field("fixedStats", &Skill::fixedStats);
}
ENGINE_REGISTER(SkillDatabase, "SkillDatabase", engine::MonoBehaviour) {
    Vanto::Core::RegisterDefinitionRegistryFields<SkillDatabase>(type);
}
ENGINE_REGISTER(SkillReference, "SkillReference") {
    type.Field<SkillReference, std::string>("type", &SkillReference::type);
}

namespace {
float Now() {
    return engine::Time::time();
}
float Fraction(float elapsed, float total) {
    if (total <= 0) return 1;
    return std::clamp(elapsed / total, 0.0f, 1.0f);
}
}  // namespace

void Skill::Refresh() {
    stats.Clear(false);
    stats.MergeValues(fixedStats, false);
    stats.NotifyChanged();
}

float Skill::GetCooldown() const {
    const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const double multiplier = player ? player->Stats.GetMultiplier("cooldown.reduce") : 1.0;
    if (multiplier <= 0) return baseCooldownTime;
    return static_cast<float>(baseCooldownTime * (1.0 / multiplier));
}

float Skill::GetCooldownProgress() const {
    return Fraction(Now() - lastCastTime, GetCooldown());
}

float Skill::GetCooldownRemaining() const {
    return std::max(GetCooldown() - (Now() - lastCastTime), 0.0f);
}

float Skill::GetDurationProgress() const {
    return Fraction(Now() - lastCastTime, GetDuration());
}

float Skill::GetDurationRemaining() const {
    return std::max(GetDuration() - (Now() - lastCastTime), 0.0f);
}

std::string Skill::StepId(const char* step) const {
    return "Skill." + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "." + step;
}

void Skill::Cast(std::optional<engine::Vector3> position, bool force) {
    if (!isReady && !force) return;
    isReady = false;
    isActive = true;
    lastCastTime = Now();
    if (effectTemplate) {
        engine::GameObject* instance =
            engine::Instantiate(effectTemplate->gameObject(), position.value_or(engine::Vector3{}),
                                engine::Quaternion::identity);
        if (auto* effect = instance ? instance->GetComponent<SkillEffect>() : nullptr) effect->Apply(this);
        if (instance) engine::Object::Destroy(instance);
    }
    onCast.Raise();
    // Only the latest cast's steps run: an earlier cast's would end this one early.
    const std::string finishId = StepId("finish");
    const std::string readyId = StepId("ready");
    DelayedInvoker::Cancel(finishId);
    DelayedInvoker::Cancel(readyId);
    engine::Ref<Skill> self = this;
    DelayedInvoker::Schedule(
        [self] {
            if (!self) return;
            self->isActive = false;
            self->onFinish.Raise();
        },
        GetDuration(), finishId);
    DelayedInvoker::Schedule(
        [self] {
            if (!self) return;
            self->isReady = true;
            self->onReady.Raise();
        },
        GetCooldown(), readyId);
}
