#include "production/portals/WorldTimeClock.h"

#include "engine/core/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/net/PlatformApiClient.h"

ENGINE_REGISTER(WorldTimeSettings, "WorldTimeSettings", engine::ScriptableObject) {
    type.Field("serviceAddress", &WorldTimeSettings::serviceAddress);
}

std::string WorldTimeSettings::TimeAddress() {
    const WorldTimeSettings* settings = engine::Resources::Load<WorldTimeSettings>("WorldTimeSettings");
    std::string address = settings && !settings->serviceAddress.empty() ? settings->serviceAddress : kDefaultAddress;
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address + "/api/ip";
}

engine::DateTime WorldTimeClock::ParseTime(const std::string& text) {
    return engine::DateTime::Parse(text, engine::DateTimeStyles::AdjustToUniversal);
}

engine::Task<WorldTimeClock::Answer> WorldTimeClock::RequestUtcNow() {
    Answer answer;
    // A full address outside the platform: no credentials go with it, no fresh cached answer is
    // taken, and a server error is never replaced by an older time.
    auto result = co_await KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::TimeResponse>(
        WorldTimeSettings::TimeAddress(), true, false, false, false);
    if (!result.success || !result.record || result.record->utc_datetime.empty()) co_return answer;
    answer.text = result.record->utc_datetime;
    answer.now = ParseTime(answer.text);
    answer.ok = true;
    co_return answer;
}
