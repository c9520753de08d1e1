// The data form of a reference from one authored asset to another: {"asset": "<content path>"},
// as scene documents write it, or null for none. Settings assets are read without a reference
// resolver, so the records that hold such references read and write them through these helpers.
#pragma once

#include <string>

#include "engine/diag/Debug.h"
#include "engine/core/Object.h"
#include "engine/storage/Resources.h"
#include "engine/core/TypeRegistry.h"

namespace AssetReferenceJson {

// The asset named by the node, loaded (once) from the content folder; none for null, and none
// with an error log for a path that holds no asset of type T.
template <class T>
engine::Ref<T> Read(const engine::Json& node) {
    if (!node.is_object() || !node.contains("asset") || !node["asset"].is_string()) return nullptr;
    const std::string path = node["asset"].get<std::string>();
    T* asset = engine::Resources::Load<T>(path);
    if (!asset) engine::Debug::LogError("No asset of the expected type at '" + path + "'");
    return asset;
}

// Written by the asset's name, which is its path for assets at the top of the content folder.
inline engine::Json Write(const engine::Object* asset) {
    if (!asset) return nullptr;
    return engine::Json{{"asset", asset->name()}};
}

}  // namespace AssetReferenceJson
