#include "production/inventory/ResourceStorage.h"

ENGINE_REGISTER(ResourceStorage, "ResourceStorage", CharacterComponent) {}
