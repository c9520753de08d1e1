// Animal: the authored definition of one creature kind. This form holds the static event raised
// once a creature has been tamed; the definition and its saved progress join here with the
// creatures. Main thread.
#pragma once

#include "engine/core/Event.h"
#include "foundation/definitions/BaseScriptableType.h"

class Animal : public Vanto::Core::BaseScriptableType {
public:
    static inline engine::Event<Animal*> onEnemyTamed;
};
