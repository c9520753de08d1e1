// The request record of the platform client and the triple every platform call yields: success,
// the HTTP status code (-1 when the request was not sent, 0 when no HTTP reply arrived: a refused
// connection, a bad certificate, a time-out) and the typed record read from the reply, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

// The enumerator's name is the verb on the wire.
enum class RequestMethod { GET = 0, POST = 1, DELETE = 2, PATCH = 3 };

const char* MethodName(RequestMethod method);  // null for a value outside the four

using RequestHeaders = std::vector<std::pair<std::string, std::string>>;

struct WebRequestConfig {
    std::string url;                         // the full address
    RequestMethod method = RequestMethod::GET;
    std::optional<RequestHeaders> headers;   // set in this order
    std::optional<engine::Json> payload;     // the JSON body; none sends no body
    bool requireLogin = false;               // sent only for a signed-in player
};

template <class T>
struct RequestResult {
    bool success = false;
    int64_t code = -1;
    std::optional<T> record;
};

}  // namespace KorrinSDK
