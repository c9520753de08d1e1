/*
 * Turns JSON text into property trees and back, and moves values between those trees and the
 * fields of registered types. Reading goes from text through Parser to a tree; FillObject or
 * UpdateObject then finds an entry for a mapped field and ReadField converts it. Writing goes the
 * other way, from ObjectToJson to a JSON value, through FromJsonValue to a tree, and through
 * WriteTree to text. Scalars sit in the tree as text plus a kind, and the target field's type
 * decides how that text is read. A malformed document throws, while a field that fails is logged
 * and the others still go through.
 */
#include "framework/utility/Json.h"

#include <cstdint>

#include "framework/logging/Log.h"
#include "framework/utility/Errors.h"
#include "engine/text/JsonText.h"

namespace Velloran {

namespace {

const LogChannel kJsonLog("Velloran.Json");

// Matches the whole text against the JSON number grammar: -0.5e+3 passes, while +1, .5, 1. and 1e
// fail.
bool IsJsonNumber(std::string_view s) {
    size_t i = 0;
    auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
    if (i < s.size() && s[i] == '-') ++i;
    if (!digit(i)) return false;
    // A leading zero must stand alone. For 012 the cursor stops at the 1, and the length test at
    // the end rejects the text.
    if (s[i] == '0') {
        ++i;
    } else {
        while (digit(i)) ++i;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    return i == s.size();
}

// Picks one to four bytes by the size of the code point: U+00E9 takes the two-byte branch and
// gives C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The framework's own reader: objects and arrays become trees, scalars properties.
class Parser {
public:
    // Keeps a view, not a copy, so the caller's text must outlive the parse.
    explicit Parser(std::string_view text) : s_(text) {}

    // The root must be an object or an array; a lone scalar such as 12 is refused, because a tree
    // has no place for it.
    std::shared_ptr<PropertyTree> ParseDocument() {
        // The reader and the tree it builds recurse once per level: bound both before reading.
        if (const std::string breach = engine::JsonLimitBreach(s_); !breach.empty())
            throw JsonParseException("Refused: " + breach + ".");
        SkipWhite();
        if (AtEnd()) Fail("Unexpected end of JSON text");
        std::shared_ptr<PropertyTree> tree;
        if (s_[pos_] == '{')
            tree = ParseObject();
        else if (s_[pos_] == '[')
            tree = ParseArray();
        else
            Fail("Expected '{' or '['");
        SkipWhite();
        // Without this test, text such as {} x would be read as {} and the rest dropped silently.
        if (!AtEnd()) Fail("Unexpected text after the end of the JSON document");
        return tree;
    }

private:
    // The position is the zero-based byte offset of the cursor, which may already be past the
    // character at fault. Being noreturn, it can end a branch that would otherwise have to give a
    // value.
    [[noreturn]] void Fail(const std::string& what) const {
        throw JsonParseException(what + " at position " + std::to_string(pos_) + ".");
    }
    bool AtEnd() const { return pos_ >= s_.size(); }
    void SkipWhite() {
        while (!AtEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }
    void Expect(char c) {
        SkipWhite();
        if (AtEnd() || s_[pos_] != c) Fail(std::string("Expected '") + c + "'");
        ++pos_;
    }

    // A non-null child is stored as a sub-tree; otherwise the property is stored. The earlier
    // value of a repeated key may be of the other kind, as in {"a":1,"a":{}}, so the sub-tree
    // removal is tried when RemoveProperty returns false.
    static void Put(PropertyTree& tree, const std::string& key, std::shared_ptr<PropertyTree> child,
                    std::shared_ptr<JsonProperty> property) {
        // A repeated key: the later value wins.
        if (tree.EntryFor(key) && !tree.RemoveProperty(key)) tree.RemovePropertyTree(key);
        if (child)
            tree.AddPropertyTree(key, std::move(child));
        else
            tree.AddProperty(key, std::move(property));
    }

    // The first character alone picks the reader. Each reader leaves the cursor just past its
    // value, so the caller can look next for a comma or a closing bracket.
    void ParseEntry(PropertyTree& tree, const std::string& key) {
        SkipWhite();
        if (AtEnd()) Fail("Unexpected end of JSON text");
        const char c = s_[pos_];
        if (c == '{') {
            Put(tree, key, ParseObject(), nullptr);
        } else if (c == '[') {
            Put(tree, key, ParseArray(), nullptr);
        } else if (c == '"') {
            Put(tree, key, nullptr,
                std::make_shared<JsonProperty>(ParseString(), JsonObjectType::String, true));
        } else {
            Put(tree, key, nullptr, ParseBare());
        }
    }

    std::shared_ptr<PropertyTree> ParseObject() {
        auto tree = std::make_shared<PropertyTree>();
        Expect('{');
        SkipWhite();
        // The empty object is handled before the loop because the loop insists on a quoted key.
        // For the same reason {"a":1,} fails: after the comma a key must follow.
        if (!AtEnd() && s_[pos_] == '}') {
            ++pos_;
            return tree;
        }
        for (;;) {
            SkipWhite();
            if (AtEnd() || s_[pos_] != '"') Fail("Expected a quoted key");
            std::string key = ParseString();
            Expect(':');
            // Tested after the colon is consumed, so {"":1} fails with this message at position 4.
            if (key.empty()) Fail("Empty key");
            ParseEntry(*tree, key);
            SkipWhite();
            if (AtEnd()) Fail("Unexpected end of JSON text");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == '}') {
                ++pos_;
                return tree;
            }
            Fail("Expected ',' or '}'");
        }
    }

    std::shared_ptr<PropertyTree> ParseArray() {
        auto tree = std::make_shared<PropertyTree>();
        // An empty array differs from an empty object by this flag alone; it is what makes
        // WriteTree give [] and not {}.
        tree->HasSequentialLayout = true;
        Expect('[');
        SkipWhite();
        if (!AtEnd() && s_[pos_] == ']') {
            ++pos_;
            return tree;
        }
        for (size_t index = 0;; ++index) {
            // After a comma another element must follow: in [1,] the bracket reaches ParseBare,
            // which finds no text and fails.
            ParseEntry(*tree, std::to_string(index));
            SkipWhite();
            if (AtEnd()) Fail("Unexpected end of JSON text");
            if (s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (s_[pos_] == ']') {
                ++pos_;
                return tree;
            }
            Fail("Expected ',' or ']'");
        }
    }

    // Reads exactly four hex digits of either case, shifting the total left by 4 bits for each, so
    // 00e9 gives 0xE9. The length test up front lets the loop read without checking for the end.
    uint32_t Hex4() {
        if (pos_ + 4 > s_.size()) Fail("Bad unicode escape");
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<uint32_t>(c - 'A' + 10);
            else
                Fail("Bad unicode escape");
        }
        return v;
    }

    // Called with the cursor on the opening quote, for keys and values alike, and returns with it
    // just past the closing quote. The result is the unescaped text.
    std::string ParseString() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            // Plain characters are copied a run at a time.
            const size_t run = pos_;
            while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\\') ++pos_;
            out.append(s_.data() + run, pos_ - run);
            if (AtEnd()) Fail("Unterminated string");
            const char c = s_[pos_++];
            if (c == '"') return out;
            if (AtEnd()) Fail("Unterminated string");
            const char e = s_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = Hex4();
                    if (cp >= 0xD800 && cp <= 0xDBFF && pos_ + 6 <= s_.size() && s_[pos_] == '\\' &&
                        s_[pos_ + 1] == 'u') {
                        // If the second escape turns out not to be a low half, the cursor returns
                        // here and the outer loop reads that escape again as a character of its
                        // own.
                        const size_t back = pos_;
                        pos_ += 2;
                        const uint32_t low = Hex4();
                        if (low >= 0xDC00 && low <= 0xDFFF)
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        else
                            pos_ = back;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default:
                    Fail(std::string("Bad escape '\\") + e + "'");
            }
        }
    }

