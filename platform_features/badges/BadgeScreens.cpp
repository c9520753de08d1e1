/*
 * Fills the badge list from two kinds of request: one for the badge events, then one per event for
 * its badge, and clones a row from the prefab for each badge that arrives. A row keeps its own
 * copy of the record and hands it to the popup instance when its info button is clicked. The list
 * and popup coroutines hold a Ref to their component and test it after a wait, as the object may
 * be gone by then. The list also numbers its rebuilds, so that a newer one ends an older one.
 */
#include "platform_features/badges/BadgeScreens.h"

#include "engine/core/ObjectFind.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/PlatformPath.h"
#include "platform_features/panels/PlatformScreenEvents.h"

using KorrinSDK::Data::BadgeData;

namespace {

// Both parameters are taken by value because they must outlive the caller's statement while the
// download runs; the target is tested afterwards, since its row may have been destroyed meanwhile.
engine::Task<void> ShowImage(engine::Ref<engine::RawImage> target, std::string address) {
    KorrinSDK::RemoteImageCache::Image image = co_await KorrinSDK::RemoteImageCache::DownloadIconImage(address, nullptr, true);
    if (!target || !image) co_return;
    // An image without a single texture shows its first frame as a still; with neither, the target
    // keeps its picture.
    engine::Texture2D* texture = image->texture ? image->texture.get()
                                                : (image->HasFrames() ? image->frames.front().get() : nullptr);
    if (texture) target->set_texture(texture);
}

}  // namespace

// ---- Row -----------------------------------------------------------------------------------------

engine::Task<void> BadgeListItem::Refresh(BadgeData shown) {
    badge = std::move(shown);
    if (infoButton) {
        // A second Refresh of the same row would otherwise add a second listener and open the
        // popup twice per click.
        infoButton->onClick.RemoveAllListeners();
        infoButton->onClick.AddListener(this, [this] { OnClickInfo(); });
    }
    co_await ShowImage(icon, badge.imageUrl);
}

void BadgeListItem::OnClickInfo() {
    if (BadgeDetailPopup* popup = BadgeDetailPopup::instance.get()) popup->Show(badge);
}

// ---- List ----------------------------------------------------------------------------------------

void BadgeListView::OnEnable() {
    PlatformScreenEvents::onScreenShown.Raise("badges");
    if (signInPrompt) signInPrompt->SetActive(false);
    if (!KorrinSDK::PlatformAuthManager::IsLoggedInAsUser()) {
        // Ends a RefreshList still waiting for a badge, which would otherwise add rows beside the
        // prompt.
        ++generation_;
        Clear();
        PlatformSignInPath::ShowPrompt(signInPrompt.get());
        return;
    }
    Load();
}

engine::Task<void> BadgeListView::Load() {
    engine::Ref<BadgeListView> self(this);
    KorrinSDK::Data::BadgeEventList events = co_await KorrinSDK::Data::EventData::GetBadgeEvents();
    if (!self) co_return;
    self->badgeEvents = std::move(events);
    co_await self->RefreshList();
}

engine::Task<void> BadgeListView::RefreshList() {
    engine::Ref<BadgeListView> self(this);
    const int generation = ++generation_;
    Clear();
    // Iterates over a copy, because a later Load can replace badgeEvents while this loop waits for
    // a reply.
    const std::vector<KorrinSDK::Data::EventData> events = badgeEvents.list;
    const std::size_t budget = PlatformListBudget::Rows(events.size(), "badge rows");
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!self || self->generation_ != generation) co_return;
        // Counts rows made, not events read, so skipped events use up none of the budget.
        if (self->items.size() >= budget) break;
        const auto& parameters = events[i].categoryParameters;
        if (!parameters) continue;
        std::optional<std::string> id = KorrinSDK::PlatformPath::Segment(parameters->badgeId);
        if (!id) continue;
        auto result = co_await KorrinSDK::PlatformApiClient::DoGet<BadgeData>("badges/" + *id);
        // If this run is number 1 and a new enabling has started number 2, it stops here before
        // adding a stale row.
        if (!self || self->generation_ != generation) co_return;
        if (!result.success || !result.record) continue;
        ListItemView* prefab = self->prefabItem.get();
        if (!prefab) co_return;
        auto* row = engine::Object::Instantiate(prefab, prefab->transform()->parent());
        auto* item = row->GetComponent<BadgeListItem>();
        row->gameObject()->SetActive(true);
        row->transform()->set_localScale(engine::Vector3::one);
        // Not awaited: the next badge is requested while this icon still loads.
        if (item) item->Refresh(*result.record);
        self->items.emplace_back(row);
    }
}

// ---- Popup ---------------------------------------------------------------------------------------

void BadgeDetailPopup::Awake() {
    instance = this;
    PlatformPanel::Awake();
}

engine::Task<void> BadgeDetailPopup::Show(BadgeData badge) {
    engine::Ref<BadgeDetailPopup> self(this);
    if (title) title->set_text(badge.name);
    if (description) description->set_text(badge.description);
    if (claimButton) {
        claimButton->onClick.RemoveAllListeners();
        claimButton->onClick.AddListener(this, [this] { OnClickClaim(); });
    }
    // A download that yields no image also returns here, so the popup then opens with its earlier
    // picture.
    co_await ShowImage(icon, badge.imageUrl);
    if (!self) co_return;
    self->Show(false);
}

ENGINE_REGISTER(BadgeListItem, "BadgeListItem", ListItemView) {
    type.Field("icon", &BadgeListItem::icon).Field("infoButton", &BadgeListItem::infoButton);
}

ENGINE_REGISTER(BadgeListView, "BadgeListView", SimpleListBuilder) {
    type.Field("signInPrompt", &BadgeListView::signInPrompt);
}

ENGINE_REGISTER(BadgeDetailPopup, "BadgeDetailPopup", PlatformPanel) {
    type.Field("title", &BadgeDetailPopup::title)
        .Field("description", &BadgeDetailPopup::description)
        .Field("icon", &BadgeDetailPopup::icon)
        .Field("claimButton", &BadgeDetailPopup::claimButton);
}
