/*
 * Runs a set of independent interface widgets, most of them driven by the engine's per-frame and
 * pointer calls. The countdown hands its work to a tween, whose callbacks write the text and
 * finally hide the object. Markers are copied from a hidden template by their manager, then follow
 * their targets on their own each frame. The segmented bar works the same way from templates, and
 * has to be built before completion can be shown on it. References to scene objects are checked
 * before use, so a widget with an unassigned optional piece skips just that piece.
 */
#include "foundation/ui/SmallWidgets.h"

#include <algorithm>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/text/NumberFormat.h"
#include "engine/time/Time.h"
#include "foundation/scheduling/TweenEngine.h"
#include "foundation/util/MainCameraCache.h"
#include "world/islands/IslandSceneManager.h"

using engine::Vector3;

ENGINE_REGISTER(TimerText, "TimerText", engine::MonoBehaviour) {
    type.Field("timer", &TimerText::timer);
}
ENGINE_REGISTER(DistanceMarker, "DistanceMarker", engine::MonoBehaviour) {
    type.Field("target", &DistanceMarker::target)
        .Field("baseIcon", &DistanceMarker::baseIcon)
        .Field("distanceMessage", &DistanceMarker::distanceMessage)
        .Field("message", &DistanceMarker::message)
        .Field("distance", &DistanceMarker::distance)
        .Field("icon", &DistanceMarker::icon)
        .Field("background", &DistanceMarker::background)
        .Field("heightOffset", &DistanceMarker::heightOffset)
        .Field("screenMargin", &DistanceMarker::screenMargin);
}
ENGINE_REGISTER(MarkerManager, "MarkerManager", engine::MonoBehaviour) {
    type.Field("prefabMarker", &MarkerManager::prefabMarker);
}
// The two lists of made objects are not registered, as Rebuild fills them at run time.
ENGINE_REGISTER(ProgressSegments, "ProgressSegments", engine::MonoBehaviour) {
    type.Field("segmentNode", &ProgressSegments::segmentNode)
        .Field("segmentSpacer", &ProgressSegments::segmentSpacer)
        .Field("segmentCount", &ProgressSegments::segmentCount);
}
ENGINE_REGISTER(HorizontalSwipeDetector, "HorizontalSwipeDetector", engine::MonoBehaviour) {
    type.Field("swipeThreshold", &HorizontalSwipeDetector::swipeThreshold)
        .Field("onSwipeLeft", &HorizontalSwipeDetector::onSwipeLeft)
        .Field("onSwipeRight", &HorizontalSwipeDetector::onSwipeRight);
}
// Position and direction are left out: they are running state, starting at 0 and moving upwards.
ENGINE_REGISTER(BonusSlider, "BonusSlider", engine::MonoBehaviour) {
    type.Field("sliderAnim", &BonusSlider::sliderAnim)
        .Field("movementSpeed", &BonusSlider::movementSpeed)
        .Field("minBonus", &BonusSlider::minBonus)
        .Field("maxBonus", &BonusSlider::maxBonus)
        .Field("isAnimating", &BonusSlider::isAnimating);
}
ENGINE_REGISTER(HealthCacheCanvasToggle, "HealthCacheCanvasToggle", engine::MonoBehaviour) {}
ENGINE_REGISTER(UIAnimationLayers::Element, "UIAnimationLayers.Element") {
    using E = UIAnimationLayers::Element;
    type.Field("element", &E::element)
        .Field("animType", &E::animType)
        .Field("delay", &E::delay)
        .Field("foldedOut", &E::foldedOut);
}
ENGINE_REGISTER(UIAnimationLayers::LayerSettings, "UIAnimationLayers.LayerSettings") {
    using S = UIAnimationLayers::LayerSettings;
    type.Field("defaultShowDelay", &S::defaultShowDelay)
        .Field("defaultHideDelay", &S::defaultHideDelay)
        .Field("defaultShowDuration", &S::defaultShowDuration)
        .Field("defaultHideDuration", &S::defaultHideDuration)
        .Field("defaultRotationAmount", &S::defaultRotationAmount)
        .Field("defaultOverscaleAmount", &S::defaultOverscaleAmount);
}
ENGINE_REGISTER(UIAnimationLayers::Layer, "UIAnimationLayers.Layer") {
    using L = UIAnimationLayers::Layer;
    type.Field("name", &L::name)
        .Field("layerType", &L::layerType)
        .Field("parameterName", &L::parameterName)
        .Field("elements", &L::elements)
        .Field("settings", &L::settings)
        .Field("foldedOut", &L::foldedOut);
}
ENGINE_REGISTER(UIAnimationLayers, "UIAnimationLayers", engine::MonoBehaviour) {
    type.Field("animator", &UIAnimationLayers::animator)
        .Field("baseLayer", &UIAnimationLayers::baseLayer)
        .Field("layers", &UIAnimationLayers::layers)
        .Field("showBaseLayer", &UIAnimationLayers::showBaseLayer)
        .Field("showCustomLayers", &UIAnimationLayers::showCustomLayers);
}

