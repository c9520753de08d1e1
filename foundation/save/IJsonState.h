// IJsonState: an object whose whole state is written and read as one JSON node, for an owner that
// stores it wherever it keeps its own state.
#pragma once

#include "engine/core/TypeRegistry.h"

class IJsonState {
public:
    virtual ~IJsonState() = default;
    virtual engine::Json ToJson() = 0;
    virtual void LoadFromJson(const engine::Json& node) = 0;
};
