// LogMasker and KorrinLog: every log line of the player-platform client passes through one masker
// that hides credentials and personal data: bearer tokens, the values of every key whose name
// holds code, token, passcode, password or secret (in any letter case and position, in JSON text
// and in query strings) and e-mail addresses wherever they stand. KorrinLog writes the masked line
// to the engine log; its Debug lines appear only while the platform settings' debugMode is set.
// Static, main thread (the masker itself is pure and safe on any thread).
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

class LogMasker {
public:
    static constexpr const char* kMask = "***";

    // The line with every secret replaced by "***".
    static std::string Mask(std::string_view line);
    // A copy of the node without the credential keys (every key IsSecretKey names) and with
    // e-mail addresses in its texts masked, at any depth, ready to be written to a log.
    static engine::Json WithoutCredentials(const engine::Json& node);
    // Whether a JSON or query key names a secret: its name holds code, token, passcode, password
    // or secret, or is otp, apiKey or key (compared without regard to case).
    static bool IsSecretKey(std::string_view key);
};

class KorrinLog {
public:
    static void Debug(std::string_view message);  // only with debugMode
    static void DebugError(std::string_view message);  // only with debugMode
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& error);
};

}  // namespace KorrinSDK