// ---- TimerText ------------------------------------------------------------------------------

void TimerText::Awake() {
    gameObject()->SetActive(false);
}

void TimerText::StartCountdown(float seconds, std::function<void()> onDone) {
    gameObject()->SetActive(true);
    // Chosen once from the full length and kept for the whole run: 5 seconds opens as ":05", 30
    // seconds as ":30".
    const std::string prefix = seconds < 10 ? ":0" : ":";
    // The tween may outlive this object, so its callbacks hold a reference and look the widget up
    // again instead of using `this`.
    engine::Ref<TimerText> self = this;
    TweenEngine::TweenLinear(
        seconds,
        [self, seconds, prefix](float t) {
            TimerText* text = self.get();
            if (!text) return;
            text->isRunning_ = true;
            // As t goes from 0 to 1 the remaining time falls from `seconds` to 0: with 5 seconds
            // and t at 0.4, 0.6 x 5 gives ":03".
            if (text->timer) text->timer->set_text(prefix + engine::Format((1 - t) * seconds, "F0"));
        },
        [self, onDone = std::move(onDone)] {
            // Cleared before onDone, so the callback already finds IsRunning false.
            if (TimerText* text = self.get()) text->isRunning_ = false;
            // Runs even when the widget is gone. The reference is looked up once more afterwards,
            // because the callback itself may destroy the widget.
            if (onDone) onDone();
            if (TimerText* text = self.get()) text->gameObject()->SetActive(false);
        });
}

// ---- DistanceMarker -------------------------------------------------------------------------

void DistanceMarker::Start() {
    camera_ = MainCameraCache::GetMainCamera();
}

void DistanceMarker::Refresh(engine::Transform* newTarget, const std::string& messageText,
                             engine::Sprite* newIcon, std::optional<engine::Color> backgroundColour) {
    target = newTarget;
    if (message) message->set_text(messageText);
    // A null icon or an absent colour keeps what the marker already shows, while the target and
    // the message are replaced on every call.
    if (newIcon && icon) icon->set_sprite(newIcon);
    if (backgroundColour && background) background->set_color(*backgroundColour);
}

std::string DistanceMarker::DistanceText(float metres) {
    // Under the default rounding mode 2.5 becomes "2m" and 3.5 becomes "4m".
    return engine::ToString(static_cast<int>(std::nearbyint(metres))) + "m";
}

void DistanceMarker::Update() {
    const PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const engine::Transform* marked = target.get();
    // Without a local player or a target the marker keeps its last place and text.
    if (!player || !marked) return;
    const float d = Vector3::Distance(player->transform()->position(), marked->position());
    if (distance) distance->set_text(DistanceText(d));
    // The comparison is strict, so at exactly 8 the extra message is hidden.
    if (distanceMessage) distanceMessage->SetActive(d > kFarDistance);
    const engine::Camera* camera = camera_.get();
    if (!camera) return;
    // The offset is added in world space before projecting, so the marker points above the
    // target's origin and the gap shrinks on screen with distance.
    const Vector3 point = camera->WorldToScreenPoint(marked->position() + Vector3::up * heightOffset);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A width of 1080 with margin 32 allows 32 to 1048; a width of 50 would give 18, so
    // the bound becomes 32.
    const float x = std::clamp(point.x, screenMargin, std::max(screenMargin, width - screenMargin));
    const float y = std::clamp(point.y, screenMargin, std::max(screenMargin, height - screenMargin));
    transform()->set_position({x, y, point.z});
    if (baseIcon) {
        // A clamped coordinate lands exactly on a bound, and the strict comparisons count that as
        // outside. With width 1080, a point at 1300 is moved to 1048, which is not below 1048, so
        // the base icon appears; a target well within the screen hides it.
        const bool inside =
            x > screenMargin && x < width - screenMargin && y > screenMargin && y < height - screenMargin;
        baseIcon->SetActive(!inside);
    }
}

// ---- MarkerManager --------------------------------------------------------------------------

void MarkerManager::Awake() {
    // The manager that woke last is the one reached through the static reference.
    instance = this;
    if (prefabMarker) prefabMarker->gameObject()->SetActive(false);
}

DistanceMarker* MarkerManager::AddMarker(engine::Transform* markedTarget, const std::string& messageText,
                                         engine::Sprite* newIcon,
                                         std::optional<engine::Color> backgroundColour) {
    if (!prefabMarker) {
        engine::Debug::LogError("The marker manager has no marker template", this);
        return nullptr;
    }
    engine::GameObject* copy = engine::Object::Instantiate(prefabMarker->gameObject(), transform(), false);
    copy->transform()->set_localScale(Vector3::one);
    // The template was switched off in Awake and its copy starts out the same way, so it has to be
    // switched on here.
    copy->SetActive(true);
    auto* marker = copy->GetComponent<DistanceMarker>();
    if (marker) marker->Refresh(markedTarget, messageText, newIcon, backgroundColour);
    return marker;
}

// ---- ProgressSegments -----------------------------------------------------------------------

void ProgressSegments::Awake() {
    if (segmentNode) segmentNode->SetActive(false);
    if (segmentSpacer) segmentSpacer->SetActive(false);
}

