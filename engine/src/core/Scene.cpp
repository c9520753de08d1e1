// Scenes and the scene manager: the build list, loading (single or additive, at the end of the
// frame or at once), the persistent scene of DontDestroyOnLoad objects, and scenes read from JSON
// documents. A loading scene's objects are all built before any of them wakes.
#include "engine/core/Scene.h"

#include <filesystem>
#include <map>
#include <set>

#include "core/EngineInternal.h"
#include "core/LifecycleDriver.h"
#include "engine/diag/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/JsonText.h"

namespace engine {

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene*> SceneManager::sceneUnloaded;
Event<Scene*, Scene*> SceneManager::activeSceneChanged;

namespace {

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
    std::string assetPath;
};

struct LoadRequest {
    int buildIndex;
    LoadSceneMode mode;
};

struct SceneState {
    std::map<int, BuildEntry> build;
    std::vector<std::unique_ptr<Scene>> loaded;  // load order; the persistent scene is apart
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::vector<LoadRequest> pending;
};

SceneState& State() {
    static SceneState* state = new SceneState();
    return *state;
}

// Each run registers its own scenes and listeners: the build list and the scene events'
// subscribers of an earlier run are not kept.
ENGINE_RUN_RESET([] {
    State().build.clear();
    SceneManager::sceneLoaded.Clear();
    SceneManager::sceneUnloaded.Clear();
    SceneManager::activeSceneChanged.Clear();
});

const BuildEntry* EntryAt(int buildIndex) {
    auto it = State().build.find(buildIndex);
    return it == State().build.end() ? nullptr : &it->second;
}

template <class... Args>
void RaiseLogged(const Event<Args...>& event, Args... args) {
    LifecycleDriver::Guarded(nullptr, [&] { event.Raise(args...); });
}

}  // namespace

// ---- scenes ------------------------------------------------------------------------------------

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return roots_;
}
int Scene::rootCount() const {
    return static_cast<int>(roots_.size());
}

// ---- the scene document --------------------------------------------------------------------------
//
// {"include":["scenes/Shared.json"],
//  "objects":[{"id":"a","name":"Player","tag":"Player","layer":0,"active":true,"parent":"id",
//   "components":[{"type":"Full.Type.Name","enabled":true,"fields":{...}}]}]}
// References in fields: "id" (a game object), "id/Type.Name" (its component of that type) or
// {"asset":"path"} (a settings asset under content/).

