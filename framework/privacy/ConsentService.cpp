/*
 * Builds a sorted list of consent views from the configuration, shows those a request needs one at
 * a time, and applies what they return. Initialisation fills the list and then starts the
 * automatic request, which takes the same path as a request from outside. Applying stores consents
 * by service identifier and raises the change events. Legal consents are later read back from that
 * store, while the advertising identifier's status is asked from its own service. Requests suspend
 * while a view is open, so the code after each wait first checks that the service still exists.
 */
#include "framework/privacy/ConsentService.h"

#include <algorithm>
#include <climits>

#include "framework/advertisingid/IAdvertisingIdService.h"
#include "framework/config/ConfigTools.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::Privacy {

VELLORAN_REGISTER(IConsentView, "Velloran.Privacy.IConsentView") {
    Declare(type).Interface();
}
VELLORAN_REGISTER(ConsentConfigNode, "Velloran.Privacy.ConsentConfigNode", ConfigNode) {
    type.Field("consentTypeViewConfigurations", &ConsentConfigNode::consentTypeViewConfigurations);
}
// The advertising-identifier view asks its service, so that one starts first when it exists.
VELLORAN_REGISTER(ConsentService, "Velloran.Privacy.ConsentService", CoreService, IConsentService) {
    Declare(type).InitializeAfterServices({"Velloran.AdvertisingId.IAdvertisingIdService"});
}

namespace {

const LogChannel kConsentServiceLog("Velloran.Privacy.ConsentService");
constexpr const char* kService = "ConsentService";
constexpr const char* kNode = "ConsentConfigNode";
constexpr const char* kUnsupported = "Unable to ask for consent. Unsupported consent type.";
constexpr const char* kInvalidView = "Configuration error. Invalid consent type for view.";
constexpr const char* kSummaryError = "Error while showing consents in at least one consent view.";
constexpr const char* kNoLegalView = "Unable to open consent management: legal consent view is not configured.";

// The consent types are bit flags in a scoped enum, which has no bit operators of its own; the
// helpers below work on the plain integer.
int Bits(ConsentType type) {
    return static_cast<int>(type);
}

// The index of the first priority entry sharing a bit with the type; the largest integer when none.
int Rank(ConsentType type) {
    // Legal (1) and All (3) both give 0, because the legal bit is tested first;
    // AdvertisingIdentifier (2) gives 1 and None gives INT_MAX, which sorts last.
    const auto& priority = ConsentService::ConsentPriority();
    for (size_t i = 0; i < priority.size(); ++i)
        if (HasConsentType(type, priority[i])) return static_cast<int>(i);
    return INT_MAX;
}

}  // namespace

ConsentType operator&(ConsentType a, ConsentType b) {
    return static_cast<ConsentType>(Bits(a) & Bits(b));
}
ConsentType operator~(ConsentType a) {
    // The result also has the bits set that no type names, so it serves as a mask for &: All &
    // ~Legal is 3 & ~1 = 2, AdvertisingIdentifier.
    return static_cast<ConsentType>(~Bits(a));
}

const std::vector<ConsentType>& ConsentService::ConsentPriority() {
    // The order here decides how views are sorted. The list also has to hold every single type,
    // since the asked flags are set and tested by walking it.
    static const std::vector<ConsentType> priority{ConsentType::Legal, ConsentType::AdvertisingIdentifier};
    return priority;
}

// The single types that GetConsents() accepts; None and combinations such as All are left out on
// purpose of that check.
ConsentService::ConsentService()
    : consentTypeValues{ConsentType::Legal, ConsentType::AdvertisingIdentifier} {}

// The caller must be ready for null; AskForConsentAsync() treats it as a view that supports
// nothing.
std::shared_ptr<IConsentView> ConsentService::ConsentViewInfo::CreateInstance() const {
    return ReflectionUtility::CreateInstanceAs<IConsentView>(consentViewType);
}

