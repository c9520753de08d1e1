// UtilityFixture: the framework fixture for the utility tests and the reward records (registered
// in JsonTest.cpp) that the JSON and reflection tests map.
#pragma once

#include <string>
#include <vector>

#include "FrameworkFixture.h"

namespace utilitytests {

struct Reward {
    virtual ~Reward() = default;
    std::string name;
    int amount = 0;
    std::vector<std::string> tags;
    std::string secret = "not mapped";
};
struct BonusReward : Reward {
    double multiplier = 1;
};

class UtilityTest : public frameworktests::FrameworkTest {};

}  // namespace utilitytests
