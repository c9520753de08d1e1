// SkillsComponent: the skills a character has, in numbered slots, with the authored default
// skills added when it gets its owner, and the additive sum of the stats of its active skills,
// which the character folds into its combined stats. Saved as {"list": [{"skill", "slot"}]} under
// "skills". The skills are copies it owns. A character module; main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "characters/skills/Skill.h"
#include "engine/core/Event.h"
#include "progression/stats/StatCollection.h"

class SkillsComponent : public CharacterComponent {
public:
    struct SavedSkill {
        engine::Ref<Skill> skill;
        int slotID = 0;
    };

    std::string GetSaveName() const override { return "skills"; }
    // Keeps the owner and adds the default skills whose slots are free (without saving).
    void SetOwner(SaveableEntity* entity) override;
    engine::Json SaveToJson() override;
    // An unknown skill id is logged and skipped; nothing is saved.
    void LoadFromJson(const engine::Json& node) override;

    const std::vector<SavedSkill>& GetSkills() const { return skills; }
    Vanto::Stats::ObservableStatCollection& GetActiveStats() { return activeStats; }
    // Copies the values in (the character keeps listening to the same collection).
    void SetActiveStats(const Vanto::Stats::StatCollection& collection);

    // A taken slot is not refused.
    void Add(Skill* skill, int slot);
    void AddById(const std::string& id, int slot);
    // Both rebuild the active stats, so a removed active skill no longer counts.
    void Remove(Skill* skill);
    void RemoveFromSlot(int slot);
    Skill* FindById(const std::string& id) const;
    Skill* FindSkill(const Skill* skill) const;
    bool IsSlotFree(int slot) const;
    // activeStats := the sum of the active skills' stats, one change notification.
    void RecalculateStats();

    void OnSkillCast() { RecalculateStats(); }
    void OnSkillFinished() { RecalculateStats(); }
    void OnSkillReady() {}

    std::vector<SavedSkill> defaultSkills;
    std::vector<SavedSkill> skills;
    engine::Event<> onCollectionChanged;
    Vanto::Stats::ObservableStatCollection activeStats;

private:
    void Register(Skill* skill, int slot);
};
