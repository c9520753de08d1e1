// Composite formatting: "{index[,alignment][:format]}" items over a list of arguments.
#include "engine/text/CompositeFormat.h"

#include "engine/text/StringUtil.h"

namespace engine {

// Numbers and custom arguments receive the format; a string ignores it.
std::string FormatArg::ToText(std::string_view format) const {
    struct Visitor {
        std::string_view format;
        std::string operator()(const Int& v) const {
            if (v.isSigned) {
                // Negating in unsigned arithmetic keeps the most negative 64-bit value valid, as
                // its magnitude, 2^63, does not fit the signed type. For -5 this yields 5 with the
                // negative flag set.
                uint64_t magnitude = v.bitsValue < 0 ? 0 - static_cast<uint64_t>(v.bitsValue)
                                                     : static_cast<uint64_t>(v.bitsValue);
                return detail::FormatInteger(v.bitsValue < 0, magnitude, v.bits, format);
            }
            return detail::FormatInteger(false, static_cast<uint64_t>(v.bitsValue), v.bits, format);
        }
        std::string operator()(float v) const { return Format(v, format); }
        std::string operator()(double v) const { return Format(v, format); }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Custom& f) const { return f(format); }
    };
    return std::visit(Visitor{format}, value_);
}

// Scans left to right, copying plain text and replacing each item with its argument's text.
// Malformed input throws, and the partial result is lost with `out`. For example, "{{{0,4}}}" with
// the integer 7 gives "{   7}".
std::string FormatComposite(std::string_view composite, std::span<const FormatArg> args) {
    const char* const bad = "Input string was not in a correct format.";
    std::string out;
    size_t p = 0;
    const size_t n = composite.size();
    while (p < n) {
        char c = composite[p++];
        if (c == '}') {
            if (p < n && composite[p] == '}') {
                out += '}';
                ++p;
                continue;
            }
            throw FormatException(bad);
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (p < n && composite[p] == '{') {
            out += '{';
            ++p;
            continue;
        }
        size_t index = 0;
        bool any = false;
        for (; p < n && composite[p] >= '0' && composite[p] <= '9'; ++p) {
            index = index * 10 + static_cast<size_t>(composite[p] - '0');
            any = true;
            // Checked after each digit, so the value cannot overflow however long the run of
            // digits is.
            if (index >= 1000000) throw FormatException(bad);
        }
        if (!any) throw FormatException(bad);
        if (index >= args.size()) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        }
        while (p < n && composite[p] == ' ') ++p;
        int width = 0;
        bool leftAlign = false;
        if (p < n && composite[p] == ',') {
            ++p;
            while (p < n && composite[p] == ' ') ++p;
            // The minus only selects the side, and digits must follow it at once: "{0,-5}" pads on
            // the right, while "{0,- 5}" throws.
            if (p < n && composite[p] == '-') {
                leftAlign = true;
                ++p;
            }
            bool widthDigits = false;
            for (; p < n && composite[p] >= '0' && composite[p] <= '9'; ++p) {
                width = width * 10 + (composite[p] - '0');
                widthDigits = true;
                if (width >= 1000000) throw FormatException(bad);
            }
            if (!widthDigits) throw FormatException(bad);
            while (p < n && composite[p] == ' ') ++p;
        }
        std::string itemFormat;
        if (p < n && composite[p] == ':') {
            ++p;
            while (true) {
                if (p >= n) throw FormatException(bad);
                char f = composite[p];
                // A lone '}' ends the item, while a pair stands for one literal brace. In
                // "{0:x}}}" the first two give the format "x}" and the third closes the item;
                // "{0:x}}" reads its pair as a literal, finds no closer and throws.
                if (f == '}' && !(p + 1 < n && composite[p + 1] == '}')) break;
                if (f == '{' && !(p + 1 < n && composite[p + 1] == '{')) throw FormatException(bad);
                if (f == '{' || f == '}') ++p;  // doubled brace inside the format
                itemFormat += f;
                ++p;
            }
        }
        if (p >= n || composite[p] != '}') throw FormatException(bad);
        ++p;
        std::string text = args[index].ToText(itemFormat);
        // The width is a minimum: "abc" in width 5 gets 2 spaces, and longer text is kept whole.
        // The comparison comes first because the unsigned subtraction would wrap.
        auto pad = static_cast<size_t>(width) > text.size() ? static_cast<size_t>(width) - text.size() : 0;
        if (!leftAlign) out.append(pad, ' ');
        out += text;
        if (leftAlign) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
