/*
 * Converts colours between float channels, bytes, HSV and HTML-style text, and blends them. Text
 * in both directions passes through Color32, so it carries 8 bits per channel, and floats outside
 * 0..1 are clamped on the way to bytes. Parsing tries hex digits after a '#' and a table of names
 * otherwise, and changes the caller's colour only on success.
 */
#include "engine/math/Color.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/math/Mathf.h"
#include "engine/text/StringUtil.h"
#include "math/FixedText.h"

namespace engine {

namespace {

// Truncates into 0..255; NaN gives 0.
std::uint8_t ByteOf(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v);
}

// Rounds, with halves going to the even number: 0.5 becomes 127.5 and then 128.
std::uint8_t ToByte(float channel) {
    return ByteOf(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

// The difference is taken as int, so fading downwards works: 200 to 100 at 0.5 is 150. The
// fraction is cut off, not rounded, and a t beyond 1 saturates: 200 to 250 at 2 would be 300 and
// gives 255.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return ByteOf(a + (b - a) * t);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color32 value;
};

// The size must follow the table; too few entries would leave blank ones at the end that the
// lookup still visits. Some colours stand under two names, such as cyan and aqua.
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {0xFF, 0x00, 0x00, 0xFF}},       {"cyan", {0x00, 0xFF, 0xFF, 0xFF}},
    {"blue", {0x00, 0x00, 0xFF, 0xFF}},      {"darkblue", {0x00, 0x00, 0xA0, 0xFF}},
    {"lightblue", {0xAD, 0xD8, 0xE6, 0xFF}}, {"purple", {0x80, 0x00, 0x80, 0xFF}},
    {"yellow", {0xFF, 0xFF, 0x00, 0xFF}},    {"lime", {0x00, 0xFF, 0x00, 0xFF}},
    {"fuchsia", {0xFF, 0x00, 0xFF, 0xFF}},   {"white", {0xFF, 0xFF, 0xFF, 0xFF}},
    {"silver", {0xC0, 0xC0, 0xC0, 0xFF}},    {"grey", {0x80, 0x80, 0x80, 0xFF}},
    {"black", {0x00, 0x00, 0x00, 0xFF}},     {"orange", {0xFF, 0xA5, 0x00, 0xFF}},
    {"brown", {0xA5, 0x2A, 0x2A, 0xFF}},     {"maroon", {0x80, 0x00, 0x00, 0xFF}},
    {"green", {0x00, 0x80, 0x00, 0xFF}},     {"olive", {0x80, 0x80, 0x00, 0xFF}},
    {"navy", {0x00, 0x00, 0x80, 0xFF}},      {"teal", {0x00, 0x80, 0x80, 0xFF}},
    {"aqua", {0x00, 0xFF, 0xFF, 0xFF}},      {"magenta", {0xFF, 0x00, 0xFF, 0xFF}},
}};

// "#" then 3, 4, 6 or 8 hex digits; short forms repeat each digit (F -> FF).
bool ParseHex(std::string_view digits, Color32& out) {
    std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    bool shortForm = n <= 4;
    std::size_t channels = shortForm ? n : n / 2;
    // Alpha starts out opaque and stays so for the 3 and 6 digit forms, which fill only three
    // channels.
    std::array<std::uint8_t, 4> c{0, 0, 0, 0xFF};
    for (std::size_t i = 0; i < channels; ++i) {
        // The short form reads the same digit for both halves, so F80 gives FF, 88, 00.
        int hi = HexDigit(digits[shortForm ? i : 2 * i]);
        int lo = HexDigit(digits[shortForm ? i : 2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    // Assigned only after every digit has been checked, so a bad string leaves out as it was.
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::string Hex(Color color, bool withAlpha) {
    Color32 c(color);
    char buf[16];
    if (withAlpha) {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    } else {
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    }
    return buf;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// h is in turns, with 1 a full circle. It is cut into six sectors, and in each one channel is v,
// one is p and the third slides along q or t. For h 0.5, s 1, v 1 the sector is 3 with f 0, giving
// (p, q, v) = (0, 1, 1), cyan.
Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out{v, v, v, 1};
    if (s != 0.0f && v != 0.0f) {
        float h6 = h * 6.0f;
        float sector = std::floor(h6);
        float f = h6 - sector;
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        // The inner fmod keeps the sign of a negative hue, so 6 is added and the remainder taken
        // again: sector -1 becomes 5, and sector 6 becomes 0.
        int i = static_cast<int>(std::fmod(std::fmod(sector, 6.0f) + 6.0f, 6.0f));
        switch (i) {
            case 0:
                out = {v, t, p, 1};
                break;
            case 1:
                out = {q, v, p, 1};
                break;
            case 2:
                out = {p, v, t, 1};
                break;
            case 3:
                out = {p, q, v, 1};
                break;
            case 4:
                out = {t, p, v, 1};
                break;
            // Sector 5.
            default:
                out = {v, p, q, 1};
                break;
        }
    }
    // With hdr set, a v above 1 is kept in the channels.
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

std::string Color::ToString() const {
    return "RGBA" + math::FixedList({r, g, b, a}, 3);
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

Color32 Color32::Lerp(Color32 x, Color32 y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    Color32 parsed;
    if (!text.empty() && text.front() == '#') {
        // Text that starts with '#' is never looked up as a name, even if its digits are bad.
        if (!ParseHex(text.substr(1), parsed)) return false;
        color = parsed;
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (StringUtil::EqualsIgnoreCase(named.name, text)) {
            color = named.value;
            return true;
        }
    }
    return false;
}

// The colour's alpha is dropped.
std::string ColorUtility::ToHtmlStringRGB(Color color) {
    return Hex(color, false);
}
std::string ColorUtility::ToHtmlStringRGBA(Color color) {
    return Hex(color, true);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << c.ToString();
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Without the casts the stream would print the bytes as characters.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace engine
