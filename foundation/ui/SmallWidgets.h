// Small interface pieces that screens place in their layouts: a countdown text (TimerText), an
// on-screen marker pointing at a world object with its distance (DistanceMarker, made by
// MarkerManager), a segmented progress bar (ProgressSegments), a horizontal swipe detector, a
// ping-pong bonus slider, a canvas group shown while a squad creature is hurt
// (HealthCacheCanvasToggle), and the authored layout of a screen's layered show and hide
// animation (UIAnimationLayers, read by no code). Scene components that save nothing; the
// countdown and the slider run on the game clock; main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/RecordJson.h"

class TimerText : public engine::MonoBehaviour {
public:
    void Awake() override;
    // Shows the object and counts the seconds down in the text (":0" before the number for a
    // countdown under 10 s, ":" otherwise); at the end onDone runs and the object hides.
    virtual void StartCountdown(float seconds, std::function<void()> onDone);
    bool IsRunning() const { return isRunning_; }

    engine::Ref<engine::Text> timer;

private:
    bool isRunning_ = false;
};

class DistanceMarker : public engine::MonoBehaviour {
public:
    static constexpr float kFarDistance = 8;

    void Start() override;
    void Update() override;
    void Refresh(engine::Transform* newTarget, const std::string& messageText, engine::Sprite* newIcon,
                 std::optional<engine::Color> backgroundColour);
    // The distance text: rounded half to even, then "m".
    static std::string DistanceText(float distance);

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::GameObject> baseIcon;
    engine::Ref<engine::GameObject> distanceMessage;
    engine::Ref<engine::Text> message;
    engine::Ref<engine::Text> distance;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> background;
    float heightOffset = 2.4f;
    float screenMargin = 32;

private:
    engine::Ref<engine::Camera> camera_;
};

class MarkerManager : public engine::MonoBehaviour {
public:
    void Awake() override;
    // A copy of the template under the manager, shown and pointed at the target; its user removes it.
    DistanceMarker* AddMarker(engine::Transform* target, const std::string& messageText,
                              engine::Sprite* newIcon, std::optional<engine::Color> backgroundColour);

    static inline engine::Ref<MarkerManager> instance;
    engine::Ref<DistanceMarker> prefabMarker;
};

class ProgressSegments : public engine::MonoBehaviour {
public:
    void Awake() override;
    // segmentCount segments (at least one) with a spacer between each two, under the templates' parent.
    void Rebuild();
    void SetSegmentCount(int count);
    // The "Completed" child of the first n segments is shown, the others' hidden.
    void SetCompleted(int completed);

    engine::Ref<engine::GameObject> segmentNode;
    engine::Ref<engine::GameObject> segmentSpacer;
    int segmentCount = 4;
    std::vector<engine::Ref<engine::GameObject>> spawned;
    std::vector<engine::Ref<engine::GameObject>> segments;
};

// A finger moving left by more than the threshold (percent of the screen height) raises
// onSwipeRight, one moving right raises onSwipeLeft; one press raises at most one.
class HorizontalSwipeDetector : public engine::MonoBehaviour,
                                public engine::IPointerDownHandler,
                                public engine::IDragHandler,
                                public engine::IPointerUpHandler {
public:
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    float swipeThreshold = 5;
    engine::UIEvent<> onSwipeLeft;
    engine::UIEvent<> onSwipeRight;
    bool pressed = false;
    engine::Vector2 startPosition;
};

class BonusSlider : public engine::MonoBehaviour {
public:
    // Moves the position back and forth between 0 and 1, then shows it on the "Slide" state.
    void Update() override;
    float GetCurrentBonus() const;

    engine::Ref<engine::Animator> sliderAnim;
    float movementSpeed = 1.5f;
    float minBonus = 1;
    float maxBonus = 4;
    bool isAnimating = true;
    float Position = 0;
    float direction = 1;
};

class HealthCacheCanvasToggle : public engine::MonoBehaviour {
public:
    void Awake() override;
    void Start() override;
    // Visible while a squad creature's cached health is not full.
    void LateUpdate() override;

private:
    engine::Ref<engine::CanvasGroup> group_;
};

class UIAnimationLayers : public engine::MonoBehaviour {
public:
    enum class LayerType {
        BOOL_TOGGLE_DEFAULT_HIDE = 0,
        BOOL_TOGGLE_DEFAULT_SHOW = 1,
        IDLE_ANIMATION = 2,
        RESERVED = 3
    };
    enum class AnimType { SCALE = 0, SLIDE = 1, ROT_SCALE = 2, ROTATE = 3 };
    enum class AnimationState { SHOW = 0, HIDE = 1, IDLE_STATIC = 2, IDLE_ANIMATED = 3 };

    struct Element {
        engine::Ref<engine::GameObject> element;
        AnimType animType = AnimType::SCALE;
        float delay = 0.25f;
        bool foldedOut = false;
    };
    struct LayerSettings {
        float defaultShowDelay = 0.25f;
        float defaultHideDelay = 0.1f;
        float defaultShowDuration = 0.5f;
        float defaultHideDuration = 0.25f;
        float defaultRotationAmount = -180;
        float defaultOverscaleAmount = 1.25f;
    };
    struct Layer {
        std::string name;
        LayerType layerType = LayerType::BOOL_TOGGLE_DEFAULT_HIDE;
        std::string parameterName;
        std::vector<Element> elements;
        LayerSettings settings;
        bool foldedOut = false;
    };

    static Layer BaseLayer() {
        Layer layer;
        layer.name = "Base Layer";
        return layer;
    }

    engine::Ref<engine::Animator> animator;
    Layer baseLayer = BaseLayer();
    std::vector<Layer> layers;
    bool showBaseLayer = true;
    bool showCustomLayers = false;
};

FOUNDATION_RECORD_JSON(UIAnimationLayers::Element)
FOUNDATION_RECORD_JSON(UIAnimationLayers::LayerSettings)
FOUNDATION_RECORD_JSON(UIAnimationLayers::Layer)
