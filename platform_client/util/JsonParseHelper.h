// JsonParseHelper: turns JSON text into a node of the engine's JSON tree (ordered keys). Text that
// is not JSON, or is past the engine's size and depth limits for outside JSON, raises the parser's
// error (engine::Json::parse_error) to the caller.
// Static, any caller on the main thread.
#pragma once

#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace KorrinSDK {

class JsonParseHelper {
public:
    static engine::Json Parse(std::string_view text);
};

}  // namespace KorrinSDK
