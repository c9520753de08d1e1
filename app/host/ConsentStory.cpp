/*
 * Collects consent changes and logs them as one line per consent type. Each status change only
 * raises a counter; the later change event for that type turns the counters into text and discards
 * them. Subscribing waits until the framework is initialized, because the service is obtained from
 * it.
 */
#include "app/host/ConsentStory.h"

#include "app/host/GameEventLog.h"
#include "framework/core/Core.h"

using Velloran::Privacy::ConsentStatus;
using Velloran::Privacy::ConsentType;

void ConsentStory::Attach() {
    Detach();
    if (Velloran::Core::IsInitialized()) {
        Subscribe();
        return;
    }
    initialized_ = Velloran::Core::AddInitializedCallback([this] {
        // The callback removes itself and zeroes its id, so it subscribes once and Detach has
        // nothing left to remove.
        Velloran::Core::RemoveInitializedCallback(initialized_);
        initialized_ = 0;
        Subscribe();
    });
}

void ConsentStory::Subscribe() {
    service_ = Velloran::Core::GetService<Velloran::Privacy::IConsentService>();
    if (!service_) return;
    statusChanged_ = service_->AddConsentStatusChanged(
        [this](ConsentType type, const std::string&, ConsentStatus status) { ++pending_[type][status]; });
    changed_ = service_->AddConsentChanged([this](ConsentType type) {
        // The counts are taken out before the text is built, so the type's next announcement
        // starts from zero. Five Granted changes for Legal give "(5 granted, 0 denied)".
        const auto counts = std::move(pending_[type]);
        pending_.erase(type);
        std::string text = "consent applied: " + Velloran::Privacy::ToString(type);
        if (type == ConsentType::Legal) {
            auto count = [&](ConsentStatus s) { return std::to_string(counts.contains(s) ? counts.at(s) : 0); };
            text += " (" + count(ConsentStatus::Granted) + " granted, " + count(ConsentStatus::Denied) + " denied)";
        } else {
            // Other types list each distinct status once, without its count.
            for (const auto& [status, n] : counts) text += " " + Velloran::Privacy::ToString(status);
        }
        log_.Note(text);
    });
    failed_ = service_->AddAskForConsentFailed(
        [this](const std::string& message) { log_.Note("consent not collected: " + message); });
}

void ConsentStory::Detach() {
    if (initialized_) Velloran::Core::RemoveInitializedCallback(initialized_);
    if (service_) {
        service_->RemoveConsentStatusChanged(statusChanged_);
        service_->RemoveConsentChanged(changed_);
        service_->RemoveAskForConsentFailed(failed_);
    }
    service_.reset();
    initialized_ = statusChanged_ = changed_ = failed_ = 0;
    pending_.clear();
}
