// AdvertisingIdentifierConsentView: the consent view of the advertising-identifier consent. It
// asks the advertising-identifier service and reports the one consent its answer carries; there is
// no management screen for it. Main thread; made by the consent service for each request.
#pragma once

#include "framework/privacy/ConsentService.h"

namespace Velloran::Privacy {

class AdvertisingIdentifierConsentView : public IConsentView {
public:
    ConsentType SupportedConsentTypes() const override { return ConsentType::AdvertisingIdentifier; }
    engine::Task<ConsentViewResult> Show() override;
    // Not supported: fails at once.
    engine::Task<ConsentViewResult> ShowLegalConsentManagement() override;
};

}  // namespace Velloran::Privacy
