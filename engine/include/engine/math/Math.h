// Everything of the engine's maths in one include: vectors, quaternions, matrices, shapes,
// colours, scalar helpers and the seeded random streams.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector.h"