    // Takes everything up to a separator or white space and sorts it by kind. The literals match
    // in lower case only. Text that is neither a literal nor a number is logged and kept as a text
    // property, so {"a":yes} yields the text yes and does not fail the document.
    std::shared_ptr<JsonProperty> ParseBare() {
        const size_t start = pos_;
        while (!AtEnd()) {
            const char c = s_[pos_];
            if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
            ++pos_;
        }
        const std::string_view text = s_.substr(start, pos_ - start);
        // Reached when a separator stands where a value should be, as between the commas of
        // [1,,2].
        if (text.empty()) Fail("Expected a value");
        if (text == "true" || text == "false")
            return std::make_shared<JsonProperty>(std::string(text), JsonObjectType::Boolean, false);
        if (text == "null") return JsonProperty::Null();
        if (IsJsonNumber(text))
            return std::make_shared<JsonProperty>(std::string(text), JsonObjectType::Number, false);
        kJsonLog.ErrorFormat(
            "The value {0} is not a proper unescaped value in JSON. This will throw exceptions in future "
            "updates",
            std::string(text));
        return JsonProperty::Text(std::string(text));
    }

    std::string_view s_;
    size_t pos_ = 0;
};

// Decodes one UTF-8 sequence at s[i]; returns the code point (or the byte, for bad input).
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Checks the bounds as well as the 10xxxxxx pattern, so a sequence cut short by the end of the
    // text matches no branch and is treated as bad input.
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && cont(i + 1)) {
        uint32_t cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        i += 2;
        return cp;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        uint32_t cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        i += 3;
        return cp;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        uint32_t cp = ((b0 & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                      ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
        i += 4;
        return cp;
    }
    // Every path moves i forward by at least one byte; the loop in AppendEscaped depends on that
    // to end.
    ++i;
    // The value lies above anything the branches can produce (at most 0x1FFFFF), so it cannot be
    // mistaken for a code point.
    return 0xFFFFFFFFu;  // not UTF-8: the byte is kept as it is
}

// Every code point listed fits in 16 bits, which is why AppendEscaped can write it as a single
// escape of four digits. Others, such as U+00E9, are left as UTF-8.
bool NeedsUnicodeEscape(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0xAD || (cp >= 0x600 && cp <= 0x604) ||
           cp == 0x70F || cp == 0x17B4 || cp == 0x17B5 || (cp >= 0x200C && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF ||
           (cp >= 0xFFF0 && cp <= 0xFFFF);
}

// JSON string escaping appended to `out` (see Json::Escape); printable ASCII is copied a run at a
// time.
void AppendEscaped(std::string& out, std::string_view text) {
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < text.size();) {
        // Bytes from 0x80 up fail the run test below whether char is signed (they are negative) or
        // unsigned (they exceed 0x7E), so they reach the decoder.
        size_t start = i;
        while (i < text.size() && text[i] >= 0x20 && text[i] < 0x7F && text[i] != '"' && text[i] != '\\') ++i;
        if (i > start) {
            out.append(text.data() + start, i - start);
            continue;
        }
        const uint32_t cp = DecodeUtf8(text, i);
        // Each short escape uses continue, which goes on with the outer loop and so skips the
        // general handling after the switch.
        switch (cp) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case 8:
                out += "\\b";
                continue;
            case 9:
                out += "\\t";
                continue;
            case 10:
                out += "\\n";
                continue;
            case 12:
                out += "\\f";
                continue;
            case 13:
                out += "\\r";
                continue;
            default:
                break;
        }
        if (cp != 0xFFFFFFFFu && NeedsUnicodeEscape(cp)) {
            out += "\\u";
            // The shifts 12, 8, 4 and 0 take one digit each from the top, so U+2028 gives 2, 0, 2,
            // 8.
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(cp >> shift) & 0xF];
            continue;
        }
        // start still marks the first byte of the sequence and i is past its last, so the original
        // bytes are copied as they came, including a byte that could not be decoded.
        out.append(text.substr(start, i - start));
    }
}

