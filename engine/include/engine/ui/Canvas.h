// Canvas: the root of a piece of screen UI. A root canvas covers the screen (its rectangle is
// the screen size divided by its scale factor, refreshed every frame) and orders what is drawn
// and hit: a higher sortingOrder is on top, screen-space overlay canvases above camera ones.
// CanvasScaler sets the root canvas's scale factor from the screen size; CanvasGroup fades and
// gates a whole subtree (interactable, blocksRaycasts). UIBehaviour is the base of the UI
// components. All are owned by their game object and run on the main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

// The base of UI behaviours: makes sure the object has a RectTransform (when the component needs
// one) and that the UI runtime runs.
class UIBehaviour : public MonoBehaviour {
public:
    bool IsActive() const { return isActiveAndEnabled(); }
    RectTransform* rectTransform() const;

protected:
    void OnAttached() override;
    // False for components that live on plain objects (the event system).
    virtual bool NeedsRectTransform() const { return true; }
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode mode);
    // Of the root canvas, or of a nested one that overrides sorting.
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool value) { overrideSorting_ = value; }
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float factor);
    // The camera of a ScreenSpaceCamera canvas (without one it behaves as an overlay) and the
    // event camera of a WorldSpace canvas.
    Camera* worldCamera() const;
    void set_worldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void set_planeDistance(float distance);

    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting order applies to this one (itself when root or overriding).
    const Canvas* SortingCanvas() const;
    // The camera through which its screen points are seen (nullptr: the screen itself).
    Camera* EventCamera() const;

    // Sizes the root canvases to the screen and rebuilds every layout now.
    static void ForceUpdateCanvases();

protected:
    void OnAttached() override;
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    friend struct detail::UIReflect;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
};

class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void set_uiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    // The factor of ConstantPixelSize.
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float factor) { scaleFactor_ = factor; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void set_referenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void set_screenMatchMode(ScreenMatchMode mode) { screenMatchMode_ = mode; }
    // 0 matches the width, 1 the height (in between on a logarithmic scale).
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void set_matchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    // The scale factor for a screen of that size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    Vector2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.0f;
};

// Marks a canvas whose graphics take pointer hits. This engine's event system hits every canvas, so
// the component carries no state; it is kept so scenes and code can say so where a new canvas is
// added under an existing one.
class GraphicRaycaster : public UIBehaviour {};

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() { ++live_; }
    ~CanvasGroup() override { --live_; }
    // Multiplies the drawn alpha of the subtree; does not block anything, even at 0.
    float alpha() const { return alpha_; }
    void set_alpha(float alpha);
    // Off: the controls of the subtree ignore input (they still block what is beneath).
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    // Off: the subtree is invisible to pointer hits, which reach what is beneath.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool value) { blocksRaycasts_ = value; }
    // On: groups above this one have no say over its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool value) { ignoreParentGroups_ = value; }

    // What the enabled groups on `go` and above allow.
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);
    static float EffectiveAlpha(const GameObject* go);
    // Whether any group exists (enabled or not).
    static bool AnyExist() { return live_ > 0; }

private:
    friend struct detail::UIReflect;
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    // Groups in existence: while there are none, no object has a group to ask.
    static inline int64_t live_ = 0;
    template <class F>
    static void ForEachGroup(const GameObject* go, F&& fn);
};

}  // namespace engine
