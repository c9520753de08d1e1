// InstancedStack: a stack of identical models drawn as instances of one mesh (the models under an
// amount label). This build carries the model count only; the mesh and materials come with the
// renderer. A component of its object; main thread.
#pragma once

#include "engine/Component.h"

class InstancedStack : public engine::MonoBehaviour {
public:
    int count = 0;
};