// depth is the level of this container: its entries are indented one level deeper and its closing
// bracket at depth itself, two spaces a level. Sub-trees are written by recursion.
void WriteTree(std::string& out, const PropertyTree& tree, bool pretty, int depth) {
    auto newline = [&](int d) {
        if (!pretty) return;
        out += '\n';
        out.append(static_cast<size_t>(d) * 2, ' ');
    };
    const bool sequential = tree.HasSequentialLayout;
    // Returning early keeps an empty container on one line in pretty output too.
    if (tree.Count() == 0) {
        out += sequential ? "[]" : "{}";
        return;
    }
    out += sequential ? '[' : '{';
    bool first = true;
    for (const auto& e : tree.Entries()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        // An array's keys are not written; the order of its entries stands for them.
        if (!sequential) {
            out += '"';
            AppendEscaped(out, e.key);
            out += '"';
            out += pretty ? ": " : ":";
        }
        if (e.tree) {
            WriteTree(out, *e.tree, pretty, depth + 1);
        } else if (e.property->EnquoteValue) {
            out += '"';
            AppendEscaped(out, e.property->Value());
            out += '"';
        } else {
            // Numbers, booleans and null go out exactly as stored, so whoever builds an unquoted
            // property must give it text that is valid JSON.
            out += e.property->Value();
        }
    }
    newline(depth);
    out += sequential ? ']' : '}';
}