namespace {

class SceneReferences : public ReferenceResolver {
public:
    explicit SceneReferences(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    std::map<std::string, GameObject*, std::less<>> ids;

    Object* Resolve(const Json& reference) const override {
        if (reference.is_object() && reference.contains("asset") && reference["asset"].is_string()) {
            const std::string path = reference["asset"].get<std::string>();
            if (Object* asset = Resources::LoadAsset(path, nullptr)) return asset;
            Debug::LogError("Scene '" + sceneName_ + "': reference to the asset '" + path + "' finds no asset");
            return nullptr;
        }
        if (!reference.is_string()) return Fail(reference.dump());
        const std::string text = reference.get<std::string>();
        const size_t slash = text.find('/');
        auto it = ids.find(std::string_view(text).substr(0, slash));
        if (it == ids.end()) return Fail(text);
        if (slash == std::string::npos) return it->second;
        const TypeInfo* type = TypeRegistry::Find(std::string_view(text).substr(slash + 1));
        if (type)
            for (auto& c : it->second->components())
                if (const TypeInfo* t = c->GetType(); t && t->IsA(*type)) return c.get();
        return Fail(text);
    }

    Json Write(const Object* obj) const override {
        for (auto& [id, go] : ids)
            if (go == obj) return id;
        return ReferenceResolver::Write(obj);
    }

private:
    Object* Fail(const std::string& what) const {
        Debug::LogError("Scene '" + sceneName_ + "': reference " + what + " matches no object of the scene");
        return nullptr;
    }
    std::string sceneName_;
};

std::string Text(const Json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void BuildFromDocument(Scene& scene, const Json& doc) {
    struct Pending {
        GameObject* go;
        const Json* entry;
    };
    struct Fields {
        Object* target;
        GameObject* transformOf;  // for a transform entry: read into the transform it has at the end
        const TypeInfo* type;
        const Json* fields;
    };
    SceneReferences refs(scene.name());
    std::vector<Pending> objects;
    std::vector<Fields> fields;
    const TypeInfo* transformType = TypeRegistry::Find<Transform>();
    for (const Json& entry : doc["objects"]) {
        if (!entry.is_object()) {
            Debug::LogError("Scene '" + scene.name() + "': an entry of \"objects\" is not an object");
            continue;
        }
        GameObject* go = GameObject::Create(Text(entry, "name", "New Game Object"));
        go->set_tag(Text(entry, "tag", "Untagged"));
        if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer())
            go->set_layer(it->get<int>());
        if (auto it = entry.find("id"); it != entry.end() && it->is_string()) {
            if (!refs.ids.emplace(it->get<std::string>(), go).second)
                Debug::LogError("Scene '" + scene.name() + "': the id '" + it->get<std::string>() +
                                "' is used twice");
        }
        objects.push_back({go, &entry});
        auto comps = entry.find("components");
        if (comps == entry.end() || !comps->is_array()) continue;
        for (const Json& c : *comps) {
            const std::string typeName = c.is_object() ? Text(c, "type", "") : "";
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type) {
                Debug::LogError("Scene '" + scene.name() + "': unknown component type '" + typeName +
                                "' on '" + go->name() + "'");
                continue;
            }
            // The object's transform takes the fields of a transform entry; a richer kind of
            // transform (a UI rectangle) replaces the plain one first.
            const bool isTransform = transformType && type->IsA(*transformType);
            Component* target = isTransform && type->fromObject && type->fromObject(go->transform())
                                    ? go->transform()
                                    : go->AddComponent(*type);
            if (!target) continue;
            if (auto it = c.find("enabled"); it != c.end() && it->is_boolean())
                if (auto* b = dynamic_cast<Behaviour*>(target)) b->set_enabled(it->get<bool>());
            if (auto it = c.find("fields"); it != c.end() && it->is_object())
                fields.push_back({target, target == go->transform() ? go : nullptr, type, &*it});
        }
    }
    for (const Pending& p : objects) {
        auto it = p.entry->find("parent");
        if (it == p.entry->end() || it->is_null()) continue;
        auto parent = it->is_string() ? refs.ids.find(it->get<std::string>()) : refs.ids.end();
        if (parent == refs.ids.end()) {
            Debug::LogError("Scene '" + scene.name() + "': parent " + it->dump() + " of '" + p.go->name() +
                            "' is not an object of the scene");
            continue;
        }
        p.go->transform()->SetParent(parent->second->transform(), false);
    }
    // A later component of the object (any UI one) may have replaced its transform meanwhile.
    for (const Fields& f : fields) {
        Object* object = f.transformOf ? f.transformOf->transform() : f.target;
        if (void* target = f.type->fromObject ? f.type->fromObject(object) : nullptr)
            TypeRegistry::FromJson(*f.type, target, *f.fields, &refs);
    }
    for (const Pending& p : objects)
        if (auto it = p.entry->find("active"); it != p.entry->end() && it->is_boolean())
            p.go->SetActive(it->get<bool>());
}

// Reads and checks a scene document before anything changes; nullopt (and an error) when unusable.
std::optional<Json> ReadDocument(const BuildEntry& e) {
    std::optional<std::string> text = Resources::LoadText(e.assetPath);
    if (!text) {
        Debug::LogError("Scene '" + e.name + "': its document '" + e.assetPath + "' was not found");
        return std::nullopt;
    }
    Json doc = ParseLimitedJson(*text);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Debug::LogError("Scene '" + e.name + "': '" + e.assetPath +
                        "' is not a scene document (an object with an \"objects\" array)");
        return std::nullopt;
    }
    return doc;
}

constexpr size_t kMaxIncludesPerDocument = 64;

// One name per document, however a path spells it: "." and empty segments are dropped, and a path
// that finds a file is known by that file ("scenes/Rig" and "./scenes//Rig.json" are one).
std::string DocumentKey(const std::string& path) {
    std::string key = path.starts_with('/') ? "/" : "";
    bool leaves = false;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view segment = std::string_view(path).substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            if (!key.empty() && key.back() != '/') key += '/';
            key += segment;
            leaves = leaves || segment == "..";
        }
        start = end + 1;
    }
    if (leaves || key.starts_with('/')) return key;  // refused when read; no file is looked for
    if (std::optional<std::string> file = Resources::Locate(key)) {
        std::error_code ec;
        std::filesystem::path canonical = std::filesystem::weakly_canonical(*file, ec);
        if (!ec) return canonical.string();
    }
    return key;
}