void ConsentService::OnInitialize() {
    auto config = ConfigTools::Current();
    configNode = config->GetDeserializedPropertyTree<ConsentConfigNode>(ConsentConfigNode::ConfigKey);
    if (!config->ContainsPropertyTreeKey(ConsentConfigNode::ConfigKey)) {
        // Without the key no view is listed and no type is supported, so later requests fail as
        // unsupported.
        kConsentServiceLog.ErrorFormat("'{0}' is not set up. This is required for {1} to work.", kNode, kService);
        return;
    }
    // The list must come first: the automatic request is checked against supportedConsentTypes,
    // which is filled here. Its task is not awaited, so initialisation does not wait for the user.
    BuildViewList();
    AskForConsentAutomatically();
}

void ConsentService::OnDeinitialize() {
    consentViewInfos.clear();
    // BuildViewList() only adds bits to this mask, so types from an earlier run would remain
    // without the reset. The stored consents are kept and stay readable after a stop.
    supportedConsentTypes = ConsentType::None;
    didAskForConsent.clear();
}

// Merges the entries by view name, so that a view named for several types is shown once per
// request. Two entries for one view, Legal (1) and AdvertisingIdentifier (2), become one item with
// type 3.
void ConsentService::BuildViewList() {
    std::vector<std::pair<std::string, ConsentViewInfo>> byName;  // in order of first appearance
    for (const ConsentTypeViewConfiguration& entry : configNode->consentTypeViewConfigurations) {
        if (entry.consentViewTypeName.empty()) continue;
        auto found = std::find_if(byName.begin(), byName.end(),
                                  [&](const auto& named) { return named.first == entry.consentViewTypeName; });
        if (found == byName.end()) {
            const engine::TypeInfo* type = ReflectionUtility::GetTypeIncludingFormerNames(entry.consentViewTypeName);
            // An unknown view adds nothing to the supported types, so asking for its type is
            // refused later unless another view covers it.
            if (!type) {
                kConsentServiceLog.ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", kService,
                                 entry.consentViewTypeName, kNode);
                continue;
            }
            byName.emplace_back(entry.consentViewTypeName, ConsentViewInfo{type, ConsentType::None});
            // Appending can move the vector's storage, which makes the old iterator unusable, so
            // it is taken anew.
            found = byName.end() - 1;
        }
        found->second.consentType = found->second.consentType | entry.consentType;
        supportedConsentTypes = supportedConsentTypes | entry.consentType;
    }
    consentViewInfos.clear();
    for (auto& named : byName) consentViewInfos.push_back(named.second);
    // Stable, so views of equal rank keep their order in the configuration. A view with type 2
    // listed before one with type 1 has rank 1 against 0 and moves behind it.
    std::stable_sort(consentViewInfos.begin(), consentViewInfos.end(),
                     [](const ConsentViewInfo& a, const ConsentViewInfo& b) {
                         return Rank(a.consentType) < Rank(b.consentType);
                     });
}

engine::Task<void> ConsentService::AskForConsentAutomatically() {
    kConsentServiceLog.InfoFormat("{0} {1}", kService, "AskForConsentAutomatically");
    if (!configNode) co_return;
    // All automatic types go into one request, so a view that covers several of them is not opened
    // twice.
    ConsentType union_ = ConsentType::None;
    for (const ConsentTypeViewConfiguration& entry : configNode->consentTypeViewConfigurations)
        if (entry.askForConsentAutomatically && !entry.consentViewTypeName.empty())
            union_ = union_ | entry.consentType;
    if (union_ != ConsentType::None) co_await AskForConsentAsync(union_);
}

