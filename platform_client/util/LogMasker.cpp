#include "platform_client/util/LogMasker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

#include "engine/diag/Debug.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {
namespace {

constexpr std::array<std::string_view, 14> kSecretKeys = {
    "accessToken", "refreshToken", "token",   "idToken",  "code",     "authCode", "serverAuthCode",
    "otp",         "passcode",     "oneTimePasscode", "password", "secret", "apiKey", "key"};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::string KeyAlternatives() {
    std::string alternatives;
    for (std::string_view key : kSecretKeys) {
        if (!alternatives.empty()) alternatives += '|';
        alternatives += key;
    }
    return alternatives;
}

struct Patterns {
    // "key": "value" and "key": value (numbers), quotes optional around the key (escaped quotes of
    // JSON inside a JSON string included).
    std::regex jsonValue;
    // key=value in a query string or form body.
    std::regex queryValue;
    std::regex bearer;
    std::regex email;

    Patterns()
        : jsonValue("((?:\\\\?\")(?:" + KeyAlternatives() +
                        ")(?:\\\\?\")\\s*:\\s*)(\\\\?\"(?:[^\"\\\\]|\\\\.)*?\\\\?\"|[^,}\\]\\s]+)",
                    std::regex::icase),
          queryValue("([?&;\\s](?:" + KeyAlternatives() + ")=)[^&#\\s\"]*", std::regex::icase),
          bearer("(Bearer\\s+)[^\\s\"',}]+", std::regex::icase),
          email("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}") {}
};

const Patterns& ThePatterns() {
    static const Patterns patterns;
    return patterns;
}

}  // namespace

bool LogMasker::IsSecretKey(std::string_view key) {
    return std::any_of(kSecretKeys.begin(), kSecretKeys.end(),
                       [&](std::string_view secret) { return EqualsIgnoreCase(secret, key); });
}

std::string LogMasker::Mask(std::string_view line) {
    const Patterns& p = ThePatterns();
    std::string text(line);
    text = std::regex_replace(text, p.jsonValue, "$1\"***\"");
    text = std::regex_replace(text, p.queryValue, "$1***");
    text = std::regex_replace(text, p.bearer, "$1***");
    text = std::regex_replace(text, p.email, "***");
    return text;
}

engine::Json LogMasker::WithoutCredentials(const engine::Json& node) {
    if (node.is_object()) {
        engine::Json copy = engine::Json::object();
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (IsSecretKey(it.key())) continue;
            copy[it.key()] = WithoutCredentials(it.value());
        }
        return copy;
    }
    if (node.is_array()) {
        engine::Json copy = engine::Json::array();
        for (const auto& element : node) copy.push_back(WithoutCredentials(element));
        return copy;
    }
    return node;
}

void KorrinLog::Debug(std::string_view message) {
    if (KorrinSettings::IsDebugMode()) engine::Debug::Log(LogMasker::Mask(message));
}

void KorrinLog::DebugError(std::string_view message) {
    if (KorrinSettings::IsDebugMode()) engine::Debug::LogError(LogMasker::Mask(message));
}

void KorrinLog::Info(std::string_view message) {
    engine::Debug::Log(LogMasker::Mask(message));
}

void KorrinLog::Warning(std::string_view message) {
    engine::Debug::LogWarning(LogMasker::Mask(message));
}

void KorrinLog::Error(std::string_view message) {
    engine::Debug::LogError(LogMasker::Mask(message));
}

void KorrinLog::Exception(const std::exception& error) {
    engine::Debug::LogException(LogMasker::Mask(error.what()));
}

}  // namespace KorrinSDK
