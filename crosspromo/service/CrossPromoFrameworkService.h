// CrossPromoFrameworkService: starts the cross-promotion service with the framework, when the
// configuration names a waterfall source and a server to ask, and ends it with the framework.
// The deployment may name a PEM file of the authorities its server is trusted by (the
// environment's CROSSPROMO_CA_FILE; a loopback server's own authority); verification stays on.
// Main thread; owned by the core.
#pragma once

#include <memory>

#include "crosspromo/service/CrossPromoService.h"
#include "framework/core/CoreService.h"

namespace Velloran::CrossPromo {

class CrossPromoFrameworkService : public CoreService {
public:
    static constexpr const char* TrustVariable = "CROSSPROMO_CA_FILE";
    // The service while it runs (none when cross-promotion is off).
    CrossPromoService* Service() const { return service_.get(); }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    std::unique_ptr<CrossPromoService> service_;
    bool ownsClient_ = false;
};

}  // namespace Velloran::CrossPromo
