/*
 * Fills a list with deal rows, opens a chosen deal in the browser, and runs the web-view button,
 * the support link and the cross-promotion card. For each answer the list drops its old rows,
 * sorts and caps the deals, and clones a hidden template for each one kept; a row then requests
 * its own icon and leads through the info popup to the tracking address. The card works on its
 * own: it polls for an id, fetches the promotion, and shows its panel from the image callback.
 * Late callbacks into a component capture a Ref and test it, because the component may be
 * destroyed while they wait.
 */
#include "platform_features/offerwall/OfferwallScreens.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/text/CompositeFormat.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RawImageGIFHelper.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_client/services/PlatformHandlers.h"
#include "platform_client/settings/KorrinSettings.h"
#include "platform_client/util/ExternalAddress.h"
#include "platform_features/links/InternalUrlRouter.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/panels/RemoteFlags.h"
#include "platform_features/popup/MessagePopup.h"

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::Data::AdGemDeal;
using KorrinSDK::Data::AdGemFetch;

namespace {

// Plays an animated picture on the raw image, adding its player when it has none.
void PlayFrames(engine::RawImage* image, const KorrinSDK::RemoteImageCache::Image& data) {
    auto* helper = image->GetComponent<KorrinSDK::RawImageGIFHelper>();
    if (!helper) helper = image->gameObject()->AddComponent<KorrinSDK::RawImageGIFHelper>();
    helper->Play(data, 1);
}

}  // namespace

// ---- List ----------------------------------------------------------------------------------------

void OfferwallList::Awake() {
    // The template sits in the scene beside its future clones, so it is hidden before any row
    // exists.
    if (dealTemplate) dealTemplate->gameObject()->SetActive(false);
    KorrinDataView::Awake();
}

void OfferwallList::OnEnable() {
    PlatformScreenEvents::onScreenShown.Raise("offerwall");
    // Hidden first, so a player who signed in since the last time no longer sees the prompt.
    SetActive(signInPrompt, false);
    if (!PlatformAuthManager::IsLoggedInAsUser()) {
        // Rows can remain from an earlier signed-in visit; a guest must not see them next to the
        // prompt.
        for (auto& row : dealItems) {
            if (row) engine::Object::Destroy(row->gameObject());
        }
        dealItems.clear();
        PlatformSignInPath::ShowPrompt(signInPrompt.get());
        return;
    }
    RefreshData(GetConfig("deals"));
}

// A null fetch leaves the list empty. An answer without deals does not replace lastFetch, so the
// rows are rebuilt from the last answer that had some; if there was none yet, the list stays
// empty.
void OfferwallList::OnRefresh(const AdGemFetch* fetch) {
    for (auto& row : dealItems) {
        if (row) engine::Object::Destroy(row->gameObject());
    }
    dealItems.clear();
    if (!fetch) return;
    engine::Debug::Log("got items: " + std::to_string(fetch->deals.size()));
    if (!fetch->deals.empty()) lastFetch = *fetch;
    if (!lastFetch) return;

    std::vector<AdGemDeal> deals = lastFetch->deals;
    // Works on a copy, so lastFetch keeps the order of the answer. Highest networkEpc comes first
    // and ties keep their order: values 2, 5, 5 become the two fives as they arrived, then the 2.
    std::stable_sort(deals.begin(), deals.end(),
                     [](const AdGemDeal& a, const AdGemDeal& b) { return a.networkEpc > b.networkEpc; });
    // The cap must follow the sort, so that a smaller row count cuts off the lowest-valued deals.
    deals.resize(PlatformListBudget::Rows(deals.size(), "offerwall deals"));
    for (const AdGemDeal& deal : deals) AddDeal(deal);
    for (auto& row : dealItems) {
        // Only the first matching row moves to the front. The others keep their sorted order
        // behind it.
        if (row && row->currentItem.name == "ZEBEDEE") {
            row->transform()->SetAsFirstSibling();
            break;
        }
    }
    // Has to run after the rows are created, since siblings added later would end up below the
    // support row.
    if (helpItem) helpItem->transform()->SetAsLastSibling();

    // Counts completed deals among those kept by the cap. When the count differs from the stored
    // one, the user record is requested again and the new count saved: with 2 stored and 3
    // completed one request goes out, and the next answer with 3 sends none.
    const int completed = static_cast<int>(std::count_if(deals.begin(), deals.end(), [](const AdGemDeal& d) { return d.completed; }));
    if (completed != SecurePrefs::GetInt(kCompletedKey, 0)) {
        KorrinSDK::PlatformApiClient::DoGet<KorrinSDK::Data::User>("users/me");
        SecurePrefs::SetInt(kCompletedKey, completed);
    }
}

void OfferwallList::AddDeal(const AdGemDeal& deal) {
    if (!dealTemplate) return;
    OfferwallDealItem* row = engine::Object::Instantiate(dealTemplate.get(), dealTemplate->transform()->parent());
    row->transform()->set_localScale(engine::Vector3::one);
    // Activation comes before Refresh, so OnEnable still finds refreshed_ false and leaves the
    // first icon request to Refresh.
    row->gameObject()->SetActive(true);
    row->Refresh(deal);
    dealItems.emplace_back(row);
}

