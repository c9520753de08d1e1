// Parts of an address, read the standard way (scheme "://" [userinfo "@"] host [":" port] path):
// the host alone, without its port, user information, path, query or fragment. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Uri {
public:
    // The host of an absolute address, lower-case ("[::1]" keeps its brackets); "" when the text
    // has no "scheme://" or no host.
    static std::string Host(std::string_view address);
};

}  // namespace engine
