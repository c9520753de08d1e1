// VisualElement: the node of the retained-mode UI toolkit (developer panels, overlays). A tree of
// elements, each with a name, style classes, an inline style and children, lives in a Panel
// (UIDocument.h) that lays it out in rows and columns once a frame, routes pointer events to the
// element under the pointer and runs each element's schedule. Elements are shared objects (a
// panel's tree holds its children; code may keep a handle to a control it built); a child knows
// its parent by a plain pointer that the parent clears when it lets go. Main thread only.
//
// Sections: lengths and style; events; the schedule; the element.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace engine::uitk {

class Panel;
class VisualElement;

// ---- lengths and style --------------------------------------------------------------------------

enum class LengthUnit { Auto, Pixel, Percent };
struct Length {
    float value = 0.0f;
    LengthUnit unit = LengthUnit::Auto;
    static Length Auto() { return {}; }
    static Length Px(float v) { return {v, LengthUnit::Pixel}; }
    static Length Percent(float v) { return {v, LengthUnit::Percent}; }
    bool IsAuto() const { return unit == LengthUnit::Auto; }
    // The length in pixels of a parent of `parentSize` pixels (auto: nullopt).
    std::optional<float> Resolve(float parentSize) const;
};

enum class FlexDirection { Column, Row };
enum class Position { Relative, Absolute };
enum class DisplayStyle { Flex, None };
enum class Overflow { Visible, Hidden };
enum class PickingMode { Position, Ignore };

struct Edges {
    float left = 0, top = 0, right = 0, bottom = 0;
    void All(float v) { left = top = right = bottom = v; }
};

// The inline style: what an element's layout and look follow. Unset colours and font size are
// inherited from the parent (text white, 12 pixels at the root).
struct Style {
    Length width, height;
    float flexGrow = 0.0f;
    // Share of the overflow an element gives up when its siblings do not fit (0: keeps its size).
    float flexShrink = 0.0f;
    FlexDirection flexDirection = FlexDirection::Column;
    Position position = Position::Relative;
    std::optional<float> left, top, right, bottom;  // absolute placement in the parent's padding box
    Edges margin, padding, borderWidth;
    Color borderColor{0, 0, 0, 0};
    Color backgroundColor{0, 0, 0, 0};
    std::optional<Color> color;     // text colour
    std::optional<float> fontSize;  // pixels
    DisplayStyle display = DisplayStyle::Flex;
    bool visible = true;
    // A picture the element shows over its background colour (none: the colour alone). Not owned.
    const Texture2D* backgroundImage = nullptr;
    float opacity = 1.0f;
    float scale = 1.0f;
    Overflow overflow = Overflow::Visible;
};

// ---- events -------------------------------------------------------------------------------------

enum class PointerEventType { Down, Move, Up };
// A pointer event in panel coordinates (origin top-left, y down).
struct PointerEvent {
    PointerEventType type = PointerEventType::Down;
    Vector2 position;
    int pointerId = 0;
    VisualElement* target = nullptr;  // the element under the pointer (or the one capturing it)
    bool handled = false;             // set by a handler: no parent sees it
};

// Raised after a layout that changed an element's rectangle.
struct GeometryChangedEvent {
    Rect oldRect;
    Rect newRect;
};

template <class T>
struct ChangeEvent {
    T previousValue;
    T newValue;
};

// ---- the schedule -------------------------------------------------------------------------------

struct TimerState {
    float deltaTime = 0.0f;  // real seconds since the item last ran
};

// A step the panel runs on its element's behalf (each frame, or every `intervalMs`) until its
// condition holds or it is paused. Runs only while the element is in a panel.
class ScheduledItem {
public:
    ScheduledItem& Every(int64_t intervalMs) {
        intervalMs_ = intervalMs;
        return *this;
    }
    ScheduledItem& StartingIn(int64_t delayMs) {
        delayMs_ = delayMs;
        return *this;
    }
    ScheduledItem& Until(std::function<bool()> stop) {
        until_ = std::move(stop);
        return *this;
    }
    void Pause() { active_ = false; }
    void Resume() { active_ = true; }
    bool isActive() const { return active_ && !done_; }

private:
    friend class Schedule;
    std::function<void(TimerState)> action_;
    std::function<bool()> until_;
    int64_t intervalMs_ = 0;
    int64_t delayMs_ = 0;
    float waited_ = 0.0f;
    float sinceRun_ = 0.0f;
    bool active_ = true;
    bool ran_ = false;
    bool done_ = false;
};

class Schedule {
public:
    ScheduledItem& Execute(std::function<void(TimerState)> action);
    ScheduledItem& Execute(std::function<void()> action) {
        return Execute([a = std::move(action)](TimerState) { a(); });
    }
    // Runs the items due after `deltaSeconds` of real time; finished items are dropped.
    void Tick(float deltaSeconds);
    size_t Count() const { return items_.size(); }

private:
    std::vector<std::shared_ptr<ScheduledItem>> items_;
};

// ---- the element --------------------------------------------------------------------------------

class VisualElement : public std::enable_shared_from_this<VisualElement> {
public:
    VisualElement();
    virtual ~VisualElement();
    VisualElement(const VisualElement&) = delete;
    VisualElement& operator=(const VisualElement&) = delete;

