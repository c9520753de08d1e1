#include "engine/uitk/SafeArea.h"

#include "engine/platform/Application.h"
#include "engine/uitk/UIDocument.h"

namespace engine::uitk {

namespace {
const bool registered = (RegisterElementFactory(SafeArea::TypeName, &SafeArea::Create), true);
}  // namespace

SafeArea::SafeArea() {
    style.flexGrow = 1.0f;
    style.flexShrink = 1.0f;
    pickingMode = PickingMode::Ignore;
    geometryHandler_ = RegisterGeometryChanged([this](const GeometryChangedEvent&) { Draw(); });
}

SafeArea::~SafeArea() {
    UnregisterGeometryChanged(geometryHandler_);
}

std::shared_ptr<VisualElement> SafeArea::Create() {
    return Make<SafeArea>();
}

void SafeArea::Draw() {
    const Panel* owner = panel();
    if (owner) {
        // Screen points have their origin at the bottom left; the safe rectangle's top-left and
        // bottom-right corners in panel pixels give the four distances to the screen's edges.
        const Rect safe = Screen::safeArea();
        const Vector2 topLeft = RuntimePanelUtils::ScreenToPanel(*owner, {safe.x, safe.y + safe.height});
        const Vector2 bottomRight = RuntimePanelUtils::ScreenToPanel(*owner, {safe.x + safe.width, safe.y});
        const Vector2 screen = owner->size();
        style.margin.left = topLeft.x;
        style.margin.top = topLeft.y;
        style.margin.right = screen.x - bottomRight.x;
        style.margin.bottom = screen.y - bottomRight.y;
    }
    pickingMode = PickingMode::Ignore;
}

}  // namespace engine::uitk
