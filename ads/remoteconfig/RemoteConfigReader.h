// RemoteConfigReader: the game's remote parameters by name, once they have been fetched. This form
// holds the parameters it is given (SetParameters, by the remote-configuration fetch or a test) and
// reads as not ready until then. Static, main thread.
#pragma once

#include <map>
#include <string>
#include <utility>

class RemoteConfigReader {
public:
    static bool IsReady();
    // (false, "") while not ready or when the key is absent.
    static std::pair<bool, std::string> TryGetString(const std::string& key);

    // Marks the reader ready with these parameters.
    static void SetParameters(std::map<std::string, std::string> parameters);
    // Not ready, no parameters.
    static void Reset();
};
