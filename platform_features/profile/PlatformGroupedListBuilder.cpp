#include "platform_features/profile/PlatformGroupedListBuilder.h"

#include "engine/core/TypeRegistry.h"

std::vector<engine::GameObject*> PlatformGroupedListBuilder::Build(const engine::GameObject* templateObject, int count) {
    for (auto& old : built_) {
        if (old) engine::Object::Destroy(old.get());
    }
    built_.clear();
    std::vector<engine::GameObject*> copies;
    if (!templateObject) return copies;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Object::Instantiate(templateObject, transform());
        built_.emplace_back(copy);
        copies.push_back(copy);
    }
    return copies;
}

ENGINE_REGISTER(PlatformGroupedListBuilder, "PlatformGroupedListBuilder", engine::MonoBehaviour) {}
