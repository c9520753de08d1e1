// ContentSizeFitter: sizes its own rectangle to its content. Owned by its game object; main thread
// only.
#pragma once

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// Sizes its own rectangle to the minimum or preferred size of its content (its layout group,
// text or image).
class ContentSizeFitter : public UIBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit() const { return horizontalFit_; }
    void set_horizontalFit(FitMode mode);
    FitMode verticalFit() const { return verticalFit_; }
    void set_verticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool IsSelfController() const override { return true; }

protected:
    void OnComponentEnabledChanged(bool enabled) override;

private:
    friend struct detail::UIReflect;
    void HandleSelfFitting(int axis);
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
