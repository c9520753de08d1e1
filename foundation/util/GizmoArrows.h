// GizmoArrows: arrows drawn in the editor's scene view to show directions while authoring. The
// game has no scene view, so drawing is a no-op. Static; main thread only.
#pragma once

#include "engine/math/Vector.h"

class GizmoArrows {
public:
    GizmoArrows() = delete;
    static void DrawArrow(engine::Vector3 /*from*/, engine::Vector3 /*direction*/, float /*headLength*/,
                          float /*headAngleDegrees*/) {}
};
