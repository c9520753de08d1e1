/*
 * Registering with an entity fills a list of its tagged props; activating or deactivating an id
 * then walks that list and switches the object of every match, so props sharing an id change
 * together.
 */
#include "characters/activity/ActivityObjectSwitcher.h"

#include "characters/entity/SaveableEntity.h"

ENGINE_REGISTER(ActivityObject, "ActivityObject", engine::MonoBehaviour) {
    type.Field("id", &ActivityObject::id).Field("activityObject", &ActivityObject::activityObject);
}
ENGINE_REGISTER(ActivityObjectSwitcher, "ActivityObjectSwitcher", CharacterComponent) {}

void ActivityObject::ShowActivity() {
    if (activityObject) activityObject->SetActive(true);
}

void ActivityObject::HideActivity() {
    if (activityObject) activityObject->SetActive(false);
}

void ActivityObjectSwitcher::SetOwner(SaveableEntity* entity) {
    CharacterComponent::SetOwner(entity);
    // Cleared before the null test, so a new owner or a null entity leaves none of the previous
    // owner's props behind.
    activityObjects.clear();
    if (!entity) return;
    for (ActivityObject* prop : entity->gameObject()->GetComponentsInChildren<ActivityObject>(false))
        activityObjects.emplace_back(prop);
}

void ActivityObjectSwitcher::ActivateActivity(const std::string& id) {
    for (const auto& prop : activityObjects)
        if (prop && prop->id == id) prop->ShowActivity();
}

void ActivityObjectSwitcher::DeactivateActivity(const std::string& id) {
    for (const auto& prop : activityObjects)
        if (prop && prop->id == id) prop->HideActivity();
}
