/*
 * Shows icons in two ways: in single canvas slots, and as a row of toolkit elements. Slots that
 * load at start queue up, and one shared coroutine waits for the service and serves them by
 * priority; their Shown and Hidden events drive the container around them. The overlay fetches its
 * icons in bulk, waits until each has loaded or failed, and then shows the row in one step. Icons
 * own their textures, so whoever destroys an icon must also clear the image that displayed it.
 */
#include "crosspromo/icons/InteractiveIconsUi.h"

#include <algorithm>

#include "crosspromo/service/CrossPromoService.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/uitk/SafeArea.h"

namespace Velloran::CrossPromo {

using Display = InteractiveIconsUiSingleDisplay;

namespace {

// Slots waiting for the shared start-up, taken lowest priority value first (ties in arrival order).
std::vector<std::pair<int, engine::Ref<Display>>>& InitQueue() {
    static std::vector<std::pair<int, engine::Ref<Display>>> queue;
    return queue;
}

// Both are static and outlive the scene objects, so slots or a set flag left from one run would
// carry over into the next.
ENGINE_RUN_RESET([] {
    InitQueue().clear();
    Display::alreadyStartedInit = false;
});

}  // namespace

bool Display::alreadyStartedInit = false;

void Display::Awake() {
    // SharedStartUp does not clear the flag when it ends; clearing it here lets slots that awake
    // later begin a start-up of their own.
    alreadyStartedInit = false;
}

void Display::Start() {
    ChangeVisibility(false);
    if (!loadAdAtStart) return;
    InitQueue().emplace_back(priority, engine::Ref<Display>(this));
    // The first slot to get here runs the coroutine for all; the others only queue. A slot that
    // does not load at start stays hidden until Show or NextAd.
    if (!alreadyStartedInit) {
        alreadyStartedInit = true;
        StartCoroutine(SharedStartUp());
    }
}

engine::Routine Display::SharedStartUp() {
    auto ready = [] {
        CrossPromoService* service = CrossPromoService::Instance();
        return service && service->IsAdAvailable<InteractiveIcon>();
    };
    co_yield engine::WaitUntil(ready);
    auto& queue = InitQueue();
    // Slots queued as A (2), B (1), C (1) are served B, C, A; the stable sort keeps B ahead of C.
    std::stable_sort(queue.begin(), queue.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Taken out of the shared queue before loading, so a slot that queues itself meanwhile cannot
    // disturb the loop. Slots destroyed during the wait are skipped by their empty Ref.
    auto waiting = std::move(queue);
    queue.clear();
    for (auto& [slotPriority, display] : waiting)
        if (display) display->Load();
}

void Display::Load() {
    CrossPromoService* service = CrossPromoService::Instance();
    auto icon = service ? service->GetAd<InteractiveIcon>() : nullptr;
    // With no icon to be had, the slot stays hidden and does not try again by itself.
    if (!icon) return;
    ShowIcon(std::move(icon));
}

void Display::ShowIcon(std::shared_ptr<InteractiveIcon> icon) {
    ad_ = std::move(icon);
    engine::Ref<Display> self(this);
    std::weak_ptr<InteractiveIcon> shownIcon = ad_;
    // Added before Show so that the event is not missed. The handler is stored inside the icon, so
    // it holds the icon weakly; a strong reference would keep the icon alive through itself. The
    // comparison ignores an icon that finishes loading after the slot has moved on.
    ad_->Shown.Add([self, shownIcon] {
        if (!self || self->ad_ != shownIcon.lock()) return;
        self->PutTexture();
        self->ChangeVisibility(true);
    });
    ad_->Show();
}

void Display::PutTexture() {
    if (image && ad_ && ad_->IsReady()) image->set_texture(ad_->Tex());
}

void Display::ChangeVisibility(bool visible) {
    // forceHide wins, so an icon that finishes loading after Hide stays invisible. The field is
    // set before the events because IconContainer reads IsVisible() inside its Hidden handler.
    isVisible_ = visible && !forceHide;
    if (canvasGroup) {
        canvasGroup->set_alpha(isVisible_ ? 1.0f : 0.0f);
        canvasGroup->set_interactable(isVisible_);
        canvasGroup->set_blocksRaycasts(isVisible_);
    }
    if (visible) {
        Shown.Invoke(this);
    } else {
        Hidden.Invoke(this);
    }
}

void Display::Show() {
    forceHide = false;
    // An icon that is still loading or has failed is not visible either, so it is replaced rather
    // than waited for.
    if (!ad_ || !ad_->IsVisible) {
        NextAd();
        return;
    }
    PutTexture();
    ChangeVisibility(true);
}

void Display::Hide() {
    // The icon and its picture are kept, so Show can bring them back without asking for a new ad.
    forceHide = true;
    ChangeVisibility(false);
}

void Display::OnPointerClick(engine::PointerEventData&) {
    if (!isVisible_) return;
    // The click must come before NextAd, which destroys this icon.
    if (ad_) ad_->Click();
    NextAd();
}

void Display::NextAd() {
    CrossPromoService* service = CrossPromoService::Instance();
    // Fetched while the old icon is still registered with its controller, so the game just shown
    // counts as promoted and is not picked again at once. If nothing comes back, the slot ends up
    // empty and hidden.
    auto next = service ? service->GetAd<InteractiveIcon>() : nullptr;
    if (ad_) ad_->Destroy();
    ad_.reset();
    if (image) image->set_texture(nullptr);
    ChangeVisibility(false);
    if (next) ShowIcon(std::move(next));
}

void Display::Unload() {
    StopAllCoroutines();
    if (ad_) ad_->Destroy();
    ad_.reset();
    if (image) image->set_texture(nullptr);
}

void Display::OnDestroy() {
    Unload();
}

void IconContainer::Awake() {
    Icons.clear();
    for (Display* display : gameObject()->GetComponentsInChildren<Display>(true)) Icons.emplace_back(display);
}

void IconContainer::OnEnable() {
    engine::Ref<IconContainer> self(this);
    for (auto& display : Icons) {
        if (!display) continue;
        const HandlerId shown = display->Shown.Add([self](Display*) {
            if (self) self->SetVisible(true);
        });
        const HandlerId hidden = display->Hidden.Add([self](Display*) {
            if (!self) return;
            // One slot hiding is not enough: with three slots, the container stays up until the
            // last visible one is hidden.
            const bool anyVisible = std::any_of(self->Icons.begin(), self->Icons.end(),
                                                [](const auto& d) { return d && d->IsVisible(); });
            if (!anyVisible) self->SetVisible(false);
        });
        subscriptions_.emplace_back(shown, hidden);
    }
}

void IconContainer::OnDisable() {
    for (std::size_t i = 0; i < subscriptions_.size() && i < Icons.size(); ++i) {
        if (!Icons[i]) continue;
        Icons[i]->Shown.Remove(subscriptions_[i].first);
        Icons[i]->Hidden.Remove(subscriptions_[i].second);
    }
    subscriptions_.clear();
}

void IconContainer::SetVisible(bool visible) {
    if (!canvasGroup) return;
    canvasGroup->set_alpha(visible ? 1.0f : 0.0f);
    canvasGroup->set_interactable(visible);
}

MulticastEvent<>& InteractiveIconsUiOverlay::Init() {
    static MulticastEvent<> event;
    return event;
}

void InteractiveIconsUiOverlay::Awake() {
    Instance = this;
}

void InteractiveIconsUiOverlay::OnEnable() {
    if (!iconLayoutDocument) iconLayoutDocument = GetComponent<engine::uitk::UIDocument>();
    engine::uitk::VisualElement* root = iconLayoutDocument ? iconLayoutDocument->rootVisualElement() : nullptr;
    if (!root) return;
    const float referenceDpi =
        iconLayoutDocument->panelSettings() ? iconLayoutDocument->panelSettings()->referenceDpi : 96.0f;
    icons_ = root->Query<engine::uitk::VisualElement>({}, IconClassname);
    // Replaces the configured count with the number of elements found; PrepareAds requests that
    // many icons.
    iconCount = static_cast<int>(icons_.size());
    if (overrideIconSizeInLayout) {
        // At 96 dpi, 15 mm gives 96 * 15 / 25.4, about 56.7 pixels.
        const float pixels = referenceDpi * iconSizeInMm / MmInInch;
        for (auto& icon : icons_) icon->style.width = icon->style.height = engine::uitk::Length::Px(pixels);
    }
    for (const auto& safeArea : root->Query<engine::uitk::SafeArea>())
        safeArea->pickingMode = engine::uitk::PickingMode::Ignore;
    SetRowVisible(false);
    Init().Invoke();
    // When the overlay is enabled again with its icons still held, the row was just hidden above
    // and has to be brought back.
    if (!ads_.empty()) StartCoroutine(ShowWhenReady());
}

void InteractiveIconsUiOverlay::Start() {
    if (showIconsOnStart && ads_.empty() && !preparing_) StartCoroutine(PrepareAds());
}

engine::Routine InteractiveIconsUiOverlay::PrepareAds() {
    // Set before the first wait, so Start and ShowAll do not launch a second preparation
    // meanwhile.
    preparing_ = true;
    auto available = [] {
        CrossPromoService* service = CrossPromoService::Instance();
        return service && service->IsAdAvailable<InteractiveIcon>();
    };
    co_yield engine::WaitUntil(available);
    ads_ = CrossPromoService::Instance()->GetAdsInBulk<InteractiveIcon>(iconCount);
    // Keeps ads_ parallel to icons_: four elements and two ads leave two null entries at the end.
    ads_.resize(icons_.size());
    failed_.assign(ads_.size(), false);
    // Handlers from an earlier preparation go first, or they would pile up on the same buttons.
    for (auto& [button, id] : taps_)
        if (auto tapped = button.lock()) tapped->RemoveClicked(id);
    taps_.clear();
    for (std::size_t i = 0; i < ads_.size(); ++i) {
        const auto& ad = ads_[i];
        if (!ad) continue;
        engine::Ref<InteractiveIconsUiOverlay> self(this);
        // Added before Show so a failure is recorded. The bounds check covers a failure that
        // arrives after DestroyAds has emptied failed_.
        ad->ShowFailed.Add([self, i] {
            if (self && i < self->failed_.size()) self->failed_[i] = true;
        });
        ad->Show();
        if (auto button = std::dynamic_pointer_cast<engine::uitk::Button>(icons_[i])) {
            std::weak_ptr<InteractiveIcon> weak = ad;
            taps_.emplace_back(button, button->AddClicked([weak] {
                if (auto icon = weak.lock()) icon->Click();
            }));
        }
    }
    preparing_ = false;
    co_yield ShowWhenReady();
}

bool InteractiveIconsUiOverlay::Settled() const {
    // Empty places count as settled, and so does a row without ads.
    for (std::size_t i = 0; i < ads_.size(); ++i)
        if (ads_[i] && !ads_[i]->IsReady() && !failed_[i]) return false;
    return true;
}

engine::Routine InteractiveIconsUiOverlay::ShowWhenReady() {
    co_yield nullptr;
    // A picture that failed counts as empty: the row does not wait for it.
    auto settled = [this] { return Settled(); };
    co_yield engine::WaitUntil(settled);
    ApplyRow();
}

void InteractiveIconsUiOverlay::ApplyRow() {
    bool anyVisible = false;
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        // Elements beyond the ads get no picture and stay invisible. With three pictures loaded
        // and one failed, three elements and the root become visible.
        const auto& ad = i < ads_.size() ? ads_[i] : nullptr;
        icons_[i]->style.backgroundImage = ad && ad->IsReady() ? ad->Tex() : nullptr;
        icons_[i]->style.visible = icons_[i]->style.backgroundImage != nullptr;
        anyVisible = anyVisible || icons_[i]->style.visible;
    }
    if (!anyVisible) SetRowVisible(false);
    if (anyVisible && iconLayoutDocument && iconLayoutDocument->rootVisualElement())
        iconLayoutDocument->rootVisualElement()->style.visible = true;
}

void InteractiveIconsUiOverlay::SetRowVisible(bool visible) {
    if (iconLayoutDocument && iconLayoutDocument->rootVisualElement())
        iconLayoutDocument->rootVisualElement()->style.visible = visible;
    // ApplyRow sets the flag on each element, so hiding has to clear it on each one as well as on
    // the root.
    for (auto& icon : icons_) icon->style.visible = visible;
}

void InteractiveIconsUiOverlay::ShowAll() {
    // Without ads this starts a preparation, or leaves a running one to finish, and the row
    // appears when that ends. HideAll keeps the ads, so after it the second path is taken.
    if (ads_.empty()) {
        if (!preparing_) StartCoroutine(PrepareAds());
        return;
    }
    StartCoroutine(ShowWhenReady());
}

void InteractiveIconsUiOverlay::HideAll() {
    SetRowVisible(false);
}

void InteractiveIconsUiOverlay::DestroyAds() {
    for (auto& ad : ads_)
        if (ad) ad->Destroy();
    ads_.clear();
    failed_.clear();
}

void InteractiveIconsUiOverlay::UnloadAll() {
    StopAllCoroutines();
    // A preparation stopped midway cannot reset this itself, and ShowAll would then do nothing.
    preparing_ = false;
    DestroyAds();
    for (auto& icon : icons_) icon->style.backgroundImage = nullptr;
    SetRowVisible(false);
}

void InteractiveIconsUiOverlay::OnDestroy() {
    for (auto& [button, id] : taps_)
        if (auto tapped = button.lock()) tapped->RemoveClicked(id);
    taps_.clear();
    DestroyAds();
    // A later overlay may have taken over Instance in its Awake; only the current holder clears
    // it.
    if (Instance.get() == this) Instance = nullptr;
}

ENGINE_REGISTER(InteractiveIconsUiOverlay, "Velloran.CrossPromo.InteractiveIconsUiOverlay", engine::MonoBehaviour) {
    type.Field("iconCount", &InteractiveIconsUiOverlay::iconCount)
        .Field("showIconsOnStart", &InteractiveIconsUiOverlay::showIconsOnStart)
        .Field("overrideIconSizeInLayout", &InteractiveIconsUiOverlay::overrideIconSizeInLayout)
        .Field("iconSizeInMm", &InteractiveIconsUiOverlay::iconSizeInMm)
        .Field("iconLayoutDocument", &InteractiveIconsUiOverlay::iconLayoutDocument);
}

ENGINE_REGISTER(InteractiveIconsUiSingleDisplay, "Velloran.CrossPromo.InteractiveIconsUiSingleDisplay",
                engine::MonoBehaviour) {
    type.Field("image", &InteractiveIconsUiSingleDisplay::image)
        .Field("canvasGroup", &InteractiveIconsUiSingleDisplay::canvasGroup)
        .Field("loadAdAtStart", &InteractiveIconsUiSingleDisplay::loadAdAtStart)
        .Field("priority", &InteractiveIconsUiSingleDisplay::priority);
}

ENGINE_REGISTER(IconContainer, "Velloran.CrossPromo.IconContainer", engine::MonoBehaviour) {
    // Icons is not registered here: Awake fills it from the child slots.
    type.Field("canvasGroup", &IconContainer::canvasGroup);
}

}  // namespace Velloran::CrossPromo
