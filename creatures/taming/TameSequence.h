// TameSequence: the authored order of spots a creature walks to in the sequence taming game, its
// registry and its reference by id. Definitions are shared assets kept for the process; main
// thread.
#pragma once

#include <string>
#include <vector>

#include "foundation/definitions/BaseScriptableType.h"
#include "foundation/definitions/DefinitionRegistry.h"
#include "foundation/definitions/TypeReferences.h"

class TameSequence : public Vanto::Core::BaseScriptableType {
public:
    enum class Step { A = 0, B = 1, C = 2, D = 3 };
    // An authored label; the game does not read it.
    enum class Difficulty { EASY = 0, MEDIUM = 1, HARD = 2, VERY_HARD = 3 };

    std::vector<Step> sequence{Step::A, Step::B, Step::C, Step::D};
    Difficulty difficulty = Difficulty::EASY;
};

class TameSequenceDatabase : public Vanto::Core::DefinitionRegistry<TameSequence> {};

class TameSequenceReference : public Vanto::Core::BaseScriptableTypeReference<TameSequence> {
public:
    TameSequenceReference() = default;
    explicit TameSequenceReference(std::string id) : BaseScriptableTypeReference(std::move(id)) {}
};
VANTO_REFERENCE_HASH(TameSequenceReference);
