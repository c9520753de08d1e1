// JsonParseHelper: turns JSON text into a node of the engine's JSON tree (ordered keys). It adds
// nothing to the parser: text that is not JSON raises the parser's own error to the caller.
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