    // The registered kind of element ("VisualElement", "Label", "Button", ...).
    virtual const char* typeName() const { return "VisualElement"; }

    std::string name;
    Style style;
    PickingMode pickingMode = PickingMode::Position;
    std::string tooltip;

    // hierarchy: Add and friends go to contentContainer() (a foldout's or scroll view's
    // content); the hierarchy* calls act on the element's own children.
    void Add(std::shared_ptr<VisualElement> child);
    void Insert(size_t index, std::shared_ptr<VisualElement> child);
    void Remove(VisualElement* child);
    void Clear();
    void RemoveFromHierarchy();
    size_t childCount() const;
    VisualElement* ElementAt(size_t index) const;
    std::vector<std::shared_ptr<VisualElement>> Children() const;
    virtual VisualElement* contentContainer() { return this; }
    void HierarchyAdd(std::shared_ptr<VisualElement> child);
    void HierarchyInsert(size_t index, std::shared_ptr<VisualElement> child);
    void HierarchyRemove(VisualElement* child);
    const std::vector<std::shared_ptr<VisualElement>>& hierarchyChildren() const { return children_; }
    VisualElement* parent() const { return parent_; }
    bool Contains(const VisualElement* descendant) const;
    // The panel the element is in (through its root), or none.
    Panel* panel() const;

    // style classes
    void AddToClassList(std::string_view className);
    void RemoveFromClassList(std::string_view className);
    void EnableInClassList(std::string_view className, bool enable);
    bool ClassListContains(std::string_view className) const;
    const std::vector<std::string>& GetClasses() const { return classes_; }

    // enabled state: a disabled element and its subtree take no pointer events.
    void SetEnabled(bool enabled) { enabledSelf_ = enabled; }
    bool enabledSelf() const { return enabledSelf_; }
    bool enabledInHierarchy() const;
    // Whether the element and its ancestors are displayed.
    bool displayedInHierarchy() const;

    // query: the first element of the subtree (this one included, depth first) with the name
    // and class (an empty text matches any) that is a T.
    template <class T = VisualElement>
    std::shared_ptr<T> Q(std::string_view elementName = {}, std::string_view className = {}) {
        std::shared_ptr<T> found;
        Walk([&](VisualElement& e) {
            if (!Matches(e, elementName, className)) return true;
            if (auto typed = std::dynamic_pointer_cast<T>(e.shared_from_this())) {
                found = std::move(typed);
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T = VisualElement>
    std::vector<std::shared_ptr<T>> Query(std::string_view elementName = {}, std::string_view className = {}) {
        std::vector<std::shared_ptr<T>> out;
        Walk([&](VisualElement& e) {
            if (Matches(e, elementName, className))
                if (auto typed = std::dynamic_pointer_cast<T>(e.shared_from_this())) out.push_back(std::move(typed));
            return true;
        });
        return out;
    }
    // Visits the subtree depth first (this element first) until `visit` returns false.
    bool Walk(const std::function<bool(VisualElement&)>& visit);

    // layout results: `layout` relative to the parent's border box, `worldBound` in panel
    // coordinates (scroll offsets applied).
    const Rect& layout() const { return layout_; }
    const Rect& worldBound() const { return worldBound_; }
    // The text colour and size after inheritance.
    Color resolvedColor() const;
    float resolvedFontSize() const;
    float resolvedOpacity() const;

    // events
    uint64_t RegisterGeometryChanged(std::function<void(const GeometryChangedEvent&)> handler);
    void UnregisterGeometryChanged(uint64_t id);
    uint64_t RegisterPointer(std::function<void(PointerEvent&)> handler);
    void UnregisterPointer(uint64_t id);
    // Called for a pointer event whose target is this element or a descendant (bubbling up).
    virtual void HandlePointer(PointerEvent& event);

    Schedule& schedule() { return schedule_; }

    // Layout hooks: the size of the element's own content (text) for an available width, and a
    // control's own placement of its children (scroll views, list views).
    virtual Vector2 MeasureContent(float availableWidth) const;
    virtual bool LaysOutChildren() const { return false; }
    virtual void LayoutChildren(const Rect& /*contentBox*/) {}
    // The text this element draws (labels, buttons), for the painter.
    virtual const std::string* drawnText() const { return nullptr; }

    // Panel-internal.
    void SetLayout(const Rect& rect);
    void SetWorldBound(const Rect& rect) { worldBound_ = rect; }
    void NotifyGeometry();
    void set_panelRoot(Panel* panel) { panel_ = panel; }

private:
    static bool Matches(const VisualElement& e, std::string_view elementName, std::string_view className);

    VisualElement* parent_ = nullptr;
    Panel* panel_ = nullptr;  // set on the root of a panel only
    std::vector<std::shared_ptr<VisualElement>> children_;
    std::vector<std::string> classes_;
    bool enabledSelf_ = true;
    Rect layout_{0, 0, 0, 0};
    Rect worldBound_{0, 0, 0, 0};
    Rect notifiedRect_{0, 0, 0, 0};
    bool everLaidOut_ = false;
    Schedule schedule_;
    uint64_t nextHandler_ = 0;
    std::vector<std::pair<uint64_t, std::function<void(const GeometryChangedEvent&)>>> geometryHandlers_;
    std::vector<std::pair<uint64_t, std::function<void(PointerEvent&)>>> pointerHandlers_;
};

template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace engine::uitk
