// A deployment setting of the platform client (an address or key of an outside service that the
// build's environment provides and that never lives in the source): read once from the process's
// environment, replaceable by hosts and tests. Main thread.
#pragma once

#include <cstdlib>
#include <string>

namespace KorrinSDK {

class DeploymentSetting {
public:
    explicit DeploymentSetting(const char* variable) : variable_(variable) {}
    const std::string& Get() {
        if (!read_) {
            const char* value = std::getenv(variable_);
            value_ = value ? value : "";
            read_ = true;
        }
        return value_;
    }
    void Set(std::string value) {
        value_ = std::move(value);
        read_ = true;
    }

private:
    const char* variable_;
    bool read_ = false;
    std::string value_;
};

}  // namespace KorrinSDK
