// WorldTimeClock: the current UTC time as a public world-time service tells it, which the portals
// measure their build time against (never the device clock, which the player can change). One
// GET per call, no cache; completes on the main thread.
#pragma once

#include <string>

#include "engine/async/Task.h"
#include "engine/time/DateTime.h"
#include "foundation/util/SafeInstancedAsset.h"

// Where the clock reads the time: a public secure service answering GET
// <serviceAddress>/api/ip with a JSON object holding the text field "utc_datetime".
class WorldTimeSettings : public SafeInstancedAsset<WorldTimeSettings> {
public:
    static constexpr const char* kDefaultAddress = "https://worldtimeapi.org";
    std::string serviceAddress = kDefaultAddress;

    // The request's full address, from the settings asset or the default one.
    static std::string TimeAddress();
};

class WorldTimeClock {
public:
    struct Answer {
        bool ok = false;
        std::string text;     // the service's time text as received (what the portals store)
        engine::DateTime now;  // that text read as UTC
    };
    // Not ok when the service cannot be reached or answers no time; a time text that does not
    // parse throws.
    static engine::Task<Answer> RequestUtcNow();
    // A stored time text read back as UTC; throws when it does not parse.
    static engine::DateTime ParseTime(const std::string& text);
};
