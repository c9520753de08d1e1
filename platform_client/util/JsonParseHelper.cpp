#include "platform_client/util/JsonParseHelper.h"

namespace KorrinSDK {

engine::Json JsonParseHelper::Parse(std::string_view text) {
    return engine::Json::parse(text);
}

}  // namespace KorrinSDK
