#include "production/effects/HarvestEffects.h"

void HarvestEffects::PlayConfetti(engine::Vector3 /*position*/) {}
