#include "foundation/audio/SimpleSoundManager.h"

#include "engine/TypeRegistry.h"

ENGINE_REGISTER(SimpleSoundManager, "SimpleSoundManager", engine::MonoBehaviour) {}

void SimpleSoundManager::PlayCoinNoise() {}
