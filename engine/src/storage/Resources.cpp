// The resource cache: settings assets read from content/<path>.json into their registered type,
// text and byte assets read as files. Every path is relative to the content root and may not
// leave it. Main thread.
#include "engine/storage/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "engine/diag/Debug.h"
#include "engine/text/JsonText.h"

#ifndef GAME_CONTENT_DIR
#define GAME_CONTENT_DIR "content"
#endif

ENGINE_REGISTER(engine::ScriptableObject, "Engine.ScriptableObject", engine::Object) {}

namespace engine {

namespace {

namespace fs = std::filesystem;

struct Cache {
    std::string root = GAME_CONTENT_DIR;
    std::map<std::string, std::unique_ptr<ScriptableObject>, std::less<>> assets;  // by path
    std::map<std::string, std::string, std::less<>> texts;                         // injected
    std::vector<std::unique_ptr<ScriptableObject>> adopted;
};

// Never destroyed: assets are Objects, and at exit the object registry they leave may already be
// gone.
Cache& cache() {
    static Cache* c = new Cache();
    return *c;
}

// A content path may not be absolute nor step out of the content root.
bool InsideContent(std::string_view path) {
    bool ok = path.find('\0') == std::string_view::npos && (path.empty() || path.front() != '/');
    for (size_t start = 0; ok && start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") ok = false;
        start = end + 1;
    }
    if (!ok) Debug::LogError("Resources: '" + std::string(path) + "' is outside the content folder; refused");
    return ok;
}

std::string LastWord(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first existing file for a text or byte asset: the extensions in order, then the exact name.
std::optional<fs::path> FindFile(std::string_view path) {
    const fs::path base = fs::path(cache().root) / std::string(path);
    for (const char* ext : {".txt", ".json", ".bytes", ""}) {
        fs::path candidate = base;
        candidate += ext;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// The paths of the assets being read right now (an asset's references load others first).
std::set<std::string, std::less<>>& Reading() {
    static std::set<std::string, std::less<>>* paths = new std::set<std::string, std::less<>>();
    return *paths;
}

// Object references inside a settings asset name other assets, {"asset":"path"}, which load (once)
// as they are met. A reference back to an asset still being read (a cycle) reads as none.
class AssetReferences : public ReferenceResolver {
public:
    explicit AssetReferences(const std::string& from) : from_(from) {}

    Object* Resolve(const Json& reference) const override {
        const auto it = reference.is_object() ? reference.find("asset") : reference.end();
        if (!reference.is_object() || it == reference.end() || !it->is_string())
            return Fail("the reference " + reference.dump() + ", which names no asset");
        const std::string path = it->get<std::string>();
        if (Reading().contains(path)) return Fail("a reference to '" + path + "', which refers back to it");
        ScriptableObject* asset = Resources::LoadAsset(path, nullptr);
        if (!asset) return Fail("a reference to '" + path + "', which holds no asset");
        return asset;
    }

private:
    Object* Fail(const std::string& what) const {
        Debug::LogError("Resources: asset '" + from_ + "' has " + what + "; read as none");
        return nullptr;
    }
    const std::string& from_;
};

bool IsOfType(ScriptableObject* asset, const TypeInfo* type) {
    if (!type) return true;
    if (type->fromObject) return type->fromObject(asset) != nullptr;
    const TypeInfo* own = asset->GetType();
    return own && own->IsA(*type);
}

// Reads an asset document; `quietMismatch` skips (without an error) a document of another type.
ScriptableObject* Create(const std::string& path, const Json& doc, const TypeInfo* requested,
                         bool quietMismatch) {
    auto fail = [&](const std::string& why) -> ScriptableObject* {
        Debug::LogError("Resources: asset '" + path + "' " + why);
        return nullptr;
    };
    if (!doc.is_object()) return fail("is not a JSON object");
    const TypeInfo* type = requested;
    if (auto it = doc.find("$type"); it != doc.end()) {
        if (!it->is_string()) return fail("has a \"$type\" that is not a text");
        type = TypeRegistry::Find(it->get<std::string>());
        if (!type) return fail("names an unknown type '" + it->get<std::string>() + "'");
        if (requested && !type->IsA(*requested)) {
            if (quietMismatch) return nullptr;
            return fail("is a " + type->fullName + ", not a " + requested->fullName);
        }
    }
    if (!type) return fail("names no type");
    const TypeInfo* base = TypeRegistry::Find<ScriptableObject>();
    if (!base || !type->IsA(*base) || !type->createObject || !type->fromObject)
        return fail("has type " + type->fullName + ", which is not a concrete settings asset type");

    std::unique_ptr<Object> made = type->createObject();
    if (!dynamic_cast<ScriptableObject*>(made.get())) return fail("could not be made as a " + type->fullName);
    std::unique_ptr<ScriptableObject> owned(static_cast<ScriptableObject*>(made.release()));
    ScriptableObject* asset = owned.get();
    asset->set_name(LastWord(path));
    {
        struct Mark {
            const std::string& path;
            explicit Mark(const std::string& p) : path(p) { Reading().insert(path); }
            ~Mark() { Reading().erase(path); }
        } mark(path);
        const AssetReferences refs(path);
        TypeRegistry::FromJson(*type, type->fromObject(asset), doc, &refs);
    }
    // Cached before its hooks run, so a hook that loads the same path gets this asset.
    cache().assets[path] = std::move(owned);
    try {
        asset->OnAfterLoad();
        asset->OnEnable();
    } catch (const std::exception& e) {
        Debug::LogException(e, asset);
    }
    return asset;
}

ScriptableObject* LoadCached(std::string_view path, const TypeInfo* type, bool quietMismatch) {
    if (auto it = cache().assets.find(path); it != cache().assets.end() && it->second->IsDestroyPending()) {
        // Destroyed by game code: it reads absent from now on and the path loads afresh. The old
        // object is kept (not freed) until UnloadAll, as raw pointers to it may still be about.
        cache().adopted.push_back(std::move(it->second));
        cache().assets.erase(it);
    }
    if (auto it = cache().assets.find(path); it != cache().assets.end()) {
        ScriptableObject* asset = it->second.get();
        if (IsOfType(asset, type)) return asset;
        if (!quietMismatch)
            Debug::LogError("Resources: asset '" + std::string(path) + "' is not a " + type->fullName);
        return nullptr;
    }
    fs::path file = fs::path(cache().root) / std::string(path);
    file += ".json";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    auto text = ReadFile(file);
    if (!text) return nullptr;
    Json doc;
    try {
        doc = ParseLimitedJsonOrThrow(*text);
    } catch (const std::exception& e) {
        Debug::LogError("Resources: cannot read '" + file.string() + "': " + e.what());
        return nullptr;
    }
    return Create(std::string(path), doc, type, quietMismatch);
}

}  // namespace

ScriptableObject* Resources::LoadAsset(std::string_view path, const TypeInfo* type) {
    if (!InsideContent(path)) return nullptr;
    return LoadCached(path, type, false);
}

std::vector<ScriptableObject*> Resources::LoadAllAssets(std::string_view folder, const TypeInfo* type) {
    std::vector<ScriptableObject*> out;
    if (!InsideContent(folder)) return out;
    std::string prefix(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    if (!prefix.empty()) prefix += '/';

    std::set<std::string> paths;
    const fs::path root(cache().root);
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root / prefix, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = it->path().lexically_relative(root);
        rel.replace_extension();
        paths.insert(rel.generic_string());
    }
    for (const auto& [path, asset] : cache().assets)
        if (path.starts_with(prefix)) paths.insert(path);

    for (const auto& path : paths)
        if (ScriptableObject* asset = LoadCached(path, type, true)) out.push_back(asset);
    return out;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!InsideContent(path)) return std::nullopt;
    if (auto it = cache().texts.find(path); it != cache().texts.end()) return it->second;
    auto file = FindFile(path);
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<uint8_t>(text->begin(), text->end());
}

std::optional<std::string> Resources::Locate(std::string_view path) {
    if (!InsideContent(path)) return std::nullopt;
    auto file = FindFile(path);
    return file ? std::optional<std::string>(file->string()) : std::nullopt;
}

void Resources::set_contentRoot(std::string dir) {
    cache().root = std::move(dir);
}
const std::string& Resources::contentRoot() {
    return cache().root;
}

void Resources::Inject(std::string path, std::unique_ptr<ScriptableObject> asset) {
    if (!asset) return;
    if (asset->name().empty()) asset->set_name(LastWord(path));
    cache().assets[std::move(path)] = std::move(asset);
}

void Resources::InjectText(std::string path, std::string text) {
    cache().texts[std::move(path)] = std::move(text);
}

void Resources::UnloadAll() {
    // Moved out first: an asset's destructor may reach back into the cache.
    auto assets = std::move(cache().assets);
    auto adopted = std::move(cache().adopted);
    cache().assets.clear();
    cache().adopted.clear();
    cache().texts.clear();
}

ScriptableObject* ObjectRegistryAdopt(std::unique_ptr<ScriptableObject> asset) {
    if (!asset) return nullptr;
    ScriptableObject* raw = asset.get();
    cache().adopted.push_back(std::move(asset));
    return raw;
}

}  // namespace engine
