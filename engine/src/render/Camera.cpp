/*
 * Builds a camera's view and projection matrices and uses them to carry points and rays between
 * world, viewport and screen space. Viewport x and y run from 0 to 1 across the image, and z is
 * the distance in front of the camera in all the conversions. The screen conversions go through
 * the viewport ones, scaled by the pixel size of the target texture or, without one, of the
 * screen. Attached cameras stand in a shared roster, which the main camera and the camera list are
 * looked up in.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "render/RenderPipeline.h"

namespace engine {

Camera::Camera() = default;

// Covers a camera destroyed without OnBeforeDestroy, so the roster keeps no pointer to a dead
// object.
Camera::~Camera() {
    Unregister();
}

void Camera::OnAttached() {
    render::Roster<Camera>::Join(this, registered_);
}

void Camera::OnBeforeDestroy() {
    Unregister();
}

void Camera::Unregister() {
    render::Roster<Camera>::Leave(this, registered_);
}

// The first match in roster order wins; inactive or disabled cameras are passed over, and the
// result is null when none fits.
Camera* Camera::main() {
    for (Camera* c : render::Roster<Camera>::List())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : render::Roster<Camera>::List())
        if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::pixelWidth() const {
    if (RenderTexture* t = targetTexture_.get()) return t->width();
    return Screen::width();
}

int Camera::pixelHeight() const {
    if (RenderTexture* t = targetTexture_.get()) return t->height();
    return Screen::height();
}

float Camera::aspect() const {
    // A positive set value overrides the measured one.
    if (aspect_ > 0) return aspect_;
    const int h = pixelHeight();
    // 1920 x 1080 gives about 1.78; a height of 0 gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is left at one, so a scaled object does not stretch the view.
    const Matrix4x4 pose =
        t ? Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one) : Matrix4x4::identity;
    // View space looks down negative z while the transform's forward is positive z: a point 5
    // units ahead gets view z -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * pose.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    // The orthographic size is half the height: size 5 at aspect 2 shows 10 units by 20.
    if (orthographic_)
        return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_,
                                orthographicSize_, nearClipPlane_, farClipPlane_);
    return Matrix4x4::Perspective(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // In perspective w is 0 for a point in the camera's own plane; the tiny value avoids dividing
    // by it.
    const float w = clip.w != 0 ? clip.w : 1e-7f;
    // Clip -1 to 1 becomes 0 to 1. The returned z is negative for a point behind the camera.
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // The point at distance z in front of the camera, through the viewport point.
    const float nx = position.x * 2.0f - 1.0f, ny = position.y * 2.0f - 1.0f;
    float halfHeight = orthographicSize_;
    // In perspective the visible half height grows with distance: a 60 degree field at z = 10
    // gives 10 * tan(30°), about 5.77.
    if (!orthographic_) halfHeight = position.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    const Vector3 view(nx * halfHeight * aspect(), ny * halfHeight, -position.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    // At least 1, so an empty target does not divide by zero.
    const float w = static_cast<float>(std::max(pixelWidth(), 1)),
                h = static_cast<float>(std::max(pixelHeight(), 1));
    return Vector3(position.x / w, position.y / h, position.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    return Vector3(position.x * pixelWidth(), position.y * pixelHeight(), position.z);
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane_));
    // Orthographic rays are parallel; only their origin depends on the viewport point.
    if (orthographic_) {
        const Transform* t = transform();
        return Ray(onNear, t ? t->forward() : Vector3::forward);
    }
    // A second point one unit deeper on the same line of sight; the difference gives the
    // direction.
    const Vector3 onFar = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane_ + 1.0f));
    return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() {
    render::RenderCamera(*this);
}

}  // namespace engine