// A document may name others under "include" (paths as for Resources::LoadText): their objects come
// first, in list order and depth-first, then the document's own, all in one id space, so a scene
// can reference what a shared document authors (the player, the screens). A document already taken
// in this load (by its file, not by how the path is written), one deeper than eight levels, one
// past the 64 a document may name, a missing or malformed one logs an error and adds nothing; the
// rest of the scene still loads.
void AppendIncluded(const std::string& sceneName, const Json& doc, Json& objects, std::set<std::string>& taken,
                    int depth) {
    if (auto it = doc.find("include"); it != doc.end()) {
        if (!it->is_array()) {
            Debug::LogError("Scene '" + sceneName + "': \"include\" is not a list of document paths");
        } else {
            if (it->size() > kMaxIncludesPerDocument)
                Debug::LogError("Scene '" + sceneName + "': a document names " + std::to_string(it->size()) +
                                " documents to include; only the first " +
                                std::to_string(kMaxIncludesPerDocument) + " are read");
            size_t read = 0;
            for (const Json& path : *it) {
                if (read++ == kMaxIncludesPerDocument) break;
                if (!path.is_string()) {
                    Debug::LogError("Scene '" + sceneName + "': an included path is not a text: " + path.dump());
                    continue;
                }
                const std::string name = path.get<std::string>();
                if (depth >= 8 || !taken.insert(DocumentKey(name)).second) {
                    Debug::LogError("Scene '" + sceneName + "': '" + name +
                                    (depth >= 8 ? "' is included too deep" : "' is included twice"));
                    continue;
                }
                std::optional<Json> included = ReadDocument(BuildEntry{sceneName, nullptr, name});
                if (included) AppendIncluded(sceneName, *included, objects, taken, depth + 1);
            }
        }
    }
    for (const Json& entry : doc["objects"]) objects.push_back(entry);
}

std::optional<Json> ReadSceneDocument(const BuildEntry& e) {
    std::optional<Json> doc = ReadDocument(e);
    if (!doc || !doc->contains("include")) return doc;
    Json objects = Json::array();
    std::set<std::string> taken{DocumentKey(e.assetPath)};
    AppendIncluded(e.name, *doc, objects, taken, 0);
    return Json{{"objects", std::move(objects)}};
}

}  // namespace

namespace {
// Never goes back, not even across runs, so a value kept from an earlier run never matches.
uint64_t sceneChanges = 0;
}  // namespace

uint64_t SceneManager::changeCount() {
    return sceneChanges;
}

void SceneManager::LoadNow(int buildIndex, LoadSceneMode mode) {
    SceneState& s = State();
    const BuildEntry* found = EntryAt(buildIndex);
    if (!found) return;
    ++sceneChanges;
    const BuildEntry entry = *found;  // a builder may change the build list
    std::optional<Json> doc;
    if (!entry.builder) {
        doc = ReadSceneDocument(entry);
        if (!doc) return;
    }
    auto owned = std::make_unique<Scene>();
    Scene* scene = owned.get();
    scene->name_ = entry.name;
    scene->buildIndex_ = buildIndex;
    s.loaded.push_back(std::move(owned));
    Scene* previous = s.active;
    {
        LifecycleDriver::WakeScope wake;
        s.active = scene;  // objects the builder creates land in the new scene
        if (entry.builder)
            LifecycleDriver::Guarded(nullptr, [&] { entry.builder(*scene); });
        else
            BuildFromDocument(*scene, *doc);
        for (GameObject* root : scene->GetRootGameObjects()) wake.WakeFirst(root);
        if (mode == LoadSceneMode::Single) {
            if (previous != scene) RaiseLogged(SceneManager::activeSceneChanged, previous, scene);
            internal::NotifySceneUnloading();
            std::vector<Scene*> others;
            for (auto& sc : s.loaded)
                if (sc.get() != scene) others.push_back(sc.get());
            for (Scene* other : others) SceneManager::Unload(other);
        } else {
            s.active = previous ? previous : scene;
        }
    }
    scene->loaded_ = true;
    RaiseLogged(SceneManager::sceneLoaded, scene, mode);
}

void SceneManager::Unload(Scene* scene) {
    SceneState& s = State();
    ++sceneChanges;
    LifecycleDriver::DestroySceneObjects(scene);
    scene->loaded_ = false;
    RaiseLogged(sceneUnloaded, scene);
    for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it)
        if (it->get() == scene) {
            std::unique_ptr<Scene> gone = std::move(*it);
            s.loaded.erase(it);
            break;
        }
    if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
}

// ---- build list ----------------------------------------------------------------------------------

void SceneManager::RegisterScene(int buildIndex, std::string name, Builder builder) {
    State().build[buildIndex] = BuildEntry{std::move(name), std::move(builder), ""};
}

void SceneManager::RegisterSceneAsset(int buildIndex, std::string name, std::string assetPath) {
    State().build[buildIndex] = BuildEntry{std::move(name), nullptr, std::move(assetPath)};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(State().build.size());
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    const BuildEntry* e = EntryAt(buildIndex);
    return e ? e->name : std::string();
}

