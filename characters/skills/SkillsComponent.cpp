/*
 * Keeps a character's list of slotted skills and derives the active stats from it. Skills come in
 * through SetOwner, Add or LoadFromJson, and all three go through Register, which hooks the
 * skill's events so that each cast or finish rebuilds the stats. Announcing and saving are left to
 * the callers: Add and the two removals do both, while SetOwner and LoadFromJson announce without
 * saving. Saved data holds only a skill's id and slot, so a loaded skill is a new copy made from
 * the database.
 */
#include "characters/skills/SkillsComponent.h"

#include <algorithm>

#include "engine/diag/Debug.h"

using Saved = SkillsComponent::SavedSkill;

// Authored default skills: [{"skill": asset reference, "slotID": n}, ...].
template <>
struct engine::FieldTraits<std::vector<Saved>> {
    using SkillTraits = FieldTraits<Ref<Skill>>;
    static Json ToJson(const std::vector<Saved>& v, const ReferenceResolver* refs) {
        Json array = Json::array();
        for (const Saved& entry : v)
            array.push_back(Json{{"skill", SkillTraits::ToJson(entry.skill, refs)}, {"slotID", entry.slotID}});
        return array;
    }
    // Reading replaces the whole vector, and anything but an array leaves it empty. An entry
    // without "skill" is kept with an empty reference, which SetOwner later reports; a missing
    // "slotID" means slot 0.
    static void FromJson(std::vector<Saved>& v, const Json& j, const ReferenceResolver* refs) {
        v.clear();
        if (!j.is_array()) return;
        for (const Json& entry : j) {
            if (!entry.is_object()) continue;
            Saved saved;
            if (entry.contains("skill")) SkillTraits::FromJson(saved.skill, entry["skill"], refs);
            saved.slotID = entry.value("slotID", 0);
            v.push_back(saved);
        }
    }
    static void Copy(std::vector<Saved>& dst, const std::vector<Saved>& src, const ObjectRemap& remap) {
        dst = src;
        // The plain assignment brings over slots and size; each skill reference is then copied
        // again through the remap.
        for (size_t i = 0; i < src.size(); ++i) SkillTraits::Copy(dst[i].skill, src[i].skill, remap);
    }
};

ENGINE_REGISTER(SkillsComponent, "SkillsComponent", CharacterComponent) {
    type.Field("defaultSkills", &SkillsComponent::defaultSkills);
}

void SkillsComponent::SetOwner(SaveableEntity* entity) {
    CharacterComponent::SetOwner(entity);
    // Loops over a copy, because the collection event raised inside may run handlers that change
    // defaultSkills.
    for (const SavedSkill& entry : std::vector<SavedSkill>(defaultSkills)) {
        if (!entry.skill) {
            engine::Debug::LogError("A default skill names no skill", this);
            continue;
        }
        // The first default to claim a slot keeps it: with two defaults for slot 1, the second is
        // passed over. A repeated call likewise adds nothing to slots already filled.
        if (!IsSlotFree(entry.slotID)) continue;
        if (Skill* copy = SkillDatabase::InstantiateById(entry.skill->type)) {
            // Register is used instead of Add because Add would also save the owner.
            Register(copy, entry.slotID);
            onCollectionChanged.Raise();
        }
    }
}

void SkillsComponent::Register(Skill* skill, int slot) {
    skills.push_back({skill, slot});
    engine::Ref<SkillsComponent> self = this;
    // The handler tests the captured reference before using the component, as the skill may raise
    // its event after the component is gone.
    skill->onCast.Subscribe(this, [self] {
        if (self) self->OnSkillCast();
    });
    skill->onFinish.Subscribe(this, [self] {
        if (self) self->OnSkillFinished();
    });
    skill->onReady.Subscribe(this, [self] {
        if (self) self->OnSkillReady();
    });
}

void SkillsComponent::Add(Skill* skill, int slot) {
    if (!skill) {
        engine::Debug::LogError("Tried to add no skill to slot " + std::to_string(slot), this);
        return;
    }
    // The skill is in the list before the event is raised, so listeners that read GetSkills
    // already see it.
    Register(skill, slot);
    onCollectionChanged.Raise();
    SaveOwner();
}

