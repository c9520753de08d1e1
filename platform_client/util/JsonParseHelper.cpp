/*
 * Leaves parsing and its limits to the engine, letting errors pass through.
 */
#include "platform_client/util/JsonParseHelper.h"
#include "engine/text/JsonText.h"

namespace KorrinSDK {

engine::Json JsonParseHelper::Parse(std::string_view text) {
    return engine::ParseLimitedJsonOrThrow(text);
}

}  // namespace KorrinSDK
