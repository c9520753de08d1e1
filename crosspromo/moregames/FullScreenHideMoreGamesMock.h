// A stand-in for the more-games page where no web view exists: a full-screen document whose first
// button closes it. It lives across scene loads until closed.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/uitk/Controls.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class FullScreenHideMoreGamesMock : public engine::MonoBehaviour {
public:
    MulticastEvent<> Clicked;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();
    std::weak_ptr<engine::uitk::VisualElement> button_;
    uint64_t clickHandler_ = 0;
};

}  // namespace Velloran::CrossPromo
