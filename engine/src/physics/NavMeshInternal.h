// Engine-internal access to the walkable area for the agents and the character controller: where a
// point maps onto it, its height under a point, and the corner path between two mapped points.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::nav {

// Bumped whenever the walkable area is replaced.
uint64_t AreaVersion();
// The nearest point of the masked area within maxDistance (3D), with its polygon.
bool Locate(Vector3 point, float maxDistance, int areaMask, Vector3& onArea, int& polygon);
// The highest surface under (x, z) that is not above `ceiling`.
bool GroundHeight(float x, float z, float ceiling, float& height);
// The polygon holding (x, z) whose surface lies nearest `y`, or -1; `height`, when given, gets that
// polygon's surface height at (x, z).
int PolygonUnder(Vector3 point, int areaMask, float* height = nullptr);
// Corners from start to end (both on the area, in the given polygons): start first, end last.
bool FindPath(Vector3 start, int startPolygon, Vector3 end, int endPolygon, int areaMask,
              std::vector<Vector3>& corners);

}  // namespace engine::nav