// ---- Deal row ------------------------------------------------------------------------------------

void OfferwallDealItem::Refresh(const AdGemDeal& deal) {
    // The row keeps its own copy of the deal; later clicks, the popup and a repeated icon request
    // all read from it.
    currentItem = deal;
    refreshed_ = true;
    ShowDeal();
    if (title) title->set_text(deal.description);
    if (cost) cost->set_text(engine::StringFormat("Reward: {0}", deal.amount));
    SetActive(incompleteSetup, !deal.completed);
    SetActive(completedSetup, deal.completed);
    if (openButton) openButton->onClick.AddListener(this, [this] { OnClickOpen(); });
    if (infoButton) infoButton->onClick.AddListener(this, [this] { OnClickInfo(); });
}

void OfferwallDealItem::OnEnable() {
    // Before the first Refresh currentItem holds no deal, so there is no icon to ask for.
    if (refreshed_) ShowDeal();
}

void OfferwallDealItem::ShowDeal() {
    // The default icon stands in until the download arrives, and stays if OnIconLoaded gets no
    // image.
    if (icon) icon->set_texture(defaultIcon.get());
    RequestIcon();
}

void OfferwallDealItem::RequestIcon() {
    engine::Ref<OfferwallDealItem> self(this);
    KorrinSDK::RemoteImageCache::DownloadIconImage(currentItem.icon, [self](const KorrinSDK::RemoteImageCache::Image& image) {
        if (self) self->OnIconLoaded(image);
    }, true);
}

void OfferwallDealItem::OnIconLoaded(const KorrinSDK::RemoteImageCache::Image& image) {
    if (!image || !icon) return;
    // Frames win over a still texture; an image with neither leaves the default icon in place.
    if (image->HasFrames()) {
        PlayFrames(icon.get(), image);
    } else if (image->texture) {
        icon->set_texture(image->texture.get());
    }
}

// A guest is sent to the sign-in prompt and a completed deal does nothing. Any other click takes
// the same path as the info button, so the offer itself starts only from the popup's callback.
void OfferwallDealItem::OnClickOpen() {
    if (!PlatformAuthManager::IsLoggedInAsUser()) {
        PlatformSignInPath::ShowPrompt();
        return;
    }
    if (currentItem.completed) return;
    OnClickInfo();
}

void OfferwallDealItem::OnClickInfo() {
    // The popup can outlast this row, because a refresh of the list destroys its rows. The
    // callback then finds self empty and starts nothing.
    engine::Ref<OfferwallDealItem> self(this);
    MessagePopup::ShowPreset(PresetMessageType::OFFERWALL_INFO,
                             std::make_shared<OfferwallDealContent>(currentItem, currentItem.icon, defaultIcon.get()),
                             [self] {
                                 if (self) self->StartOffer();
                             });
}

void OfferwallDealItem::StartOffer() {
    if (MessagePopup* popup = MessagePopup::instance()) popup->Hide(false);
    KorrinSDK::ExternalAddress::Open(currentItem.trackingUrl);
    KorrinSDK::PlatformHandlers::TrackEvent(
        "User_Started_Offerwall", {{"type", currentItem.name}, {"reward", engine::StringFormat("{0}", currentItem.amount)}},
        false);
}

// ---- Web view and support ------------------------------------------------------------------------

void OfferwallWebButton::Start() {
    if (button) button->onClick.AddListener(this, [this] { OnClick(); });
}

void OfferwallWebButton::OnClick() {
    // Init runs on each click, so the handle exists when ShowWebView uses it half a second later.
    // The delayed call captures nothing from the button and runs even if the button is gone by
    // then.
    WebViewBridge::Init();
    DelayedInvoker::Schedule([] { WebViewBridge::ShowWebView(); }, kShowDelaySeconds, "");
}

void OfferwallSupportLink::Start() {
    if (target) target->onClick.AddListener(this, [this] { OpenSupportPage(); });
}

void OfferwallSupportLink::OpenSupportPage() {
    const auto& user = PlatformAuthManager::currentUser;
    const std::string& address = supportAddress.Get();
    if (!user || user->id.empty() || address.empty()) {
        engine::Debug::LogWarning("the offerwall's support page needs a signed-in player and its address setting");
        return;
    }
    using KorrinSDK::PlatformPath;
    // The address is joined without a separator, so the setting must bring its own trailing slash.
    // Both ids are encoded, so that a character such as "&" in one cannot begin another query
    // parameter.
    KorrinSDK::ExternalAddress::Open(address + "support/player?appid=" + PlatformPath::EncodeQueryValue(providerAppId.Get()) +
                                     "&playerid=" + PlatformPath::EncodeQueryValue(user->id));
}

// ---- Cross-promotion card ------------------------------------------------------------------------

void PlatformCrossPromoCard::Start() {
    PollCrossPromoId();
    // Nothing shows the panel earlier: even when the id is found at once, the setup waits for its
    // first delay.
    SetActive(panel, false);
}

