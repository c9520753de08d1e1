// Type registrations of the UI and their serialised fields. The fields that refer to renderer
// types (sprites, textures, cameras) are declared in RenderBridge.cpp.
#include "ui/UIReflect.h"
#include "engine/math/MathJson.h"

namespace engine {

namespace detail {

// A rectangle value read or copied directly: first takes over any outside move, then asks for a
// fresh placement from the anchored position once the object's parent is settled.
FieldInfo UIReflect::RectField(std::string name, Vector2 RectTransform::*member) {
    // The entry is filled in by hand: a plain member pointer could store the value but could not
    // set the placement flags that go with it.
    FieldInfo f;
    f.name = std::move(name);
    f.cppType = typeid(Vector2);
    // Tests f.name because the parameter has just been moved from. The spelling must match the one
    // passed in RectTransformFields, or the anchored position would be handled as an ordinary
    // member.
    const bool anchored = f.name == "anchoredPosition";
    // The anchored position is read through its accessor, so that an outside move is reflected in
    // what gets written; the other four values come straight from the member.
    f.toJson = [member, anchored](const void* obj, const ReferenceResolver*) {
        const auto* rt = static_cast<const RectTransform*>(obj);
        return Json(anchored ? rt->anchoredPosition() : rt->*member);
    };
    // Shared by the JSON and copy paths so that both leave the same state behind. The accessor's
    // result is dropped, as the call is made for its effect. It has to come before the write, so
    // that the new value is the last one stored, and before the flags, which describe the state
    // after the write.
    auto store = [member](RectTransform* rt, Vector2 value) {
        rt->anchoredPosition();  // takes over an outside move first
        rt->*member = value;
        rt->placed_ = false;
        rt->fromAnchored_ = true;
        RectTransform::NoteRectChange();
    };
    // Parses into a local that starts from the current value, so a component that from_json leaves
    // alone keeps what it had. If from_json throws, store is never reached and the parsed value
    // does not go in half-written.
    f.fromJson = [member, anchored, store](void* obj, const Json& j, const ReferenceResolver*) {
        auto* rt = static_cast<RectTransform*>(obj);
        Vector2 value = anchored ? rt->anchoredPosition() : rt->*member;
        from_json(j, value);
        store(rt, value);
    };
    // The source is read through the same accessor as for JSON, so a copy carries the source's
    // up-to-date anchored position. A Vector2 refers to no object, so the remap is not needed.
    f.copy = [member, anchored, store](void* dst, const void* src, const ObjectRemap&) {
        const auto* from = static_cast<const RectTransform*>(src);
        store(static_cast<RectTransform*>(dst), anchored ? from->anchoredPosition() : from->*member);
    };
    return f;
}

// All five go through RectField, so writing any one of them requests a new placement: setting just
// the pivot still leaves placed_ false and fromAnchored_ true. A rectangle value added with
// type.Field would skip that step.
void UIReflect::RectTransformFields(TypeInfo& type) {
    type.fields.push_back(RectField("anchorMin", &RectTransform::anchorMin_));
    type.fields.push_back(RectField("anchorMax", &RectTransform::anchorMax_));
    type.fields.push_back(RectField("anchoredPosition", &RectTransform::anchoredPosition_));
    type.fields.push_back(RectField("sizeDelta", &RectTransform::sizeDelta_));
    type.fields.push_back(RectField("pivot", &RectTransform::pivot_));
}

// The string is the key used for the field and is independent of the member's name, so a member
// can be renamed freely while a changed string no longer matches data authored with the old one.
// Enum fields go by name: "ScaleWithScreenSize" is at index 1 of its list and is read as value 1.
void UIReflect::CanvasScalerFields(TypeInfo& type) {
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode_)
        .Field("scaleFactor", &CanvasScaler::scaleFactor_)
        .Field("referenceResolution", &CanvasScaler::referenceResolution_)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode_)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
}

void UIReflect::CanvasGroupFields(TypeInfo& type) {
    type.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

// Registered once on the base; Image, RawImage and Text name Graphic as their base and leave these
// two to it.
void UIReflect::GraphicFields(TypeInfo& type) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

void UIReflect::TextFields(TypeInfo& type) {
    type.Field("text", &Text::text_)
        .Field("fontSize", &Text::fontSize_)
        .Field("alignment", &Text::alignment_)
        .Field("richText", &Text::richText_)
        .Field("horizontalOverflow", &Text::horizontalOverflow_)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit_)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize_)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize_);
}

