// FollowCameraRig: the follow camera with its camera on a child object: after the follow
// camera's own wake it takes the first camera on its object or its children. A scene component;
// main thread.
#pragma once

#include "foundation/camera/FollowCamera.h"

class FollowCameraRig : public FollowCamera {
public:
    void Awake() override;
};
