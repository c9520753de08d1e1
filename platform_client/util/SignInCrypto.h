// The small pieces of cryptography that the sign-in flows need: strong random values (nonces,
// states, code verifiers), Base64 in its standard and address-safe forms, SHA-256, and reading
// the claims of an ID token (no signature check: the token came straight from the provider over
// https and is only matched against the nonce this app sent). Pure functions, any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

class SignInCrypto {
public:
    // `count` bytes from the system's strong random source; throws when it is unavailable.
    static std::vector<uint8_t> RandomBytes(std::size_t count);
    static std::string Base64(const std::vector<uint8_t>& bytes);
    // Base64 with "-" and "_" and no padding.
    static std::string Base64Url(const std::vector<uint8_t>& bytes);
    // None when the text is not Base64 in either form (padding optional).
    static std::optional<std::vector<uint8_t>> DecodeBase64(std::string text);
    static std::vector<uint8_t> Sha256(const std::string& text);
    // The claims (the middle part) of a JWT; none when it does not read.
    static std::optional<engine::Json> TokenClaims(const std::string& token);
};

}  // namespace KorrinSDK
