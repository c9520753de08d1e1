// The registered fields of the UI types (what Instantiate copies and authored data sets), kept
// in one place with the JSON forms of the UI enumerations (their enumerator names; a number is
// read too). Engine-internal.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/EnumNames.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UI.h"

namespace engine {

namespace detail {

// Turns the UI enumerations into named JSON values and declares the per-type functions that list
// each UI type's fields. The primary template marks an enum as unknown; a specialisation made by
// the macro marks it known and holds its names. That flag switches on the FieldTraits
// specialisation near the end, which builds one name table per enum and uses it to write and read
// values. Code that registers a field of such an enum must include this header first, so that the
// specialisation is visible where the field's traits are instantiated.
template <class E>
struct UIEnumNames {
    static constexpr bool known = false;
};

// The array length is counted from the list itself, so adding a name needs no second edit. It
// specialises the template above, so it has to be used inside namespace detail.
#define ENGINE_UI_ENUM_NAMES(E, ...)                                                           \
    template <>                                                                                \
    struct UIEnumNames<E> {                                                                    \
        static constexpr bool known = true;                                                    \
        static constexpr std::array<const char*, std::size({__VA_ARGS__})> names{__VA_ARGS__}; \
    };

// Position is meaning in all these lists: the name at index i stands for the enumerator with value
// i. Here "MiddleCenter" is at index 4 and so maps to static_cast<TextAnchor>(4); a name inserted
// before it would shift it to 5.
ENGINE_UI_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                     "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight")
ENGINE_UI_ENUM_NAMES(RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
ENGINE_UI_ENUM_NAMES(CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
ENGINE_UI_ENUM_NAMES(CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
ENGINE_UI_ENUM_NAMES(Text::HorizontalWrapMode, "Wrap", "Overflow")
ENGINE_UI_ENUM_NAMES(Image::Type, "Simple", "Sliced", "Tiled", "Filled")
ENGINE_UI_ENUM_NAMES(Image::FillMethod, "Horizontal", "Vertical", "Radial90", "Radial180", "Radial360")
ENGINE_UI_ENUM_NAMES(Selectable::Transition, "None", "ColorTint", "SpriteSwap", "Animation")
ENGINE_UI_ENUM_NAMES(Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
ENGINE_UI_ENUM_NAMES(InputField::ContentType, "Standard", "Autocorrected", "IntegerNumber", "DecimalNumber",
                     "Alphanumeric", "Name", "EmailAddress", "Password", "Pin")
ENGINE_UI_ENUM_NAMES(ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped")
ENGINE_UI_ENUM_NAMES(GridLayoutGroup::Corner, "UpperLeft", "UpperRight", "LowerLeft", "LowerRight")
ENGINE_UI_ENUM_NAMES(GridLayoutGroup::Axis, "Horizontal", "Vertical")
ENGINE_UI_ENUM_NAMES(GridLayoutGroup::Constraint, "Flexible", "FixedColumnCount", "FixedRowCount")
ENGINE_UI_ENUM_NAMES(ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize")

#undef ENGINE_UI_ENUM_NAMES

// Declared a friend by every UI type; the registrations call these.
struct UIReflect {
    // Each function appends to the TypeInfo it is given. Being members of the befriended struct,
    // they can form pointers to private fields.
    static void RectTransformFields(TypeInfo& type);
    static void CanvasFields(TypeInfo& type);
    static void CanvasScalerFields(TypeInfo& type);
    static void CanvasGroupFields(TypeInfo& type);
    static void GraphicFields(TypeInfo& type);
    static void ImageFields(TypeInfo& type);
    static void RawImageFields(TypeInfo& type);
    static void TextFields(TypeInfo& type);
    static void SelectableFields(TypeInfo& type);
    static void ButtonFields(TypeInfo& type);
    static void ToggleFields(TypeInfo& type);
    static void ToggleGroupFields(TypeInfo& type);
    static void SliderFields(TypeInfo& type);
    static void InputFieldFields(TypeInfo& type);
    static void ScrollRectFields(TypeInfo& type);
    static void LayoutGroupFields(TypeInfo& type);
    static void HorizontalOrVerticalLayoutGroupFields(TypeInfo& type);
    static void GridLayoutGroupFields(TypeInfo& type);
    static void ContentSizeFitterFields(TypeInfo& type);
    static void LayoutElementFields(TypeInfo& type);
    static void EventSystemFields(TypeInfo& type);

private:
    // Builds a field entry by hand for the rectangle values, whose writes must also update
    // placement state.
    static FieldInfo RectField(std::string name, Vector2 RectTransform::*member);
};

}  // namespace detail

// Chosen when the flag is true; for other types the enable_if drops it without touching names,
// which the primary template lacks.
template <class E>
struct FieldTraits<E, std::enable_if_t<detail::UIEnumNames<E>::known>> {
    static constexpr const auto& names = detail::UIEnumNames<E>::names;
    // The enumerator names by value (0, 1, ...); a number outside them is refused.
    static const detail::EnumNames<E, true>& Mapping() {
        // Built on the first call and shared afterwards; initialisation of a local static is
        // thread-safe.
        static const detail::EnumNames<E, true> mapping = [] {
            detail::EnumNames<E, true> m;
            for (size_t i = 0; i < names.size(); ++i) m.names.emplace_back(static_cast<E>(i), names[i]);
            return m;
        }();
        return mapping;
    }
    // An enum value holds no object reference, so the resolver goes unused in both directions.
    static Json ToJson(const E& v, const ReferenceResolver*) { return Mapping().Write(v); }
    static void FromJson(E& v, const Json& j, const ReferenceResolver*) { v = Mapping().Read(j); }
    static void Copy(E& dst, const E& src, const ObjectRemap&) { dst = src; }
};

}  // namespace engine
