// The UI runtime: the engine system that, each frame, sizes root canvases to the screen, routes
// input through the current event system and feeds the focused input field (frame start), then
// runs the layouts that changed and refreshes control states (late update). It also keeps the
// lists of live canvases, graphics, controls and event systems the routing walks. Engine-internal;
// main thread only.
#pragma once

#include <unordered_set>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class Canvas;
class Component;
class EventSystem;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;
class Transform;

namespace ui {

// Registers the UI and input systems with the frame loop (again after an engine restart).
void EnsureInstalled();

template <class T>
struct Registry {
    std::vector<T*> items;
    std::unordered_set<const T*> members;  // the same items, for the membership test of Add
    void Add(T* item);
    void Remove(T* item);
};
Registry<Canvas>& Canvases();
Registry<Graphic>& Graphics();
Registry<Selectable>& Selectables();
Registry<LayoutGroup>& LayoutGroups();
// In order of enabling; the last is the current one.
Registry<EventSystem>& EventSystems();

// Sizes a root canvas's rectangle to the screen (and, for a camera canvas, places it in front of
// its camera).
void DriveCanvas(Canvas* canvas);
void DriveAllCanvases();

// While a layout runs, rectangle changes it makes do not schedule further layouts.
bool LayoutRunning();
struct LayoutScope {
    LayoutScope();
    ~LayoutScope();
    LayoutScope(const LayoutScope&) = delete;
    LayoutScope& operator=(const LayoutScope&) = delete;
};
void ScheduleLayout(RectTransform* layoutRoot);
void RunScheduledLayouts();

// Sibling indices from the scene root down to `t` (the scene's build index first), for
// hierarchy order: a later path is drawn later, so it is on top.
std::vector<int> HierarchyPath(const Transform* t);

// The camera-facing operations, kept in one place.
bool CameraRay(const Camera* camera, Vector2 screenPoint, Ray& ray);
Vector2 CameraWorldToScreen(const Camera* camera, Vector3 world);
// Places `canvas` (a root ScreenSpaceCamera one) at planeDistance in front of the camera, sized
// so that it covers the view; false when the camera is gone.
bool PlaceCanvasBeforeCamera(RectTransform* canvas, const Camera* camera, float planeDistance,
                             Vector2 canvasSize);

}  // namespace ui
}  // namespace engine
