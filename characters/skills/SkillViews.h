// The skill views: SkillInfoView (the texts of one skill), SkillButton (icon with cooldown and
// duration fills and a cooldown timer, updated every frame), SkillListView (one display per skill
// of the local player, in slot order), and StatListView / StatRowView (rows of stat values).
// Scene components of the skill screens; main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/skills/Skill.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UiListView.h"
#include "progression/stats/Stat.h"
#include "progression/stats/StatCollection.h"

class ISkillView {
public:
    virtual ~ISkillView() = default;
    virtual void Refresh(Skill* skill) = 0;
};

class SkillInfoView : public engine::MonoBehaviour, public ISkillView {
public:
    void Refresh(Skill* skill) override;

    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> cooldown;
    engine::Ref<engine::Text> duration;
    engine::Ref<engine::Text> effects;
};

class SkillButton : public engine::MonoBehaviour, public ISkillView {
public:
    // Shows the skill (none: an empty button) and hooks its cast, finish and ready.
    void Refresh(Skill* shown) override;
    void Update() override;
    // Lets go of the skill's events.
    void OnDestroy() override { Unhook(); }

    void Select(bool value) { selected = value; }
    bool IsSelected() const { return selected; }
    Skill* GetSkill() const { return skill.get(); }
    // "m:ss" of the remaining cooldown; empty when ready.
    std::string GetCooldownText() const;

    engine::Ref<engine::Image> durationFill;
    engine::Ref<engine::Image> cooldownFill;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> timer;
    engine::Ref<engine::GameObject> lockedOverlay;
    engine::Ref<engine::Text> levelLock;
    engine::Ref<engine::GameObject> activateDuringSkillDuration;
    engine::Ref<engine::GameObject> activateDuringSkillCooldown;
    engine::Ref<Skill> skill;
    bool selected = false;

private:
    struct Hook {
        engine::Ref<Skill> skill;
        engine::SubscriptionId cast = 0;
        engine::SubscriptionId finish = 0;
        engine::SubscriptionId ready = 0;
    };
    void Unhook();
    std::vector<Hook> hooks_;
};

class SkillListView : public engine::MonoBehaviour {
public:
    void Awake() override;
    // Follows the local player's skill list (for as long as this view lives) and shows it.
    void Start() override;
    void Refresh();

    engine::Ref<engine::GameObject> itemDisplayTemplate;
    engine::Ref<engine::Transform> listParent;
    std::vector<engine::Ref<engine::GameObject>> displays;
};

class StatRowView : public UiListItem<Vanto::Stats::StatValue> {
public:
    void Refresh() override;

    engine::Ref<engine::Text> statName;
    engine::Ref<engine::Text> statAffect;
};

class StatListView : public UiListView<Vanto::Stats::StatValue, StatRowView> {
public:
    void SetStats(const Vanto::Stats::StatCollection& collection);
    void SetStatValues(const std::vector<Vanto::Stats::StatValue>& values);
};
