// ScrollRect: a scroll view that moves its content inside a viewport by dragging, with elastic
// or clamped ends and inertia on unscaled time. Owned by its game object; main thread only.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Scrolls `content` inside `viewport` (its own rectangle when none) by dragging; the normalised
// position is 0 at the left/bottom end of the content and 1 at the right/top end.
class ScrollRect : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(); }
    void set_content(RectTransform* rect) { content_ = rect; }
    RectTransform* viewport() const { return viewport_.get(); }
    void set_viewport(RectTransform* rect) { viewport_ = rect; }
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool value) { vertical_ = value; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType type) { movementType_ = type; }
    // Elastic: seconds to settle back into bounds after a drag.
    float elasticity() const { return elasticity_; }
    void set_elasticity(float value) { elasticity_ = value; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool value) { inertia_ = value; }
    // Fraction of the velocity kept per second.
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float value) { decelerationRate_ = value; }
    Vector2 velocity() const { return velocity_; }
    void set_velocity(Vector2 v) { velocity_ = v; }

    Vector2 normalizedPosition() const;
    void set_normalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void StopMovement() { velocity_ = Vector2::zero; }

    UIEvent<Vector2> onValueChanged;

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void LateUpdate() override;

private:
    friend struct detail::UIReflect;
    RectTransform* ViewRect() const;
    // Content and view bounds in the view's local space (min, max).
    void Bounds(Vector2& viewMin, Vector2& viewMax, Vector2& contentMin, Vector2& contentMax) const;
    // How far the content lies outside the view on each axis when moved by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    bool ScreenToView(const PointerEventData& eventData, Vector2& local) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 previousContentPosition_;
};

}  // namespace engine
