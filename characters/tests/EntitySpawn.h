// Test helpers that place saveable entities as a scene would: the component is added to an
// inactive object, given its type id, and only then woken, so it loads its record under that id.
#pragma once

#include <functional>
#include <string>

#include "characters/character/CharacterBase.h"
#include "engine/core/GameObject.h"

// `setUp` runs on the component before it wakes (module switches and the like).
template <class T>
T* SpawnEntity(const std::string& objectName, const std::string& id, const std::function<void(T&)>& setUp = {}) {
    engine::GameObject* object = engine::GameObject::Create(objectName);
    object->SetActive(false);
    T* component = object->AddComponent<T>();
    component->type = id;
    if (setUp) setUp(*component);
    object->SetActive(true);
    return component;
}

inline PlayerCharacterBase* SpawnPlayerEntity(const std::string& id = "Player",
                                              const std::function<void(PlayerCharacterBase&)>& setUp = {}) {
    return SpawnEntity<PlayerCharacterBase>("Player", id, setUp);
}
