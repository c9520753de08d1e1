// Skill: an authored definition with a cooldown, a duration, stats that apply while it is active,
// and an optional effect object created at the cast position. A cast makes the skill active and not
// ready, then finishes it after its duration and readies it after its cooldown (both counted in
// real time; the progress read-outs use game time). A cooldown shrinks with the local player's
// "cooldown.reduce". SkillDatabase is the registry of skills; characters use copies from it.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"
#include "progression/stats/StatCollection.h"

class Skill;

// The object a cast creates; told to apply the skill, then removed at the end of the frame.
class SkillEffect : public engine::MonoBehaviour {
public:
    virtual void Apply(Skill* /*skill*/) {}
};

class Skill : public Vanto::Core::BaseScriptableType {
public:
    enum class CastType { TARGET = 0, INSTANT = 1 };
    static constexpr float kNeverCast = -999999;

    void Init() override { Refresh(); }
    // Rebuilds `stats` from `fixedStats` and announces the change once.
    virtual void Refresh();
    void OnEnable() override { lastCastTime = kNeverCast; }
    virtual bool IsLocked() const { return false; }
    virtual float GetDuration() const { return baseDuration; }
    // baseCooldownTime / the local player's "cooldown.reduce" multiplier (1 without a player).
    virtual float GetCooldown() const;
    virtual float GetCooldownProgress() const;
    virtual float GetCooldownRemaining() const;
    virtual float GetDurationProgress() const;
    virtual float GetDurationRemaining() const;
    // Refused while not ready unless forced. A forced cast cancels the finish and ready steps of
    // the earlier cast, so only the latest cast's timers run.
    virtual void Cast(std::optional<engine::Vector3> position = std::nullopt, bool force = false);
    virtual void ResetCooldown() { lastCastTime = kNeverCast; }

    void SetReady(bool ready) { isReady = ready; }
    bool IsReady() const { return isReady; }
    bool IsActive() const { return isActive; }

    engine::Ref<engine::Sprite> icon;
    engine::Ref<SkillEffect> effectTemplate;
    std::string name;
    std::string description;
    int levelLock = 0;
    float baseDuration = 0;
    float baseCooldownTime = 1;
    CastType castType = CastType::TARGET;
    float projectedRadius = 0;
    engine::Ref<engine::Texture> projectedTexture;
    std::vector<Vanto::Stats::StatValue> fixedStats;
    Vanto::Stats::ObservableStatCollection stats;
    float lastCastTime = kNeverCast;
    engine::Event<> onReady;
    engine::Event<> onCast;
    engine::Event<> onFinish;
    bool isReady = true;
    bool isActive = false;

private:
    // The scheduler id of this copy's finish or ready step.
    std::string StepId(const char* step) const;
};

class SkillDatabase : public Vanto::Core::DefinitionRegistry<Skill> {};

class SkillReference : public Vanto::Core::BaseScriptableTypeReference<Skill> {
public:
    SkillReference() = default;
    explicit SkillReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
