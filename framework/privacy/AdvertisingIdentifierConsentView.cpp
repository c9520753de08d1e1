/*
 * Turns the advertising identifier service's answer into a consent result with a single entry, or
 * into an error result when that service is missing.
 */
#include "framework/privacy/AdvertisingIdentifierConsentView.h"

#include <stdexcept>

#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/core/Core.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::Privacy {

VELLORAN_REGISTER(AdvertisingIdentifierConsentView, "Velloran.Privacy.AdvertisingIdentifierConsentView",
                  IConsentView) {}

engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::Show() {
    auto service = Core::GetService<AdvertisingId::IAdvertisingIdService>();
    // An error result, not an exception, so the consent service can record it and go on to its
    // next view.
    if (!service) co_return ConsentViewResult(std::string("Advertising identifier service is not available."));
    const AdvertisingId::AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
    // The consent carries no service identifier, so the consent service announces it but does not
    // store it.
    co_return ConsentViewResult(std::vector<Consent>{Consent(ConsentType::AdvertisingIdentifier, info.ConsentStatus)});
}

engine::Task<ConsentViewResult> AdvertisingIdentifierConsentView::ShowLegalConsentManagement() {
    // The exception travels inside the task and surfaces where the caller awaits it.
    return engine::Task<ConsentViewResult>::FromException(
        std::make_exception_ptr(NotImplementedException("AdvertisingIdentifierConsentView has no legal consent management.")));
}

}  // namespace Velloran::Privacy
