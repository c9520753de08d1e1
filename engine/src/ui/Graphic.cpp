// Graphics: the hit test, tints, and the text's layout estimate. The sprite and texture parts
// that need the renderer's types are in RenderBridge.cpp.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cctype>

#include "ui/UIRuntime.h"
#include "engine/math/Mathf.h"

namespace engine {

// ---- Graphic ------------------------------------------------------------------------------------

Canvas* Graphic::canvas() const {
    // Starts at the graphic's own object and takes the nearest canvas that is active and enabled.
    // A disabled one is passed over in favour of one further out, and without any the result is
    // null, which RaycastAll skips.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float, bool, bool useAlpha) {
    // Without useAlpha the alpha already in tint_ stays. The graphic's own color_ isn't touched,
    // as the tint is multiplied in later.
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) {
    tint_.a = alpha;
}

Color Graphic::renderedColor() const {
    Color c = color_ * tint_;
    // Group alpha multiplies on top of the other two: a color alpha of 0.5, a tint of 0.5 and a
    // group alpha of 0.5 give 0.125.
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    // Just the rectangle is tested, so transparent areas inside it count as hit.
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

void Graphic::OnComponentEnabledChanged(bool enabled) {
    if (enabled)
        ui::Graphics().Add(this);
    else
        ui::Graphics().Remove(this);
    // Needed both ways, since the graphic's sizes join or leave the layout.
    SetLayoutDirty();
}

void Graphic::OnBeforeDestroy() {
    // The registry holds raw pointers, and hit testing would follow a dangling one.
    ui::Graphics().Remove(this);
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

// ---- Image --------------------------------------------------------------------------------------

void Image::set_fillAmount(float amount) {
    fillAmount_ = Mathf::Clamp01(amount);
}

// ---- Text ---------------------------------------------------------------------------------------

namespace {

// A rich-text tag: "<name>", "<name=value>" or "</name>", the name made of letters.
size_t TagLength(const std::string& s, size_t at) {
    // `at` is the index of the '<'. The result is the length with both brackets, or 0 if this is
    // no tag: "<b>" gives 3, "</b>" 4, "a < b" 0. A second '<' before the '>' also gives 0.
    size_t i = at + 1;
    if (i < s.size() && s[i] == '/') ++i;
    const size_t nameStart = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    if (i == nameStart) return 0;
    if (i < s.size() && s[i] == '=')
        while (i < s.size() && s[i] != '>' && s[i] != '<') ++i;
    return i < s.size() && s[i] == '>' ? i - at + 1 : 0;
}

size_t CodePoints(std::string_view s) {
    // Counts the bytes that don't continue a UTF-8 sequence, so a two-byte letter is one.
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void Text::set_text(std::string text) {
    // Equal text skips the layout rebuild.
    if (text == text_) return;
    text_ = std::move(text);
    SetLayoutDirty();
}

void Text::set_fontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    SetLayoutDirty();
}

std::string Text::VisibleText() const {
    if (!richText_) return text_;
    std::string out;
    out.reserve(text_.size());
    for (size_t i = 0; i < text_.size();) {
        if (text_[i] == '<')
            if (const size_t n = TagLength(text_, i)) {
                i += n;
                continue;
            }
        // A '<' that opens no tag is copied as ordinary text.
        out += text_[i++];
    }
    return out;
}

float Text::preferredWidth() const {
    const std::string visible = VisibleText();
    size_t longest = 0;
    size_t start = 0;
    // The `<=` lets empty text and an empty last line pass once; start then becomes size + 1 and
    // the loop ends.
    while (start <= visible.size()) {
        const size_t end = std::min(visible.find('\n', start), visible.size());
        longest = std::max(longest, CodePoints(std::string_view(visible).substr(start, end - start)));
        start = end + 1;
    }
    // Estimates half the font size per character of the longest line: 5 characters at size 20 give
    // 50.
    return static_cast<float>(longest) * static_cast<float>(fontSize_) * 0.5f;
}

float Text::preferredHeight() const {
    const std::string visible = VisibleText();
    // Empty text still counts as one line.
    const auto lines = 1 + std::count(visible.begin(), visible.end(), '\n');
    return static_cast<float>(lines) * static_cast<float>(fontSize_) * 1.2f;
}

}  // namespace engine
