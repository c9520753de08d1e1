/*
 * Formats an impression as text; std::to_string prints six decimals, so 0.0125 becomes 0.012500.
 */
#include "ads/mediation/MediationEvents.h"

std::string ImpressionData::ToString() const {
    return "adNetwork: " + adNetwork + ", instanceName: " + instanceName +
           ", revenue: " + (revenue ? std::to_string(*revenue) : std::string("none"));
}