void SkillsComponent::AddById(const std::string& id, int slot) {
    if (Skill* copy = SkillDatabase::InstantiateById(id)) Add(copy, slot);
}

void SkillsComponent::Remove(Skill* skill) {
    std::erase_if(skills, [skill](const SavedSkill& entry) { return entry.skill.get() == skill; });
    // Stats are rebuilt before the event, so listeners find the list and the stats in agreement.
    // Event and save follow even if nothing matched.
    RecalculateStats();
    onCollectionChanged.Raise();
    SaveOwner();
}

void SkillsComponent::RemoveFromSlot(int slot) {
    // Drops every entry in the slot, since Add lets several share one.
    std::erase_if(skills, [slot](const SavedSkill& entry) { return entry.slotID == slot; });
    RecalculateStats();
    onCollectionChanged.Raise();
    SaveOwner();
}

Skill* SkillsComponent::FindById(const std::string& id) const {
    for (const SavedSkill& entry : skills)
        if (entry.skill && entry.skill->type == id) return entry.skill.get();
    return nullptr;
}

Skill* SkillsComponent::FindSkill(const Skill* skill) const {
    for (const SavedSkill& entry : skills)
        if (skill && entry.skill.get() == skill) return entry.skill.get();
    return nullptr;
}

bool SkillsComponent::IsSlotFree(int slot) const {
    return std::none_of(skills.begin(), skills.end(), [slot](const SavedSkill& entry) { return entry.slotID == slot; });
}

void SkillsComponent::SetActiveStats(const Vanto::Stats::StatCollection& collection) {
    // The clear and the merge are silent so that listeners get one notification and never see the
    // empty state between them. The values last only until the next RecalculateStats, which starts
    // from nothing.
    activeStats.Clear(false);
    activeStats.Merge(collection, false);
    activeStats.NotifyChanged();
}

void SkillsComponent::RecalculateStats() {
    activeStats.Clear(false);
    // The sum is rebuilt from scratch instead of adding and subtracting: with +5 and +3 active it
    // is 8, and once the first finishes it is 3. This relies on isActive being already up to date
    // when a skill raises onCast or onFinish.
    for (const SavedSkill& entry : skills)
        if (entry.skill && entry.skill->isActive) activeStats.Merge(entry.skill->stats, false);
    activeStats.NotifyChanged();
}

engine::Json SkillsComponent::SaveToJson() {
    engine::Json list = engine::Json::array();
    for (const SavedSkill& entry : skills) {
        if (!entry.skill) continue;
        engine::Json saved = engine::Json::object();
        saved["skill"] = entry.skill->type;
        // The key is "slot" here but "slotID" in the authored defaults, so the two formats are not
        // interchangeable.
        saved["slot"] = entry.slotID;
        list.push_back(std::move(saved));
    }
    engine::Json node = engine::Json::object();
    node["list"] = std::move(list);
    return node;
}

void SkillsComponent::LoadFromJson(const engine::Json& node) {
    // Data without a list leaves the current skills untouched, while an empty array is valid and
    // removes them all.
    if (!node.is_object() || !node.contains("list")) return;
    const engine::Json& list = node["list"];
    if (!list.is_array()) {
        engine::Debug::LogError("Saved skill list is not an array; the skills stay as they are", this);
        return;
    }
    skills.clear();
    for (const engine::Json& entry : list) {
        // Both fields are checked before use, so one bad entry costs only itself. A slot written
        // as 3.0 is refused because it is not stored as an integer.
        if (!entry.is_object() || !entry.contains("skill") || !entry["skill"].is_string() ||
            !entry.contains("slot") || !entry["slot"].is_number_integer()) {
            engine::Debug::LogError("Saved skill entry skipped: " + entry.dump(), this);
            continue;
        }
        if (Skill* copy = SkillDatabase::InstantiateById(entry["skill"].get<std::string>()))
            Register(copy, entry["slot"].get<int>());
    }
    // Raised once, after the whole list is in place.
    onCollectionChanged.Raise();
}
