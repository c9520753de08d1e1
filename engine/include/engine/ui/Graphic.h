// Graphic: a visible UI element (colour, whether pointer hits stop at it) and its kinds: Image
// (a sprite, simple or filled), RawImage (a texture and a region of it) and Text (a string kept
// exactly as set, rich-text tags included). Nothing is drawn here; the renderer reads these.
// Owned by their game object; main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"

namespace engine {

class Sprite;
class Texture2D;

class Graphic : public UIBehaviour {
public:
    Color color() const { return color_; }
    virtual void set_color(Color color) { color_ = color; }
    // Off: pointer hits pass through this element.
    bool raycastTarget() const { return raycastTarget_; }
    void set_raycastTarget(bool value) { raycastTarget_ = value; }
    // The nearest canvas above (or on) it, nullptr when none.
    Canvas* canvas() const;

    // The colour transitions multiply in (a control's state tint, a toggle's checkmark fade),
    // kept apart from `color`. Headless: takes effect at once, whatever the duration.
    Color tint() const { return tint_; }
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // color × tint × the alpha of the canvas groups above.
    Color renderedColor() const;

    // Whether a pointer at the screen point hits this element (inside its rectangle).
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

protected:
    void OnComponentEnabledChanged(bool enabled) override;
    void OnBeforeDestroy() override;
    // Its preferred size changed: the layout that places it must run again.
    void SetLayoutDirty();

private:
    friend struct detail::UIReflect;
    Color color_ = Color::white;
    bool raycastTarget_ = true;
    Color tint_ = Color::white;
};

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Sprite* sprite() const;
    void set_sprite(Sprite* sprite);
    // Sets the sprite named like "Icons/coin"; an unknown name logs an error, keeps the current
    // sprite and returns false.
    bool SetSprite(std::string_view name);
    Type type() const { return type_; }
    void set_type(Type type) { type_ = type; }
    // 0..1 (clamped); how much of a Filled image shows.
    float fillAmount() const { return fillAmount_; }
    void set_fillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void set_fillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const { return fillOrigin_; }
    void set_fillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void set_fillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool preserveAspect() const { return preserveAspect_; }
    void set_preserveAspect(bool value) { preserveAspect_ = value; }
    // Sizes the rectangle to the sprite's size in pixels.
    void SetNativeSize();

    // Layout: the sprite's size is the preferred size.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    friend struct detail::UIReflect;
    Ref<Sprite> sprite_;
    Type type_ = Type::Simple;
    float fillAmount_ = 1.0f;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

class RawImage : public Graphic {
public:
    Texture2D* texture() const;
    void set_texture(Texture2D* texture);
    // The part of the texture shown, in texture coordinates (0..1).
    Rect uvRect() const { return uvRect_; }
    void set_uvRect(Rect rect) { uvRect_ = rect; }

private:
    friend struct detail::UIReflect;
    Ref<Texture2D> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

class Text : public Graphic, public ILayoutElement {
public:
    // Wrap: lines break at the rectangle's width; Overflow: a line runs past it.
    enum class HorizontalWrapMode { Wrap, Overflow };

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor alignment) { alignment_ = alignment; }
    // Whether tags like <color=#fff> and <size=30> format the text (they stay in `text` either way).
    bool richText() const { return richText_; }
    void set_richText(bool value) { richText_ = value; }
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void set_horizontalOverflow(HorizontalWrapMode mode) { horizontalOverflow_ = mode; }
    // Best fit: the largest size from resizeTextMaxSize down to resizeTextMinSize at which the
    // text fits its rectangle is drawn (the font size itself is kept).
    bool resizeTextForBestFit() const { return resizeTextForBestFit_; }
    void set_resizeTextForBestFit(bool value) { resizeTextForBestFit_ = value; }
    int resizeTextMinSize() const { return resizeTextMinSize_; }
    void set_resizeTextMinSize(int size) { resizeTextMinSize_ = size; }
    int resizeTextMaxSize() const { return resizeTextMaxSize_; }
    void set_resizeTextMaxSize(int size) { resizeTextMaxSize_ = size; }

    // The text without its rich-text tags (when richText is on).
    std::string VisibleText() const;
    // Layout: an estimate from the font size (half of it per character, 1.2 of it per line),
    // since no font is loaded headless.
    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    friend struct detail::UIReflect;
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    bool resizeTextForBestFit_ = false;
    int resizeTextMinSize_ = 10;
    int resizeTextMaxSize_ = 40;
};

}  // namespace engine
