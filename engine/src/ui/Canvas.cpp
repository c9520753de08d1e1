// Canvases, their scaler and canvas groups.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "ui/UIRuntime.h"
#include "engine/platform/Application.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Gives `c`'s object a RectTransform when it has a plain Transform, and starts the UI runtime.
void RequireRectTransform(Component* c) {
    // Runs before the object test, so the UI runtime is started even for a component that has no
    // object.
    ui::EnsureInstalled();
    if (c->gameObject() && !RectTransform::Of(c->transform()))
        c->gameObject()->AddComponent<RectTransform>();
}

// Accepts null so that a GetComponent result can be passed straight in. The hierarchy walks below
// treat a disabled canvas as if it were not there.
bool IsEnabledCanvas(const Canvas* c) {
    return c && c->enabled();
}

}  // namespace

// ---- UIBehaviour --------------------------------------------------------------------------------

RectTransform* UIBehaviour::rectTransform() const {
    return RectTransform::Of(transform());
}

// Both branches start the UI runtime; NeedsRectTransform only decides whether a plain Transform is
// replaced as well.
void UIBehaviour::OnAttached() {
    if (NeedsRectTransform())
        RequireRectTransform(this);
    else
        ui::EnsureInstalled();
}

// ---- Canvas -------------------------------------------------------------------------------------

void Canvas::OnAttached() {
    RequireRectTransform(this);
}

// The list of canvases holds enabled ones. A newly enabled canvas is driven at once, so its
// rectangle does not wait for the next general update.
void Canvas::OnComponentEnabledChanged(bool enabled) {
    if (enabled) {
        ui::Canvases().Add(this);
        ui::DriveCanvas(this);
    } else {
        ui::Canvases().Remove(this);
    }
}

// Takes the pointer out of the list before the object goes away. The canvas may have been removed
// already on being disabled.
void Canvas::OnBeforeDestroy() {
    ui::Canvases().Remove(this);
}

void Canvas::set_renderMode(RenderMode mode) {
    renderMode_ = mode;
    ui::DriveCanvas(this);
}

void Canvas::set_scaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors;
    // the old factor then stays and nothing is driven.
    if (!(factor > 0.0f)) return;
    scaleFactor_ = factor;
    ui::DriveCanvas(this);
}

void Canvas::set_planeDistance(float distance) {
    planeDistance_ = distance;
    ui::DriveCanvas(this);
}

// Only ancestors are examined, so the canvas's own enabled flag plays no part, and a canvas
// without a transform counts as a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (IsEnabledCanvas(t->gameObject()->GetComponent<Canvas>())) return false;
    return true;
}

// Does not stop at the first hit: each enabled canvas further up replaces the last, leaving the
// topmost one. With none above, the result is this canvas.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); IsEnabledCanvas(c)) root = c;
    return const_cast<Canvas*>(root);
}

// Finds the canvas whose sorting settings apply, climbing from one enabled canvas to the next
// until one overrides sorting or none is left above. If A holds B and B holds C, and only B
// overrides, C sorts by B; without any override it sorts by A.
const Canvas* Canvas::SortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        const Canvas* above = nullptr;
        for (const Transform* t = c->transform()->parent(); t && !above; t = t->parent())
            if (const Canvas* p = t->gameObject()->GetComponent<Canvas>(); IsEnabledCanvas(p)) above = p;
        if (!above) break;
        c = above;
    }
    return c;
}

// The mode and camera are taken from the root, so a nested canvas's own settings are ignored here.
// Null means an overlay root or a root with no camera set.
Camera* Canvas::EventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera();
}

Camera* Canvas::worldCamera() const {
    return worldCamera_.get();
}

void Canvas::ForceUpdateCanvases() {
    // Canvases come first because the layouts are computed inside the rectangles that driving them
    // sets.
    ui::DriveAllCanvases();
    ui::RunScheduledLayouts();
}

// ---- CanvasScaler -------------------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    // In this mode the screen size has no influence, and a factor that is not positive falls back
    // to 1.
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
    const float rw = referenceResolution_.x > 0.0f ? referenceResolution_.x : 1.0f;
    const float rh = referenceResolution_.y > 0.0f ? referenceResolution_.y : 1.0f;
    // Ratios of screen to reference. The floors of 1 prevent division by zero and keep both ratios
    // positive, as log2 below needs.
    const float w = std::max(screenWidth, 1.0f) / rw;
    const float h = std::max(screenHeight, 1.0f) / rh;
    // For a 1920 x 1080 screen and an 800 x 600 reference the ratios are 2.4 and 1.8. Expand takes
    // 1.8, so the canvas is at least as large as the reference on both axes; Shrink takes 2.4, so
    // it is no larger; a match of 0.5 gives their geometric mean, about 2.08.
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(w, h);
        case ScreenMatchMode::Shrink:
            return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Matching on a logarithmic scale keeps a screen twice as wide and half as high at 1.
    const float match = Mathf::Clamp01(matchWidthOrHeight_);
    return std::pow(2.0f, std::log2(w) + (std::log2(h) - std::log2(w)) * match);
}

// The scale is worked out again on enabling and on disabling alike, so the canvas does not keep a
// stale one.
void CanvasScaler::OnComponentEnabledChanged(bool) {
    if (Canvas* canvas = GetComponent<Canvas>()) ui::DriveCanvas(canvas);
}

// ---- CanvasGroup --------------------------------------------------------------------------------

void CanvasGroup::set_alpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

// Walks the groups that have a say over `go`: from its own object upwards, stopping after an
// object whose group ignores the groups above.
template <class F>
void CanvasGroup::ForEachGroup(const GameObject* go, F&& fn) {
    // With no live groups there is nothing to find, so the walk up the hierarchy is skipped.
    if (CanvasGroup::live_ == 0) return;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            const auto* g = ComponentAs<CanvasGroup>(c.get());
            // A disabled group neither has a say nor stops the walk.
            if (!g || !g->enabled()) continue;
            fn(*g);
            // Only noted here, so that other groups on the same object are still visited before
            // the walk ends.
            stop |= g->ignoreParentGroups();
        }
        if (stop) break;
    }
}

// One group that is not interactable is enough to refuse; with no groups the answer is true.
// AllowsRaycasts combines its flag the same way.
bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { allowed &= g.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool allowed = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { allowed &= g.blocksRaycasts(); });
    return allowed;
}

// Alphas multiply along the chain: a group at 0.5 inside another at 0.5 gives 0.25, or 0.5 if the
// inner one ignores its parents.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float alpha = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

}  // namespace engine
