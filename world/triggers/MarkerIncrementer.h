// MarkerIncrementer: an ordered list of marker points handed out one by one (the zoo's spawn spots
// of a pen's creatures), from the start again after a reset. A scene component; main thread.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class MarkerIncrementer : public engine::MonoBehaviour {
public:
    void ResetMarkers() { nextIndex = 0; }
    // The next marker, or none (with a warning) past the end or on an empty list.
    engine::Transform* NextMarker();

    std::vector<engine::Ref<engine::Transform>> markers;
    int nextIndex = 0;
};
