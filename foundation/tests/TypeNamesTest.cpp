/*
 * Checks how a C++ type is turned into a readable name: a registered name is preferred, and
 * without one the C++ name is given, its scopes joined by dots.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/util/SimpleStateMachine.h"
#include "foundation/util/TypeNames.h"

namespace {

namespace names {
// Stays without a registration, so the lookup has to fall back to the C++ name.
struct Unregistered {};
}  // namespace names

TEST(TypeNamesTest, RegisteredNamesFirstElseTheDottedCppName) {
    EXPECT_EQ(TypeNames::FullNameOf<SimpleStateMachine>(), "SimpleStateMachine");
    EXPECT_EQ(TypeNames::FullNameOf<names::Unregistered>(), "(anonymous namespace).names.Unregistered");
    EXPECT_EQ(TypeNames::ShortNameOf<names::Unregistered>(), "Unregistered");
}

}  // namespace
