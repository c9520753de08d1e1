// Scenes: registered by build index and name, each built by code or read from a JSON document
// under content/. LoadScene replaces the active scene at the end of the frame; objects marked
// DontDestroyOnLoad live in a scene of their own that is never unloaded. The scene manager owns
// every scene and, through them, every game object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }  // -1 for scenes not in the build list
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class LifecycleDriver;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, roots and children
    std::vector<GameObject*> roots_;                    // root objects in order
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Build list. A builder runs with the new scene active: objects it creates land in it.
    static void RegisterScene(int buildIndex, std::string name, Builder builder);
    // A scene described in data: content/<path> (see docs/ARCHITECTURE.md for the format).
    static void RegisterSceneAsset(int buildIndex, std::string name, std::string assetPath);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int buildIndex);

    // Takes effect at the end of the current frame (LoadSceneMode::Single unloads the others,
    // except the persistent scene). Unknown scenes log an error and change nothing.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (used by the host for the first scene and by tests).
    static void LoadSceneImmediate(int buildIndex);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static int sceneCount();  // loaded scenes, the persistent one excluded
    static void MoveGameObjectToScene(GameObject* root, Scene* scene);
    // A new empty scene (not in the build list), loaded additively.
    static Scene* CreateScene(std::string name);

    // Grows with every scene load, unload and change of the active scene: a cache of scene
    // objects (a lookup that found none, say) is good while this stays the same.
    static uint64_t changeCount();

    // Raised after the new scene's objects woke (Awake, OnEnable) and before their Start.
    static Event<Scene*, LoadSceneMode> sceneLoaded;
    // Raised after the scene's objects were destroyed; the scene is freed after the handlers ran.
    static Event<Scene*> sceneUnloaded;
    // (previous, next); on a single load, raised while the previous scene still exists.
    static Event<Scene*, Scene*> activeSceneChanged;

private:
    friend class Object;
    friend class GameObject;
    friend class Engine;
    friend class LifecycleDriver;
    static Scene* EnsureActiveScene();  // a first, empty scene when none was loaded yet
    static Scene* PersistentScene();    // created on first use
    static void MakePersistent(Object* obj);
    static void ProcessPendingLoads();  // end of frame
    static void UnloadAll();            // Shutdown: every scene, the persistent one too
    static void LoadNow(int buildIndex, LoadSceneMode mode);
    static void Unload(Scene* scene);
};

}  // namespace engine
