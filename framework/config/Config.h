// Config: the loaded configuration document, a property tree that also hands out typed
// configuration nodes made from its sub-trees. Nodes are cached weakly by key (one object per
// key while anybody holds it) and updated in place when a patch is merged. Main thread; the one
// instance is held by the core facade and ConfigTools.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/config/ConfigNode.h"
#include "framework/config/PropertyTree.h"
#include "framework/logging/Log.h"
#include "framework/utility/Json.h"

namespace Velloran {

class Config : public PropertyTree {
public:
    Config() = default;

    template <class T>
    std::shared_ptr<T> GetConfigNode() {
        return GetDeserializedPropertyTree<T>(T::ConfigKey);
    }
    template <class T>
    std::shared_ptr<T> GetConfigNode(std::string_view key) {
        return GetDeserializedPropertyTree<T>(key);
    }
    template <class T>
    std::shared_ptr<T> GetDeserializedPropertyTree(std::string_view key);
    template <class T>
    std::shared_ptr<T> GetDeserializedContainer(std::string_view key) {
        return GetDeserializedPropertyTree<T>(key);
    }
    template <class T>
    std::shared_ptr<T> DeserializeContainer(std::string_view key) {
        return GetDeserializedPropertyTree<T>(key);
    }

    // Merges the patch, then refreshes every node already handed out from its merged sub-tree.
    void Update(const PropertyTree& patch) override;
    void ClearWeakReferences();

private:
    template <class T>
    std::shared_ptr<T> MakeDefault(const std::string& key, bool announce);
    static void Prepare(engine::Object& object);
    static std::string TypeNameOf(const engine::Object& object);
    static const LogChannel& Channel();

    std::map<std::string, std::weak_ptr<engine::Object>, std::less<>> objects_;
    std::map<std::string, std::weak_ptr<engine::Object>, std::less<>> defaults_;
};

template <class T>
std::shared_ptr<T> Config::MakeDefault(const std::string& key, bool announce) {
    if (auto existing = defaults_[key].lock())
        if (auto typed = std::dynamic_pointer_cast<T>(existing)) return typed;
    if (announce)
        Channel().InfoFormat("Could not find property tree data under {0}. Defaulting values!", key);
    auto made = std::make_shared<T>();
    Prepare(*made);
    defaults_[key] = made;
    return made;
}

template <class T>
std::shared_ptr<T> Config::GetDeserializedPropertyTree(std::string_view keyView) {
    static_assert(std::is_base_of_v<engine::Object, T>, "configuration nodes are engine objects");
    const std::string key(keyView);
    try {
        if (auto tree = ContainsPropertyTreeKey(key) ? GetPropertyTree(key) : nullptr) {
            if (auto cached = objects_[key].lock()) {
                if (auto typed = std::dynamic_pointer_cast<T>(cached)) return typed;
                const engine::TypeInfo* asked = engine::TypeRegistry::Find<T>();
                Channel().ErrorFormat(
                    "Requested property tree as type '{0}' is incompatible with instance cache (type '{1}'). "
                    "This error "
                    "might be caused because an incorrect type or property tree key was selected for getting "
                    "a "
                    "deserialized property tree from Config.",
                    asked ? asked->fullName : std::string(typeid(T).name()), TypeNameOf(*cached));
            }
            auto made = Json::DeserializeFromPropertyTree<T>(*tree);
            if (!made) return MakeDefault<T>(key, false);
            Prepare(*made);
            if constexpr (std::is_base_of_v<ConfigNode, T>) made->OnDeserialization();
            objects_[key] = made;
            return made;
        }
        return MakeDefault<T>(key, true);
    } catch (const std::exception& e) {
        Channel().ErrorFormat(
            "Error while deserializing config for key {0}:\n{1}\n{2}\n{3}. Defaulting values", key,
            typeid(e).name(), e.what(), "");
        return MakeDefault<T>(key, false);
    }
}

}  // namespace Velloran
