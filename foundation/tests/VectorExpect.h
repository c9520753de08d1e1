// EXPECT_VEC3_NEAR: compares two 3-float vectors component by component within a tolerance, naming
// the component that differs.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

#define EXPECT_VEC3_NEAR(actual, expected, tolerance)                          \
    do {                                                                       \
        const ::engine::Vector3 a_ = (actual), e_ = (expected);                \
        const float tolerance_ = (tolerance);                                  \
        EXPECT_NEAR(a_.x, e_.x, tolerance_) << "x of " #actual;                \
        EXPECT_NEAR(a_.y, e_.y, tolerance_) << "y of " #actual;                \
        EXPECT_NEAR(a_.z, e_.z, tolerance_) << "z of " #actual;                \
    } while (0)
