// Declarations of runtime parts built alongside the object model, as documented for them; this
// file goes once their own headers are in.
#pragma once

#include <string>

namespace engine {

class MonoBehaviour;

class CoroutineScheduler {
public:
    static void RunFixed();
    static void RunUpdate();
    static void RunEndOfFrame();
    static void StopAllFor(MonoBehaviour* owner);
    static void Clear();
};

}  // namespace engine
