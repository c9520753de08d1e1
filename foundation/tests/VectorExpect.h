// EXPECT_VEC3_NEAR: compares two 3-float vectors component by component within the `kTolerance`
// that the including test file defines, naming the component that differs.
#pragma once

#include <gtest/gtest.h>

#include "engine/math/Vector.h"

#define EXPECT_VEC3_NEAR(actual, expected)                      \
    do {                                                        \
        const ::engine::Vector3 a_ = (actual), e_ = (expected); \
        EXPECT_NEAR(a_.x, e_.x, kTolerance) << "x of " #actual; \
        EXPECT_NEAR(a_.y, e_.y, kTolerance) << "y of " #actual; \
        EXPECT_NEAR(a_.z, e_.z, kTolerance) << "z of " #actual; \
    } while (0)