// Serves bool fields, which may be filled from a quoted string as well as from a literal: "True"
// is accepted, tRuE is not.
bool IsTextTrue(const std::string& t) {
    return t == "true" || t == "True" || t == "TRUE";
}
bool IsTextFalse(const std::string& t) {
    return t == "false" || t == "False" || t == "FALSE";
}

// True when t is the type index of at least one of the listed types.
template <class... T>
bool IsOneOf(std::type_index t) {
    return ((t == std::type_index(typeid(T))) || ...);
}

// The JSON value a scalar property gives a field of the given type: scalar fields are read
// from the property's text, whatever JSON kind it was written as.
bool PropertyValueForField(const JsonProperty& property, std::type_index fieldType,
                           StringNullTreatment nullTreatment, engine::Json& out) {
    const std::string& text = property.Value();
    const bool isNull = property.ObjectType == JsonObjectType::Null;
    // String fields take the text of any kind of scalar, so a bare 12 or true in the JSON arrives
    // as "12" or "true".
    if (fieldType == std::type_index(typeid(std::string))) {
        if (isNull) {
            // Unlike other field types, a string is overwritten by null: with an empty text by
            // default, or with the word null under NullToString.
            out = nullTreatment == StringNullTreatment::NullToString ? "null" : "";
            return true;
        }
        out = text;
        return true;
    }
    if (isNull) return false;  // nothing to read: the field keeps its value
    if (fieldType == std::type_index(typeid(bool))) {
        if (IsTextTrue(text)) {
            out = true;
            return true;
        }
        if (IsTextFalse(text)) {
            out = false;
            return true;
        }
        // The throw is caught in ReadField, which logs it and leaves the field alone.
        throw JsonParseException("'" + text + "' is not a boolean");
    }
    if (IsOneOf<int, unsigned, long, unsigned long, long long, unsigned long long, short, unsigned short,
                int8_t, uint8_t, float, double>(fieldType)) {
        // The test looks at the text and not at the JSON kind, so a quoted "12" fills an int field
        // as well as a bare 12 does, while "12abc" throws.
        if (!IsJsonNumber(text)) throw JsonParseException("'" + text + "' is not a number");
        out = engine::Json::parse(text);
        return true;
    }
    // Types not handled above get a value built from the property's own JSON kind, and the field's
    // fromJson makes what it can of it.
    out = Json::ToJsonValue(property);
    return true;
}

// The declarations of a field, looked up on the type and then on its bases (inherited fields).
const FieldDeclarations* FieldDeclarationsOf(const engine::TypeInfo& type, std::string_view field) {
    // Searches depth first: the type itself, then its bases in their listed order, each with its
    // own bases. The first match wins, so a declaration on a derived type hides one on a base.
    // Bases that are not registered are passed over, and null means that no declaration was found.
    if (const FieldDeclarations* own = ReflectionUtility::DeclarationsOf(type).FindField(field)) return own;
    for (const auto& baseIndex : type.bases)
        if (const engine::TypeInfo* base = engine::TypeRegistry::Find(baseIndex))
            if (const FieldDeclarations* inherited = FieldDeclarationsOf(*base, field)) return inherited;
    return nullptr;
}

// The key used for writing: the declared one if there is one, else the field's name. Reading
// accepts further names; see FindEntry.
const std::string& JsonKeyOf(const engine::TypeInfo& type, const engine::FieldInfo& field) {
    const FieldDeclarations* d = FieldDeclarationsOf(type, field.name);
    return d && d->serializeToJsonAs ? d->serializeToJsonAs->Alias : field.name;
}

// Such a field is stored as a JSON string that itself holds JSON text. ObjectToJson wraps the
// value and ReadField unwraps it, so both must ask this same question.
bool IsWrittenAsString(const engine::TypeInfo& type, const engine::FieldInfo& field) {
    const FieldDeclarations* d = FieldDeclarationsOf(type, field.name);
    return d && d->serializeToJsonAsString;
}

