#include "production/portals/Portal.h"

ENGINE_REGISTER(Portal, "Portal", engine::MonoBehaviour) {}
