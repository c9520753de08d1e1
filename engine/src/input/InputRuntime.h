// The input runtime: the queue of fed events and the per-frame state that Input reads, driven by
// the frame loop as an engine system. Engine-internal; main thread only.
#pragma once

#include "engine/core/Engine.h"

namespace engine {

class InputRecorder;

namespace input {

// Frame-start order of the systems that feed, build and use the input of a frame.
constexpr int kReplayOrder = -300;
constexpr int kInputOrder = -200;
constexpr int kUIOrder = -100;

// Registers the input system with the frame loop (again after an engine restart); cheap.
void EnsureInstalled();
void AddRecorder(InputRecorder* recorder);
void RemoveRecorder(InputRecorder* recorder);

}  // namespace input
}  // namespace engine
