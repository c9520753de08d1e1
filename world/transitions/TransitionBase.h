// TransitionBase: what every full-screen scene transition shares: the static event raised when
// one starts (the heads-up screen locks its buttons on it). A scene component; main thread.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class TransitionBase : public engine::MonoBehaviour {
public:
    static inline engine::Event<> onTransitionStarted;
};