// Repeats every kPollSeconds until the flags are ready and contain the id. Finding it ends the
// polling and schedules the setup one interval later.
void PlatformCrossPromoCard::PollCrossPromoId() {
    engine::Ref<PlatformCrossPromoCard> self(this);
    if (PlatformRemoteFlags::IsReady()) {
        auto [found, value] = PlatformRemoteFlags::Read("CROSS_PROMO_ID");
        if (found) {
            crossPromoId = value;
            DelayedInvoker::Schedule([self] {
                if (self) self->SetUpCrossPromo();
            }, kPollSeconds, "");
            return;
        }
    }
    DelayedInvoker::Schedule([self] {
        if (self) self->PollCrossPromoId();
    }, kPollSeconds, "");
}

engine::Task<void> PlatformCrossPromoCard::SetUpCrossPromo() {
    if (KorrinSDK::KorrinSettings::reviewMode) co_return;
    // An id that Segment turns down ends the setup without a retry, since the next attempt would
    // read the same crossPromoId.
    std::optional<std::string> id = KorrinSDK::PlatformPath::Segment(crossPromoId);
    if (!id) {
        engine::Debug::LogError("Cross Promo failed with id " + crossPromoId);
        co_return;
    }
    engine::Ref<PlatformCrossPromoCard> self(this);
    auto result = co_await KorrinSDK::PlatformApiClient::DoGet<engine::Json>("cross-promo/" + *id, true, false, true);
    // The card may have been destroyed during the wait, so from here on members are reached
    // through self.
    if (!self) co_return;
    // reply points into result, which lives in the coroutine's frame, so it stays valid until the
    // coroutine ends.
    const engine::Json* reply = result.success && result.record && result.record->is_object() ? &*result.record : nullptr;
    if (!reply) {
        engine::Debug::LogError("Cross Promo failed with id " + self->crossPromoId);
        // A failed request or a reply that is not a JSON object is tried again after
        // kRetrySeconds, with no limit on attempts.
        DelayedInvoker::Schedule([self] {
            if (self) self->SetUpCrossPromo();
        }, kRetrySeconds, "");
        co_return;
    }
    // A missing key or a value that is not a string gives an empty text instead of a type error.
    auto text = [reply](const char* key) {
        auto it = reply->find(key);
        return it != reply->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    self->storeUrl = text("storeUrl");
    KorrinSDK::RemoteImageCache::DownloadIconImage(text("url"), [self](const KorrinSDK::RemoteImageCache::Image& image) {
        if (self) self->OnImageLoaded(image);
    }, false);
    // Only an attempt that got a usable reply comes this far, so retries do not pile up listeners.
    if (self->playButton) self->playButton->onClick.AddListener(self.get(), [self] {
        if (self) self->OpenStore();
    });
}

void PlatformCrossPromoCard::OnImageLoaded(const KorrinSDK::RemoteImageCache::Image& image) {
    SetActive(panel, true);
    if (image && image->HasFrames() && gifDisplay) PlayFrames(gifDisplay.get(), image);
}

void PlatformCrossPromoCard::OpenStore() {
    KorrinSDK::ExternalAddress::Open(storeUrl);
}

// ---- Registration --------------------------------------------------------------------------------

ENGINE_REGISTER(OfferwallList, "OfferwallList", engine::MonoBehaviour) {
    type.Field("dealTemplate", &OfferwallList::dealTemplate)
        .Field("helpItem", &OfferwallList::helpItem)
        .Field("signInPrompt", &OfferwallList::signInPrompt);
}

// currentItem and refreshed_ are not registered, because Refresh sets them at run time.
ENGINE_REGISTER(OfferwallDealItem, "OfferwallDealItem", engine::MonoBehaviour) {
    type.Field("title", &OfferwallDealItem::title)
        .Field("cost", &OfferwallDealItem::cost)
        .Field("icon", &OfferwallDealItem::icon)
        .Field("defaultIcon", &OfferwallDealItem::defaultIcon)
        .Field("infoButton", &OfferwallDealItem::infoButton)
        .Field("openButton", &OfferwallDealItem::openButton)
        .Field("incompleteSetup", &OfferwallDealItem::incompleteSetup)
        .Field("completedSetup", &OfferwallDealItem::completedSetup);
}

ENGINE_REGISTER(OfferwallWebButton, "OfferwallWebButton", engine::MonoBehaviour) {
    type.Field("button", &OfferwallWebButton::button);
}

ENGINE_REGISTER(OfferwallSupportLink, "OfferwallSupportLink", engine::MonoBehaviour) {
    type.Field("target", &OfferwallSupportLink::target);
}

ENGINE_REGISTER(PlatformCrossPromoCard, "PlatformCrossPromoCard", engine::MonoBehaviour) {
    type.Field("panel", &PlatformCrossPromoCard::panel)
        .Field("gifDisplay", &PlatformCrossPromoCard::gifDisplay)
        .Field("playButton", &PlatformCrossPromoCard::playButton);
}

namespace {
// Without this, an empty first answer in a new run would bring back the deals of the previous one.
ENGINE_RUN_RESET([] { OfferwallList::lastFetch.reset(); });
}  // namespace
