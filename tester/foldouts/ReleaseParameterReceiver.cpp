// Release builds only (no GAME_TESTER_PANEL). The scene documents author the panel's parameter
// receivers (the game speed on the game manager); without the panel their type stays known as an
// empty component, so every scene still loads without an unknown-type error and nothing can
// change the numbers they offer.
#if !GAME_TESTER_PANEL
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace {

class InertParameterReceiver : public engine::MonoBehaviour {};

}  // namespace

ENGINE_REGISTER(InertParameterReceiver, "Velloran.TesterGUI.ParameterReceiver", engine::MonoBehaviour) {}

#endif  // !GAME_TESTER_PANEL