void ReadField(const engine::TypeInfo& type, const engine::FieldInfo& field, void* object,
               const PropertyTree::Entry& entry, StringNullTreatment nullTreatment) {
    // The try block covers a single field, so a bad value costs that field alone and the caller
    // goes on to the next one.
    try {
        engine::Json value;
        // Unwraps only when the value really is a string. If the text holds a plain nested object
        // for this field, the branches below read it as usual.
        if (entry.property && entry.property->ObjectType == JsonObjectType::String &&
            IsWrittenAsString(type, field)) {
            value = engine::ParseLimitedJsonOrThrow(entry.property->Value());
        } else if (entry.tree) {
            // An entry without a tree must hold a property, since the next branch dereferences it.
            value = Json::ToJsonValue(*entry.tree);
        } else if (!PropertyValueForField(*entry.property, field.cppType, nullTreatment, value)) {
            return;
        }
        field.fromJson(object, value, nullptr);
    } catch (const std::exception& e) {
        kJsonLog.ErrorFormat("Json deserialization exception.\nField `{0}` of <{1}>: {2}", field.name,
                         type.fullName, e.what());
    }
}

// Tries the field's name, then its declared JSON key, then its alias, and the first one present
// wins. If the text holds both the name and the alias, the alias is ignored.
const PropertyTree::Entry* FindEntry(const PropertyTree& tree, const engine::TypeInfo& type,
                                     const engine::FieldInfo& field) {
    if (const PropertyTree::Entry* e = tree.EntryFor(field.name)) return e;
    if (const std::string& key = JsonKeyOf(type, field); key != field.name)
        if (const PropertyTree::Entry* e = tree.EntryFor(key)) return e;
    if (!field.alias.empty()) return tree.EntryFor(field.alias);
    return nullptr;
}

}  // namespace

std::shared_ptr<PropertyTree> Json::GetPropertyTreeFromJson(std::string_view text) {
    return Parser(text).ParseDocument();
}

std::string Json::GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint) {
    std::string out;
    WriteTree(out, tree, prettyPrint, 0);
    return out;
}

// Adds the quotes and escapes nothing. Text that may contain quotes, backslashes or control
// characters must pass through Escape first, as Write does.
std::string Json::Enquote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string Json::Escape(std::string_view text) {
    std::string out;
    // The extra 8 bytes leave room for a few escapes; beyond that the string grows by itself.
    out.reserve(text.size() + 8);
    AppendEscaped(out, text);
    return out;
}

// Here the stored kind decides, not the look of the text: a string property holding 12 stays a
// string. PropertyValueForField goes by the field's type instead.
engine::Json Json::ToJsonValue(const JsonProperty& property) {
    const std::string& text = property.Value();
    switch (property.ObjectType) {
        case JsonObjectType::Null:
            return nullptr;
        case JsonObjectType::Boolean:
            // Only the lower-case spelling counts as true, which is the form ParseBare and
            // FromJsonValue store.
            return text == "true";
        case JsonObjectType::Number:
            // Text marked as a number that does not fit the grammar comes back as a string, so
            // parse is not called on it.
            if (IsJsonNumber(text)) return engine::Json::parse(text);
            return text;
        default:
            return text;
    }
}

// For a sequential tree the values are appended in entry order and the keys are ignored, so the
// order of the entries is the order of the array.
engine::Json Json::ToJsonValue(const PropertyTree& tree) {
    engine::Json out = tree.HasSequentialLayout ? engine::Json::array() : engine::Json::object();
    for (const auto& e : tree.Entries()) {
        engine::Json value = e.tree ? ToJsonValue(*e.tree) : ToJsonValue(*e.property);
        if (tree.HasSequentialLayout)
            out.push_back(std::move(value));
        else
            out[e.key] = std::move(value);
    }
    return out;
}

// The reverse of ToJsonValue for trees. A scalar at the root gives an empty tree, so callers that
// may hold one must deal with it first, as Write does.
std::shared_ptr<PropertyTree> Json::FromJsonValue(const engine::Json& value) {
    auto tree = std::make_shared<PropertyTree>();
    auto add = [&](const std::string& key, const engine::Json& v) {
        if (v.is_object() || v.is_array()) {
            tree->AddPropertyTree(key, FromJsonValue(v));
        } else if (v.is_string()) {
            tree->AddProperty(key, JsonProperty::Text(v.get<std::string>()));
        } else if (v.is_boolean()) {
            tree->AddProperty(key, std::make_shared<JsonProperty>(v.get<bool>() ? "true" : "false",
                                                                  JsonObjectType::Boolean, false));
        } else if (v.is_null()) {
            tree->AddProperty(key, JsonProperty::Null());
        } else {
            // Numbers end up here, and dump gives the text that the property stores.
            tree->AddProperty(key, std::make_shared<JsonProperty>(v.dump(), JsonObjectType::Number, false));
        }
    };
    if (value.is_array()) {
        tree->HasSequentialLayout = true;
        size_t i = 0;
        for (const auto& e : value) add(std::to_string(i++), e);
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) add(it.key(), it.value());
    }
    return tree;
}

