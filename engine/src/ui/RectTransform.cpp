// Rectangle maths of UI elements. The rectangle is a pure function of the anchors, pivot and
// size delta and of the parent rectangle; the pivot's local position is anchor reference point
// + anchored position, written into the transform whenever a value changes and taken back from
// it when code or a re-parenting moved the transform directly.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "ui/UIRuntime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

Vector2 XY(const Vector3& v) {
    return Vector2(v.x, v.y);
}

}  // namespace

// A new rectangle counts as a change, so a subtree walked earlier is walked again at the next
// ForceUpdateRectTransforms().
RectTransform::RectTransform() {
    isRect_ = true;
    ++rectChanges_;
}

// Recurses upwards through rect() with nothing cached, and ends at the first ancestor that is not
// a RectTransform, where a default Rect stands in for the parent.
Rect RectTransform::ParentRect() const {
    const auto* p = Of(parent());
    return p ? p->rect() : Rect();
}

// The point in the parent's space that anchoredPosition_ is measured from: the pivot's fraction of
// the way between the two anchors. With a parent spanning -50 to 50, anchors 0 and 1 and pivot
// 0.25, it lies at -50 + 100 * 0.25 = -25.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min() + parentRect.size() * anchor;
}

// In local space with the pivot at the origin, hence the minimum of -pivot * size. A parent 200
// wide, anchors 0.25 and 0.75 and a size delta of 20 give 200 * 0.5 + 20 = 120; with pivot 0.5 the
// rectangle starts at -60. The transform's position plays no part, so no Sync() is needed first.
Rect RectTransform::rect() const {
    const Rect parentRect = ParentRect();
    const Vector2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-(pivot_ * size), size);
}

// Reconciles the anchored position with the transform by comparing both with the snapshot of the
// last placement. It is const because plain getters call it, yet it may write the transform
// through Place().
void RectTransform::Sync() const {
    const Rect parentRect = ParentRect();
    const Vector3 local = localPosition();
    if (placed_ && parent() == placedParent_ && local == placedLocal_ && parentRect == placedParentRect_)
        return;
    auto* self = const_cast<RectTransform*>(this);
    // Once placed, a changed local position wins even if the parent or its rectangle changed too.
    // Before the first placement, fromAnchored_ decides which side is the source.
    if (placed_ ? !(local == placedLocal_) : !fromAnchored_) {
        // Moved through Transform (or new): the transform's place is kept.
        anchoredPosition_ = XY(local) - AnchorReference(parentRect);
        placedParent_ = parent();
        placedParentRect_ = parentRect;
        placedLocal_ = local;
        placed_ = true;
        fromAnchored_ = false;
        // The move itself leaves rect() alone, but the parent's rectangle may have changed at the
        // same time, and stretched children have to follow.
        for (Transform* child : children())
            if (auto* rc = Of(child)) rc->Sync();
        return;
    }
    // New parent or parent size: the anchored position is kept.
    self->Place();
}

