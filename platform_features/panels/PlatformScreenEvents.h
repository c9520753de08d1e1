// What the platform screens tell the rest of the game: a screen shown (by its name), a claim
// started and the claim's answer (its status code; -1 when nothing was sent). Static events; main
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"

class PlatformScreenEvents {
public:
    static inline engine::Event<const std::string&> onScreenShown;
    static inline engine::Event<const std::string&> onClaimStarted;
    static inline engine::Event<const std::string&, int64_t> onClaimAnswered;
};

namespace engine {
class GameObject;
}

// The way to sign in that a platform screen shows a guest: its own authored prompt object when it
// has one, else the message popup's sign-in prompt whose button opens the login screen.
class PlatformSignInPath {
public:
    static void ShowPrompt(engine::GameObject* prompt = nullptr);
};

// Rows made from a list a server sends are capped: the rest is logged once and left out.
class PlatformListBudget {
public:
    static constexpr std::size_t kMaxRows = 300;
    // min(count, kMaxRows); logs "<what>: N past the M shown are left out" when over.
    static std::size_t Rows(std::size_t count, const char* what);
};
