/*
 * Encrypts text to Base64 of a random IV followed by AES-256-CBC ciphertext, and reverses it,
 * through OpenSSL's EVP calls. The typed functions convert with ValueText and then go through
 * Encrypt or Decrypt. Decoding happens in DecryptOrThrow, whose exceptions Decrypt turns into a
 * log line and an empty string, and TryDecrypt into no value. Both directions take the key from
 * PrefsKey, so a value can be read back only under the key it was written with.
 */
#include "foundation/save/PrefsCipher.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/diag/Debug.h"
#include "foundation/save/PrefsKey.h"
#include "foundation/save/ValueText.h"

namespace {

constexpr int kBlockBytes = 16;  // AES block; also the IV length
constexpr int kKeyBytes = 32;    // AES-256

// Ties the context to its scope, so it is freed on the throwing paths as well.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The pointer leads into the string PrefsKey keeps, and PrefsKey::UseRunOnlyKey assigns to that
// string; fetch it for each operation instead of storing it.
const unsigned char* KeyBytes() {
    // The key setting is validated as 32 ASCII letters and digits, so its bytes are the key.
    const std::string& key = PrefsKey::Current();
    static_assert(kKeyBytes == 32);
    return reinterpret_cast<const unsigned char*>(key.data());
}

std::string ToBase64(const std::vector<unsigned char>& bytes) {
    // Four characters for every three bytes, rounded up: 32 bytes give 4 × 11 = 44.
    // EVP_EncodeBlock also writes a closing NUL, which falls on the string's own terminator and is
    // not in the returned count.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::vector<unsigned char> FromBase64(std::string_view text) {
    // Length and alphabet are checked here because EVP_DecodeBlock by itself tolerates white space
    // around the text.
    if (text.size() % 4 != 0)
        throw std::runtime_error("the input is not valid Base64: its length is not a multiple of 4");
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/' || c == '=';
        if (!ok)
            throw std::runtime_error(
                "the input is not valid Base64: it holds a character outside the alphabet");
    }
    // Counted now for the trim at the end: "TWE=" has one sign, so its three decoded bytes shrink
    // to the two of "Ma".
    size_t padding = 0;
    while (padding < text.size() && padding < 3 && text[text.size() - 1 - padding] == '=') ++padding;
    if (text.substr(0, text.size() - padding).find('=') != std::string_view::npos)
        throw std::runtime_error("the input is not valid Base64: padding inside the text");
    std::vector<unsigned char> out(3 * (text.size() / 4));
    const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) throw std::runtime_error("the input is not valid Base64");
    // EVP_DecodeBlock counts the padding as zero bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string DecryptOrThrow(std::string_view stored) {
    const std::vector<unsigned char> bytes = FromBase64(stored);
    // Must come before the subtraction below, which is unsigned and would wrap for fewer than 16
    // bytes.
    if (bytes.size() < static_cast<size_t>(kBlockBytes))
        throw std::runtime_error("the stored value is shorter than the initialisation vector");
    const size_t cipherLength = bytes.size() - kBlockBytes;
    // PKCS#7 padding adds at least one byte, so even an empty text has a whole block of
    // ciphertext; zero length cannot come from Encrypt.
    if (cipherLength == 0 || cipherLength % kBlockBytes != 0)
        throw std::runtime_error("the length of the data to decrypt is invalid");

    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw std::runtime_error("no cipher context");
    // The first 16 bytes of the stored data serve as the IV; the ciphertext starts right after
    // them.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, KeyBytes(), bytes.data()) != 1)
        throw std::runtime_error("the cipher could not be set up");
    // One block more than the ciphertext, the room OpenSSL asks for when decrypting with padding
    // on.
    std::string plain(cipherLength + kBlockBytes, '\0');
    int written = 0;
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &written,
                          bytes.data() + kBlockBytes, static_cast<int>(cipherLength)) != 1)
        throw std::runtime_error("the data could not be decrypted");
    int tail = 0;
    // This step checks the padding and gives out the last block's text, so it follows the update
    // and writes behind the bytes already there.
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + written, &tail) != 1)
        throw std::runtime_error("padding is invalid and cannot be removed");
    plain.resize(static_cast<size_t>(written + tail));
    // A UTF-8 byte-order mark at the start is taken as the encoding's mark, not as text.
    if (plain.size() >= 3 && plain.compare(0, 3, "\xEF\xBB\xBF") == 0) plain.erase(0, 3);
    return plain;
}

}  // namespace

std::string PrefsCipher::Encrypt(std::string_view text) {
    const unsigned char* key = KeyBytes();
    // Room for the IV and the padded text. Padding always adds 1 to 16 bytes, so 5 bytes of text
    // need 16 + 16 = 32 and 16 bytes need 16 + 32 = 48.
    std::vector<unsigned char> out(kBlockBytes + (text.size() / kBlockBytes + 1) * kBlockBytes);
    // The IV is drawn straight into the head of the output, where the cipher setup reads it and
    // Decrypt later finds it. As it differs per call, equal texts give different results, so
    // stored values cannot be compared for equality.
    if (RAND_bytes(out.data(), kBlockBytes) != 1)
        throw std::runtime_error("PrefsCipher: the system's random source failed");

    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, out.data()) != 1)
        throw std::runtime_error("PrefsCipher: the cipher could not be set up");
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data() + kBlockBytes, &written,
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1)
        throw std::runtime_error("PrefsCipher: encryption failed");
    int tail = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + kBlockBytes + written, &tail) != 1)
        throw std::runtime_error("PrefsCipher: encryption failed");
    out.resize(static_cast<size_t>(kBlockBytes + written + tail));
    return ToBase64(out);
}

// An encrypted empty text also gives "", so a caller that must tell it from a failure needs
// TryDecrypt.
std::string PrefsCipher::Decrypt(std::string_view stored) {
    try {
        return DecryptOrThrow(stored);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Decryption failed: ") + e.what());
        return "";
    }
}

std::optional<std::string> PrefsCipher::TryDecrypt(std::string_view stored) {
    try {
        return DecryptOrThrow(stored);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string PrefsCipher::EncryptString(std::string_view text) {
    return Encrypt(text);
}
// The argument's type picks the Format overload, and DecryptInt parses the text back as the same
// type; the two have to agree on the form.
std::string PrefsCipher::EncryptInt(int32_t value) {
    return Encrypt(ValueText::Format(value));
}
std::string PrefsCipher::EncryptFloat(float value) {
    return Encrypt(ValueText::Format(value));
}
std::string PrefsCipher::EncryptBool(bool value) {
    return Encrypt(ValueText::Format(value));
}

std::string PrefsCipher::DecryptString(std::string_view stored, std::string_view /*defaultValue*/) {
    if (stored.empty()) return "";
    return Decrypt(stored);
}

namespace {
// Shared by the typed readers. With a default of 7, DecryptInt gives 0 for an empty stored text, 7
// for one that cannot be decrypted or parsed, and 42 for an encrypted "42".
template <class T>
T DecryptParsed(std::string_view stored, T defaultValue) {
    if (stored.empty()) return T{};
    return ValueText::Parse<T>(PrefsCipher::Decrypt(stored)).value_or(defaultValue);
}
}  // namespace

int32_t PrefsCipher::DecryptInt(std::string_view stored, int32_t defaultValue) {
    return DecryptParsed(stored, defaultValue);
}
float PrefsCipher::DecryptFloat(std::string_view stored, float defaultValue) {
    return DecryptParsed(stored, defaultValue);
}
bool PrefsCipher::DecryptBool(std::string_view stored, bool defaultValue) {
    return DecryptParsed(stored, defaultValue);
}
