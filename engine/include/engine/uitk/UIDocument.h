// The toolkit's documents: a VisualTreeAsset (the JSON form of a visual tree, a settings asset
// loaded through Resources), PanelSettings (reference DPI, sorting order), the Panel that holds a
// shown tree, lays it out, routes the pointer to it and runs its schedules, and the UIDocument
// component that shows an asset's tree in a panel while it is enabled. Each frame the toolkit
// system routes the pointer at frame start (topmost panel first, by sorting order) and runs
// schedules and layout in the late update; the engine's UI painter draws DrawList() over the Canvas UI
// whenever the screen picture is drawn (a window shows it; headless nothing is painted). Main thread.
//
// The tree's JSON form, one object per element (every key optional):
//   {"type":"Slider","name":"ConsolePosSlider","classes":["a"],"text":"...","label":"...",
//    "low":0,"high":100,"value":34,"style":{"flexDirection":"row","width":"34%","height":40,
//    "flexGrow":1,"flexShrink":1,"padding":2,"margin":[1,2,1,2],"position":"absolute","left":0,"right":4,
//    "display":"none","backgroundColor":[0,0,0,0.5],"color":[1,1,1,1],"fontSize":12,
//    "overflow":"hidden","opacity":1},"children":[...]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/uitk/Controls.h"

namespace engine::uitk {

class VisualTreeAsset : public ScriptableObject {
public:
    Json root;  // the tree's JSON form (header)
    // A new tree made from `root`: a plain container holding the authored root. Unknown element
    // types are logged and made plain containers; a tree deeper than kMaxDepth or with more than
    // kMaxElements elements is cut there with an error.
    std::shared_ptr<VisualElement> CloneTree() const;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxElements = 20000;
    // One element (and its subtree) from its JSON form.
    static std::shared_ptr<VisualElement> Build(const Json& node);
};

class PanelSettings : public ScriptableObject {
public:
    float referenceDpi = 96.0f;
    float sortingOrder = 0.0f;
};

// One item of what the painter draws, in drawing order (parents before children), in screen
// pixels (origin top-left, y down).
struct DrawItem {
    const VisualElement* element = nullptr;
    Rect rect;
    Rect content;  // inside the border and the padding: where the text goes
    Rect clip;     // draw only inside
    Color background;
    Color border;
    Edges borderWidth;  // screen pixels
    const std::string* text = nullptr;  // valid until the tree changes
    Color textColor;
    float fontSize = 12.0f;
    float opacity = 1.0f;  // combined with the ancestors'
    bool enabled = true;
    // A slider's track: the share of it from its start (left, or top) up to the value, 0..1;
    // -1 for every other element.
    float fill = -1.0f;
    bool fillVertical = false;  // a vertical slider's track fills downwards
    bool centreText = false;    // buttons centre their text, other elements start it top-left
};

class Panel {
public:
    Panel();
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const std::shared_ptr<VisualElement>& visualTree() const { return root_; }
    void set_visualTree(std::shared_ptr<VisualElement> root);
    PanelSettings* settings = nullptr;
    float sortingOrder() const { return settings ? settings->sortingOrder : 0.0f; }
    // Panel pixels per screen pixel: reference DPI over the screen's DPI (1 when either is 0).
    float scale() const;
    Vector2 size() const;  // the screen in panel pixels

    // Lays the tree out over the whole screen and raises geometry-changed events.
    void Layout();
    // Runs schedules and typing for one frame of real time, then lays out.
    void Update(float deltaSeconds);
    // The topmost pickable, enabled element under a panel point, or none.
    VisualElement* Pick(Vector2 panelPosition) const;
    // Sends a pointer event at a panel point: to the capturing element, else to the picked one,
    // bubbling to its ancestors. Returns whether an element took it.
    bool SendPointer(PointerEventType type, Vector2 panelPosition, int pointerId = 0);
    void CapturePointer(VisualElement* element);
    void ReleasePointer(VisualElement* element);
    VisualElement* focused() const { return focused_.lock().get(); }
    void set_focused(VisualElement* element);
    // Appends what to draw, in screen pixels.
    void AppendDrawList(std::vector<DrawItem>& out) const;

    // Every live panel, lowest sorting order first.
    static std::vector<Panel*> All();

private:
    std::shared_ptr<VisualElement> root_;
    std::weak_ptr<VisualElement> capture_;
    std::weak_ptr<VisualElement> focused_;
};

// Shows `visualTreeAsset` in a panel while enabled; the tree is made anew at each enabling.
class UIDocument : public Behaviour {
public:
    UIDocument();
    ~UIDocument() override;

    VisualTreeAsset* visualTreeAsset() const { return asset_; }
    // A new asset while enabled shows its tree at once.
    void set_visualTreeAsset(VisualTreeAsset* asset);
    PanelSettings* panelSettings() const { return panel_->settings; }
    void set_panelSettings(PanelSettings* settings) { panel_->settings = settings; }
    // The shown tree's root (none while disabled or without an asset).
    VisualElement* rootVisualElement() const;
    Panel* panel() const { return panel_.get(); }

protected:
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;

private:
    void ShowTree();
    VisualTreeAsset* asset_ = nullptr;
    std::unique_ptr<Panel> panel_;
};

// Makes an element of a kind that layout files name by its type.
using VisualElementFactory = std::shared_ptr<VisualElement> (*)();
// Lets layout files name `typeName` (a later registration replaces an earlier one).
void RegisterElementFactory(const std::string& typeName, VisualElementFactory factory);

class RuntimePanelUtils {
public:
    // A screen point (origin bottom-left, y up, pixels) in the panel's coordinates.
    static Vector2 ScreenToPanel(const Panel& panel, Vector2 screenPosition);
};

// Everything the live panels draw this frame, lowest sorting order first.
std::vector<DrawItem> DrawList();

// Engine-internal: registers the toolkit's frame system (again after an engine restart).
void EnsureInstalled();

}  // namespace engine::uitk
