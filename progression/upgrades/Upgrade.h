// Upgrade: a purchasable whose level sets an affect value (a percentage) that its owner reads as
// a capacity or speed factor. Only the level, the affect per level and the saved form are here;
// purchasing goes through the store. A plain object owned by its holder; main thread.
#pragma once

#include "engine/core/TypeRegistry.h"

class Upgrade {
public:
    virtual ~Upgrade() = default;

    virtual float GetAffect() const { return baseAffect + affectPerLevel * static_cast<float>(level); }
    // The affect as a fraction: GetAffect() / 100.
    virtual float GetAffectPercent() const { return GetAffect() / 100.0f; }

    // Saved form: {"level": n}.
    virtual engine::Json ToJson() const { return engine::Json{{"level", level}}; }
    virtual void LoadFromJson(const engine::Json& node) {
        if (node.is_object() && node.contains("level") && node["level"].is_number_integer())
            level = node["level"].get<int>();
    }

    int level = 0;
    float baseAffect = 0;
    float affectPerLevel = 0;
};
