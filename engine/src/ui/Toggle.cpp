// Toggle and ToggleGroup: on/off state and the group that keeps one on.
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "ui/ControlSupport.h"
#include "ui/UIRuntime.h"

namespace engine {

using detail::EventCameraOf;
using detail::LeftButton;

// Safe to repeat: a toggle already listed is not added twice, which matters because both set_group
// and enabling register it. Entries whose toggle is gone are dropped first.
void ToggleGroup::RegisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Works on a copy because Set can run listeners, and these may register or unregister toggles
    // while the loop runs. The copy holds Refs, so a toggle destroyed meanwhile tests as null and
    // is skipped.
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t && t.get() != toggle) t->Set(false, sendCallback);
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allowed = allowSwitchOff_;
    // Without this, Toggle::Set would refuse to turn off the last toggle that is on. The caller's
    // setting is put back after the loop.
    allowSwitchOff_ = true;
    const std::vector<Ref<Toggle>> toggles = toggles_;
    for (const Ref<Toggle>& t : toggles)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff_ = allowed;
}

// ---- Toggle -------------------------------------------------------------------------------------

void Toggle::set_group(ToggleGroup* group) {
    // The old group must be left before group_ is overwritten, or it would keep listing this
    // toggle.
    if (group_) group_->UnregisterToggle(this);
    group_ = group;
    // An inactive toggle just remembers its group; OnComponentEnabledChanged registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::set_graphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnComponentEnabledChanged(bool enabled) {
    Selectable::OnComponentEnabledChanged(enabled);
    if (ToggleGroup* g = group_.get()) {
        if (enabled) {
            g->RegisterToggle(this);
            // A toggle that comes back already on turns the others off, keeping a single one on.
            if (isOn_) g->NotifyToggleOn(this);
        } else {
            g->UnregisterToggle(this);
        }
    }
    ShowGraphic();
}

// With A and B in a group that must keep one on and only A on, Set(false) on A finds no other
// toggle on, so the request becomes true again and the call ends without a callback. An inactive
// toggle or group skips this rule.
void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    bool on = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The last toggle of a group that must keep one on stays on.
        const std::vector<Toggle*> onNow = g->ActiveToggles();
        if (!on && !g->allowSwitchOff() &&
            !std::any_of(onNow.begin(), onNow.end(), [this](Toggle* t) { return t != this; }))
            on = true;
    }
    if (on == isOn_) return;
    // Must be stored before the group is notified. The others are then told to go off, and each
    // may do so only because ActiveToggles already finds this one on.
    isOn_ = on;
    if (on && g && g->isActiveAndEnabled() && IsActive()) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    // A zero duration switches the mark at once instead of fading it.
    if (Graphic* g = graphic_.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.0f, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (!LeftButton(eventData) || !IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

}  // namespace engine
