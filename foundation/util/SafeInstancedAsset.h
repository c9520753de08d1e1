// SafeInstancedAsset<T>: the static accessor of a settings asset, loaded once from the content
// folder under the short name of class T and kept for the life of the process. A missing asset
// logs an error and reads as absent, and is looked for again on the next access.
#pragma once

#include "engine/diag/Debug.h"
#include "engine/core/Object.h"
#include "engine/storage/Resources.h"
#include "foundation/util/TypeNames.h"

template <class T>
class SafeInstancedAsset : public engine::ScriptableObject {
public:
    static T* instance() {
        if (T* current = _instance.get()) return current;
        _instance = engine::Resources::Load<T>(TypeNames::ShortNameOf<T>());
        if (!_instance) {
            const std::string fullName = TypeNames::FullNameOf<T>();
            engine::Debug::LogError("No settings asset named " + fullName + " of type " + fullName +
                                    " was found in a resources folder");
        }
        return _instance.get();
    }

protected:
    static inline engine::Ref<T> _instance;
};
