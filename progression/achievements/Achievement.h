// Achievement: an authored goal counted on the device and paired with a platform badge. This form
// holds the static event raised when a counted event leaves an achievement ready to redeem; the
// counters, redemption and rewards join here with the progression. Main thread.
#pragma once

#include "engine/core/Event.h"
#include "foundation/definitions/BaseScriptableType.h"

class Achievement : public Vanto::Core::BaseScriptableType {
public:
    static inline engine::Event<Achievement*> onAchievementReadyToRedeem;
};
