// PoolsFixture: the engine fixture the pool tests share.
#pragma once

#include "EngineFixture.h"

class PoolsTest : public engine::testing::EngineFixture {};
