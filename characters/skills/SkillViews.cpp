/*
 * Fills UI widgets from skills and stat values. SkillListView makes one display per skill of the
 * local player and passes each skill to the first ISkillView found on that display, which may be a
 * SkillButton or a SkillInfoView. SkillInfoView writes its texts once per Refresh, while
 * SkillButton mixes two sources: the skill's events switch its overlay objects, and Update polls
 * the skill for the fills and the timer. The stat list views work apart from this, turning stat
 * values into rows.
 */
#include "characters/skills/SkillViews.h"

#include <algorithm>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "characters/skills/SkillsComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/CompositeFormat.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/TimeSpan.h"

ENGINE_REGISTER(SkillInfoView, "SkillInfoView", engine::MonoBehaviour) {
    type.Field("icon", &SkillInfoView::icon)
        .Field("name", &SkillInfoView::name)
        .Field("description", &SkillInfoView::description)
        .Field("cooldown", &SkillInfoView::cooldown)
        .Field("duration", &SkillInfoView::duration)
        .Field("effects", &SkillInfoView::effects);
}
// The shown skill and the event hooks are not registered as fields; Refresh fills them at run
// time.
ENGINE_REGISTER(SkillButton, "SkillButton", engine::MonoBehaviour) {
    type.Field("durationFill", &SkillButton::durationFill)
        .Field("cooldownFill", &SkillButton::cooldownFill)
        .Field("icon", &SkillButton::icon)
        .Field("timer", &SkillButton::timer)
        .Field("lockedOverlay", &SkillButton::lockedOverlay)
        .Field("levelLock", &SkillButton::levelLock)
        .Field("activateDuringSkillDuration", &SkillButton::activateDuringSkillDuration)
        .Field("activateDuringSkillCooldown", &SkillButton::activateDuringSkillCooldown)
        .Field("selected", &SkillButton::selected);
}
ENGINE_REGISTER(SkillListView, "SkillListView", engine::MonoBehaviour) {
    type.Field("itemDisplayTemplate", &SkillListView::itemDisplayTemplate)
        .Field("listParent", &SkillListView::listParent);
}
ENGINE_REGISTER(StatRowView, "StatRowView", engine::MonoBehaviour) {
    type.Field("statName", &StatRowView::statName).Field("statAffect", &StatRowView::statAffect);
}
ENGINE_REGISTER(StatListView, "StatListView", engine::MonoBehaviour) {
    RegisterUiListViewFields<StatListView>(type);
}

namespace {
}  // namespace

// ---- SkillInfoView -----------------------------------------------------------------------------

void SkillInfoView::Refresh(Skill* skill) {
    // With no skill the texts of the last one stay as they are, unlike SkillButton, which turns
    // into an empty button.
    if (!skill) return;
    if (name) name->set_text(skill->name);
    if (description) description->set_text(skill->description);
    // GetCooldown already includes the player's reduction: a base of 10 with a multiplier of 1.25
    // reads as 8 seconds. The text is not updated if the multiplier changes later; that takes
    // another Refresh.
    if (cooldown) cooldown->set_text(engine::ToString(skill->GetCooldown()) + "s Cooldown");
    // A duration of zero or less reads "Instant".
    if (duration)
        duration->set_text(skill->GetDuration() > 0 ? engine::ToString(skill->GetDuration()) + "s Duration"
                                                    : "Instant");
    if (effects) effects->set_text(skill->stats.GetText("\n"));
    if (icon) icon->set_sprite(skill->icon.get());
}

// ---- SkillButton -------------------------------------------------------------------------------

void SkillButton::Refresh(Skill* shown) {
    skill = shown;
    // Everything that depends on cast state is reset first, so nothing from the skill shown before
    // stays on screen. The next Update sets the fills and the timer again if the new skill is
    // active or cooling down.
    if (cooldownFill) cooldownFill->set_fillAmount(0);
    if (durationFill) durationFill->set_fillAmount(0);
    if (timer) timer->set_text("");
    SetActive(activateDuringSkillDuration, false);
    SetActive(activateDuringSkillCooldown, false);
    if (!shown) {
        if (icon) icon->set_enabled(false);
        // A full duration fill marks the empty button. It stays full because Update returns early
        // while there is no skill.
        if (durationFill) durationFill->set_fillAmount(1);
        return;
    }
    if (icon) {
        icon->set_enabled(true);
        icon->set_sprite(shown->icon.get());
    }
    SetActive(lockedOverlay, shown->IsLocked());
    if (levelLock) levelLock->set_text(std::to_string(shown->levelLock));

    // The handlers capture this reference rather than the bare pointer and test it before touching
    // the button.
    engine::Ref<SkillButton> self = this;
    Hook hook;
    hook.skill = shown;
    // Cooldown and duration both start with the cast, so both objects go on together. They go off
    // separately: the first on finish, the second on ready.
    hook.cast = shown->onCast.Subscribe([self] {
        if (!self) return;
        SetActive(self->activateDuringSkillDuration, true);
        SetActive(self->activateDuringSkillCooldown, true);
    });
    hook.finish = shown->onFinish.Subscribe([self] {
        if (self) SetActive(self->activateDuringSkillDuration, false);
    });
    hook.ready = shown->onReady.Subscribe([self] {
        if (self) SetActive(self->activateDuringSkillCooldown, false);
    });
    // The ids are kept together with the skill they belong to, because Unhook has to unsubscribe
    // from that skill and not from whichever one is shown by then.
    hooks_.push_back(hook);
}

