// Sprite: a rectangle of a texture with a pivot, as UI images and 2D renderers show it.
// Sprites: the sprite assets of the content folder, PNG files looked up by path without the
// extension (Sprites::Load("Icons/coin") reads content/Icons/coin.png), each loaded once and kept
// (with its texture) for the life of the process. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite final : public Object {
public:
    Sprite() = default;

    // A new engine-owned sprite (see AssetStore) over `rect` (pixels, from the bottom-left) of the
    // texture; pivot is normalised to the rectangle (0.5, 0.5 is its centre). A rectangle outside
    // the texture logs an error and gives nullptr.
    static Sprite* Create(Texture2D* texture, const Rect& rect, Vector2 pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    // In pixels, from the rectangle's bottom-left corner.
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units, centred on the pivot.
    Bounds bounds() const;

private:
    friend class Sprites;
    // Checks the rectangle against the texture and fills the sprite; false (and an error) when it
    // does not fit.
    static bool Fill(Sprite& sprite, Texture2D* texture, const Rect& rect, Vector2 pivot,
                     float pixelsPerUnit);

    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};

class Sprites {
public:
    // nullptr (and a warning) when there is no such PNG or it does not decode.
    static Sprite* Load(std::string_view path);
    // Tests: forgets every loaded sprite and its texture.
    static void UnloadAll();
};

}  // namespace engine
