// Resources: settings assets and text or byte assets loaded by name from the content folder
// (content/<name>.json for settings assets, the file itself for text and bytes). An asset is
// loaded once and kept for the life of the process; a missing one reads as absent (nullptr or
// an empty optional) without an error — callers decide whether that is an error.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// The base of settings assets and authored definitions (an asset read from JSON into its
// registered fields). Owned by the resource cache or by whoever created it with Create.
class ScriptableObject : public Object {
public:
    // A new instance of T, not cached (authored data made in code, tests).
    template <class T>
    static T* CreateInstance();
    // Called after the asset's fields were read from its document.
    virtual void OnEnable() {}
    virtual void OnAfterLoad() {}
};

class Resources {
public:
    // content/<path>.json read as the type named by its "$type" key, or by T when absent.
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path, TypeRegistry::Find<T>()));
    }
    // Every asset of type T in content/<folder> (recursively), sorted by path.
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder) {
        std::vector<T*> out;
        for (ScriptableObject* a : LoadAllAssets(folder, TypeRegistry::Find<T>()))
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    static ScriptableObject* LoadAsset(std::string_view path, const TypeInfo* type);
    static std::vector<ScriptableObject*> LoadAllAssets(std::string_view folder, const TypeInfo* type);

    // A text asset: content/<path> with any of the extensions .txt, .json, .bytes, or exactly.
    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    // Full file path of an asset, if it exists (for decoders that want a file).
    static std::optional<std::string> Locate(std::string_view path);

    static void set_contentRoot(std::string dir);  // defaults to the build's content folder
    static const std::string& contentRoot();
    // Tests: put an asset in the cache as if loaded from `path`; the cache takes ownership.
    static void Inject(std::string path, std::unique_ptr<ScriptableObject> asset);
    static void InjectText(std::string path, std::string text);
    static void UnloadAll();  // tests only
};

// Keeps a ScriptableObject made in code alive for the process (released by Resources::UnloadAll).
ScriptableObject* ObjectRegistryAdopt(std::unique_ptr<ScriptableObject> asset);

template <class T>
T* ScriptableObject::CreateInstance() {
    return static_cast<T*>(ObjectRegistryAdopt(std::unique_ptr<ScriptableObject>(new T())));
}

}  // namespace engine
