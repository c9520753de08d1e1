/*
 * Lays out and renders texts with SDL_ttf into alpha-only images and keeps them in a cache.
 * Measure and Render both go through Lay, which returns a cached image or makes one with the font
 * of that pixel size, opened on first use. The cache is bounded by entries and by bytes, and gives
 * up the least recently used image first. An image pointer belongs to the cache and can be lost on
 * a later call that has to make room.
 */
#include "window/TtfTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "engine/diag/Debug.h"

namespace engine::window {

namespace {

// Shared by all rasterizers: the library starts when this is 0 and is shut down when it returns to
// 0.
int gTtfUsers = 0;

// Cuts at a whole UTF-8 character at most `limit` bytes in.
std::string_view Cut(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

TtfTextRasterizer::TtfTextRasterizer(std::string fontFile) : fontFile_(std::move(fontFile)) {
    // An empty name falls back to the environment variable if that is set and not empty, else to
    // the path built into the program.
    if (fontFile_.empty()) {
        const char* fromEnvironment = std::getenv("GAME_FONT_FILE");
        fontFile_ = fromEnvironment && *fromEnvironment ? fromEnvironment : GAME_FONT_FILE;
    }
    if (gTtfUsers == 0 && TTF_Init() != 0) {
        Debug::LogError(std::string("texts: the font library did not start: ") + TTF_GetError());
        return;
    }
    ++gTtfUsers;
    // Opening one size up front shows at once whether the file is usable.
    ready_ = Font(16) != nullptr;
    if (!ready_) Debug::LogError("texts: the font \"" + fontFile_ + "\" could not be opened; texts are not drawn");
}

TtfTextRasterizer::~TtfTextRasterizer() {
    // The fonts have to be closed before TTF_Quit ends the library they belong to.
    for (auto& [size, font] : fonts_)
        if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    fonts_.clear();
    if (gTtfUsers > 0 && --gTtfUsers == 0) TTF_Quit();
}

void* TtfTextRasterizer::Font(int pixelSize) {
    if (gTtfUsers == 0) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    // A failed open is stored as null too, so a missing font is not looked for again on every
    // text.
    fonts_[pixelSize] = font;
    return font;
}

const TextImage* TtfTextRasterizer::Lay(std::string_view text, int pixelSize, int wrapWidth, int lineAlignment) {
    text = Cut(text, kMaxTextBytes);
    // The key holds the text after cutting, so texts that differ only past the limit share an
    // image. Alignment is part of it, so a text measured and then rendered centred takes two
    // entries.
    Key key{std::string(text), pixelSize, wrapWidth, lineAlignment};
    if (auto it = cache_.find(key); it != cache_.end()) {
        ages_.splice(ages_.begin(), ages_, it->second.age);
        return &it->second.image;
    }
    auto* font = static_cast<TTF_Font*>(Font(pixelSize));
    if (!font) return nullptr;
    // Alignment is a setting of the font, which texts of the same size share, so it is set before
    // each rendering.
    TTF_SetFontWrappedAlign(font, lineAlignment == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                  : lineAlignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                       : TTF_WRAPPED_ALIGN_LEFT);
    const std::string owned(text);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, owned.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    TextImage image;
    if (rendered) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba) {
            image.width = rgba->w;
            image.height = rgba->h;
            image.alpha.resize(static_cast<size_t>(rgba->w) * rgba->h);
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y) {
                const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
                // RGBA32 means the byte order R, G, B, A on every platform, so byte 3 is alpha.
                // The text is rendered white, so its shape is entirely there.
                for (int x = 0; x < rgba->w; ++x) image.alpha[static_cast<size_t>(y) * rgba->w + x] = row[x * 4 + 3];
            }
            SDL_UnlockSurface(rgba);
            SDL_FreeSurface(rgba);
        }
    }
    // Makes room before inserting. The loop also ends when nothing is left to drop, so an image
    // larger than the byte limit is still kept, alone.
    while (!ages_.empty() && (cache_.size() >= kMaxEntries || bytes_ + image.alpha.size() > kMaxBytes)) {
        auto oldest = cache_.find(ages_.back());
        bytes_ -= oldest->second.image.alpha.size();
        cache_.erase(oldest);
        ages_.pop_back();
    }
    ages_.push_front(key);
    bytes_ += image.alpha.size();
    auto [it, inserted] = cache_.emplace(std::move(key), Entry{std::move(image), ages_.begin()});
    return &it->second.image;
}

Vector2 TtfTextRasterizer::Measure(std::string_view text, int pixelSize, int wrapWidth) {
    const TextImage* image = Lay(text, pixelSize, wrapWidth, 0);
    return image ? Vector2(static_cast<float>(image->width), static_cast<float>(image->height)) : Vector2::zero;
}

const TextImage* TtfTextRasterizer::Render(std::string_view text, int pixelSize, int wrapWidth, int lineAlignment) {
    const TextImage* image = Lay(text, pixelSize, wrapWidth, lineAlignment);
    return image && image->width > 0 ? image : nullptr;
}

}  // namespace engine::window
