/*
 * Wraps OpenSSL's random, Base64 and SHA-256 calls in standard containers, and builds token
 * reading on top of them. Base64Url rewrites the output of Base64, and DecodeBase64 undoes either
 * form, which lets TokenClaims read the unpadded middle part of a token. Unreadable input gives an
 * empty optional, while a failing random source throws.
 */
#include "platform_client/util/SignInCrypto.h"
#include "engine/text/JsonText.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace KorrinSDK {

std::vector<uint8_t> SignInCrypto::RandomBytes(std::size_t count) {
    std::vector<uint8_t> bytes(count);
    if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw std::runtime_error("no strong random source");
    return bytes;
}

std::string SignInCrypto::Base64(const std::vector<uint8_t>& bytes) {
    // Each started group of 3 bytes becomes 4 characters: 16 bytes give 4 * (18 / 3) = 24.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

// A 32-byte value gives 44 characters with one '=', so 43 remain.
std::string SignInCrypto::Base64Url(const std::vector<uint8_t>& bytes) {
    std::string text = Base64(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

std::optional<std::vector<uint8_t>> SignInCrypto::DecodeBase64(std::string text) {
    for (char& c : text) {
        if (c == '-') c = '+';
        if (c == '_') c = '/';
    }
    std::size_t padding = 0;
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
        ++padding;
    }
    // One character left over after groups of four holds only 6 bits, too few for a byte.
    if (padding > 2 || text.size() % 4 == 1) return std::nullopt;
    // EVP_DecodeBlock wants whole groups of four, so padding is rebuilt: 43 characters need 1 and
    // 42 need 2.
    const std::size_t missing = (4 - text.size() % 4) % 4;
    text.append(missing, '=');
    std::vector<uint8_t> out(3 * text.size() / 4 + 1);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes. For 43 characters padded to 44 it
    // reports 33, and taking off the 1 added leaves the true 32.
    out.resize(static_cast<std::size_t>(written) - missing);
    return out;
}

std::vector<uint8_t> SignInCrypto::Sha256(const std::string& text) {
    std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return digest;
}

std::optional<engine::Json> SignInCrypto::TokenClaims(const std::string& token) {
    const std::size_t first = token.find('.');
    if (first == std::string::npos) return std::nullopt;
    // Two dots are required, but the part after the second one is not looked at.
    const std::size_t second = token.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = DecodeBase64(token.substr(first + 1, second - first - 1));
    if (!bytes) return std::nullopt;
    engine::Json claims = engine::ParseLimitedJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // Valid JSON that is not an object, such as a number or an array, holds no claims.
    if (!claims.is_object()) return std::nullopt;
    return claims;
}

}  // namespace KorrinSDK
