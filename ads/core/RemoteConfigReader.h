// RemoteConfigReader: remote parameters read by name with a default. The reader is ready once
// remote configuration has been fetched; before that no parameter is found. Static; main thread.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Event.h"

class RemoteConfigReader {
public:
    // Ready at once when remote configuration is already there, else when it arrives.
    static void Initialize();
    static bool IsReady() { return ready; }
    // (found, text): found only when ready and the key is present; the default replaces an empty
    // or missing text.
    static std::pair<bool, std::string> GetString(const std::string& key, const std::string& defaultValue);
    // (found, text) as stored: (false, "") while not ready or when the key is absent.
    static std::pair<bool, std::string> TryGetString(const std::string& key);

    // Remote configuration arrived with these parameters: the reader becomes ready.
    static void ApplyRemoteConfig(std::map<std::string, std::string> parameters);

    static inline engine::Event<> onInitialized;

private:
    // Puts the start-of-run state back at every engine start: before remote configuration.
    static const bool kRunReset;
    static inline bool ready = false;
    static inline bool configArrived = false;
    static inline std::map<std::string, std::string> values;
};
