#include "world/interaction/ActionStation.h"

ENGINE_REGISTER(ActionStation, "ActionStation", engine::MonoBehaviour) {}
