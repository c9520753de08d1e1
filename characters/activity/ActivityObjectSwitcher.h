// ActivityObject and ActivityObjectSwitcher: props of a character that belong to an activity
// (each tagged with an activity id), shown and hidden together. The switcher is a character
// module that collects the props under its character when it is registered. Scene components;
// main thread.
#pragma once

#include <string>
#include <vector>

#include "characters/entity/CharacterComponent.h"
#include "engine/core/GameObject.h"

class ActivityObject : public engine::MonoBehaviour {
public:
    // The prop starts hidden.
    void OnEnable() override { HideActivity(); }
    void ShowActivity();
    void HideActivity();

    std::string id;
    engine::Ref<engine::GameObject> activityObject;
};

class ActivityObjectSwitcher : public CharacterComponent {
public:
    // Collects every prop on the entity's object and its active children, in hierarchy order.
    void SetOwner(SaveableEntity* entity) override;
    void ActivateActivity(const std::string& id);
    void DeactivateActivity(const std::string& id);

    std::vector<engine::Ref<ActivityObject>> activityObjects;
};
