#include "framework/config/Config.h"

namespace Velloran {

VELLORAN_REGISTER(ConfigNode, "Velloran.ConfigNode", engine::ScriptableObject) {
    type.Field("useThisConfig", &ConfigNode::useThisConfig)
        .Field("isUpToDateWithConfig", &ConfigNode::isUpToDateWithConfig);
}

const LogChannel& Config::Channel() {
    static const LogChannel channel("Velloran.Config");
    return channel;
}

void Config::Prepare(engine::Object& object) {
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(object))))
        object.set_name(type->shortName);
}

std::string Config::TypeNameOf(const engine::Object& object) {
    const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(object)));
    return type ? type->fullName : std::string(typeid(object).name());
}

void Config::Update(const PropertyTree& patch) {
    PropertyTree::Update(patch);
    // A node handed out with defaults (no sub-tree then) takes the patch too once it has one.
    for (auto it = defaults_.begin(); it != defaults_.end();) {
        auto alive = it->second.lock();
        if (alive && ContainsPropertyTreeKey(it->first) && !objects_[it->first].lock()) {
            objects_[it->first] = alive;
            it = defaults_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, weak] : objects_) {
        auto object = weak.lock();
        if (!object || !patch.ContainsPropertyTreeKey(key) || !ContainsPropertyTreeKey(key)) continue;
        auto* node = dynamic_cast<ConfigNode*>(object.get());
        if (node && !node->WantsExternalUpdates()) continue;
        const engine::TypeInfo* type = engine::TypeRegistry::Find(std::type_index(typeid(*object)));
        if (!type) continue;
        Json::UpdateObject(*type, dynamic_cast<void*>(object.get()), *patch.GetPropertyTree(key),
                           *GetPropertyTree(key));
        if (node) node->NotifyContentExternallyUpdated();
    }
}

void Config::ClearWeakReferences() {
    objects_.clear();
    defaults_.clear();
}

}  // namespace Velloran
