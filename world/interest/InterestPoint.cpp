/*
 * Gives a trigger volume its enter and leave behaviour in two layers: InterestPoint does the
 * shared part and then calls the virtual OnPlayerEntered, where MultiplierInterestPoint uses
 * itself up. The shared part runs first, so the screen has already been told to show when the hook
 * destroys the point. What must survive a restart sits in two stores: arrow flags in PlayerPrefs,
 * used flags in SecurePrefs.
 */
#include "world/interest/InterestPoint.h"

#include <cmath>

#include "ads/boosts/CoinMultiplierPopup.h"
#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/save/SecurePrefs.h"
#include "progression/onboarding/UIScreenSpaceOnboarding.h"

ENGINE_REGISTER(InterestPoint, "InterestPoint", engine::MonoBehaviour) {
    RegisterInterestPointFields<InterestPoint>(type);
}

ENGINE_REGISTER(MultiplierInterestPoint, "MultiplierInterestPoint", InterestPoint) {
    RegisterInterestPointFields<MultiplierInterestPoint>(type);
    type.Field("id", &MultiplierInterestPoint::id).Field("multiplier", &MultiplierInterestPoint::multiplier);
}

bool InterestPoint::IsCollector(const engine::Collider* other) {
    return other && other->gameObject()->name() == kCollectorName;
}

void InterestPoint::HideMarker() const {
    if (intrestUI) intrestUI->SetActive(false);
}

void InterestPoint::ShowArrowUnlessOnboarded() const {
    if (!onboardWithArrow || IsArrowOnboarded()) return;
    if (UIScreenSpaceOnboarding* arrow = UIScreenSpaceOnboarding::Instance.get())
        arrow->ShowAt(transform()->position());
}

void InterestPoint::Awake() { HideMarker(); }

void InterestPoint::Start() { ShowArrowUnlessOnboarded(); }

void InterestPoint::OnTriggerEnter(engine::Collider* other) {
    if (!IsCollector(other)) return;
    if (intrestUI) intrestUI->SetActive(true);
    if (intrestBaseScreen) intrestBaseScreen->Show();
    // Only the first entry writes the flag and hides the arrow; later entries find 1 stored and
    // skip both.
    if (onboardWithArrow && !IsArrowOnboarded()) {
        SetArrowOnboarded(1);
        if (UIScreenSpaceOnboarding* arrow = UIScreenSpaceOnboarding::Instance.get()) arrow->HideArrow();
    }
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayWordInteract();
    // The hook may remove the point (the multiplier point does): keep hold of it by handle.
    const engine::Ref<InterestPoint> self = this;
    OnPlayerEntered(other->gameObject());
    // Set after the hook, so code run by the hook still sees the previously entered point here.
    if (self) lastInterestPointInteracted = self;
}

void InterestPoint::OnTriggerExit(engine::Collider* other) {
    if (!IsCollector(other)) return;
    // A point on its way out (a used multiplier point) reports the player leaving as it goes; the
    // screen it has just opened stays.
    if (gameObject()->IsDestroyPending()) return;
    if (intrestBaseScreen) intrestBaseScreen->Hide();
}

void InterestPoint::OnPlayerEntered(engine::GameObject*) { engine::Debug::Log("player entered", this); }

// The key is the object's name plus the suffix, for example "Zoo.ArrowOnboarded", so points with
// equal names share one flag and a renamed point shows its arrow again.
bool InterestPoint::IsArrowOnboarded() const {
    return engine::PlayerPrefs::GetInt(gameObject()->name() + kArrowSuffix, 0) == 1;
}

void InterestPoint::SetArrowOnboarded(int value) const {
    engine::PlayerPrefs::SetInt(gameObject()->name() + kArrowSuffix, value);
}

// Points with the same id, such as the default -1, share one key and are used up together.
std::string MultiplierInterestPoint::UsedKey(float pointId) {
    return "MultiplierInterestPoint_" + engine::Format(pointId, "G") + "_Used";
}

void MultiplierInterestPoint::Awake() {
    if (IsUsed()) engine::Object::Destroy(gameObject());
}

void MultiplierInterestPoint::Start() {
    InterestPoint::Start();
    // The coin-multiplier offer is the default screen of a multiplier point.
    if (!intrestBaseScreen) {
        // A screen assigned in the scene wins. If there is no popup instance either, the field
        // stays empty and entering shows no screen.
        if (UIPanel* offer = CoinMultiplierPopup::instance.get()) intrestBaseScreen = offer;
    }
}

// The used flag is stored on entry, whatever the player then does with the offer. The check in
// front keeps a second entry from counting while the destroyed object is still around.
void MultiplierInterestPoint::OnPlayerEntered(engine::GameObject* entering) {
    if (IsUsed()) return;
    InterestPoint::OnPlayerEntered(entering);
    SetUsed(1);
    engine::Object::Destroy(gameObject());
}

bool MultiplierInterestPoint::IsUsed() const { return SecurePrefs::GetInt(UsedKey(id), 0) == 1; }

void MultiplierInterestPoint::SetUsed(int value) const { SecurePrefs::SetInt(UsedKey(id), value); }

void MultiplierInterestPoint::GenerateId() {
    id = static_cast<float>(std::abs(engine::Random::Range(10000, 9999999)));
}

namespace {
ENGINE_RUN_RESET([] { InterestPoint::lastInterestPointInteracted = nullptr; });
}  // namespace
