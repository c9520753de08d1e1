/*
 * Registers the consent service's interface and gives the two consent enums their text form.
 */
#include "framework/privacy/IConsentService.h"

#include "framework/utility/ReflectionUtility.h"

namespace Velloran::Privacy {

VELLORAN_REGISTER(IConsentService, "Velloran.Privacy.IConsentService", ICoreServiceBase) {
    Declare(type).Interface().ServiceIdentifyingType();
}

std::string ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::Granted:
            return "Granted";
        case ConsentStatus::Denied:
            return "Denied";
        case ConsentStatus::Unavailable:
            return "Unavailable";
    }
    // An enum can hold a number without a name, and that number is then the text: a status of 7
    // gives "7".
    return std::to_string(static_cast<int>(status));
}

std::string ToString(ConsentType type) {
    switch (type) {
        case ConsentType::None:
            return "None";
        case ConsentType::Legal:
            return "Legal";
        case ConsentType::AdvertisingIdentifier:
            return "AdvertisingIdentifier";
        case ConsentType::All:
            return "All";
    }
    // Reached by masks such as ~Legal, which is -2 and gives "-2"; Legal | AdvertisingIdentifier
    // is 3 and gives "All".
    return std::to_string(static_cast<int>(type));
}

}  // namespace Velloran::Privacy
