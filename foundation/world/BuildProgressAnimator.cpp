/*
 * Maps a progress value onto models, a scale or an animator, depending on the chosen animation
 * type. SetProgress stores no progress: each call works from its argument alone, so callers may
 * skip values or go backwards. References that are not set are passed over.
 */
#include "foundation/world/BuildProgressAnimator.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(BuildProgressAnimator, "BuildProgressAnimator", engine::MonoBehaviour) {
    type.Field("animationType", &BuildProgressAnimator::animationType)
        .Field("model", &BuildProgressAnimator::model)
        .Field("addModels", &BuildProgressAnimator::addModels)
        .Field("animator", &BuildProgressAnimator::animator)
        .Field("animationBuildSequenceName", &BuildProgressAnimator::animationBuildSequenceName)
        .Field("animationFinishedSequenceName", &BuildProgressAnimator::animationFinishedSequenceName);
}

void BuildProgressAnimator::Awake() {
    // A reference set beforehand wins over the component on the same object.
    if (!animator) animator = GetComponent<engine::Animator>();
}

void BuildProgressAnimator::SetProgress(float p) {
    const int count = static_cast<int>(addModels.size());
    auto showModels = [&](auto shown) {
        for (int i = 0; i < count; ++i)
            if (addModels[static_cast<size_t>(i)]) addModels[static_cast<size_t>(i)]->SetActive(shown(i));
    };
    switch (animationType) {
        case BuildAnimationType::APPEAR_WHEN_COMPLETE:
            // The comparison is exact: at 0.999 the model is still hidden, so the caller must
            // finish with exactly 1.
            if (model) model->gameObject()->SetActive(p == 1.0f);
            break;
        case BuildAnimationType::SCALE_MODEL:
            showModels([](int) { return true; });
            // Overwrites the model's own local scale: a progress of 0.25 gives 0.25 on every axis,
            // whatever it was before.
            if (model) model->set_localScale({p, p, p});
            break;
        case BuildAnimationType::PLAY_ANIMATION:
            // Scrubbed, not played.
            if (animator) {
                animator->set_speed(0);
                // The progress serves as normalised time, so 0.5 shows the middle of the build
                // sequence; speed 0 holds that pose until the next call.
                animator->Play(animationBuildSequenceName, -1, p);
            }
            break;
        case BuildAnimationType::ADD_MODELS: {
            // Rounded down, so a model appears only once its full share is reached: five models at
            // 0.5 give 2, showing indices 0 and 1.
            const int n = static_cast<int>(std::floor(static_cast<float>(count) * p));
            showModels([n](int i) { return i < n; });
            if (animator) {
                animator->set_speed(1);
                animator->Play(animationBuildSequenceName);
            }
            break;
        }
        case BuildAnimationType::REMOVE_MODELS: {
            const int n = static_cast<int>(std::ceil((1.0f - p) * static_cast<float>(count)));
            showModels([n](int i) { return i >= n; });
            break;
        }
    }
    if (p == 1.0f && animationType == BuildAnimationType::PLAY_ANIMATION && animator &&
        !animationFinishedSequenceName.empty()) {
        // The scrubbing above has just set the speed to 0, so it must be raised again for the
        // finished sequence to run. Without a finished name the last build pose stays.
        animator->set_speed(1);
        animator->Play(animationFinishedSequenceName);
    }
}
