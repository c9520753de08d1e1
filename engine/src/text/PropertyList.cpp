/*
 * Reads the top-level dictionary of an XML property list into a map of strings. ReadDictionary
 * drives a Reader whose one position only moves forward: NextTag reports a tag, then
 * TextUntilClose or SkipContainer consumes the rest of the element just opened, so they must be
 * called in that order. Booleans are stored as "True" or "False", nested containers as an empty
 * string, and other elements as their decoded text. An unexpected tag or text that breaks off
 * gives nullopt, not a partial map.
 */
#include "engine/text/PropertyList.h"

#include <cctype>

namespace engine::PropertyList {
namespace {

// A forward-only reader of the elements a property list uses.
class Reader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader.
    explicit Reader(std::string_view text) : text_(text) {}

    // Skips the prolog, the document type and comments up to the next element.
    bool NextTag(std::string& name, bool& closing, bool& empty) {
        for (;;) {
            const size_t open = text_.find('<', pos_);
            if (open == std::string_view::npos) return false;
            // Comments are tested first because they may contain '>', which would end an ordinary
            // tag too early.
            if (text_.substr(open, 4) == "<!--") {
                const size_t end = text_.find("-->", open + 4);
                if (end == std::string_view::npos) return false;
                pos_ = end + 3;
                continue;
            }
            const size_t close = text_.find('>', open);
            if (close == std::string_view::npos) return false;
            pos_ = close + 1;
            std::string_view inside = text_.substr(open + 1, close - open - 1);
            if (!inside.empty() && (inside.front() == '?' || inside.front() == '!')) continue;
            closing = !inside.empty() && inside.front() == '/';
            if (closing) inside.remove_prefix(1);
            // "<true/>" sets `empty` and "</key>" sets `closing`. The name stops at white space,
            // so attributes are dropped.
            empty = !inside.empty() && inside.back() == '/';
            if (empty) inside.remove_suffix(1);
            size_t n = 0;
            while (n < inside.size() && !std::isspace(static_cast<unsigned char>(inside[n]))) ++n;
            name = std::string(inside.substr(0, n));
            return true;
        }
    }

    // The text up to the closing tag of `name`, entities decoded.
    bool TextUntilClose(const std::string& name, std::string& out) {
        // Looks for the exact closing text from the current position and keeps white space in the
        // content.
        const std::string close = "</" + name + ">";
        const size_t end = text_.find(close, pos_);
        if (end == std::string_view::npos) return false;
        out = Decode(text_.substr(pos_, end - pos_));
        pos_ = end + close.size();
        return true;
    }

    // Skips a container whose opening tag was just read.
    bool SkipContainer(const std::string& name) {
        int depth = 1;
        std::string tag;
        bool closing = false, empty = false;
        while (depth > 0) {
            if (!NextTag(tag, closing, empty)) return false;
            // Only tags of the container's own name change the depth; a self-closed one opens
            // nothing. An array inside an array goes 1, 2, 1, 0.
            if (tag != name || empty) continue;
            depth += closing ? -1 : 1;
        }
        return true;
    }

private:
    static std::string Decode(std::string_view s) {
        std::string out;
        out.reserve(s.size());
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '&') {
                out += s[i];
                continue;
            }
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool matched = false;
            for (const auto& [entity, c] : kEntities) {
                if (s.substr(i, entity.size()) == entity) {
                    out += c;
                    // The loop's own ++i covers the last character. Decoded output is not scanned
                    // again, so "&amp;lt;" yields "&lt;".
                    i += entity.size() - 1;
                    matched = true;
                    break;
                }
            }
            // An unknown entity such as "&#65;" stays as written.
            if (!matched) out += '&';
        }
        return out;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> ReadDictionary(std::string_view text) {
    if (text.size() > kMaxTextBytes || text.substr(0, 6) == "bplist") return std::nullopt;
    Reader reader(text);
    std::string tag;
    bool closing = false, empty = false;
    if (!reader.NextTag(tag, closing, empty)) return std::nullopt;
    // The plist wrapper is optional; a bare dict is accepted too.
    if (tag == "plist" && !closing && !empty && !reader.NextTag(tag, closing, empty)) return std::nullopt;
    if (tag != "dict" || closing) return std::nullopt;
    std::map<std::string, std::string> out;
    // An empty dictionary is a valid result, distinct from nullopt.
    if (empty) return out;
    for (;;) {
        if (!reader.NextTag(tag, closing, empty)) return std::nullopt;
        // Nested dictionaries are consumed whole further down, so this closing tag belongs to the
        // outer one. Text after it is not examined.
        if (tag == "dict" && closing) return out;
        if (tag != "key" || closing || empty) return std::nullopt;
        std::string key;
        if (!reader.TextUntilClose("key", key)) return std::nullopt;
        if (!reader.NextTag(tag, closing, empty) || closing) return std::nullopt;
        std::string value;
        if (tag == "true" || tag == "false") {
            value = tag == "true" ? "True" : "False";
            // The long form "<true></true>" leaves a closing tag to consume.
            if (!empty && !reader.NextTag(tag, closing, empty)) return std::nullopt;
        } else if (tag == "dict" || tag == "array") {
            if (!empty && !reader.SkipContainer(tag)) return std::nullopt;
        } else if (!empty && !reader.TextUntilClose(tag, value)) {
            return std::nullopt;
        }
        // A repeated key keeps its last value.
        out[key] = value;
    }
}

}  // namespace engine::PropertyList
