/*
 * Builds sprites from a region of a texture and keeps those loaded by path. Create and Load both
 * fill a sprite through Fill; Create hands the result to AssetStore, while Load keeps it with its
 * texture in a cache until UnloadAll.
 */
#include "engine/render/Sprite.h"

#include <map>

#include "engine/render/AssetStore.h"
#include "engine/diag/Debug.h"
#include "engine/storage/Resources.h"

namespace engine {

bool Sprite::Fill(Sprite& sprite, Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return false;
    }
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
        Debug::LogError("Sprite.Create: the rectangle lies outside the texture '" + texture->name() + "'",
                        texture);
        return false;
    }
    sprite.set_name(texture->name());
    sprite.texture_ = texture;
    sprite.rect_ = rect;
    // The pivot arrives as a fraction of the rectangle and is stored in pixels: (0.5, 0.5) on a 64
    // x 32 rectangle becomes (32, 16).
    sprite.pivot_ = Vector2(pivot.x * rect.width, pivot.y * rect.height);
    // Keeps the divisor in bounds() above zero.
    sprite.pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return true;
}

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    if (!Fill(*sprite, texture, rect, pivot, pixelsPerUnit)) return nullptr;
    return static_cast<Sprite*>(AssetStore::Adopt(std::move(sprite)));
}

// The box is relative to the pivot. A 200 x 100 rectangle at 100 pixels per unit measures 2 x 1;
// with pivot (0, 0) its centre is (1, 0.5), with a central pivot (0, 0).
Bounds Sprite::bounds() const {
    const Vector2 size(rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_);
    const Vector2 offset(pivot_.x / pixelsPerUnit_, pivot_.y / pixelsPerUnit_);
    return Bounds(Vector3(size.x * 0.5f - offset.x, size.y * 0.5f - offset.y, 0), Vector3(size.x, size.y, 0));
}

namespace {

// Members are destroyed in reverse order, so the sprite goes before the texture it points to.
struct LoadedSprite {
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite;
};

std::map<std::string, LoadedSprite, std::less<>>& Cache() {
    static std::map<std::string, LoadedSprite, std::less<>> cache;
    return cache;
}

}  // namespace

Sprite* Sprites::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second.sprite.get();
    const std::string name(path);
    std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes(name + ".png");
    // Covers a path that already carries its extension. Failures are not cached, so a later call
    // tries again.
    if (!bytes) bytes = Resources::LoadBytes(name);
    if (!bytes) {
        Debug::LogWarning("Sprites.Load: no sprite '" + name + "' in the content folder");
        return nullptr;
    }
    auto texture = std::make_unique<Texture2D>();
    if (!texture->LoadImage(*bytes)) {
        Debug::LogWarning("Sprites.Load: '" + name + "' is not a readable image");
        return nullptr;
    }
    const size_t slash = name.find_last_of('/');
    const std::string shortName = slash == std::string::npos ? name : name.substr(slash + 1);
    // Must precede Fill, which copies the texture's name to the sprite.
    texture->set_name(shortName);
    LoadedSprite entry;
    entry.sprite = std::make_unique<Sprite>();
    Sprite::Fill(*entry.sprite, texture.get(),
                 Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                 Vector2(0.5f, 0.5f), 100.0f);
    entry.texture = std::move(texture);
    Sprite* out = entry.sprite.get();
    cache.emplace(name, std::move(entry));
    return out;
}

void Sprites::UnloadAll() {
    // Pointers returned by Load dangle after this.
    Cache().clear();
}

}  // namespace engine
