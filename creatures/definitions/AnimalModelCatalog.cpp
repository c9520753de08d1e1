/*
 * Copies each catalog entry's template into the shared creature definition when the scene object
 * wakes, so code that spawns from Animal::model must run after that.
 */
#include "creatures/definitions/AnimalModelCatalog.h"

#include "creatures/definitions/Animal.h"
#include "engine/diag/Debug.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(AnimalModelCatalog::Entry, "Glimmora.AnimalModelCatalog.Entry") {
    type.Field("animal", &AnimalModelCatalog::Entry::animal).Field("model", &AnimalModelCatalog::Entry::model);
}
ENGINE_REGISTER(AnimalModelCatalog, "Glimmora.AnimalModelCatalog", engine::MonoBehaviour) {
    type.Field("models", &AnimalModelCatalog::models);
}

void AnimalModelCatalog::Awake() {
    for (size_t i = 0; i < models.size(); ++i) {
        Animal* animal = models[i].animal.get();
        if (!animal || !models[i].model) {
            engine::Debug::LogError(name() + ": model entry " + std::to_string(i) +
                                        (animal ? " of " + animal->type + " has no template" : " names no creature"),
                                    this);
            continue;
        }
        // Overwrites whatever template the definition held before; if two entries name the same
        // creature, the later one wins.
        animal->model = models[i].model;
    }
}
