// SafeInstancedManager<T>: the static accessor of a manager that must always exist. The first
// access takes the one active T of the scene (renamed after the class), or creates a scene
// object named after the class with a T on it; several copies are an error: all are destroyed
// and a fresh one is made. The object belongs to its scene; a destroyed instance counts as
// absent, so the next access finds or makes another. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/util/TypeNames.h"

template <class T>
class SafeInstancedManager : public engine::MonoBehaviour {
public:
    // Never absent.
    static T* instance() {
        if (T* current = _instance.get()) return current;
        const std::string shortName = TypeNames::ShortNameOf<T>();
        std::vector<T*> found = engine::Object::FindObjectsOfType<T>();
        if (found.size() == 1) {
            _instance = found.front();
            found.front()->gameObject()->set_name(shortName);
            return found.front();
        }
        if (found.size() > 1) {
            engine::Debug::LogError(
                "Class " + shortName +
                " exists multiple times in violation of singleton pattern. Destroying all copies");
            for (T* copy : found) engine::Object::Destroy(copy->gameObject());
        }
        T* created = engine::GameObject::Create(shortName)->template AddComponent<T>();
        _instance = created;
        return created;
    }
    static void set_instance(T* value) { _instance = value; }

protected:
    static inline engine::Ref<T> _instance;
};
