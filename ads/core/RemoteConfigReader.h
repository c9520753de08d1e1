// RemoteConfigReader: remote-configuration values by key as (found, value) pairs with a default,
// read from the framework's remote-configuration service. It is ready once that service has
// initialised (at once when it already has, else on its initialised event) and tells its
// listeners then, once per run. Before that every read is (false, default). Static; main thread.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "framework/utility/MulticastEvent.h"

class RemoteConfigReader {
public:
    // Marks the reader ready when the service has initialised, else when it reports it.
    static void Initialize();
    // Ready, and the service still reports that it is initialised.
    static bool IsReady();

    // (true, the key's text) when ready and present; (false, "") otherwise.
    static std::pair<bool, std::string> TryGetString(const std::string& key);
    // `found` tells only that the key exists; the default stands in for an empty or missing text
    // and for a text that does not parse. Numbers are read in the invariant form ("1.5"),
    // whatever the process's locale.
    static std::pair<bool, std::string> GetString(const std::string& key, const std::string& defaultValue);
    static std::pair<bool, int> GetInt(const std::string& key, int defaultValue);
    static std::pair<bool, float> GetFloat(const std::string& key, float defaultValue);
    // "true" or "false" in any letter case, white space around it ignored.
    static std::pair<bool, bool> GetBool(const std::string& key, bool defaultValue);

    // Raised once, when the reader becomes ready. Any thread may add or remove a listener.
    static Velloran::HandlerId AddInitializedListener(std::function<void()> listener);
    static void RemoveInitializedListener(Velloran::HandlerId id);

private:
    static void MarkReady();
    // Puts the start-of-run state back at every engine start: not ready, nobody listening.
    static const bool kRunReset;
    static inline bool ready = false;
    static inline Velloran::HandlerId serviceSubscription = 0;
    static inline Velloran::MulticastEvent<> Initialized;
};
