// SafeInstancedBehaviour<T>: the static accessor of a scene object placed by the authors. The
// object registers itself when it wakes (the last to wake wins); otherwise the accessor takes the
// first active T of the scene, and may give none. A search that found none is remembered until
// the scene changes or another T is made, so asking every frame for an object the scene does not
// have costs no search. A destroyed instance counts as absent. The object belongs to its scene.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

template <class T>
class SafeInstancedBehaviour : public engine::MonoBehaviour {
public:
    // The registered object, or the first active one in the scene, or nullptr.
    static T* instance() {
        if (T* current = _instance.get()) return current;
        const uint64_t scene = engine::SceneManager::changeCount();
        if (missing_ && missingScene_ == scene && missingMade_ == made_) return nullptr;
        _instance = engine::Object::FindObjectOfType<T>();
        missing_ = !_instance;
        missingScene_ = scene;
        missingMade_ = made_;
        return _instance.get();
    }

    // Classes that extend waking call this first.
    void Awake() override { _instance = static_cast<T*>(this); }

protected:
    SafeInstancedBehaviour() { ++made_; }

    static inline engine::Ref<T> _instance;

private:
    // The last search found none, in the scene of that change count, when `made_` Ts were made.
    static inline bool missing_ = false;
    static inline uint64_t missingScene_ = 0;
    static inline uint64_t missingMade_ = 0;
    static inline uint64_t made_ = 0;
};
