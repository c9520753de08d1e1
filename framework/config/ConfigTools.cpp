#include "framework/config/ConfigTools.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/core/Core.h"

namespace Velloran {

namespace {

const LogChannel kLog("Velloran.ConfigTools");

struct LoadState {
    std::shared_ptr<Config> config;
    std::optional<std::string> text;
    bool textLoaded = false;
    bool unchanged = false;
};
LoadState& State() {
    static LoadState state;
    return state;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Throws std::ios_base::failure when the file cannot be written whole.
void WriteFile(const std::string& path, std::string_view text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::ios_base::failure("cannot open " + path);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) throw std::ios_base::failure("cannot write " + path);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

void SavePatch(const PropertyTree& counterPatch, std::string_view patchText, const std::string& id) {
    try {
        WriteFile(ConfigTools::PersistentFilePath(ConfigTools::LastCounterPatchFileName),
                  Json::GetJsonFromPropertyTree(counterPatch));
        WriteFile(ConfigTools::PersistentFilePath(ConfigTools::LastPatchFileName), patchText);
        engine::PlayerPrefs::SetString(ConfigTools::LastPatchIdKey, id);
        engine::PlayerPrefs::SetString(ConfigTools::PatchedConfigHashKey, ConfigTools::GetConfigHash());
    } catch (const std::exception&) {
        kLog.Error("Could not save patch on the disk because of I/O Exception");
    }
}

// The entry of `tree` under `key`, or nullptr.
const PropertyTree::Entry* EntryOf(const PropertyTree* tree, const std::string& key) {
    if (!tree) return nullptr;
    for (const auto& e : tree->Entries())
        if (e.key == key) return &e;
    return nullptr;
}

}  // namespace

std::string ConfigTools::PersistentFilePath(std::string_view fileName) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / fileName).string();
}

std::optional<std::string> Gunzip(const void* data, size_t size) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return std::nullopt;
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = static_cast<uInt>(size);
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string ConfigTools::GetConfigHash() {
#ifdef VELLORAN_CONFIG_HASH
    return VELLORAN_CONFIG_HASH;
#else
    return "";
#endif
}

