/*
 * Gives the header's templates their default random source by forwarding to the engine's
 * generator.
 */
#include "framework/utility/ExtensionMethods.h"

#include "engine/math/Random.h"

namespace Velloran::ExtensionMethods {

int EngineRandomRange(int minInclusive, int maxExclusive) {
    return engine::Random::Range(minInclusive, maxExclusive);
}

}  // namespace Velloran::ExtensionMethods