// Button, Toggle, Slider and InputField build on this set, so their own functions list just what
// they add.
void UIReflect::SelectableFields(TypeInfo& type) {
    type.Field("interactable", &Selectable::interactable_)
        .Field("transition", &Selectable::transition_)
        .Field("colors", &Selectable::colors_)
        .Field("targetGraphic", &Selectable::targetGraphic_);
}

void UIReflect::ButtonFields(TypeInfo& type) {
    type.Field("onClick", &Button::onClick);
}

void UIReflect::ToggleFields(TypeInfo& type) {
    type.Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group_)
        .Field("graphic", &Toggle::graphic_)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void UIReflect::ToggleGroupFields(TypeInfo& type) {
    type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff_);
}

// The fields are bound to the stored members, not to setters, so this registration applies no
// range or rounding of its own to value.
void UIReflect::SliderFields(TypeInfo& type) {
    type.Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("direction", &Slider::direction_)
        .Field("fillRect", &Slider::fillRect_)
        .Field("handleRect", &Slider::handleRect_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

// The content type is kept by name, for example "Password" for value 7, counting from "Standard"
// at 0.
void UIReflect::InputFieldFields(TypeInfo& type) {
    type.Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("contentType", &InputField::contentType_)
        .Field("textComponent", &InputField::textComponent_)
        .Field("placeholder", &InputField::placeholder_)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("onSubmit", &InputField::onSubmit);
}

void UIReflect::ScrollRectFields(TypeInfo& type) {
    type.Field("content", &ScrollRect::content_)
        .Field("viewport", &ScrollRect::viewport_)
        .Field("horizontal", &ScrollRect::horizontal_)
        .Field("vertical", &ScrollRect::vertical_)
        .Field("movementType", &ScrollRect::movementType_)
        .Field("elasticity", &ScrollRect::elasticity_)
        .Field("inertia", &ScrollRect::inertia_)
        .Field("decelerationRate", &ScrollRect::decelerationRate_)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

void UIReflect::LayoutGroupFields(TypeInfo& type) {
    type.Field("padding", &LayoutGroup::padding_).Field("childAlignment", &LayoutGroup::childAlignment_);
}

// Holds what the horizontal and vertical groups have in common, which is why their own
// registrations have empty bodies.
void UIReflect::HorizontalOrVerticalLayoutGroupFields(TypeInfo& type) {
    using G = HorizontalOrVerticalLayoutGroup;
    type.Field("spacing", &G::spacing_)
        .Field("childForceExpandWidth", &G::childForceExpandWidth_)
        .Field("childForceExpandHeight", &G::childForceExpandHeight_)
        .Field("childControlWidth", &G::childControlWidth_)
        .Field("childControlHeight", &G::childControlHeight_);
}

// The grid has its own spacing_ member. Its key matches the one in the horizontal and vertical
// groups without a clash, as neither class derives from the other.
void UIReflect::GridLayoutGroupFields(TypeInfo& type) {
    type.Field("startCorner", &GridLayoutGroup::startCorner_)
        .Field("startAxis", &GridLayoutGroup::startAxis_)
        .Field("cellSize", &GridLayoutGroup::cellSize_)
        .Field("spacing", &GridLayoutGroup::spacing_)
        .Field("constraint", &GridLayoutGroup::constraint_)
        .Field("constraintCount", &GridLayoutGroup::constraintCount_);
}

// Both axes draw on the same list of names, where "PreferredSize" is value 2.
void UIReflect::ContentSizeFitterFields(TypeInfo& type) {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit_)
        .Field("verticalFit", &ContentSizeFitter::verticalFit_);
}

void UIReflect::LayoutElementFields(TypeInfo& type) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout_)
        .Field("minWidth", &LayoutElement::minWidth_)
        .Field("minHeight", &LayoutElement::minHeight_)
        .Field("preferredWidth", &LayoutElement::preferredWidth_)
        .Field("preferredHeight", &LayoutElement::preferredHeight_)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth_)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight_)
        .Field("layoutPriority", &LayoutElement::layoutPriority_);
}

// The key differs from the member name here: data says firstSelectedGameObject while the member is
// firstSelected_.
void UIReflect::EventSystemFields(TypeInfo& type) {
    type.Field("firstSelectedGameObject", &EventSystem::firstSelected_)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold_);
}

}  // namespace detail

using detail::UIReflect;