std::string Json::Write(const engine::Json& value, bool prettyPrint) {
    // Scalars are handled before the tree conversion, which would lose them. Strings use Escape
    // and not dump, so a string is escaped alike at the root and inside a tree.
    if (value.is_string()) return Enquote(Escape(value.get_ref<const std::string&>()));
    if (!value.is_object() && !value.is_array()) return value.dump();
    return GetJsonFromPropertyTree(*FromJsonValue(value), prettyPrint);
}

// Exclusion beats inclusion: dontSerializeToJson drops even a public field, and serializeToJson
// brings in one that is not public. Writing, filling and updating all ask this, so a change here
// affects all three.
bool Json::IsMappedField(const engine::TypeInfo& type, const engine::FieldInfo& field) {
    const FieldDeclarations* d = FieldDeclarationsOf(type, field.name);
    if (d && d->dontSerializeToJson) return false;
    return (field.flags & engine::kFieldPublic) != 0 || (d && d->serializeToJson);
}

// object must be the address of the instance as type sees it, because the field accessors take it
// untyped. A field whose conversion throws is logged and its key is left out of the result.
engine::Json Json::ObjectToJson(const engine::TypeInfo& type, const void* object) {
    engine::Json out = engine::Json::object();
    for (const engine::FieldInfo* field : ReflectionUtility::GetAllFieldsForType(type)) {
        if (!IsMappedField(type, *field)) continue;
        try {
            engine::Json value = field->toJson(object, nullptr);
            // The value becomes its own JSON text: an object {"x":1} is stored as the string
            // "{\"x\":1}".
            if (IsWrittenAsString(type, *field)) value = value.dump();
            out[JsonKeyOf(type, *field)] = std::move(value);
        } catch (const std::exception&) {
            kJsonLog.ErrorFormat("Unable to parse object {0} of type {1} with key {2}", type.shortName,
                             type.fullName, field->name);
        }
    }
    return out;
}

// Walks the type's fields and not the tree's entries, so keys that match no field are passed over
// without a message, and fields without an entry keep their values.
void Json::FillObject(const engine::TypeInfo& type, void* object, const PropertyTree& tree,
                      StringNullTreatment nullTreatment) {
    for (const engine::FieldInfo* field : ReflectionUtility::GetAllFieldsForType(type)) {
        if (!IsMappedField(type, *field)) continue;
        if (const PropertyTree::Entry* entry = FindEntry(tree, type, *field))
            ReadField(type, *field, object, *entry, nullTreatment);
    }
}

// The patch says which fields to touch and merged supplies their values. A patch that changes one
// member of a nested object thus has the field read from the whole merged sub-tree, not from the
// fragment.
void Json::UpdateObject(const engine::TypeInfo& type, void* object, const PropertyTree& patch,
                        const PropertyTree& merged) {
    for (const auto& change : patch.Entries()) {
        // The type marker is not a field; without this test it would be logged as one that could
        // not be found.
        if (change.key == InstanceTypeKey) continue;
        const engine::FieldInfo* field = type.FindField(change.key);
        // The patch may use a field's JSON key in place of its name, so a failed name lookup falls
        // back to comparing keys. If several fields share the key, the last one found is used.
        if (!field)
            for (const engine::FieldInfo* candidate : ReflectionUtility::GetAllFieldsForType(type))
                if (JsonKeyOf(type, *candidate) == change.key) field = candidate;
        if (!field || !IsMappedField(type, *field)) {
            kJsonLog.ErrorFormat("Could not find field `{0}` for object of type <{1}>", change.key,
                             type.fullName);
            continue;
        }
        // A field that merged does not contain keeps its current value.
        if (const PropertyTree::Entry* entry = FindEntry(merged, type, *field))
            ReadField(type, *field, object, *entry, StringNullTreatment::Default);
    }
}

// Lets the templates in the header log to kJsonLog, which is visible only here.
void Json::LogError(const std::string& text) {
    kJsonLog.Error(text);
}

}  // namespace Velloran
