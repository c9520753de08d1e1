// UtilitiesFixture: the engine fixture the small utility tests share.
#pragma once

#include "EngineFixture.h"

class UtilitiesTest : public engine::testing::EngineFixture {};
