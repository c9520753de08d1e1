// BaseVisualizedScriptableType: a definition that is drawn as instances of a mesh (the keyed
// inventory's items); positionData is the instance's transforms for the instanced drawing.
#pragma once

#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/rendering/InstancedMeshDrawing.h"

namespace Vanto::Core {

class BaseVisualizedScriptableType : public BaseScriptableType {
public:
    InstancedMeshDrawing::InstanceData positionData;
};

}  // namespace Vanto::Core
