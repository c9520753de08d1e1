// SecurePrefs: the engine's stored settings behind hashed names and encrypted values. The stored
// name of a key is the lowercase hexadecimal SHA-256 of its UTF-8 text; the stored value is the
// PrefsCipher text of the value's text form, always kept as a text setting. Static, main thread;
// nothing is cached and nothing is flushed here (the engine writes settings out itself).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SecurePrefs {
public:
    static std::string HashKey(std::string_view key);

    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);

    // The caller's default when nothing (or an empty text) is stored. Otherwise the decrypted
    // value: "" for text that fails to decrypt, the default for a number or boolean that fails to
    // decrypt or to parse.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static bool GetBool(std::string_view key, bool defaultValue = false);

    static bool HasKey(std::string_view key);

    // Why the stored values cannot be read with the key in use: "" when the key is usable and
    // the encrypted values held (hashed names with text values; up to 256 of them are tried)
    // decrypt with it, all but a damaged minority; otherwise the reason, which never shows the
    // key. Checked once when the stored settings open, before anything is written over them.
    static std::string KeyProblem();
};
