/*
 * Tests one SmartProperty from setting a value to its three kinds of listener, which write into a
 * shared list so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <thread>

#include "FrameworkFixture.h"
#include "UtilityFixture.h"
#include "engine/core/GameObject.h"
#include "framework/utility/ExtensionMethods.h"
#include "framework/utility/Json.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/SmartProperty.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
namespace ext = Velloran::ExtensionMethods;
namespace utilitytests {

TEST_F(UtilityTest, SmartPropertyRaisesItsThreeEventsOnlyForANewValue) {
    SmartProperty<int> p(1);
    std::vector<std::string> seen;
    p.ValueChanged.Add([&](const int& v) { seen.push_back("changed " + std::to_string(v)); });
    p.ValueChangedFrom.Add([&](const int& v, const int& old) {
        seen.push_back(std::to_string(old) + "->" + std::to_string(v));
    });
    p.SmartPropertyValueChanged.Add([&](ISmartProperty& s) {
        seen.push_back("any " + std::to_string(std::any_cast<int>(s.UntypedValue())));
    });
    p.SetValue(1);
    EXPECT_TRUE(seen.empty());
    p.SetValue(2);
    // One change from 1 to 2 gives three entries, in this fixed order. Setting the equal value 1
    // before gave none.
    EXPECT_EQ(seen, (std::vector<std::string>{"changed 2", "1->2", "any 2"}));
    EXPECT_FALSE(p.Update(2));
    EXPECT_TRUE(p.Update(3));
    // Update(3) reported a change, yet the list still has three entries: Update stores silently,
    // unlike SetValue.
    EXPECT_EQ(seen.size(), 3u);
    // The untyped setter insists on the exact type and doesn't convert.
    EXPECT_THROW(p.SetUntypedValue(std::string("x")), std::bad_any_cast);
    EXPECT_EQ(SmartProperty<std::string>::ValueOf(nullptr), "");
}

}  // namespace utilitytests