// Each registration gives the C++ type, its registered name and its base, and the body receives
// the entry as type. The bodies go through UIReflect because that struct, not the registration
// code, has access to the private members. Within this file every base is registered ahead of the
// types that name it; keep to that order when adding one.
ENGINE_REGISTER(RectTransform, "Engine.RectTransform", Transform) {
    UIReflect::RectTransformFields(type);
}
ENGINE_REGISTER(Canvas, "Engine.Canvas", Behaviour) {
    UIReflect::CanvasFields(type);
}
ENGINE_REGISTER(CanvasGroup, "Engine.CanvasGroup", Behaviour) {
    UIReflect::CanvasGroupFields(type);
}
// Adds no fields of its own, but gives the UI components below a common registered base.
ENGINE_REGISTER(UIBehaviour, "Engine.EventSystems.UIBehaviour", MonoBehaviour) {
    type.Abstract();
}
// The empty body means that this type adds no fields to those of its base.
ENGINE_REGISTER(GraphicRaycaster, "Engine.UI.GraphicRaycaster", UIBehaviour) {}
ENGINE_REGISTER(CanvasScaler, "Engine.UI.CanvasScaler", UIBehaviour) {
    UIReflect::CanvasScalerFields(type);
}
// Abstract and still with fields: the mark concerns the type itself, while the fields serve the
// graphics derived from it.
ENGINE_REGISTER(Graphic, "Engine.UI.Graphic", UIBehaviour) {
    type.Abstract();
    UIReflect::GraphicFields(type);
}
ENGINE_REGISTER(Image, "Engine.UI.Image", Graphic) {
    UIReflect::ImageFields(type);
}
ENGINE_REGISTER(RawImage, "Engine.UI.RawImage", Graphic) {
    UIReflect::RawImageFields(type);
}
ENGINE_REGISTER(Text, "Engine.UI.Text", Graphic) {
    UIReflect::TextFields(type);
}
// Not marked abstract, unlike Graphic and LayoutGroup, although it too is a base for other types.
ENGINE_REGISTER(Selectable, "Engine.UI.Selectable", UIBehaviour) {
    UIReflect::SelectableFields(type);
}
ENGINE_REGISTER(Button, "Engine.UI.Button", Selectable) {
    UIReflect::ButtonFields(type);
}
ENGINE_REGISTER(ToggleGroup, "Engine.UI.ToggleGroup", UIBehaviour) {
    UIReflect::ToggleGroupFields(type);
}
ENGINE_REGISTER(Toggle, "Engine.UI.Toggle", Selectable) {
    UIReflect::ToggleFields(type);
}
ENGINE_REGISTER(Slider, "Engine.UI.Slider", Selectable) {
    UIReflect::SliderFields(type);
}
ENGINE_REGISTER(InputField, "Engine.UI.InputField", Selectable) {
    UIReflect::InputFieldFields(type);
}
ENGINE_REGISTER(ScrollRect, "Engine.UI.ScrollRect", UIBehaviour) {
    UIReflect::ScrollRectFields(type);
}
ENGINE_REGISTER(LayoutGroup, "Engine.UI.LayoutGroup", UIBehaviour) {
    type.Abstract();
    UIReflect::LayoutGroupFields(type);
}
// A middle layer: padding and child alignment come from LayoutGroup, spacing and the child size
// flags are added here, and the two types after it add nothing more.
ENGINE_REGISTER(HorizontalOrVerticalLayoutGroup, "Engine.UI.HorizontalOrVerticalLayoutGroup", LayoutGroup) {
    type.Abstract();
    UIReflect::HorizontalOrVerticalLayoutGroupFields(type);
}
ENGINE_REGISTER(HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup", HorizontalOrVerticalLayoutGroup) {}
ENGINE_REGISTER(VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup", HorizontalOrVerticalLayoutGroup) {}
ENGINE_REGISTER(GridLayoutGroup, "Engine.UI.GridLayoutGroup", LayoutGroup) {
    UIReflect::GridLayoutGroupFields(type);
}
ENGINE_REGISTER(ContentSizeFitter, "Engine.UI.ContentSizeFitter", UIBehaviour) {
    UIReflect::ContentSizeFitterFields(type);
}
ENGINE_REGISTER(LayoutElement, "Engine.UI.LayoutElement", UIBehaviour) {
    UIReflect::LayoutElementFields(type);
}
// The registered name is a plain string apart from the C++ namespace: this type and UIBehaviour
// use the "Engine.EventSystems." prefix, though both classes sit in namespace engine like the
// rest.
ENGINE_REGISTER(EventSystem, "Engine.EventSystems.EventSystem", UIBehaviour) {
    UIReflect::EventSystemFields(type);
}

}  // namespace engine
