// Test helpers that place saveable entities as a scene would: the component is added to an
// inactive object, given its type id, and only then woken, so it loads its record under that id.
#pragma once

#include <string>

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"

template <class T>
T* SpawnEntity(const std::string& objectName, const std::string& id) {
    engine::GameObject* object = engine::GameObject::Create(objectName);
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    component->type = id;
    object->SetActive(true);
    return component;
}

inline PlayerCharacterBase* SpawnPlayerEntity(const std::string& id = "Player") {
    return SpawnEntity<PlayerCharacterBase>("Player", id);
}
