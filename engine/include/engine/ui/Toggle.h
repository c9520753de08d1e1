// Toggle: a control that is on or off, flipped by a click, and ToggleGroup, which keeps at most one
// of its toggles on. Owned by their game objects; main thread only.
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Toggle;

// At most one of its toggles is on; with allowSwitchOff, none may be.
class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void set_allowSwitchOff(bool value) { allowSwitchOff_ = value; }
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Engine-internal: toggles join while active and enabled.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

private:
    friend struct detail::UIReflect;
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* group() const { return group_.get(); }
    void set_group(ToggleGroup* group);
    // The checkmark: shown (faded in) while on.
    Graphic* graphic() const { return graphic_.get(); }
    void set_graphic(Graphic* graphic);

    UIEvent<bool> onValueChanged;
    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

}  // namespace engine