// Shows each matching view in turn and gathers the answers. Unsupported types and a wrongly
// configured view end the request early, while an error from a view itself is noted and the next
// view still gets its turn.
engine::Task<ConsentViewResult> ConsentService::AskForConsentAsync(ConsentType consentType) {
    std::vector<Consent> collected;
    std::map<ConsentType, std::string> errors;
    // One uncovered type refuses the whole request before any view opens: with All (3) asked and
    // only Legal (1) supported, 3 & ~1 = 2 is missing, and the legal view is not shown either.
    const ConsentType missing = consentType & ~supportedConsentTypes;
    if (missing != ConsentType::None) {
        kConsentServiceLog.ErrorFormat(
            "{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. Configure "
            "consent views for missing types in '{4}'.",
            kService, "AskForConsentAsync", missing, supportedConsentTypes, kNode);
        AskForConsentFailed.Invoke(kUnsupported);
        co_return ConsentViewResult(std::string(kUnsupported));
    }
    // The list is copied: a view may finish after the service was stopped and started again.
    const std::vector<ConsentViewInfo> infos = consentViewInfos;
    // Only the service owns alive_, so this pointer expires when the service is destroyed. It does
    // not expire on a mere stop.
    std::weak_ptr<bool> alive = alive_;
    for (const ConsentViewInfo& info : infos) {
        // One shared bit is enough: a view configured for 3 is shown in full when only Legal (1)
        // is asked.
        if (!HasConsentType(info.consentType, consentType)) continue;
        const std::string viewName = info.consentViewType->shortName;
        kConsentServiceLog.InfoFormat("{0} {1} for type {2} using view {3}.", kService, "AskForConsentAsync", info.consentType,
                        viewName);
        std::shared_ptr<IConsentView> view = info.CreateInstance();
        // A view that could not be created counts as supporting None. Since the configured type
        // has at least one bit here, that always leads into the error branch, and Show() is not
        // reached with a null pointer.
        const ConsentType viewTypes = view ? view->SupportedConsentTypes() : ConsentType::None;
        const ConsentType unsupported = info.consentType & ~viewTypes;
        if (unsupported != ConsentType::None) {
            kConsentServiceLog.ErrorFormat(
                "{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. Fix "
                "configuration in '{5}'.",
                kService, "AskForConsentAsync", viewName, unsupported, consentType, kNode);
            AskForConsentFailed.Invoke(kInvalidView);
            // What earlier views collected was answered by the user: it is applied all the same.
            ApplyConsents(collected);
            co_return ConsentViewResult(std::string(kInvalidView));
        }
        // Marked before the view opens, so a type counts as asked even if the view then fails. The
        // marks follow what the view supports, not what was requested.
        for (ConsentType t : ConsentPriority())
            if (HasConsentType(viewTypes, t)) didAskForConsent[t] = true;

        ConsentViewResult result = co_await view->Show();
        // The service may have been destroyed during the wait, so this must come before any use of
        // a member. The caller then gets this one view's result, and nothing is applied.
        if (!alive.lock()) co_return result;
        kConsentServiceLog.Info([&] {
            std::string message = "ConsentService AskForConsentAsync for type " + ToText(info.consentType) +
                                  " using view " + viewName + ". Result is ";
            if (!result.Succeeded()) return message + "an error: '" + result.Error() + "'.";
            for (const Consent& c : result.Consents())
                message += "\n" + ToText(c.Type()) + " : " + c.ServiceIdentifier() + " : " + ToText(c.Status());
            return message;
        });
        if (result.Succeeded()) {
            collected.insert(collected.end(), result.Consents().begin(), result.Consents().end());
        } else {
            AskForConsentFailed.Invoke(result.Error());
            // Keyed by the view's merged type, so of two failing views with the same type the
            // later error is kept.
            errors[info.consentType] = result.Error();
        }
    }
    // Applied once after the last view, so listeners hear of no change while further views are
    // still to come.
    ApplyConsents(collected);
    if (errors.empty()) co_return ConsentViewResult(std::move(collected));
    // The result carries consents and an error together: Succeeded() is false although the
    // collected consents have been applied.
    co_return ConsentViewResult(std::move(collected), kSummaryError, std::move(errors));
}

