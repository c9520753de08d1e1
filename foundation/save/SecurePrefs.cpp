/*
 * Stores settings under hashed names as encrypted text and reads them back through PlayerPrefs.
 * Setters encrypt the value and hand it to Store; getters fetch the text with Stored and decrypt
 * it only when it is not empty. Both helpers hash the key themselves, so callers pass the plain
 * key. KeyProblem walks the stored entries to judge whether the current key fits them, and it
 * writes nothing.
 */
#include "foundation/save/SecurePrefs.h"

#include <openssl/evp.h>

#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/PrefsCipher.h"
#include "foundation/save/PrefsKey.h"

// SHA-256 gives 32 bytes, so the name is 64 characters, two per byte with the high half first:
// 0xAF becomes "af". Changing the hash or the letter case would leave existing settings unfound,
// and IsStoredName relies on the same form.
std::string SecurePrefs::HashKey(std::string_view key) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(key.data(), key.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SecurePrefs: SHA-256 failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(length) * 2, '\0');
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0x0F];
    }
    return out;
}

namespace {
void Store(std::string_view key, const std::string& cipherText) {
    engine::PlayerPrefs::SetString(SecurePrefs::HashKey(key), cipherText);
}
// The "" default makes a missing entry and an empty one look alike, and the getters answer both
// with the caller's default.
std::string Stored(std::string_view key) {
    return engine::PlayerPrefs::GetString(SecurePrefs::HashKey(key), "");
}
}  // namespace

void SecurePrefs::SetString(std::string_view key, std::string_view value) {
    Store(key, PrefsCipher::EncryptString(value));
}
void SecurePrefs::SetInt(std::string_view key, int32_t value) {
    Store(key, PrefsCipher::EncryptInt(value));
}
void SecurePrefs::SetFloat(std::string_view key, float value) {
    Store(key, PrefsCipher::EncryptFloat(value));
}
void SecurePrefs::SetBool(std::string_view key, bool value) {
    Store(key, PrefsCipher::EncryptBool(value));
}

std::string SecurePrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string stored = Stored(key);
    if (stored.empty()) return std::string(defaultValue);
    return PrefsCipher::DecryptString(stored, defaultValue);
}
int32_t SecurePrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const std::string stored = Stored(key);
    return stored.empty() ? defaultValue : PrefsCipher::DecryptInt(stored, defaultValue);
}
float SecurePrefs::GetFloat(std::string_view key, float defaultValue) {
    const std::string stored = Stored(key);
    return stored.empty() ? defaultValue : PrefsCipher::DecryptFloat(stored, defaultValue);
}
bool SecurePrefs::GetBool(std::string_view key, bool defaultValue) {
    const std::string stored = Stored(key);
    return stored.empty() ? defaultValue : PrefsCipher::DecryptBool(stored, defaultValue);
}

// Looks only for the name and decrypts nothing, so a true result does not promise a readable
// value.
bool SecurePrefs::HasKey(std::string_view key) {
    return engine::PlayerPrefs::HasKey(HashKey(key));
}

namespace {

bool IsStoredName(const std::string& name) {
    return name.size() == 64 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Text forms are UTF-8; what a wrong key turns a value into almost never is.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one. For C3 A9, 0xC3 >> 5 is 6, so the length is 2, and 0xA9 >> 6 is 2, a proper
        // continuation byte. The size test beside it keeps the inner loop inside the text.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += length;
    }
    return true;
}

// Enough values to tell a wrong key (which fails nearly every value) from a few damaged ones.
constexpr std::size_t kValuesChecked = 256;

}  // namespace

std::string SecurePrefs::KeyProblem() {
    // The key is resolved first, as the trial decryptions below would mean nothing without a
    // usable one.
    try {
        PrefsKey::Current();
    } catch (const PrefsKeyError& error) {
        return error.what();
    }
    // Only a clear majority of failures blames the key: 5 unreadable of 10 still gives "", 6 of 10
    // gives the message. With no values to try, both counts stay 0 and the result is "".
    std::size_t checked = 0;
    std::size_t unreadable = 0;
    for (const std::string& name : engine::PlayerPrefs::Keys()) {
        if (checked == kValuesChecked) break;
        // Settings under other names were not written through HashKey, so they are passed over and
        // do not use up the limit.
        if (!IsStoredName(name)) continue;
        // Every value written here is a non-empty text; anything else is not ours to judge.
        const std::string stored = engine::PlayerPrefs::GetString(name, "");
        if (stored.empty()) continue;
        ++checked;
        const std::optional<std::string> plain = PrefsCipher::TryDecrypt(stored);
        if (!plain || !IsUtf8(*plain)) ++unreadable;
    }
    // A damaged value or two read as their defaults; a key that does not fit fails most of them.
    if (unreadable == 0 || unreadable * 2 <= checked) return {};
    return std::to_string(unreadable) + " of the " + std::to_string(checked) +
           " saved values cannot be decrypted with this preferences key (GAME_PREFS_KEY)";
}
