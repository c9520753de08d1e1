/*
 * Logs cross-promotion fills, displays, clicks and opened addresses, one line per event. The four
 * subscriptions are independent and keep nothing between events; the ids are the only state, held
 * so that Detach can undo them.
 */
#include "app/host/CrossPromoStory.h"

#include "app/host/GameEventLog.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/tracking/ClickTracking.h"

using Velloran::CrossPromo::AdUnit;
using Velloran::CrossPromo::AdUnitControllerBase;
using Velloran::CrossPromo::ClickTarget;
using Velloran::CrossPromo::CrossPromoService;
using Velloran::CrossPromo::DisplayedAdInfo;

void CrossPromoStory::Attach() {
    Detach();
    // The count picks the noun: 1 gives "(1 ad)", while 0 and 2 give "(0 ads)" and "(2 ads)".
    filled_ = AdUnitControllerBase::Filled().Add([this](AdUnit unit, int ads) {
        log_.Note("cross-promotion filled: " + Velloran::CrossPromo::ToString(unit) + " (" + std::to_string(ads) +
                  (ads == 1 ? " ad)" : " ads)"));
    });
    shown_ = CrossPromoService::AdShown().Add([this](AdUnit unit, const DisplayedAdInfo& info) {
        log_.Note("cross-promotion shown: " + Velloran::CrossPromo::ToString(unit) + " " + info.promotedAppId);
    });
    clicked_ = ClickTarget::Click().Add([this](const DisplayedAdInfo& info) {
        log_.Note("cross-promotion click: " + info.promotedAppId);
    });
    opened_ = ClickTarget::Opened().Add([this](const std::string& address) { log_.Note("cross-promotion opened: " + address); });
}

// An id of zero stands for no subscription. Resetting all of them lets Attach and the destructor
// call this at any time, even twice in a row.
void CrossPromoStory::Detach() {
    if (filled_) AdUnitControllerBase::Filled().Remove(filled_);
    if (shown_) CrossPromoService::AdShown().Remove(shown_);
    if (clicked_) ClickTarget::Click().Remove(clicked_);
    if (opened_) ClickTarget::Opened().Remove(opened_);
    filled_ = shown_ = clicked_ = opened_ = 0;
}
