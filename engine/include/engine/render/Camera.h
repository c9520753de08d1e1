// Camera: a view of the world from its object's pose. Each frame, in the render phase, every
// enabled camera on an active object renders in order of depth into its target texture; without
// one it renders to the screen, which a headless engine does not show (culling and statistics
// still run). Render() renders once, at once. Space conversions follow the engine's conventions:
// screen points are pixels from the bottom-left, viewport points run 0..1, and the z of a screen
// or viewport point is the distance from the camera along its forward axis.
// Main thread only; owned by its game object.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were added.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    bool orthographic() const { return orthographic_; }
    void set_orthographic(bool on) { orthographic_ = on; }
    // Half the view's height in world units.
    float orthographicSize() const { return orthographicSize_; }
    void set_orthographicSize(float size) { orthographicSize_ = size; }
    // Vertical, in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void set_fieldOfView(float degrees) { fieldOfView_ = degrees; }
    // Width over height: the pixel size's ratio unless set.
    float aspect() const;
    void set_aspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float nearClipPlane() const { return nearClipPlane_; }
    void set_nearClipPlane(float d) { nearClipPlane_ = d; }
    float farClipPlane() const { return farClipPlane_; }
    void set_farClipPlane(float d) { farClipPlane_ = d; }
    // Cameras render in ascending depth.
    float depth() const { return depth_; }
    void set_depth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void set_clearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void set_backgroundColor(const Color& c) { backgroundColor_ = c; }
    // Layers drawn: bit n for layer n.
    int cullingMask() const { return cullingMask_; }
    void set_cullingMask(int mask) { cullingMask_ = mask; }
    RenderTexture* targetTexture() const { return targetTexture_.get(); }
    void set_targetTexture(RenderTexture* target) { targetTexture_ = target; }

    // The target texture's size, or the screen's.
    int pixelWidth() const;
    int pixelHeight() const;

    // The camera's pose without scale, looking down its negative z (right-handed camera space).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const Vector3& position) const;
    Ray ScreenPointToRay(const Vector3& position) const;

    // Renders now into the target texture (the camera need not be enabled).
    void Render();

protected:
    void OnAttached() override;
    void OnBeforeDestroy() override;

private:
    friend struct RenderSerialization;
    void Unregister();

    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float fieldOfView_ = 60.0f;
    float aspect_ = 0;  // 0: from the pixel size
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float depth_ = 0;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_ = Color(0.19215687f, 0.3019608f, 0.4745098f, 0.0f);
    int cullingMask_ = -1;
    Ref<RenderTexture> targetTexture_;
    bool registered_ = false;
};

}  // namespace engine
