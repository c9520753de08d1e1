// A layout element that keeps its content inside the screen's safe rectangle (clear of notches
// and rounded corners): on every geometry change it sets its four margins to the distances from
// the screen's edges to the safe rectangle, in panel pixels. It grows and shrinks with its parent
// and never takes the pointer. Layout files name it "SafeArea". Main thread.
#pragma once

#include <memory>

#include "engine/uitk/VisualElement.h"

namespace engine::uitk {

class SafeArea : public VisualElement {
public:
    static constexpr const char* TypeName = "SafeArea";

    SafeArea();
    ~SafeArea() override;

    const char* typeName() const override { return TypeName; }
    // Sets the margins from the screen's safe rectangle (nothing outside a panel).
    void Draw();

    // Makes the element for layout files; registered under TypeName.
    static std::shared_ptr<VisualElement> Create();

private:
    uint64_t geometryHandler_ = 0;
};

}  // namespace engine::uitk
