/*
 * Writes the island banner's title and count from static entry points and runs its alpha fade.
 * Both entry points go through the `instance` that Awake set and return quietly without a popup or
 * an argument, while missing texts are logged by TextsPresent. ShowTypeProgress then starts Fade
 * as a coroutine and keeps its handle, so that the next call can stop it.
 */
#include "world/map/UIIslandPopup.h"

#include <algorithm>
#include <string>

#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/text/TextFormat.h"
#include "engine/time/Time.h"

ENGINE_REGISTER(UIIslandPopup, "UIIslandPopup", engine::MonoBehaviour) {
    type.Field("defaultAnimalType", &UIIslandPopup::defaultAnimalType)
        .Field("totalFadeTime", &UIIslandPopup::totalFadeTime)
        .Field("totalTimeAtMaxOpacity", &UIIslandPopup::totalTimeAtMaxOpacity)
        .Field("title", &UIIslandPopup::title)
        .Field("progress", &UIIslandPopup::progress)
        .Field("animalIcon", &UIIslandPopup::animalIcon);
}

void UIIslandPopup::Awake() {
    instance = this;
    canvasGroup = GetComponent<engine::CanvasGroup>();
}

bool UIIslandPopup::TextsPresent() const {
    if (title && progress) return true;
    engine::Debug::LogError("Something went wrong referencing animal types", this);
    return false;
}

void UIIslandPopup::ShowFightTarget(Animal* creature) {
    UIIslandPopup* popup = instance.get();
    if (!popup || !creature || !popup->TextsPresent()) return;
    popup->title->set_text("Fight " + creature->name());
    popup->progress->set_text("0/1");
    if (popup->animalIcon) {
        popup->animalIcon->set_sprite(creature->Icon.get());
        popup->animalIcon->set_color(engine::Color(1, 1, 1, 1));
    }
}

void UIIslandPopup::ShowTypeProgress(AnimalType* type) {
    UIIslandPopup* popup = instance.get();
    if (!popup || !type || !popup->TextsPresent()) return;
    // The counting lambda below calls IsTamed on each pointer without a null test, so this list
    // must hold no null. With 3 tamed out of 8 the text reads "3 / 8".
    const std::vector<Animal*> ofType = SquadManager::GetAnimalsOfType(AnimalTypeReference(type->type));
    const auto tamed =
        std::count_if(ofType.begin(), ofType.end(), [](const Animal* a) { return a->IsTamed(); });
    popup->title->set_text(type->name() + " Type");
    popup->progress->set_text(std::to_string(tamed) + " / " + std::to_string(ofType.size()));
    // A fade still running is stopped first; otherwise two coroutines would write the same alpha
    // in turn.
    if (popup->fading) popup->StopCoroutine(popup->fading);
    popup->fading = popup->StartCoroutine(popup->Fade());
}

// totalFadeTime covers both ramps: at 4, with a hold of 1.5, the banner takes 2 s up, 1.5 s still
// and 2 s down. The clamp in share makes each ramp end exactly on its limit: 2.02 s of 2 s gives
// 1, not 1.01.
engine::Routine UIIslandPopup::Fade() {
    if (!canvasGroup) co_return;
    const float half = totalFadeTime * 0.5f;
    auto share = [half](float elapsed) { return half > 0 ? std::clamp(elapsed / half, 0.0f, 1.0f) : 1.0f; };
    canvasGroup->set_alpha(0);
    for (float elapsed = 0; elapsed < half;) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        canvasGroup->set_alpha(share(elapsed));
    }
    co_yield engine::WaitForSeconds(totalTimeAtMaxOpacity);
    for (float elapsed = 0; elapsed < half;) {
        co_yield nullptr;
        elapsed += engine::Time::deltaTime();
        canvasGroup->set_alpha(1 - share(elapsed));
    }
}