std::string ConfigTools::GetChecksum(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

bool ConfigTools::IsHashValid() {
    auto text = LoadConfigText(false);
    return text && ValidateHash(*text);
}

bool ConfigTools::IsConfigFileUnchanged() {
    return State().unchanged;
}

std::optional<std::string> ConfigTools::LoadConfigText(bool fromFile) {
    if (fromFile) {
        const auto path =
            std::filesystem::path(engine::Application::streamingAssetsPath()) / "Core" / "config.json";
        if (auto text = ReadFile(path.string())) return text;
    }
    std::optional<std::string> text = engine::Resources::LoadText("Core/config");
    if (!text || text->empty()) {
        kLog.Warning("Could not load local Config");
        text.reset();
        const auto bytes = engine::Resources::LoadBytes("Core/compressed_config");
        if (!bytes) {
            kLog.Warning("Local config not found");
        } else if (bytes->empty()) {
            kLog.Warning("Local config is empty");
        } else if (auto unpacked = Gunzip(bytes->data(), bytes->size())) {
            text = std::move(unpacked);
            kLog.Info("Loaded local config from compressed file.");
        } else {
            kLog.Warning("Local config is not a gzip stream");
        }
    }
    if (text) State().unchanged = GetChecksum(*text) == GetConfigHash();
    return text;
}

void ConfigTools::ResetConfig() {
    State().config.reset();
}

std::shared_ptr<Config> ConfigTools::LoadConfig(bool forceReload) {
    // The logger's own loaders read the configuration when it starts: let that happen first.
    Logger::Instance();
    LoadState& state = State();
    if (state.config && !forceReload) return state.config;
    if (!state.textLoaded || forceReload) {
        state.text = LoadConfigText(false);
        state.textLoaded = true;
    }
    auto config = std::make_shared<Config>();
    try {
        if (state.text) {
            auto tree = Json::GetPropertyTreeFromJson(*state.text);
            config->MoveContentFrom(*tree);
        }
        const std::string patchPath = PersistentFilePath(LastPatchFileName);
        if (FileExists(patchPath)) {
            if (GetConfigHash() == engine::PlayerPrefs::GetString(PatchedConfigHashKey)) {
                auto patchText = ReadFile(patchPath);
                if (patchText && !patchText->empty())
                    config->Update(*Json::GetPropertyTreeFromJson(*patchText));
            } else {
                // A new build drops the patches of the old one.
                engine::PlayerPrefs::SetString(PatchedConfigHashKey, "");
                engine::PlayerPrefs::SetString(LastPatchIdKey, "");
                RemoveFile(patchPath);
                RemoveFile(PersistentFilePath(LastCounterPatchFileName));
            }
        }
    } catch (const std::exception&) {
        kLog.Error("Corrupted config file. Check config.json.");
        throw;
    }
    state.config = config;
    return config;
}

std::shared_ptr<PropertyTree> ConfigTools::ThreeWayMerge(const PropertyTree& source,
                                                         const PropertyTree* firstCheck,
                                                         const PropertyTree* secondCheck) {
    auto result = std::make_shared<PropertyTree>();
    result->HasSequentialLayout = source.HasSequentialLayout;
    for (const auto& e : source.Entries()) {
        if (!e.tree) continue;
        const PropertyTree::Entry* a = EntryOf(firstCheck, e.key);
        const PropertyTree::Entry* b = EntryOf(secondCheck, e.key);
        if (a && a->property) {
            // The first check knew this key as a value (null when it did not exist): that value is
            // what has to come back, whatever the key holds now.
            result->AddProperty(e.key, a->property->Copy());
            continue;
        }
        const PropertyTree* aTree = a ? a->tree.get() : nullptr;
        const PropertyTree* bTree = b && b->tree ? b->tree.get() : nullptr;
        if (!aTree && !bTree) {
            if (!a && b && b->property)
                result->AddProperty(e.key, b->property->Copy());
            else
                result->AddProperty(e.key, JsonProperty::Null());
            continue;
        }
        result->AddPropertyTree(e.key, ThreeWayMerge(*e.tree, aTree, bTree));
    }
    for (const auto& e : source.Entries()) {
        if (!e.property) continue;
        const PropertyTree::Entry* a = EntryOf(firstCheck, e.key);
        const PropertyTree::Entry* b = EntryOf(secondCheck, e.key);
        if (a && a->property)
            result->AddProperty(e.key, a->property->Copy());
        else if (a && a->tree)
            result->AddPropertyTree(e.key, a->tree->Clone());
        else if (b && b->property)
            result->AddProperty(e.key, b->property->Copy());
        else if (b && b->tree)
            result->AddPropertyTree(e.key, b->tree->Clone());
        else
            result->AddProperty(e.key, JsonProperty::Null());
    }
    return result;
}

void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent) {
    std::shared_ptr<Config> config = Core::Config();
    if (!config) config = LoadConfig();
    const std::string id = GetChecksum(patchText);
    const std::string patchPath = PersistentFilePath(LastPatchFileName);
    const std::string storedId = engine::PlayerPrefs::GetString(LastPatchIdKey);
    if (!storedId.empty() && storedId == id && FileExists(patchPath)) {
        kLog.Info("New patch is identical to currently applied one");
        return;
    }
    std::shared_ptr<PropertyTree> patch;
    try {
        patch = Json::GetPropertyTreeFromJson(patchText);
    } catch (const std::exception& e) {
        kLog.ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{0}", e.what());
        return;
    }
    if (FileExists(patchPath) && engine::PlayerPrefs::GetString(PatchedConfigHashKey) == GetConfigHash()) {
        auto counterText = ReadFile(PersistentFilePath(LastCounterPatchFileName));
        if (!counterText || counterText->empty()) {
            kLog.Error(
                "Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!");
            return;
        }
        std::shared_ptr<PropertyTree> oldCounter;
        try {
            oldCounter = Json::GetPropertyTreeFromJson(*counterText);
        } catch (const std::exception& e) {
            kLog.ErrorFormat("Unable to apply patch. Invalid json format. Details in exception:\n{0}",
                             e.what());
            return;
        }
        if (permanent) SavePatch(*ThreeWayMerge(*patch, oldCounter.get(), config.get()), patchText, id);
        // Keys the old patch set and the new one does not name return to their local values.
        oldCounter->Update(*patch);
        config->Update(*oldCounter);
        return;
    }
    if (permanent) SavePatch(*ThreeWayMerge(*patch, config.get(), config.get()), patchText, id);
    config->Update(*patch);
}

}  // namespace Velloran
