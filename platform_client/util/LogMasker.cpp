#include "platform_client/util/LogMasker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>

#include "engine/diag/Debug.h"
#include "platform_client/settings/KorrinSettings.h"

namespace KorrinSDK {
namespace {

// A key whose name holds one of these words (in any letter case, at any position) names a secret:
// "otpCode", "serverAuthCode", "idToken", "oneTimePasscode", "clientSecret".
constexpr std::array<std::string_view, 5> kSecretWords = {"code", "token", "passcode", "password", "secret"};
// And these whole names.
constexpr std::array<std::string_view, 3> kSecretNames = {"otp", "apiKey", "key"};

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool ContainsIgnoreCase(std::string_view text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char x, char y) { return Lower(x) == Lower(y); }) != text.end();
}

// A key name as the patterns match it: any name holding a secret word, or a secret whole name.
std::string SecretKeyPattern() {
    std::string words;
    for (std::string_view word : kSecretWords) {
        if (!words.empty()) words += '|';
        words += word;
    }
    std::string pattern = "[A-Za-z0-9_.-]*(?:" + words + ")[A-Za-z0-9_.-]*";
    for (std::string_view name : kSecretNames) {
        pattern += '|';
        pattern += name;
    }
    return pattern;
}

struct Patterns {
    // "key": "value" and "key": value (numbers), quotes optional around the key (escaped quotes of
    // JSON inside a JSON string included).
    std::regex jsonValue;
    // key=value in a query string or form body (also one held in a JSON text value).
    std::regex queryValue;
    std::regex bearer;
    std::regex email;

    Patterns()
        : jsonValue("((?:\\\\?\")(?:" + SecretKeyPattern() +
                        ")(?:\\\\?\")\\s*:\\s*)(\\\\?\"(?:[^\"\\\\]|\\\\.)*?\\\\?\"|[^,}\\]\\s]+)",
                    std::regex::icase),
          queryValue("((?:^|[?&;\\s\"'])(?:" + SecretKeyPattern() + ")=)[^&#\\s\"]*", std::regex::icase),
          bearer("(Bearer\\s+)[^\\s\"',}]+", std::regex::icase),
          email("[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,}") {}
};

const Patterns& ThePatterns() {
    static const Patterns patterns;
    return patterns;
}

// Every e-mail address in the text replaced by the mask.
std::string WithoutEmails(const std::string& text) {
    return std::regex_replace(text, ThePatterns().email, LogMasker::kMask);
}

}  // namespace

bool LogMasker::IsSecretKey(std::string_view key) {
    return std::any_of(kSecretWords.begin(), kSecretWords.end(),
                       [&](std::string_view word) { return ContainsIgnoreCase(key, word); }) ||
           std::any_of(kSecretNames.begin(), kSecretNames.end(),
                       [&](std::string_view name) { return EqualsIgnoreCase(name, key); });
}

std::string LogMasker::Mask(std::string_view line) {
    const Patterns& p = ThePatterns();
    std::string text(line);
    text = std::regex_replace(text, p.jsonValue, "$1\"***\"");
    text = std::regex_replace(text, p.queryValue, "$1***");
    text = std::regex_replace(text, p.bearer, "$1***");
    return WithoutEmails(text);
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
    if (node.is_string()) return WithoutEmails(node.get<std::string>());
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
