#include "creatures/screens/UIAnimalTamed.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(CaptureNotification, "CaptureNotification", UIPanel) {
    RegisterUIPanelFields<CaptureNotification>(type);
}

void CaptureNotification::Awake() {
    Instance = this;
    UIPanel::Awake();
}
