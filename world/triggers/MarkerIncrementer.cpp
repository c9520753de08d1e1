/*
 * Hands out the markers in list order through a cursor, nextIndex, that moves on with each marker
 * given.
 */
#include "world/triggers/MarkerIncrementer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"

ENGINE_REGISTER(MarkerIncrementer, "MarkerIncrementer", engine::MonoBehaviour) {
    type.Field("markers", &MarkerIncrementer::markers);
}

engine::Transform* MarkerIncrementer::NextMarker() {
    if (markers.empty() || nextIndex >= static_cast<int>(markers.size())) {
        engine::Debug::LogWarning("IncrementMarker: Index is out of bounds or markers list is empty.", this);
        return nullptr;
    }
    // With three markers, calls take indexes 0, 1 and 2; the fourth finds nextIndex at 3 and
    // warns.
    return markers[static_cast<size_t>(nextIndex++)].get();
}
