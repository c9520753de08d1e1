// Everything of the engine's maths in one include: vectors, quaternions, matrices, shapes,
// colours, scalar helpers and the seeded random streams.
#pragma once

#include "engine/Bounds.h"
#include "engine/Color.h"
#include "engine/Mathf.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/Vector.h"
