// When the per-model action of a model flight runs: as each model sets off or as it arrives.
#pragma once

enum class FlightCallbackTiming { ON_BEGIN = 0, ON_FINISH = 1 };
