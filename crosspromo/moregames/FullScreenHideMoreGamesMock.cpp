#include "crosspromo/moregames/FullScreenHideMoreGamesMock.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/uitk/UIDocument.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

void FullScreenHideMoreGamesMock::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
    auto* document = GetComponent<engine::uitk::UIDocument>();
    engine::uitk::VisualElement* root = document ? document->rootVisualElement() : nullptr;
    auto buttons = root ? root->Query<engine::uitk::Button>() : std::vector<std::shared_ptr<engine::uitk::Button>>{};
    if (buttons.empty()) {
        Log::Warning("[CP] The more-games stand-in has no button to close it.");
        return;
    }
    button_ = buttons.front();
    engine::Ref<FullScreenHideMoreGamesMock> self(this);
    // The handler is stored in the button, so the Ref is checked in case this component has gone
    // first.
    clickHandler_ = buttons.front()->AddClicked([self] {
        if (self) self->OnClick();
    });
}

void FullScreenHideMoreGamesMock::OnClick() {
    // Raised first, so listeners run before the object is handed over for destruction.
    Clicked.Invoke();
    engine::Object::Destroy(gameObject());
}

void FullScreenHideMoreGamesMock::OnDestroy() {
    // The lock fails when no button was found or it is already gone; then there is nothing to
    // remove.
    if (auto button = std::static_pointer_cast<engine::uitk::Button>(button_.lock())) button->RemoveClicked(clickHandler_);
}

ENGINE_REGISTER(FullScreenHideMoreGamesMock, "Velloran.CrossPromo.FullScreenHideMoreGamesMock", engine::MonoBehaviour) {}

}  // namespace Velloran::CrossPromo
