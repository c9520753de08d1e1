#include "foundation/rendering/InstancedStack.h"

#include "engine/TypeRegistry.h"

ENGINE_REGISTER(InstancedStack, "InstancedStack", engine::MonoBehaviour) {
    type.Field("count", &InstancedStack::count);
}
