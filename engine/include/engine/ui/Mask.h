// Mask: the graphics below its object (its children and theirs) show only inside its
// rectangle; the masking object's own graphic shows when showMaskGraphic is on. The UI painter
// clips to the screen box of the rectangle (upright canvases clip exactly). Owned by its game
// object; main thread only.
#pragma once

#include "engine/ui/Canvas.h"

namespace engine {

class Mask : public UIBehaviour {
public:
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void set_showMaskGraphic(bool show) { showMaskGraphic_ = show; }

private:
    friend struct MaskFields;
    bool showMaskGraphic_ = true;
};

}  // namespace engine
