// AnimalModelCatalog: hands each creature definition its body template. A definition is a shared
// asset read on its own and a body is a scene object, so the scene's catalog (an object of the
// shared squad document, loaded before the scene's own objects) sets `Animal::model` to this
// scene's template when it wakes; every later spawn in the scene (squad helpers, wild creatures,
// the duel's two fighters) copies that template. A scene component; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/util/RecordListTraits.h"

class Animal;

class AnimalModelCatalog : public engine::MonoBehaviour {
public:
    struct Entry {
        engine::Ref<Animal> animal;
        engine::Ref<engine::GameObject> model;
    };

    // An entry without a definition or a template is logged and skipped.
    void Awake() override;

    std::vector<Entry> models;
};
FOUNDATION_RECORD_LIST_TRAITS(AnimalModelCatalog::Entry);
