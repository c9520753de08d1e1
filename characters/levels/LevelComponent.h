// LevelComponent: a character's level and the experience gathered toward the next one, saved in
// the character's record under "levelxp" after every change. Each level needs twice the
// experience of the one before (10 at level 0); at most one level is gained per call and
// experience beyond the requirement is dropped. A component of its character; main thread.
#pragma once

#include "characters/entity/CharacterComponent.h"
#include "engine/core/Event.h"

class LevelComponent : public CharacterComponent {
public:
    std::string GetSaveName() const override { return "levelxp"; }
    engine::Json SaveToJson() override;
    // Absent keys leave the current values.
    void LoadFromJson(const engine::Json& node) override;

    // 10 × 2^level, in single precision.
    virtual double GetXPForNextLevel() const;
    virtual bool WouldLevelUp(double amount) const;
    // True when a level was gained.
    virtual bool AddXP(double amount, bool silent);
    virtual void SetXP(double value, bool silent);
    virtual bool HasReachedLevel(int value) const { return level >= value; }

    engine::Event<> onXPChanged;
    engine::Event<> onLevelUp;
    double xp = 0;
    int level = 0;
};
