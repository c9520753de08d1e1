// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/configuration/PrefsParam.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"

namespace Velloran::TesterGUI::Configuration {

namespace detail {

// Turns setting values into text and back, and moves that text through the engine's PlayerPrefs
// for the parameter templates. A read goes through HasKey, ReadText and FromText, and a text that
// FromText refuses is reported by WarnUnreadable. A write goes through ToText and WriteText.
// PrefsToggle ties a check mark to one such parameter.
std::string ToText(bool value) {
    return value ? "True" : "False";
}

std::string ToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // to_chars gives the shortest text that reads back as the same float and adds no terminating
    // zero, so the string ends at result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string ToText(const std::string& value) {
    return value;
}

namespace {
std::string Trimmed(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}
}  // namespace

bool FromText(const std::string& text, bool& value) {
    std::string t = Trimmed(text);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true") return value = true, true;
    if (t == "false") return value = false, true;
    return false;
}

bool FromText(const std::string& text, float& value) {
    const std::string t = Trimmed(text);
    if (t.empty()) return false;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over: "+1.5" reads as
    // 1.5.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    float parsed = 0;
    const auto result = std::from_chars(begin, t.data() + t.size(), parsed);
    // The number must fill the whole trimmed text: "1.5x" stops at the x and fails, as does a
    // number outside float's range. The caller's value is then left as it was.
    if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return false;
    value = parsed;
    return true;
}

bool FromText(const std::string& text, std::string& value) {
    value = text;
    return true;
}

bool HasKey(const std::string& key) {
    return engine::PlayerPrefs::HasKey(key);
}

std::string ReadText(const std::string& key) {
    return engine::PlayerPrefs::GetString(key, "");
}

void WriteText(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(key, text);
    engine::PlayerPrefs::Save();
}

void Note(const std::string& line) {
    engine::Debug::Log(line);
}

void WarnUnreadable(const std::string& key, const std::string& text) {
    engine::Debug::LogWarning("[TesterGUI] the stored value \"" + text + "\" of " + key +
                              " is not readable; the default is used");
}

}  // namespace detail

PrefsToggle::PrefsToggle(const std::string& title, bool defaultValue) : prefs(title, defaultValue) {
    set_label(title);
    // Set before the callback is registered and without notifying, so showing the stored state is
    // not taken for a change.
    SetValueWithoutNotify(prefs.Value());
    RegisterValueChangedCallback([this](const engine::uitk::ChangeEvent<bool>& e) { prefs.SetValue(e.newValue); });
}

}  // namespace Velloran::TesterGUI::Configuration

#endif  // GAME_TESTER_PANEL
