// Records of the platform's JSON answers used by the client's own calls. This form holds the
// account as far as the game reads it (its role); the other records and their JSON forms join
// here with the client. Plain records.
#pragma once

#include <string>

namespace KorrinSDK::Data {

struct User {
    std::string id;
    std::string name;  // display name
    std::string role;  // "USER" or "ADMIN" for a signed-in player
};

}  // namespace KorrinSDK::Data
