// Stand-ins for the UI's use of the renderer's types until those types are in; this file goes
// once they are (RenderBridge.cpp.pending takes its place).
#include "UIReflect.h"
#include "UIRuntime.h"

namespace engine {

Sprite* Image::sprite() const {
    return sprite_.get();
}
// The argument is ignored and sprite_ keeps what it holds, so sprite() does not reflect a call to
// this.
void Image::set_sprite(Sprite*) {}
// Reports failure for whatever name is given.
bool Image::SetSprite(std::string_view) {
    return false;
}
void Image::SetNativeSize() {}
// Zero whatever the sprite, as is the height below.
float Image::preferredWidth() const {
    return 0.0f;
}
float Image::preferredHeight() const {
    return 0.0f;
}
Texture2D* RawImage::texture() const {
    return texture_.get();
}
// As with the image's sprite, texture_ is left as it is.
void RawImage::set_texture(Texture2D*) {}
void Canvas::set_worldCamera(Camera*) {}

namespace ui {
// The false result means there is no ray; the output argument is left untouched.
bool CameraRay(const Camera*, Vector2, Ray&) {
    return false;
}
// Ignores the camera and drops z, so world units count as pixels: (3, 4, 5) becomes (3, 4).
Vector2 CameraWorldToScreen(const Camera*, Vector3 world) {
    return Vector2(world.x, world.y);
}
// False tells the caller that the canvas was not placed; the rectangle is not touched.
bool PlaceCanvasBeforeCamera(RectTransform*, const Camera*, float, Vector2) {
    return false;
}
}  // namespace ui

namespace detail {
// The strings are the field names the type registry knows these members by, so renaming one
// changes the name, not just a label.
void UIReflect::CanvasFields(TypeInfo& type) {
    type.Field("renderMode", &Canvas::renderMode_)
        .Field("sortingOrder", &Canvas::sortingOrder_)
        .Field("overrideSorting", &Canvas::overrideSorting_)
        .Field("scaleFactor", &Canvas::scaleFactor_)
        .Field("planeDistance", &Canvas::planeDistance_);
}
void UIReflect::ImageFields(TypeInfo& type) {
    type.Field("type", &Image::type_)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillMethod", &Image::fillMethod_)
        .Field("fillOrigin", &Image::fillOrigin_)
        .Field("fillClockwise", &Image::fillClockwise_)
        .Field("preserveAspect", &Image::preserveAspect_);
}
void UIReflect::RawImageFields(TypeInfo& type) {
    type.Field("uvRect", &RawImage::uvRect_);
}
}  // namespace detail

}  // namespace engine
