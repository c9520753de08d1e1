// Documents: the visual tree's JSON form, panel settings and the document component.
#include "engine/uitk/UIDocument.h"

#include <map>

#include "engine/diag/Debug.h"
#include "engine/math/MathJson.h"

namespace engine::uitk {

ENGINE_REGISTER(VisualTreeAsset, "Engine.VisualTreeAsset", ScriptableObject) {
    type.Field("root", &VisualTreeAsset::root);
}
ENGINE_REGISTER(PanelSettings, "Engine.PanelSettings", ScriptableObject) {
    type.Field("referenceDpi", &PanelSettings::referenceDpi).Field("sortingOrder", &PanelSettings::sortingOrder);
}
ENGINE_REGISTER(UIDocument, "Engine.UIDocument", Behaviour) {}

namespace {

// The map lives inside the function so that it is built on first use. Factories register from
// static initialisers in other source files, whose order relative to this one is not fixed, and a
// plain global map might not exist yet when they run.
std::map<std::string, VisualElementFactory>& Factories() {
    static std::map<std::string, VisualElementFactory> factories;
    return factories;
}

// Registered factories are looked up first, so one registered as "Label" replaces the built-in
// Label. An unknown type still yields a plain element, which keeps its children and style in the
// tree.
std::shared_ptr<VisualElement> MakeElement(const std::string& type) {
    if (auto found = Factories().find(type); found != Factories().end()) return found->second();
    if (type.empty() || type == "VisualElement") return Make<VisualElement>();
    if (type == "Label") return Make<Label>();
    if (type == "Button") return Make<Button>();
    if (type == "Slider") return Make<Slider>();
    if (type == "Toggle") return Make<Toggle>();
    if (type == "TextField") return Make<TextField>();
    if (type == "Foldout") return Make<Foldout>();
    if (type == "ScrollView") return Make<ScrollView>();
    if (type == "ListView") return Make<ListView>();
    Debug::LogError("Unknown UI element type \"" + type + "\" in a visual tree; made a plain element");
    return Make<VisualElement>();
}

// A number or numeric string means pixels and a trailing % means percent, so "50%" becomes
// Percent(50). std::stof reads only the leading number, so "12px" gives 12 pixels; text with no
// leading number makes it throw, and that ends in the error below.
Length ReadLength(const Json& j) {
    if (j.is_number()) return Length::Px(j.get<float>());
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "auto") return Length::Auto();
        try {
            if (!s.empty() && s.back() == '%') return Length::Percent(std::stof(s.substr(0, s.size() - 1)));
            return Length::Px(std::stof(s));
        } catch (const std::exception&) {
        }
    }
    Debug::LogError("A visual tree length must be a number, \"auto\" or \"<n>%\"; " + j.dump() + " read as auto");
    return Length::Auto();
}

// The JSON order is top, right, bottom, left, while Edges is filled left, top, right, bottom. Thus
// [1, 2, 3, 4] gives left 4, top 1, right 2, bottom 3. Any other shape returns default Edges.
Edges ReadEdges(const Json& j) {
    Edges e;
    if (j.is_number())
        e.All(j.get<float>());
    else if (j.is_array() && j.size() == 4)
        e = Edges{j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};  // top right bottom left
    return e;
}

Color ReadColor(const Json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4))
        return Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
    Color c;
    from_json(j, c);
    return c;
}

// Only the properties present are written, so the rest keep what the element's constructor chose.
// Keyword properties test for one word and take the other choice for anything else. A non-numeric
// value for a plain float property makes get throw.
void ReadStyle(const Json& j, Style& s) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        if (k == "width") s.width = ReadLength(v);
        else if (k == "height") s.height = ReadLength(v);
        else if (k == "flexGrow") s.flexGrow = v.get<float>();
        else if (k == "flexShrink") s.flexShrink = v.get<float>();
        else if (k == "flexDirection") s.flexDirection = v == "row" ? FlexDirection::Row : FlexDirection::Column;
        else if (k == "position") s.position = v == "absolute" ? Position::Absolute : Position::Relative;
        else if (k == "left") s.left = v.get<float>();
        else if (k == "top") s.top = v.get<float>();
        else if (k == "right") s.right = v.get<float>();
        else if (k == "bottom") s.bottom = v.get<float>();
        else if (k == "margin") s.margin = ReadEdges(v);
        else if (k == "padding") s.padding = ReadEdges(v);
        else if (k == "borderWidth") s.borderWidth = ReadEdges(v);
        else if (k == "borderColor") s.borderColor = ReadColor(v);
        else if (k == "backgroundColor") s.backgroundColor = ReadColor(v);
        else if (k == "color") s.color = ReadColor(v);
        else if (k == "fontSize") s.fontSize = v.get<float>();
        else if (k == "display") s.display = v == "none" ? DisplayStyle::None : DisplayStyle::Flex;
        else if (k == "opacity") s.opacity = v.get<float>();
        else if (k == "overflow") s.overflow = v == "hidden" ? Overflow::Hidden : Overflow::Visible;
        else Debug::LogWarning("Unknown style property \"" + k + "\" in a visual tree; ignored");
    }
}

// One instance is shared by the whole recursion, so the element limit counts the entire tree and
// not a single branch.
struct BuildState {
    int elements = 0;
    bool cut = false;
};

