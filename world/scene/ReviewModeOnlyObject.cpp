/*
 * Sets visibility once, from the review-mode flag, either straight away in Start or from a
 * listener when the remote configuration arrives later.
 */
#include "world/scene/ReviewModeOnlyObject.h"

#include "ads/core/RemoteConfigReader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Application.h"
#include "world/game/GameManager.h"

ENGINE_REGISTER(ReviewModeOnlyObject, "ReviewModeOnlyObject", engine::MonoBehaviour) {
    type.Field("target", &ReviewModeOnlyObject::target);
}

void ReviewModeOnlyObject::Start() {
    if (target) target->SetActive(false);
    // On iOS the object keeps whatever active state the scene gave it; only `target` has been
    // hidden.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer) return;
    if (RemoteConfigReader::IsReady()) {
        Apply();
        return;
    }
    const engine::Ref<ReviewModeOnlyObject> self = this;
    // The configuration may arrive after this object is destroyed, so the listener tests its
    // reference, and OnDestroy also removes the subscription.
    readySubscription_ = RemoteConfigReader::AddInitializedListener([self] {
        if (self) self->Apply();
    });
}

void ReviewModeOnlyObject::Apply() { gameObject()->SetActive(GameManager::reviewMode); }

void ReviewModeOnlyObject::OnDestroy() {
    if (readySubscription_) RemoteConfigReader::RemoveInitializedListener(readySubscription_);
}
