// PrefsCipher: AES-256-CBC encryption of stored values, with a fresh random IV placed before the
// ciphertext and the whole held as Base64 text; also turns typed values into their text forms
// (ValueText) and back. Static, main thread, no state but the key (PrefsKey, resolved on first
// use). The player-platform client encrypts its event data with EncryptString.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class PrefsCipher {
public:
    // Base64(IV || AES-256-CBC/PKCS#7 of the UTF-8 text). Throws only when the key setting is
    // missing or malformed (PrefsKeyError) or the system's random source fails.
    static std::string Encrypt(std::string_view text);
    // The reverse. Never throws: any failure logs "Decryption failed: <reason>" and gives "".
    static std::string Decrypt(std::string_view stored);
    // The reverse without a log: the plain text, or none when it cannot be decrypted.
    static std::optional<std::string> TryDecrypt(std::string_view stored);

    static std::string EncryptString(std::string_view text);
    static std::string EncryptInt(int32_t value);
    static std::string EncryptFloat(float value);
    static std::string EncryptBool(bool value);

    // "" for an empty stored text (the default is not used), else Decrypt of it.
    static std::string DecryptString(std::string_view stored, std::string_view defaultValue);
    // 0 / 0 / false for an empty stored text; else the parse of the decrypted text, or the
    // default when it does not parse (a failed decryption gives "", which does not parse).
    static int32_t DecryptInt(std::string_view stored, int32_t defaultValue);
    static float DecryptFloat(std::string_view stored, float defaultValue);
    static bool DecryptBool(std::string_view stored, bool defaultValue);
};
