#include "engine/render/AssetStore.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
std::vector<std::unique_ptr<Object>>& Held() {
    static std::vector<std::unique_ptr<Object>> held;
    return held;
}
}  // namespace

Object* AssetStore::Adopt(std::unique_ptr<Object> asset) {
    // Assets ended with Object::Destroy read absent at once; their memory goes here.
    std::erase_if(Held(), [](const auto& p) { return !p->anchor() || !p->anchor()->target; });
    Object* raw = asset.get();
    if (raw) Held().push_back(std::move(asset));
    return raw;
}

bool AssetStore::Release(Object* asset) {
    auto& held = Held();
    auto it = std::find_if(held.begin(), held.end(), [&](const auto& p) { return p.get() == asset; });
    if (it == held.end()) return false;
    // Taken out first: a destructor that releases another asset must not see a half-erased list.
    std::unique_ptr<Object> doomed = std::move(*it);
    held.erase(it);
    doomed.reset();
    return true;
}

bool AssetStore::Contains(const Object* asset) {
    const auto& held = Held();
    return std::any_of(held.begin(), held.end(), [&](const auto& p) { return p.get() == asset; });
}

size_t AssetStore::count() {
    return Held().size();
}

void AssetStore::ReleaseAll() {
    auto doomed = std::move(Held());
    Held().clear();
    // Newest first, so an asset goes before what it was made from.
    while (!doomed.empty()) doomed.pop_back();
}

}  // namespace engine
