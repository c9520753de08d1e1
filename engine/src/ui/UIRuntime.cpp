// The UI engine system and its bookkeeping.
#include "ui/UIRuntime.h"

#include <algorithm>

#include "input/InputRuntime.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/core/Scene.h"
#include "engine/ui/Controls.h"

namespace engine::ui {

template <class T>
void Registry<T>::Add(T* item) {
    // The set decides whether the item is new. Adding a member again changes nothing, so it keeps
    // its first place in the list instead of moving to the end.
    if (members.insert(item).second) items.push_back(item);
}

template <class T>
void Registry<T>::Remove(T* item) {
    // An item that is not registered is ignored. Past this test the find below must succeed,
    // because both containers hold the same items.
    if (members.erase(item) == 0) return;
    // Erasing in place keeps the order of the rest, on which the choice of the current event
    // system rests; a swap with the last item would break it.
    items.erase(std::find(items.begin(), items.end(), item));
}

// The member bodies live in this source file, so a registry of another type needs its own line
// here or its Add and Remove will not link.
template struct Registry<Canvas>;
template struct Registry<Graphic>;
template struct Registry<Selectable>;
template struct Registry<LayoutGroup>;
template struct Registry<EventSystem>;

namespace {

struct State {
    Registry<Canvas> canvases;
    Registry<Graphic> graphics;
    Registry<Selectable> selectables;
    Registry<LayoutGroup> layoutGroups;
    Registry<EventSystem> eventSystems;
    std::vector<Ref<RectTransform>> scheduledLayouts;
    int layoutDepth = 0;
};

State& S() {
    // Allocated once and not deleted, so components destroyed during static destruction can still
    // take themselves off the lists.
    static State* state = new State();
    return *state;
}

class UISystem final : public EngineSystem {
public:
    int order() const override { return input::kUIOrder; }
    void OnFrameStart() override {
        DriveAllCanvases();
        // The focused field is looked up after the event system has run, so a focus change made by
        // this frame's input decides who receives this frame's typing.
        if (EventSystem* es = EventSystem::current(); es && es->isActiveAndEnabled()) es->Process();
        if (InputField* field = InputField::Focused()) field->ProcessTyping();
    }
    void OnLateUpdate() override {
        // Driven again because game code may have changed the canvases or the screen since the
        // frame start, and the layouts below need the final rectangles.
        DriveAllCanvases();
        RunScheduledLayouts();
        // The walk uses a copy, so a canvas registered or removed meanwhile cannot invalidate the
        // iteration.
        const std::vector<Canvas*> canvases = S().canvases.items;
        for (Canvas* c : canvases)
            if (c->isRootCanvas())
                if (auto* rt = RectTransform::Of(c->transform())) rt->ForceUpdateRectTransforms();
        // Only a canvas group changes a control's interactability without telling it (every other
        // change of its state refreshes it there and then), so the controls are refreshed each
        // frame while groups exist, and once more after the last one went. A refresh runs no game
        // code, so the list cannot change during the walk.
        const bool groups = CanvasGroup::AnyExist();
        if (groups || groupsAtLastRefresh_)
            for (Selectable* s : S().selectables.items) s->RefreshState();
        groupsAtLastRefresh_ = groups;
    }

private:
    bool groupsAtLastRefresh_ = false;
};

UISystem& System() {
    static UISystem* system = new UISystem();
    return *system;
}

bool IsAncestorOf(const Transform* ancestor, const Transform* t) {
    // Starts at the parent, so a transform does not count as its own ancestor; a null transform
    // has none.
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

}  // namespace

void EnsureInstalled() {
    input::EnsureInstalled();
    Engine::AddSystem(&System());
}

Registry<Canvas>& Canvases() {
    return S().canvases;
}
Registry<Graphic>& Graphics() {
    return S().graphics;
}
Registry<Selectable>& Selectables() {
    return S().selectables;
}
Registry<LayoutGroup>& LayoutGroups() {
    return S().layoutGroups;
}
Registry<EventSystem>& EventSystems() {
    return S().eventSystems;
}

// ---- canvases -----------------------------------------------------------------------------------

void DriveCanvas(Canvas* canvas) {
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) return;
    if (canvas->renderMode() == RenderMode::WorldSpace) return;
    auto* rt = RectTransform::Of(canvas->transform());
    if (!rt) return;
    // At least one pixel, so a screen reported as 0 wide still gives a canvas of positive size.
    const float width = static_cast<float>(std::max(Screen::width(), 1));
    const float height = static_cast<float>(std::max(Screen::height(), 1));
    if (const auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        const float factor = scaler->ComputeScaleFactor(width, height);
        // The factor divides the size below, so it must be positive. The inequality also ends the
        // recursion: on the second pass the factor matches and the code goes on to the sizing.
        if (factor > 0.0f && factor != canvas->scaleFactor()) {
            canvas->set_scaleFactor(factor);  // drives it again, with the new factor
            return;
        }
    }
    const float scale = canvas->scaleFactor();
    // In canvas units: a 1920 x 1080 screen at scale 2 gives 960 x 540.
    const Vector2 size(width / scale, height / scale);
    // With both anchors on the same point the size delta is the rectangle's full size. Values are
    // written only where they differ, so a settled canvas causes no rectangle changes.
    if (!(rt->anchorMin() == Vector2::zero)) rt->set_anchorMin(Vector2::zero);
    if (!(rt->anchorMax() == Vector2::zero)) rt->set_anchorMax(Vector2::zero);
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->set_pivot(Vector2(0.5f, 0.5f));
    if (!(rt->sizeDelta() == size)) rt->set_sizeDelta(size);
    // A camera canvas without a camera, or whose placement fails, falls through and is laid out as
    // an overlay.
    if (canvas->renderMode() == RenderMode::ScreenSpaceCamera && canvas->worldCamera() &&
        PlaceCanvasBeforeCamera(rt, canvas->worldCamera(), canvas->planeDistance(), size))
        return;
    // Overlay: the canvas's world space is the screen, in pixels from the bottom-left corner.
    const Vector3 scaleVector(scale, scale, 1.0f);
    if (!(rt->localScale() == scaleVector)) rt->set_localScale(scaleVector);
    if (!(rt->rotation() == Quaternion::identity)) rt->set_rotation(Quaternion::identity);
    // The pivot is the middle, so the position is the screen's centre: (960, 540) on a 1920 x 1080
    // screen.
    const Vector3 centre(width * 0.5f, height * 0.5f, 0.0f);
    if (!(rt->position() == centre)) rt->set_position(centre);
    rt->ForceUpdateRectTransforms();
}

void DriveAllCanvases() {
    const std::vector<Canvas*> canvases = S().canvases.items;
    for (Canvas* c : canvases) DriveCanvas(c);
}

// ---- layout scheduling --------------------------------------------------------------------------

bool LayoutRunning() {
    return S().layoutDepth > 0;
}

LayoutScope::LayoutScope() {
    // A depth rather than a flag: when a nested scope ends, the outer layout still counts as
    // running.
    ++S().layoutDepth;
}

LayoutScope::~LayoutScope() {
    --S().layoutDepth;
}

void ScheduleLayout(RectTransform* layoutRoot) {
    if (!layoutRoot) return;
    for (const Ref<RectTransform>& r : S().scheduledLayouts)
        if (r.get() == layoutRoot) return;
    S().scheduledLayouts.emplace_back(layoutRoot);
}

void RunScheduledLayouts() {
    State& s = S();
    // Changed groups are marked before the list is swapped out below, so a root scheduled by the
    // marking still runs in this pass.
    const std::vector<LayoutGroup*> groups = s.layoutGroups.items;
    for (LayoutGroup* g : groups)
        if (g->ChangedSinceLastLayout()) LayoutRebuilder::MarkLayoutForRebuild(g->rectTransform());
    std::vector<Ref<RectTransform>> roots;
    // Roots scheduled while these are rebuilt land in the emptied list and wait for the next call,
    // so layouts that trigger each other cannot loop here.
    roots.swap(s.scheduledLayouts);
    for (const Ref<RectTransform>& root : roots) {
        // Destroyed or inactive roots are dropped, not kept for later.
        if (!root || !root->gameObject()->activeInHierarchy()) continue;
        // A layout inside another scheduled one runs as part of it.
        const bool inner = std::any_of(roots.begin(), roots.end(), [&](const Ref<RectTransform>& other) {
            return other && other.get() != root.get() && IsAncestorOf(other.get(), root.get());
        });
        if (!inner) LayoutRebuilder::ForceRebuildLayoutImmediate(root.get());
    }
}

// ---- hierarchy order ----------------------------------------------------------------------------

std::vector<int> HierarchyPath(const Transform* t) {
    // Collected from the leaf upwards and reversed at the end. The second root of scene 0 and its
    // fourth child give {0, 1, 3}. A parent's path is a prefix of its child's, so it sorts first
    // and is drawn beneath.
    std::vector<int> path;
    const Transform* top = nullptr;
    for (const Transform* p = t; p; p = p->parent()) {
        top = p;
        if (p->parent()) path.push_back(p->GetSiblingIndex());
    }
    if (top) {
        const GameObject* root = top->gameObject();
        int index = 0;
        if (Scene* scene = root->scene()) {
            const auto roots = scene->GetRootGameObjects();
            // A root missing from the scene's list gets the list's size as its index, after the
            // listed roots.
            index = static_cast<int>(std::find(roots.begin(), roots.end(), root) - roots.begin());
            path.push_back(index);
            path.push_back(scene->buildIndex());
        } else {
            // Without a scene the path starts with a plain 0 and has no build index. A null
            // transform gives an empty path.
            path.push_back(index);
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace engine::ui
