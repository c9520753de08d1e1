// The input service of the configurable built-ins: it has no behaviour of its own here (touch
// input is read from the engine directly); it fills the core's input slot.
#include "framework/core/BuiltInServices.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::Input {

class InputService : public CoreService, public IInputService {};

VELLORAN_REGISTER(InputService, "Velloran.Input.InputService", CoreService, IInputService) {
    Declare(type).RequiredServices({});  // a built-in: needs no other service
}

}  // namespace Velloran::Input
