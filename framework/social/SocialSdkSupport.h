// Pieces the social SDK's and the games-service SDK's wrappers share: the configuration in force
// and the platform callback object whose methods run on the main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/AndroidBridge.h"
#include "framework/config/Config.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/utility/ThreadUtility.h"

namespace Velloran::SocialSdk {

inline std::shared_ptr<Config> CurrentConfig() {
    auto config = Core::Config();
    return config ? config : ConfigTools::LoadConfig();
}

// A platform callback object whose methods run on the main thread.
class MainThreadProxy : public engine::AndroidJavaProxy {
public:
    explicit MainThreadProxy(std::string interfaceName) : AndroidJavaProxy(std::move(interfaceName)) {}
    void On(std::string method, std::function<void(const engine::AndroidArgs&)> handler) {
        Handle(std::move(method), [handler = std::move(handler)](const engine::AndroidArgs& args) {
            ThreadUtility::ExecuteOnMainThread([handler, args] { handler(args); });
            return engine::AndroidValue();
        });
    }
};

}  // namespace Velloran::SocialSdk
