// TtfTextRasterizer: the UI painter's texts drawn with SDL2_ttf in one font file (Debian's
// DejaVu Sans by default; the environment variable GAME_FONT_FILE names another). Laid-out texts
// are cached (at most kMaxEntries pictures and kMaxBytes of coverage; the oldest go first), so a
// still screen costs a lookup per text. Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <tuple>

#include "engine/ui/UIPainter.h"

namespace engine::window {

class TtfTextRasterizer final : public TextRasterizer {
public:
    static constexpr size_t kMaxEntries = 1024;
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    // Text longer than this many bytes is cut before it is laid out.
    static constexpr size_t kMaxTextBytes = 4096;

    explicit TtfTextRasterizer(std::string fontFile = {});
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    // False (with a log line) when the font could not be opened; texts are then not drawn.
    bool ready() const { return ready_; }
    const std::string& fontFile() const { return fontFile_; }

    Vector2 Measure(std::string_view text, int pixelSize, int wrapWidth) override;
    const TextImage* Render(std::string_view text, int pixelSize, int wrapWidth, int lineAlignment) override;

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Entry {
        TextImage image;
        std::list<Key>::iterator age;
    };
    void* Font(int pixelSize);
    const TextImage* Lay(std::string_view text, int pixelSize, int wrapWidth, int lineAlignment);

    std::string fontFile_;
    bool ready_ = false;
    std::map<int, void*> fonts_;
    std::map<Key, Entry> cache_;
    std::list<Key> ages_;  // most recent first
    size_t bytes_ = 0;
};

}  // namespace engine::window
