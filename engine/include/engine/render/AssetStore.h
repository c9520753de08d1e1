// AssetStore: keeps engine-owned assets made in code (textures, meshes, materials, sprites) alive
// until they are released, the way an engine keeps the assets a game creates at run time. Game
// code gets a plain pointer (keep it in a Ref) and ends the asset with Release; ReleaseAll frees
// everything (shutdown, tests). Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class AssetStore {
public:
    template <class T, class... Args>
    static T* New(Args&&... args) {
        return static_cast<T*>(Adopt(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    static Object* Adopt(std::unique_ptr<Object> asset);
    // Frees an asset the store holds at once (every Ref to it reads absent); false when the store
    // does not hold it.
    static bool Release(Object* asset);
    static bool Contains(const Object* asset);
    static size_t count();
    static void ReleaseAll();
};

}  // namespace engine
