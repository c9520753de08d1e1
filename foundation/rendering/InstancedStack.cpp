#include "foundation/rendering/InstancedStack.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(InstancedStack, "InstancedStack", engine::MonoBehaviour) {
    type.Field("count", &InstancedStack::count);
}
