// LoginScreen: the platform's sign-in panel. This form keeps the scene instance and Show, which
// activates the panel on its first step; the panel's steps and buttons build on it. A scene
// object; main thread.
#pragma once

#include "engine/core/Component.h"

namespace KorrinSDK {

class LoginScreen : public engine::MonoBehaviour {
public:
    // The panel of the loaded scene (the last to wake), or null.
    static LoginScreen* instance();
    void Show(bool instant);
    int timesShown = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace KorrinSDK
