// RectTransform: the transform of a UI element, a rectangle placed relative to its parent's
// rectangle by anchors (fractions of the parent rectangle), a pivot (fraction of its own), the
// anchored position of the pivot and the size difference to the anchored area. It is the game
// object's transform (AddComponent<RectTransform> replaces a plain Transform, keeping the pose and
// the hierarchy; UI components add one themselves). Owned by its game object; main thread only.
//
// The local position stays the truth the engine's transform maths reads: setting any rectangle
// value re-places this element and its UI children at once; a local position written through
// Transform, or a change of parent, is taken over the next time a rectangle value is read.
#pragma once

#include <array>

#include "engine/core/Transform.h"

namespace engine {

class Camera;
struct TypeInfo;
namespace detail {
struct UIReflect;
}

// Where content sits in its box (text alignment, the alignment of a layout group's children).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform();

    // `t` as a RectTransform, or nullptr when it is a plain Transform.
    static RectTransform* Of(Transform* t) { return t && t->isRect_ ? static_cast<RectTransform*>(t) : nullptr; }
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRect_ ? static_cast<const RectTransform*>(t) : nullptr;
    }

    Vector2 anchorMin() const { return anchorMin_; }
    void set_anchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMax_; }
    void set_anchorMax(Vector2 v);
    Vector2 pivot() const { return pivot_; }
    void set_pivot(Vector2 v);
    // The pivot's position relative to the anchor reference point.
    Vector2 anchoredPosition() const;
    void set_anchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(Vector2 v);
    // The lower-left / upper-right corner relative to the lower-left / upper-right anchor.
    Vector2 offsetMin() const;
    void set_offsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void set_offsetMax(Vector2 v);

    // The rectangle in its own local space (the pivot at the origin), from the parent rectangle
    // (a zero rectangle when the parent is not a RectTransform).
    Rect rect() const;

    // Makes the size along the axis `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the axis to one parent edge, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners bottom-left, top-left, top-right, bottom-right, in its local / world space.
    void GetLocalCorners(Vector3 (&corners)[4]) const;
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Brings the local positions of this element and its UI subtree in line with the rectangle
    // values (the UI runtime does this every frame before layout and drawing).
    void ForceUpdateRectTransforms();

private:
    friend struct detail::UIReflect;
    friend class RectTransformUtility;
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parentRect) const;
    // Takes over an outside change of local position or parent (see the note above).
    void Sync() const;
    void SyncAncestors() const;
    // Writes the local position from the rectangle values and re-places the UI children.
    void Place();
    void SetValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta,
                   Vector2 pivot);
    void OnLayoutValuesChanged();
    void UpdateSubtree();
    static void NoteRectChange() { ++rectChanges_; }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    mutable Vector2 anchoredPosition_;
    // What the local position was derived from when last placed.
    mutable const Transform* placedParent_ = nullptr;
    mutable Rect placedParentRect_;
    mutable Vector3 placedLocal_;
    mutable bool placed_ = false;
    // The anchored position (read from data or a copy) is the truth until first placed.
    mutable bool fromAnchored_ = false;
    // rectChanges() when the last walk of ForceUpdateRectTransforms from here began.
    uint64_t walkedAt_ = 0;
    bool walked_ = false;
};

// Screen-point helpers. Screen points are pixels from the bottom-left corner. `cam` is the camera
// of the element's canvas: nullptr for a screen-space overlay canvas, whose world space is the
// screen.
class RectTransformUtility {
public:
    // The point of `rect`'s plane under the screen point, in rect's local space; false when the
    // plane can't be reached (seen edge-on, or behind the camera).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* cam, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* cam = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

// The device's safe area (Screen::safeArea) as anchors of a full-screen rectangle, so a panel
// anchored by them keeps clear of notches and rounded corners.
struct SafeAreaAnchors {
    Vector2 anchorMin;
    Vector2 anchorMax;

    // Of the given area on a screen of the given size (the whole screen when the size is 0).
    static SafeAreaAnchors From(const Rect& safeArea, int screenWidth, int screenHeight);
    static SafeAreaAnchors FromScreen();
    // Sets the anchors and zero offsets, so `rect` covers exactly the safe area of its
    // full-screen parent.
    void ApplyTo(RectTransform* rect) const;
};

}  // namespace engine
