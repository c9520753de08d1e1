/*
 * Shows tools by matching object names: tools sharing a name appear together, a name without a
 * match hides them all, and null entries are skipped.
 */
#include "characters/holder/CharacterItemHolder.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CharacterItemHolder, "CharacterItemHolder", engine::MonoBehaviour) {
    type.Field("holdItem", &CharacterItemHolder::holdItem);
}

void CharacterItemHolder::Awake() {
    for (const auto& item : holdItem)
        if (item) item->SetActive(false);
}

void CharacterItemHolder::ShowItem(const std::string& name) {
    for (const auto& item : holdItem)
        if (item) item->SetActive(item->name() == name);
}
