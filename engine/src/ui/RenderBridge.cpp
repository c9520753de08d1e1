// The UI's use of the renderer's types: image sprites and textures, and the camera of a
// camera-space canvas (placing the canvas in front of it, and seeing screen points through it).
#include <cmath>

#include "ui/UIReflect.h"
#include "ui/UIRuntime.h"
#include "engine/render/Camera.h"
#include "engine/diag/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

// ---- Image, RawImage ------------------------------------------------------------------------------

Sprite* Image::sprite() const {
    return sprite_.get();
}

void Image::set_sprite(Sprite* sprite) {
    // Assigning the same sprite again requests no layout.
    if (sprite_.get() == sprite) return;
    sprite_ = sprite;
    // The preferred size is read from the sprite, so a new one can change the layout.
    SetLayoutDirty();
}

// An unknown name is logged and leaves the current sprite in place.
bool Image::SetSprite(std::string_view name) {
    Sprite* sprite = Sprites::Load(name);
    if (!sprite) {
        Debug::LogError("Image: there is no sprite '" + std::string(name) + "'", this);
        return false;
    }
    set_sprite(sprite);
    return true;
}

// Takes the sprite's rectangle size as the element's size. The anchors stay as they are, since the
// sizing call allows for the span between them.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    const Rect r = sprite_->rect();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.height);
}

// Zero without a sprite still counts as an opinion in the layout, where only negative values mean
// none.
float Image::preferredWidth() const {
    return sprite_ ? sprite_->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    return sprite_ ? sprite_->rect().height : 0.0f;
}

Texture2D* RawImage::texture() const {
    return texture_.get();
}

void RawImage::set_texture(Texture2D* texture) {
    texture_ = texture;
}

// ---- camera canvases ------------------------------------------------------------------------------

void Canvas::set_worldCamera(Camera* camera) {
    worldCamera_ = camera;
    // Called after the field is set, so that the canvas is driven with the new camera.
    ui::DriveCanvas(this);
}

namespace ui {

// On a null camera returns false and leaves the ray untouched.
bool CameraRay(const Camera* camera, Vector2 screenPoint, Ray& ray) {
    if (!camera) return false;
    ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    return true;
}

// The camera must not be null here; RectTransformUtility::WorldToScreenPoint() checks it before
// calling.
Vector2 CameraWorldToScreen(const Camera* camera, Vector3 world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return Vector2(p.x, p.y);
}

bool PlaceCanvasBeforeCamera(RectTransform* canvas, const Camera* camera, float planeDistance,
                             Vector2 canvasSize) {
    // The canvas height is the divisor of the scale below, so zero or less is refused.
    if (!camera || !camera->transform() || canvasSize.y <= 0.0f) return false;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    // The screen's height at that distance, in world units, spans the canvas's height.
    const Vector3 bottom = camera->ScreenToWorldPoint(Vector3(w * 0.5f, 0.0f, planeDistance));
    const Vector3 top = camera->ScreenToWorldPoint(Vector3(w * 0.5f, h, planeDistance));
    const Vector3 centre = camera->ScreenToWorldPoint(Vector3(w * 0.5f, h * 0.5f, planeDistance));
    // World units per canvas unit: a view 10 units high at that distance and a canvas height of
    // 1000 give 0.01.
    const float scale = Vector3::Distance(top, bottom) / canvasSize.y;
    // Written as a negated comparison so that NaN is refused too. Nothing has been written yet, so
    // a refused canvas keeps its old placement.
    if (!(scale > 0.0f) || !std::isfinite(scale)) return false;
    const Vector3 scaleVector(scale, scale, scale);
    // Scale, rotation and position are written only when they differ, so a camera at rest causes
    // no transform changes.
    if (!(canvas->localScale() == scaleVector)) canvas->set_localScale(scaleVector);
    const Quaternion rotation = camera->transform()->rotation();
    if (!(canvas->rotation() == rotation)) canvas->set_rotation(rotation);
    if (!(canvas->position() == centre)) canvas->set_position(centre);
    // The position was written through the transform, so for a canvas already placed Sync() takes
    // it over as the anchored position.
    canvas->ForceUpdateRectTransforms();
    return true;
}

}  // namespace ui

// ---- registered fields ----------------------------------------------------------------------------

namespace detail {

// Registers the members themselves under the given names. A value stored through such a member
// pointer does not pass through set_worldCamera(), so it does not drive the canvas.
void UIReflect::CanvasFields(TypeInfo& type) {
    type.Field("renderMode", &Canvas::renderMode_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("worldCamera", &Canvas::worldCamera_)
        .Field("planeDistance", &Canvas::planeDistance_);
}

// As with the canvas, storing through the sprite's member pointer bypasses set_sprite() and its
// layout request.
void UIReflect::ImageFields(TypeInfo& type) {
    type.Field("sprite", &Image::sprite_)
        .Field("type", &Image::type_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}

void UIReflect::RawImageFields(TypeInfo& type) {
    type.Field("texture", &RawImage::texture_).Field("uvRect", &RawImage::uvRect_);
}

}  // namespace detail

}  // namespace engine