void SkillButton::Unhook() {
    for (const Hook& hook : hooks_) {
        Skill* hooked = hook.skill.get();
        // A skill that no longer exists has no events left to unsubscribe from.
        if (!hooked) continue;
        hooked->onCast.Unsubscribe(hook.cast);
        hooked->onFinish.Unsubscribe(hook.finish);
        hooked->onReady.Unsubscribe(hook.ready);
    }
    hooks_.clear();
}

void SkillButton::Update() {
    Skill* shown = skill.get();
    if (!shown) return;
    if (shown->IsReady()) {
        if (cooldownFill) cooldownFill->set_fillAmount(0);
        if (timer) timer->set_text("");
    } else {
        // Progress is inverted so that the fill drains: a quarter of the way through the cooldown
        // it stands at 0.75.
        if (cooldownFill) cooldownFill->set_fillAmount(1 - shown->GetCooldownProgress());
        if (timer) timer->set_text(GetCooldownText());
    }
    if (!durationFill) return;
    // Duration is handled apart from readiness, since a skill can still be cooling down after its
    // duration has ended. Once it is inactive the fill is written only if something is left in it.
    if (shown->IsActive())
        durationFill->set_fillAmount(1 - shown->GetDurationProgress());
    else if (durationFill->fillAmount() > 0)
        durationFill->set_fillAmount(0);
}

std::string SkillButton::GetCooldownText() const {
    const Skill* shown = skill.get();
    if (!shown || shown->IsReady()) return "";
    const engine::TimeSpan left = engine::TimeSpan::FromSeconds(shown->GetCooldownRemaining());
    // Seconds are padded to two digits and minutes are not: 75 seconds left gives "1:15" and 5
    // seconds gives "0:05".
    return engine::StringFormat("{0:D1}:{1:D2}", left.Minutes(), left.Seconds());
}

// ---- SkillListView -----------------------------------------------------------------------------

void SkillListView::Awake() {
    // The template is only a pattern for copies, so it is hidden to keep it from showing as an
    // entry of its own.
    SetActive(itemDisplayTemplate, false);
}

void SkillListView::Start() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    // The subscription is made only if the local player and its skills exist at this moment. The
    // Refresh below runs in either case.
    if (player && player->skills) player->skills->onCollectionChanged.Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void SkillListView::Refresh() {
    // Old displays go before the checks below, so a missing player, skills component or template
    // leaves an empty list and not a stale one.
    for (const engine::Ref<engine::GameObject>& display : displays)
        if (display) engine::Object::Destroy(display.get());
    displays.clear();
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player || !player->skills || !itemDisplayTemplate) return;
    std::vector<SkillsComponent::SavedSkill> sorted = player->skills->GetSkills();
    // The sort works on a copy, leaving the component's own order alone. It is stable because two
    // skills may share a slot: slots 2, 0, 2 become 0, 2, 2 with the two skills of slot 2 in the
    // order they were added.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.slotID < b.slotID; });
    for (const SkillsComponent::SavedSkill& entry : sorted) {
        engine::GameObject* display = engine::Object::Instantiate(itemDisplayTemplate.get(), listParent.get(), false);
        // The template was switched off in Awake, so the copy is switched on explicitly.
        display->SetActive(true);
        displays.emplace_back(display);
        // ISkillView is not a component type, so the display's behaviours are searched by cast.
        // Only the first match gets the skill.
        for (engine::MonoBehaviour* behaviour : display->GetComponents<engine::MonoBehaviour>())
            if (auto* view = dynamic_cast<ISkillView*>(behaviour)) {
                view->Refresh(entry.skill.get());
                break;
            }
    }
}

// ---- Stat lists --------------------------------------------------------------------------------

void StatRowView::Refresh() {
    // A value without a stat still gets a row: the name is blank and the number is written without
    // the stat's own formatting.
    const Vanto::Stats::Stat* stat = data.stat.get();
    if (statName) statName->set_text(stat ? stat->displayName : "");
    if (statAffect) statAffect->set_text(stat ? stat->FormatValue(data.value) : engine::ToString(data.value));
}

void StatListView::SetStats(const Vanto::Stats::StatCollection& collection) {
    SetStatValues(collection.ToStatValues());
}

void StatListView::SetStatValues(const std::vector<Vanto::Stats::StatValue>& values) {
    // Clearing first makes each call replace the rows; without it they would pile up.
    Clear();
    for (const Vanto::Stats::StatValue& value : values) AddItem(value);
}
