/*
 * Implements small components that share no state and do not call one another. Each does its work
 * in a single engine callback: the one-time jobs in Awake or Start, the per-frame ones in Update
 * or LateUpdate. Missing references or sibling components make them do nothing, and the login
 * button also logs an error.
 */
#include "world/scene/SceneUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/events/GameEvents.h"
#include "platform_client/login/LoginScreen.h"

ENGINE_REGISTER(LoginScreenButton, "LoginScreenButton", engine::MonoBehaviour) {}
ENGINE_REGISTER(PersistentObject, "PersistentObject", engine::MonoBehaviour) {}
ENGINE_REGISTER(OrbitRotator, "OrbitRotator", engine::MonoBehaviour) {
    type.Field("orbitPoint", &OrbitRotator::orbitPoint)
        .Field("orbitSpeed", &OrbitRotator::orbitSpeed)
        .Field("orbitAxis", &OrbitRotator::orbitAxis);
}
ENGINE_REGISTER(SafeAreaFitter, "SafeAreaFitter", engine::MonoBehaviour) {}
ENGINE_REGISTER(LayoutRebuildOnVisible, "LayoutRebuildOnVisible", engine::MonoBehaviour) {}
ENGINE_REGISTER(GameResetOnStart, "GameResetOnStart", engine::MonoBehaviour) {}
ENGINE_REGISTER(RenderTextureMirror, "RenderTextureMirror", engine::MonoBehaviour) {
    type.Field("orig", &RenderTextureMirror::orig)
        .Field("renderTexture", &RenderTextureMirror::renderTexture);
}

void LoginScreenButton::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Debug::LogError(name() + ": no button to open the login screen", this);
        return;
    }
    // The login screen is looked up at the click, not here, so one that appears after this Start
    // is still found.
    button->onClick.AddListener(this, [] {
        if (KorrinSDK::LoginScreen* login = KorrinSDK::LoginScreen::instance()) login->Show(false);
    });
}

void PersistentObject::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
}

void OrbitRotator::Update() {
    if (!orbitPoint) return;
    const engine::Vector3 centre = orbitPoint->position();
    // The turn is not scaled by frame time: at orbitSpeed 2 a full circle takes 180 updates, which
    // is 3 seconds at 60 frames a second and 6 at 30. Facing the centre comes second because the
    // move changes the direction to it.
    transform()->RotateAround(centre, orbitAxis, orbitSpeed);
    transform()->LookAt(centre);
}

void SafeAreaFitter::Awake() {
    // Read once, so a safe area that changes later is not picked up. The fields keep the anchors
    // even when the object has no rectangle.
    const engine::SafeAreaAnchors anchors = engine::SafeAreaAnchors::FromScreen();
    anchorMin = anchors.anchorMin;
    anchorMax = anchors.anchorMax;
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
    }
}

void LayoutRebuildOnVisible::LateUpdate() {
    const engine::Renderer* renderer = GetComponent<engine::Renderer>();
    const bool visible = renderer && renderer->isVisible();
    // Acts only on the change from hidden to visible, since rebuilding in every visible frame
    // would be wasted work. `wasVisible` starts false, so the first visible frame counts as a
    // change; an object without a renderer is never visible and never rebuilds.
    if (visible && !wasVisible && GetComponent<engine::VerticalLayoutGroup>())
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(GetComponent<engine::RectTransform>());
    wasVisible = visible;
}

void GameResetOnStart::Start() {
    GameEvents::EnterReset();
}

void RenderTextureMirror::Update() {
    // A camera without a target texture has nothing to copy from, so the second texture keeps its
    // last contents.
    if (!orig || !renderTexture || !orig->targetTexture()) return;
    engine::Graphics::CopyTexture(orig->targetTexture(), renderTexture.get());
}