// ---- loading ---------------------------------------------------------------------------------------

namespace {
bool Known(int buildIndex) {
    if (EntryAt(buildIndex)) return true;
    Debug::LogError("LoadScene: no scene with build index " + std::to_string(buildIndex) +
                    " in the build list");
    return false;
}
}  // namespace

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (Known(buildIndex)) State().pending.push_back({buildIndex, mode});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    for (auto& [index, entry] : State().build)
        if (entry.name == name) {
            State().pending.push_back({index, mode});
            return;
        }
    Debug::LogError("LoadScene: no scene named '" + std::string(name) + "' in the build list");
}

void SceneManager::LoadSceneImmediate(int buildIndex) {
    if (!Known(buildIndex)) return;
    if (LifecycleDriver::Destroying()) {
        // Unloading now would free objects whose OnDisable / OnDestroy is still running.
        Debug::LogWarning("LoadSceneImmediate during a destruction: the scene loads at the end of the frame");
        State().pending.push_back({buildIndex, LoadSceneMode::Single});
        return;
    }
    LoadNow(buildIndex, LoadSceneMode::Single);
}

void SceneManager::ProcessPendingLoads() {
    SceneState& s = State();
    if (s.pending.empty()) return;
    // Loads asked for while these run (by a builder or a callback) wait for the next frame.
    std::vector<LoadRequest> requests = std::move(s.pending);
    s.pending.clear();
    for (const LoadRequest& r : requests) LoadNow(r.buildIndex, r.mode);
}

// ---- queries and changes -----------------------------------------------------------------------

Scene* SceneManager::GetActiveScene() {
    return EnsureActiveScene();
}

Scene* SceneManager::EnsureActiveScene() {
    SceneState& s = State();
    if (!s.active) {
        if (s.loaded.empty()) {
            auto scene = std::make_unique<Scene>();
            scene->name_ = "Untitled";
            scene->loaded_ = true;
            s.loaded.push_back(std::move(scene));
        }
        s.active = s.loaded.front().get();
    }
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    SceneState& s = State();
    bool known = false;
    for (auto& sc : s.loaded) known |= sc.get() == scene;
    if (!known || !scene->loaded_) {
        Debug::LogError("SetActiveScene: the scene is not loaded");
        return false;
    }
    if (s.active != scene) {
        Scene* previous = s.active;
        s.active = scene;
        ++sceneChanges;
        RaiseLogged(activeSceneChanged, previous, scene);
    }
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& sc : State().loaded)
        if (sc->name_ == name) return sc.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& sc : State().loaded)
        if (sc->buildIndex_ == buildIndex) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    EnsureActiveScene();
    return static_cast<int>(State().loaded.size());
}

void SceneManager::MoveGameObjectToScene(GameObject* root, Scene* scene) {
    if (!root || !scene) {
        Debug::LogError("MoveGameObjectToScene: the object and the scene must both be given");
        return;
    }
    if (root->transform()->parent()) {
        Debug::LogError("MoveGameObjectToScene: only a root object can move to another scene", root);
        return;
    }
    if (!scene->loaded_) {
        Debug::LogError("MoveGameObjectToScene: the scene is not loaded", root);
        return;
    }
    if (root->scene() == scene) return;
    LifecycleDriver::RemoveRoot(root);
    LifecycleDriver::MoveSubtree(root, scene);
    LifecycleDriver::AddRoot(root);
}

Scene* SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name)) {
        Debug::LogError("CreateScene: a scene named '" + name + "' is already loaded");
        return nullptr;
    }
    EnsureActiveScene();
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->loaded_ = true;
    Scene* raw = scene.get();
    State().loaded.push_back(std::move(scene));
    return raw;
}

Scene* SceneManager::PersistentScene() {
    SceneState& s = State();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        s.persistent->name_ = "DontDestroyOnLoad";
        s.persistent->loaded_ = true;
    }
    return s.persistent.get();
}

void SceneManager::MakePersistent(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;  // assets live for the process anyway
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects (or their components)", go);
        return;
    }
    MoveGameObjectToScene(go, PersistentScene());
}

void SceneManager::UnloadAll() {
    SceneState& s = State();
    s.pending.clear();
    ++sceneChanges;
    while (!s.loaded.empty()) Unload(s.loaded.back().get());
    if (s.persistent) {
        LifecycleDriver::DestroySceneObjects(s.persistent.get());
        s.persistent.reset();
    }
    s.active = nullptr;
}

}  // namespace engine
