/*
 * Hides every existing item, then shows the one drawn; an empty list or a drawn entry whose object
 * is gone leaves nothing shown.
 */
#include "foundation/util/RandomObjectActivator.h"

#include "engine/core/TypeRegistry.h"
#include "foundation/util/CollectionRandomExtensions.h"

ENGINE_REGISTER(RandomObjectActivator, "RandomObjectActivator", engine::MonoBehaviour) {
    type.Field("items", &RandomObjectActivator::items);
}

void RandomObjectActivator::OnEnable() {
    for (const engine::Ref<engine::GameObject>& item : items)
        if (item) item->SetActive(false);
    // An object listed twice has two chances: in A, B, A it is A two times in three.
    if (const engine::Ref<engine::GameObject> picked = CollectionRandomExtensions::PickRandom(items))
        picked->SetActive(true);
}
