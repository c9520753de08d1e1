// SafeInstancedBehaviour<T>: the static accessor of a scene object placed by the authors. The
// object registers itself when it wakes (the last to wake wins); otherwise the accessor takes the
// first active T of the scene, and may give none. A destroyed instance counts as absent. The
// object belongs to its scene. Main thread only.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

template <class T>
class SafeInstancedBehaviour : public engine::MonoBehaviour {
public:
    // The registered object, or the first active one in the scene, or nullptr.
    static T* instance() {
        if (T* current = _instance.get()) return current;
        _instance = engine::Object::FindObjectOfType<T>();
        return _instance.get();
    }

    // Classes that extend waking call this first.
    void Awake() override { _instance = static_cast<T*>(this); }

protected:
    static inline engine::Ref<T> _instance;
};
