// CollectorTriggerRelay: a trigger volume that relays the player's collector entering and leaving
// it to authored actions. This form holds the relay's events and settings; the trigger handling
// joins here with the world triggers. A scene component; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class CollectorTriggerRelay : public engine::MonoBehaviour {
public:
    engine::Event<> actionEnter;
    engine::Event<> actionExit;
    float maxFrequency = 0;  // seconds between two relayed entries
    float lastTriggerTime = 0;
};