void ProgressSegments::Rebuild() {
    for (const engine::Ref<engine::GameObject>& made : spawned)
        if (made) engine::Object::Destroy(made.get());
    // `spawned` holds segments and spacers alike, so the loop above has covered the objects in
    // `segments` too; that list only needs emptying.
    spawned.clear();
    segments.clear();
    if (!segmentNode) {
        engine::Debug::LogError("The progress bar has no segment template", this);
        return;
    }
    auto copy = [](engine::GameObject* original) {
        engine::GameObject* made =
            engine::Object::Instantiate(original, original->transform()->parent(), false);
        made->SetActive(true);
        return made;
    };
    // Zero or a negative count still builds one segment; the stored segmentCount is left as it was
    // set.
    const int count = std::max(segmentCount, 1);
    for (int i = 0; i < count; ++i) {
        // The spacer is copied before its segment so that the children stand in display order.
        // Four segments give three spacers: seven entries in `spawned`, four in `segments`.
        if (i > 0 && segmentSpacer) spawned.emplace_back(copy(segmentSpacer.get()));
        engine::GameObject* segment = copy(segmentNode.get());
        spawned.emplace_back(segment);
        segments.emplace_back(segment);
    }
}

void ProgressSegments::SetSegmentCount(int count) {
    segmentCount = count;
    // The new segments are fresh copies carrying the template's own "Completed" state, so
    // SetCompleted has to be called again after this.
    Rebuild();
}

void ProgressSegments::SetCompleted(int completed) {
    for (size_t i = 0; i < segments.size(); ++i) {
        engine::GameObject* segment = segments[i].get();
        engine::Transform* mark = segment ? segment->transform()->Find("Completed") : nullptr;
        // With completed at 2, indices 0 and 1 are marked. A value above the segment count marks
        // them all, zero or less marks none; the cast keeps the comparison signed, so a negative
        // value works.
        if (mark) mark->gameObject()->SetActive(static_cast<int>(i) < completed);
    }
}

// ---- HorizontalSwipeDetector ----------------------------------------------------------------

void HorizontalSwipeDetector::OnPointerDown(engine::PointerEventData& eventData) {
    pressed = true;
    startPosition = eventData.position;
}

void HorizontalSwipeDetector::OnDrag(engine::PointerEventData& eventData) {
    if (!pressed) return;
    // Start minus current, so a finger moving left gives a positive value.
    const float dx = startPosition.x - eventData.position.x;
    // On a screen 1920 high the default 5 percent is 96 pixels; dragging from x 600 to 500 gives
    // 100 and counts as a swipe.
    const float threshold = swipeThreshold / 100 * static_cast<float>(engine::Screen::height());
    if (dx > threshold) {
        // Ending the press before raising the event makes later drag calls of the same touch
        // return early.
        pressed = false;
        onSwipeRight.Invoke();
    } else if (dx < -threshold) {
        pressed = false;
        onSwipeLeft.Invoke();
    }
}

void HorizontalSwipeDetector::OnPointerUp(engine::PointerEventData&) {
    pressed = false;
}

// ---- BonusSlider ----------------------------------------------------------------------------

void BonusSlider::Update() {
    if (isAnimating) {
        // At speed 1.5 a frame of 0.02 seconds moves the position by 0.03, so one full pass takes
        // about two thirds of a second.
        Position += engine::Time::deltaTime() * movementSpeed * direction;
        // Overshoot is dropped at either end: 0.99 plus 0.03 is set back to 1 and the next frame
        // moves down, which keeps Position within 0 to 1.
        if (Position >= 1) {
            Position = 1;
            direction = -1;
        } else if (Position <= 0) {
            Position = 0;
            direction = 1;
        }
    }
    // Played every frame, also while isAnimating is off, so the pose follows Position and not the
    // animator's own clock.
    if (sliderAnim) sliderAnim->Play("Slide", 0, Position);
}

float BonusSlider::GetCurrentBonus() const {
    // With the default range of 1 to 4, a position of 0.5 gives 2.5.
    return minBonus + (maxBonus - minBonus) * engine::Mathf::Clamp01(Position);
}

// ---- HealthCacheCanvasToggle ----------------------------------------------------------------

void HealthCacheCanvasToggle::Awake() {
    group_ = GetComponent<engine::CanvasGroup>();
    // Starts invisible, and stays so until a LateUpdate finds the health cache.
    if (group_) group_->set_alpha(0);
}

void HealthCacheCanvasToggle::Start() {
    // Asked as the screen starts; the answer changes nothing here.
    IslandSceneManager::IsExplorableIsland(IslandSceneManager::instance()->GetCurrentIsland());
}

void HealthCacheCanvasToggle::LateUpdate() {
    const AnimalHealthDatabase* cache = AnimalHealthDatabase::instance();
    if (!group_ || !cache) return;
    // Only the alpha changes; the object stays active, so this check goes on running while nothing
    // is shown.
    group_->set_alpha(cache->AnyInjured() ? 1 : 0);
}
