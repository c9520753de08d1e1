/*
 * Reads the screens' live panel state on every call, so no screen has to report its opening or
 * closing here.
 */
#include "world/screens/ScreenRegistry.h"

#include "creatures/screens/UIAnimalTamed.h"
#include "engine/core/TypeRegistry.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "world/screens/SettingsScreen.h"

ENGINE_REGISTER(ScreenRegistry, "ScreenRegistry", engine::MonoBehaviour) {
    type.Field("screens", &ScreenRegistry::screens);
}

namespace {

// A screen that was never created, or has no panel assigned, counts as closed.
bool PanelOpen(const UIPanel* screen) {
    return screen && screen->panel && screen->panel->activeSelf();
}

}  // namespace

bool ScreenRegistry::IsBlockingScreenOpen() {
    return PanelOpen(CaptureNotification::Instance.get()) || PanelOpen(SettingsScreen::instance.get()) ||
           PanelOpen(UIProfileScreen::Instance.get());
}
