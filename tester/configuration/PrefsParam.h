// Stored-setting parameters of the tester panel: one value per plain key of the engine's stored
// settings, kept as text ("True"/"False", the float's shortest text, strings as they are).
// PrefsParam<T> ("TesterGuiPrefs_" keys) is what every panel control keeps its choice in: it
// reads once at construction and writes (saving at once) only when the value changes.
// PrefsParamPrefs<T> ("PrefsParam_" keys) reads on every get and writes on every set, logging
// both. A stored text that does not read as T counts as absent: the default is used and a
// warning names the key. Main thread; parameters are plain objects owned by their control.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/uitk/Controls.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::TesterGUI::Configuration {

namespace detail {
std::string ToText(bool value);
std::string ToText(float value);
std::string ToText(const std::string& value);
bool FromText(const std::string& text, bool& value);
bool FromText(const std::string& text, float& value);
bool FromText(const std::string& text, std::string& value);
bool HasKey(const std::string& key);
std::string ReadText(const std::string& key);
void WriteText(const std::string& key, const std::string& text);  // and saves the settings
void Note(const std::string& line);                                  // engine log, information
void WarnUnreadable(const std::string& key, const std::string& text);
}  // namespace detail

template <class T>
class PrefsParam {
public:
    static constexpr const char* kPrefix = "TesterGuiPrefs_";

    explicit PrefsParam(const std::string& name) : key(GetKey(name)) { Load(T{}, false); }
    PrefsParam(const std::string& name, T defaultValue) : key(GetKey(name)) { Load(std::move(defaultValue), true); }
    virtual ~PrefsParam() = default;

    const T& Value() const { return lastValue; }
    void SetValue(T value) {
        if (!isNone_ && value == lastValue) return;
        SaveValue(std::move(value));
        onChanged.Invoke();
    }
    bool HasValue() const { return detail::HasKey(key); }
    virtual void SaveValue(T newValue) {
        lastValue = std::move(newValue);
        isNone_ = false;
        detail::WriteText(key, detail::ToText(lastValue));
    }
    // The stored value; false when the key holds nothing readable as T.
    bool ReadValue(T& out) const {
        const std::string text = detail::ReadText(key);
        if (detail::FromText(text, out)) return true;
        detail::WarnUnreadable(key, text);
        return false;
    }
    static std::string GetKey(const std::string& name) { return kPrefix + name; }

    std::string key;
    MulticastEvent<> onChanged;
    T lastValue{};

private:
    void Load(T fallback, bool hasDefault) {
        T stored{};
        if (detail::HasKey(key) && ReadValue(stored)) {
            lastValue = std::move(stored);
            return;
        }
        lastValue = std::move(fallback);
        // A string parameter without a default holds no value until one is set.
        isNone_ = !hasDefault && std::is_same_v<T, std::string>;
    }
    bool isNone_ = false;
};

class BoolParam : public PrefsParam<bool> {
public:
    using PrefsParam::PrefsParam;
};
class FloatParam : public PrefsParam<float> {
public:
    using PrefsParam::PrefsParam;
};
class StringParam : public PrefsParam<std::string> {
public:
    using PrefsParam::PrefsParam;
};

// A toggle whose check mark is a stored boolean.
class PrefsToggle : public engine::uitk::Toggle {
public:
    PrefsToggle(const std::string& title, bool defaultValue);
    BoolParam prefs;
};

template <class T>
class PrefsParamPrefs {
public:
    static constexpr const char* kPrefix = "PrefsParam_";

    explicit PrefsParamPrefs(const std::string& name) : key(kPrefix + name) {}
    PrefsParamPrefs(const std::string& name, T defaultValue) : key(kPrefix + name), value(std::move(defaultValue)) {}

    bool IsSet() const { return detail::HasKey(key); }
    bool HasValue() const { return IsSet(); }
    T Value() {
        if (IsSet()) {
            T stored{};
            const std::string text = detail::ReadText(key);
            if (detail::FromText(text, stored))
                value = std::move(stored);
            else
                detail::WarnUnreadable(key, text);
        }
        detail::Note("returning Value " + detail::ToText(value));
        return value;
    }
    void SetValue(T newValue) {
        detail::Note("Writing " + key + " = " + detail::ToText(newValue));
        value = std::move(newValue);
        detail::WriteText(key, detail::ToText(value));
        onChanged.Invoke();
    }

    std::string key;
    MulticastEvent<> onChanged;
    T value{};
};

}  // namespace Velloran::TesterGUI::Configuration