std::shared_ptr<VisualElement> BuildNode(const Json& node, int depth, BuildState& state) {
    if (!node.is_object()) return nullptr;
    // The root has depth 0, so kMaxDepth itself is still allowed. The depth test comes first and
    // short-circuits, so a node refused for its depth does not use up the element count.
    if (depth > VisualTreeAsset::kMaxDepth || ++state.elements > VisualTreeAsset::kMaxElements) {
        state.cut = true;
        return nullptr;
    }
    auto e = MakeElement(node.value("type", std::string()));
    e->name = node.value("name", std::string());
    if (auto c = node.find("classes"); c != node.end() && c->is_array())
        for (const auto& cls : *c)
            if (cls.is_string()) e->AddToClassList(cls.get<std::string>());
    if (auto s = node.find("style"); s != node.end()) ReadStyle(*s, e->style);
    const std::string text = node.value("text", std::string());
    if (auto* t = dynamic_cast<TextElement*>(e.get())) t->set_text(text);
    if (auto* t = dynamic_cast<Toggle*>(e.get())) t->set_text(text);
    if (auto* f = dynamic_cast<Foldout*>(e.get())) {
        f->set_text(text);
        f->SetValueWithoutNotify(node.value("value", true));
    }
    // The range is set before the value, and a missing "value" starts the slider at its low end.
    // With none of the three given, the slider runs from 0 to 10 and stands at 0.
    if (auto* slider = dynamic_cast<Slider*>(e.get())) {
        slider->set_lowValue(node.value("low", 0.0f));
        slider->set_highValue(node.value("high", 10.0f));
        slider->SetValueWithoutNotify(node.value("value", slider->lowValue()));
    }
    if (auto* field = dynamic_cast<BaseField<float>*>(e.get())) field->set_label(node.value("label", std::string()));
    // A Foldout takes its caption from "text" above, so it is kept out here; otherwise a missing
    // "label" would set an empty one on it.
    if (auto* field = dynamic_cast<BaseField<bool>*>(e.get()); field && !dynamic_cast<Foldout*>(e.get()))
        field->set_label(node.value("label", std::string()));
    // For a text field "text" is the initial content, and the caption comes from "label".
    if (auto* field = dynamic_cast<TextField*>(e.get())) {
        field->set_label(node.value("label", std::string()));
        field->SetValueWithoutNotify(text);
    }
    // Children that are not objects or exceed a limit come back null and are skipped. Add goes
    // through the element's content container, so children may land in an inner element.
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
        for (const auto& child : *ch)
            if (auto made = BuildNode(child, depth + 1, state)) e->Add(std::move(made));
    return e;
}

}  // namespace

// A later registration under the same name replaces the earlier one. An empty name is refused
// because MakeElement would find it for nodes that give no type, in place of the plain element.
void RegisterElementFactory(const std::string& typeName, VisualElementFactory factory) {
    if (typeName.empty() || !factory) {
        Debug::LogError("RegisterElementFactory: a UI element type needs a name and a factory; ignored");
        return;
    }
    Factories()[typeName] = factory;
}

// The limits only set a flag during the recursion, so a tree that exceeds them is reported once,
// however many nodes were dropped. The result is null when the node is not a JSON object.
std::shared_ptr<VisualElement> VisualTreeAsset::Build(const Json& node) {
    BuildState state;
    auto e = BuildNode(node, 0, state);
    if (state.cut)
        Debug::LogError("A visual tree is deeper than " + std::to_string(kMaxDepth) + " or holds more than " +
                        std::to_string(kMaxElements) + " elements; the rest is left out");
    return e;
}

// The elements are built anew from the JSON on each call, so two documents showing one asset do
// not share them. The container is returned even if the root yields nothing.
std::shared_ptr<VisualElement> VisualTreeAsset::CloneTree() const {
    auto container = Make<VisualElement>();
    container->name = name();
    container->AddToClassList("unity-template-container");
    container->pickingMode = PickingMode::Ignore;
    container->style.flexGrow = 1.0f;
    if (auto built = Build(root)) container->Add(std::move(built));
    return container;
}

// ---- document -----------------------------------------------------------------------------------

UIDocument::UIDocument() : panel_(std::make_unique<Panel>()) {}

UIDocument::~UIDocument() = default;

VisualElement* UIDocument::rootVisualElement() const {
    return panel_->visualTree().get();
}

// While the document is disabled the asset is only stored; OnComponentEnabledChanged shows it
// later. Setting the same asset again on an active document rebuilds the tree.
void UIDocument::set_visualTreeAsset(VisualTreeAsset* asset) {
    asset_ = asset;
    if (isActiveAndEnabled()) ShowTree();
}

void UIDocument::ShowTree() {
    panel_->set_visualTree(asset_ ? asset_->CloneTree() : nullptr);
}

// Disabling drops the tree and enabling builds a new one, so changes made to the elements at run
// time are lost and pointers into the old tree must be fetched again.
void UIDocument::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        ShowTree();
    else
        panel_->set_visualTree(nullptr);
}

void UIDocument::OnBeforeDestroy() {
    panel_->set_visualTree(nullptr);
}

}  // namespace engine::uitk
