// CharacterFixture: a stepped engine with a level walkable plane, an animator controller that
// knows the characters' parameters ("Speed", "x", "y") and states ("Movement", "Death", "Chop"),
// and helpers that wake a character only after it is configured, as a placed scene object would
// be. Every test starts from empty stored settings and a fixed random seed.
#pragma once

#include <functional>
#include <string>

#include "foundation/tests/SteppedEngineFixture.h"
#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "characters/combat/HealthComponent.h"
#include "characters/items/EquipmentComponent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/NavMesh.h"
#include "engine/math/Random.h"
#include "foundation/animation/AnimationPreset.h"

class CharacterFixture : public SteppedEngineFixture {
protected:
    void SetUp() override {
        SteppedEngineFixture::SetUp();
        engine::Random::InitState(7);
        engine::NavMesh::SetWalkablePlane({0, 0, 0}, {200, 200});
        controller = engine::ScriptableObject::CreateInstance<engine::AnimatorController>();
        for (const char* name : {"Speed", "x", "y"})
            controller->AddParameter(name, engine::AnimatorControllerParameterType::Float);
        auto& layer = controller->AddLayer("Base Layer");
        layer.AddState("Movement", engine::AnimationClip{"movement", 1, true, {}});
        layer.AddState("Death", engine::AnimationClip{"death", 1, false, {}});
        layer.AddState("Chop", engine::AnimationClip{"chop", 2, false, {}});
        preset = engine::ScriptableObject::CreateInstance<AnimationPreset>();
        preset->animations.push_back({"Death", "Death", 1, {}, -1});
        preset->animations.push_back({"Chop", "Chop", 2, {}, -1});
    }

    // A character of class T on a new object, configured before it wakes. With `animated` the
    // object carries an animator and a character animator.
    template <class T>
    T* Spawn(const std::string& id, engine::Vector3 position = {}, std::function<void(T*)> configure = nullptr,
             bool animated = true) {
        engine::GameObject* object = engine::GameObject::Create(id);
        object->SetActive(false);
        object->transform()->set_position(position);
        if (animated) {
            auto* animator = object->AddComponent<engine::Animator>();
            animator->set_runtimeAnimatorController(controller);
            object->AddComponent<CharacterAnimator>()->preset = preset;
        }
        T* character = object->template AddComponent<T>();
        character->type = id;
        if (configure) configure(character);
        object->SetActive(true);
        return character;
    }

    static void SetStat(Vanto::Stats::ObservableStatCollection& stats, const std::string& id, double value) {
        stats.SetById(id, value, true);
    }

    engine::AnimatorController* controller = nullptr;
    AnimationPreset* preset = nullptr;
};
