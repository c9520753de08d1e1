#include "foundation/audio/SimpleSoundManager.h"

ENGINE_REGISTER(SimpleSoundManager, "SimpleSoundManager", engine::MonoBehaviour) {}

void SimpleSoundManager::PlayCoinNoise() {}
