// CopyDefinition: a new run-time copy of a definition (a settings asset), of the original's own
// class, with all its serialised fields equal to the original's at that moment. References to
// other objects are kept as they are. The copy is adopted by the engine's asset store like any
// asset made in code; the original is not touched.
#pragma once

#include <memory>

#include "engine/diag/Debug.h"
#include "engine/core/Object.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace Vanto::Core {

namespace detail {
class KeepReferences final : public engine::ObjectRemap {
public:
    engine::Object* Map(engine::Object* original) const override { return original; }
};

engine::ScriptableObject* CopyAsset(const engine::ScriptableObject& original);
}  // namespace detail

template <class T>
T* CopyDefinition(const T* original) {
    if (!original) return nullptr;
    return dynamic_cast<T*>(detail::CopyAsset(*original));
}

}  // namespace Vanto::Core