// Three legal consents for three services raise three status events and then one ConsentChanged
// for Legal. The type events come last, so their handlers find every received consent with an
// identifier already stored.
void ConsentService::ApplyConsents(const std::vector<Consent>& received) {
    std::vector<ConsentType> changed;
    for (const Consent& consent : received) {
        if (std::find(changed.begin(), changed.end(), consent.Type()) == changed.end())
            changed.push_back(consent.Type());
        // A consent without an identifier has no key to be stored under; it is only announced.
        if (!consent.ServiceIdentifier().empty()) {
            // The test must run before the insertion, which would make it false every time and
            // leave consentOrder empty. A repeated identifier replaces its consent but keeps its
            // place.
            if (!consents.contains(consent.ServiceIdentifier())) consentOrder.push_back(consent.ServiceIdentifier());
            consents.insert_or_assign(consent.ServiceIdentifier(), consent);
        }
        ConsentStatusChanged.Invoke(consent.Type(), consent.ServiceIdentifier(), consent.Status());
    }
    for (ConsentType type : changed) ConsentChanged.Invoke(type);
}

engine::Task<ConsentViewResult> ConsentService::OpenConsentManagementAsync() {
    // Only a view whose merged type is exactly Legal is taken; one configured for Legal and
    // AdvertisingIdentifier together does not match.
    auto legal = std::find_if(consentViewInfos.begin(), consentViewInfos.end(),
                              [](const ConsentViewInfo& info) { return info.consentType == ConsentType::Legal; });
    if (legal == consentViewInfos.end()) co_return ConsentViewResult(std::string(kNoLegalView));
    std::shared_ptr<IConsentView> view = legal->CreateInstance();
    if (!view) co_return ConsentViewResult(std::string(kNoLegalView));
    std::weak_ptr<bool> alive = alive_;
    ConsentViewResult result = co_await view->ShowLegalConsentManagement();
    // Consents changed on the management screen are stored and announced like those of a request.
    // An error goes to the caller alone, without an AskForConsentFailed event.
    if (alive.lock() && result.Succeeded()) ApplyConsents(result.Consents());
    co_return result;
}

std::vector<Consent> ConsentService::GetConsents(ConsentType consentType) {
    if (std::find(consentTypeValues.begin(), consentTypeValues.end(), consentType) == consentTypeValues.end()) {
        kConsentServiceLog.WarningFormat(
            "{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.", kService,
            "GetConsents", "consentType");
        return {};
    }
    if (consentType == ConsentType::Legal) {
        std::vector<Consent> out;
        // Walks the identifiers in the order they were first stored. Each one has an entry in the
        // map, because ApplyConsents() fills both together, so at() finds it.
        for (const std::string& id : consentOrder) {
            const Consent& consent = consents.at(id);
            if (consent.Type() == ConsentType::Legal) out.push_back(consent);
        }
        return out;
    }
    // An advertising identifier entry without a view name marks this consent as unavailable, and
    // the service is then not asked.
    bool unavailable = false;
    if (configNode)
        for (const ConsentTypeViewConfiguration& entry : configNode->consentTypeViewConfigurations)
            if (entry.consentType == ConsentType::AdvertisingIdentifier && entry.consentViewTypeName.empty())
                unavailable = true;
    ConsentStatus status = ConsentStatus::Unavailable;
    if (!unavailable) {
        auto advertisingId = Core::GetService<AdvertisingId::IAdvertisingIdService>();
        // Unknown stands for a missing service, as opposed to Unavailable, which comes from the
        // configuration.
        status = advertisingId ? advertisingId->GetCachedConsentStatus() : ConsentStatus::Unknown;
    }
    return {Consent(ConsentType::AdvertisingIdentifier, status)};
}

ConsentStatus ConsentService::GetConsentStatus(const std::string& serviceId) {
    auto it = consents.find(serviceId);
    // Unknown also answers for consents that were announced without an identifier, as those are
    // not in the map.
    return it == consents.end() ? ConsentStatus::Unknown : it->second.Status();
}

bool ConsentService::DidAskForConsent(ConsentType consentType) {
    // Without this test None would pass the loop untouched and be reported as asked.
    if (consentType == ConsentType::None) return false;
    for (ConsentType t : ConsentPriority()) {
        if (!HasConsentType(consentType, t)) continue;
        auto it = didAskForConsent.find(t);
        // Every requested type must have been asked: for All (3) after only a legal view was
        // opened, the answer is false.
        if (it == didAskForConsent.end() || !it->second) return false;
    }
    return true;
}

}  // namespace Velloran::Privacy