// World coordinates depend on every transform up to the root, so the whole chain is brought up to
// date, topmost first. Plain transforms in between are skipped without ending the climb.
void RectTransform::SyncAncestors() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = this; t; t = t->parent())
        if (auto* rt = Of(t)) chain.push_back(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

// Writes the anchored position into the transform, keeping its depth. A reference point at -25 and
// an anchored position of 10 put the pivot at -15.
void RectTransform::Place() {
    const Rect parentRect = ParentRect();
    const Vector2 at = AnchorReference(parentRect) + anchoredPosition_;
    const Vector3 local = localPosition();
    const Vector3 wanted(at.x, at.y, local.z);
    if (!(wanted == local) || !placed_) set_localPosition(wanted);
    placedParent_ = parent();
    placedParentRect_ = parentRect;
    // Read back instead of copied from the wanted value: any difference from what the transform
    // reports would look like an outside move to the next Sync().
    placedLocal_ = localPosition();
    placed_ = true;
    fromAnchored_ = false;
    // Children compare their stored parent rectangle with the new one; the recursion stops where
    // nothing differs.
    for (Transform* child : children())
        if (auto* rc = Of(child)) rc->Sync();
}

// Every setter ends here, so the change counter, the placement and the layout request stay
// together.
void RectTransform::SetValues(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                              Vector2 sizeDelta, Vector2 pivot) {
    // Settles a pending direct move while the old anchors still apply, since Place() below
    // overwrites the transform's x and y.
    Sync();
    ++rectChanges_;
    // Must be compared before the fields are overwritten. A mere move requests no layout; a new
    // pivot does, although the size stays the same.
    const bool sizeChanged = !(anchorMin == anchorMin_) || !(anchorMax == anchorMax_) ||
                             !(sizeDelta == sizeDelta_) || !(pivot == pivot_);
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
    anchoredPosition_ = anchoredPosition;
    sizeDelta_ = sizeDelta;
    pivot_ = pivot;
    Place();
    if (sizeChanged) OnLayoutValuesChanged();
}

// Writes made by a running layout request nothing, otherwise each pass would ask for another
// rebuild.
void RectTransform::OnLayoutValuesChanged() {
    if (!ui::LayoutRunning()) LayoutRebuilder::MarkLayoutForRebuild(this);
}

// Keeps the anchored position and size delta, so the element moves and resizes. In a parent from 0
// to 100 with pivot 0.5 and anchors 0 and 1, raising the minimum to 0.5 moves the reference point
// from 50 to 75 and takes 50 off the width.
void RectTransform::set_anchorMin(Vector2 v) {
    SetValues(v, anchorMax_, anchoredPosition(), sizeDelta_, pivot_);
}

void RectTransform::set_anchorMax(Vector2 v) {
    SetValues(anchorMin_, v, anchoredPosition(), sizeDelta_, pivot_);
}

// The pivot point keeps its anchored position and the rectangle shifts around it: with coinciding
// anchors and width 100, going from pivot 0 to 1 moves the rectangle 100 to the left.
void RectTransform::set_pivot(Vector2 v) {
    SetValues(anchorMin_, anchorMax_, anchoredPosition(), sizeDelta_, v);
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::set_anchoredPosition(Vector2 v) {
    SetValues(anchorMin_, anchorMax_, v, sizeDelta_, pivot_);
}

void RectTransform::set_sizeDelta(Vector2 v) {
    SetValues(anchorMin_, anchorMax_, anchoredPosition(), v, pivot_);
}

// The distance from the lower-left anchor corner to the rectangle's lower-left corner; the
// parent's size cancels out.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

// Splits the shift between position and size so that offsetMax stays put. With position 0, size
// delta 100 and pivot 0.5, moving the minimum from -50 to -30 gives position 10 and size delta 80,
// and the maximum is still 50.
void RectTransform::set_offsetMin(Vector2 v) {
    const Vector2 shift = v - offsetMin();
    SetValues(anchorMin_, anchorMax_, anchoredPosition() + shift * (Vector2::one - pivot_),
              sizeDelta_ - shift, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2::one - pivot_);
}

void RectTransform::set_offsetMax(Vector2 v) {
    const Vector2 shift = v - offsetMax();
    SetValues(anchorMin_, anchorMax_, anchoredPosition() + shift * pivot_, sizeDelta_ + shift, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = sizeDelta_;
    delta[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetValues(anchorMin_, anchorMax_, anchoredPosition(), delta, pivot_);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_, position = anchoredPosition();
    min[i] = max[i] = far ? 1.0f : 0.0f;
    delta[i] = size;
    // Both anchors now sit on the edge, so this is the signed distance from it to the pivot. Inset
    // 10, size 100 and pivot 0.5 give 60 from a near edge and -60 from a far one.
    position[i] = far ? -inset - size * (1.0f - pivot_[i]) : inset + size * pivot_[i];
    SetValues(min, max, position, delta, pivot_);
}

void RectTransform::GetLocalCorners(Vector3 (&corners)[4]) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    SyncAncestors();
    GetLocalCorners(corners);
    for (Vector3& c : corners) c = TransformPoint(c);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Vector3 c[4];
    GetWorldCorners(c);
    return {c[0], c[1], c[2], c[3]};
}

// A walk that began after the last change anywhere, and changed nothing itself, left every
// rectangle of the subtree in line: walking again would change nothing.
void RectTransform::ForceUpdateRectTransforms() {
    if (walked_ && walkedAt_ == rectChanges_) return;
    // Noted before the walk, so a change counted during it makes the next call walk again.
    walkedAt_ = rectChanges_;
    walked_ = true;
    UpdateSubtree();
}

void RectTransform::UpdateSubtree() {
    Sync();
    for (Transform* child : children())
        if (auto* rc = Of(child)) rc->UpdateSubtree();
}

// ---- RectTransformUtility -----------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    if (!rect) return false;
    rect->SyncAncestors();
    Ray ray;
    // Without a camera the screen is the world: the line through the point along the view axis
    // meets the rectangle's plane wherever it lies in depth.
    const bool viaCamera = cam != nullptr;
    if (viaCamera) {
        if (!ui::CameraRay(cam, screenPoint, ray)) return false;
    } else {
        ray = Ray(Vector3(screenPoint.x, screenPoint.y, 0.0f), Vector3::forward);
    }
    // The sign of the normal does not matter: it appears in both dot products below and cancels in
    // the division.
    const Vector3 normal = rect->rotation() * Vector3::back;
    const float facing = Vector3::Dot(ray.direction(), normal);
    // A line almost parallel to the plane has no usable intersection. On failure worldPoint is
    // left untouched.
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = Vector3::Dot(rect->position() - ray.origin(), normal) / facing;
    // A hit behind the camera is refused. Without a camera a negative distance is valid, as the
    // rectangle may lie at any depth.
    if (viaCamera && distance < 0.0f) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    // Relative to the pivot, the same space as rect(), which lets RectangleContainsScreenPoint()
    // test it directly.
    localPoint = XY(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    return cam ? ui::CameraWorldToScreen(cam, worldPoint) : XY(worldPoint);
}

// ---- SafeAreaAnchors ----------------------------------------------------------------------------

SafeAreaAnchors SafeAreaAnchors::From(const Rect& safeArea, int screenWidth, int screenHeight) {
    // Without a usable screen size the anchors cover the whole parent, which also avoids dividing
    // by zero below.
    if (screenWidth <= 0 || screenHeight <= 0) return {Vector2::zero, Vector2::one};
    const Vector2 size(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    auto clamp01 = [](Vector2 v) {
        return Vector2(std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f));
    };
    // An area from 100 to 1900 on a screen 2000 high becomes anchors 0.05 and 0.95.
    return {clamp01(safeArea.min() / size), clamp01(safeArea.max() / size)};
}

SafeAreaAnchors SafeAreaAnchors::FromScreen() {
    return From(Screen::safeArea(), Screen::width(), Screen::height());
}

// Anchors come first because their setters keep the old position and size delta; zeroing both
// offsets then makes the rectangle fill the anchored area. Anchors are fractions of the parent, so
// the result matches the safe area only if the parent spans the screen.
void SafeAreaAnchors::ApplyTo(RectTransform* rect) const {
    if (!rect) return;
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
    rect->set_offsetMin(Vector2::zero);
    rect->set_offsetMax(Vector2::zero);
}

}  // namespace engine
