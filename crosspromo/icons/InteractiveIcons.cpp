/*
 * Makes icon ads from a placement's queue and takes each one from image load to impression, tap
 * and unload. GetAdForPlacement creates the icon; Show queues the image read, and the load
 * callback either marks the icon visible, reports the impression and raises Shown, or raises
 * ShowFailed. The controller holds icons by weak reference, so the caller owns them. Its entries
 * decide which games count as promoted, and Destroy removes the icon's entry so that its game can
 * be served again.
 */
#include "crosspromo/icons/InteractiveIcons.h"

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "crosspromo/service/CrossPromoService.h"
#include "engine/async/MainThreadDispatcher.h"
#include "framework/core/Core.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

namespace {

// The side lengths a PNG header announces, so an oversized image is refused before decoding.
bool PngTooLarge(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The width sits at bytes 16 to 19 and the height at 20 to 23, hence the minimum of 24.
    // Shorter data and other formats return false and go on to the decoder; ReadImage checks the
    // decoded sides afterwards.
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin())) return false;
    auto read32 = [&](std::size_t at) {
        // Big-endian: 00 00 04 00 reads as 1024 and passes, 00 00 04 01 reads as 1025 and is
        // refused. Widening before the shift keeps a top byte of 0x80 or more out of an int's sign
        // bit.
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
               uint32_t{bytes[at + 3]};
    };
    return read32(16) > static_cast<uint32_t>(IconDisplay::kMaxImageSide) ||
           read32(20) > static_cast<uint32_t>(IconDisplay::kMaxImageSide);
}

}  // namespace

std::unique_ptr<engine::Texture2D> IconDisplay::ReadImage(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A file of exactly 2097152 bytes (2u << 20) still passes; an empty one does not.
    if (error || size == 0 || size > kMaxImageBytes) return nullptr;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open, or a file whose length changed since the size query, gives a different byte
    // count, so a partial image is not decoded.
    if (bytes.size() != size || PngTooLarge(bytes)) return nullptr;
    auto texture = std::make_unique<engine::Texture2D>();
    if (!texture->LoadImage(bytes)) return nullptr;
    if (texture->width() <= 0 || texture->height() <= 0 || texture->width() > kMaxImageSide ||
        texture->height() > kMaxImageSide)
        return nullptr;
    return texture;
}

engine::Texture2D* IconDisplay::Tex() const {
    if (!tex_) Log::Warning("Texture has not been loaded yet.");
    return tex_.get();
}

void IconDisplay::Load(std::function<void(bool)> done) {
    std::weak_ptr<bool> alive = alive_;
    engine::MainThreadDispatcher::Enqueue([this, alive, done = std::move(done)] {
        // The display may be gone when this queued call runs. Its destructor releases alive_, the
        // lock then fails, and the raw this pointer is not touched.
        if (!alive.lock()) return;
        tex_ = ReadImage(assetPath);
        if (done) done(tex_ != nullptr);
    });
}

InteractiveIcon::InteractiveIcon(std::string iconId, std::string imagePath, DisplayedAdInfo info,
                                 InteractiveIconsController* controller, CrossPromoService* service)
    : id(std::move(iconId)), asset(std::move(imagePath)), adInfo(std::move(info)), controller_(controller), service_(service) {}

void InteractiveIcon::Show() {
    if (IsUnloaded) return;
    // A repeated Show replaces the display, which also drops a read still pending in the old one.
    iconDisplay = std::make_unique<IconDisplay>(id, asset);
    std::weak_ptr<InteractiveIcon> weak = weak_from_this();
    iconDisplay->Load([weak](bool loaded) {
        auto self = weak.lock();
        if (!self || self->IsUnloaded) return;
        if (!loaded) {
            Log::WarningFormat("[CP] The image of interactive icon {0} could not be loaded.", self->id);
            self->IsVisible = false;
            self->ShowFailed.Invoke();
            return;
        }
        self->IsVisible = true;
        self->Impress();
        self->Shown.Invoke();
    });
}

void InteractiveIcon::Impress() {
    // Once per icon: showing the same icon again reports no second impression.
    if (impressionTracked) return;
    impressionTracked = true;
    if (service_) service_->ExecuteImpression(AdUnit::InteractiveIcon, adInfo, false);
}

namespace {
// The shared_ptr keeps the icon alive across the await even if its slot drops it right after the
// tap. Click discards the task, so exceptions are logged here. Clicked is raised whether or not
// the service reports an opening, but not after an exception.
engine::Task<void> RunIconClick(std::shared_ptr<InteractiveIcon> icon, CrossPromoService* service) {
    try {
        const bool opened = co_await service->ExecuteClickAsync(AdUnit::InteractiveIcon, icon->adInfo);
        icon->adInfo.alreadyClicked = opened;
        icon->Clicked.Invoke();
    } catch (const std::exception& e) {
        Log::WarningFormat("[CP] Exception during click: {0}.", e.what());
    }
}
}  // namespace

void InteractiveIcon::Click() {
    Log::InfoFormat("CP Interactive icon {0} has been clicked.", id);
    if (!service_) return;
    (void)RunIconClick(shared_from_this(), service_);
}

void InteractiveIcon::Hide() {
    if (!IsVisible) return;
    IsVisible = false;
    Hidden.Invoke();
}

void InteractiveIcon::Destroy() {
    IsVisible = false;
    if (IsUnloaded) return;
    // Set before the controller is told, so a second Destroy stops above and a load callback that
    // arrives late raises no event.
    IsUnloaded = true;
    if (iconDisplay) iconDisplay->Unload();
    if (controller_) controller_->OnAdUnloaded(id);
}

engine::Texture2D* InteractiveIcon::Tex() const {
    if (!iconDisplay) {
        Log::Warning("Texture is not available before Show.");
        return nullptr;
    }
    return iconDisplay->IsReady() ? iconDisplay->Tex() : (Log::Warning("Texture has not been loaded yet."), nullptr);
}

InteractiveIconsController::~InteractiveIconsController() {
    Deinitialize();
}

void InteractiveIconsController::Initialize() {
    // An id of 0 means not registered. Without a host service it stays 0, so a later call can try
    // again.
    if (applicationFocusHandler_ != 0) return;
    if (auto host = Core::HostService()) {
        host_ = host;
        applicationFocusHandler_ = host->AddApplicationFocus([](bool) {});
    }
}

void InteractiveIconsController::Deinitialize() {
    if (auto host = host_.lock(); host && applicationFocusHandler_ != 0)
        host->RemoveApplicationFocus(applicationFocusHandler_);
    host_.reset();
    applicationFocusHandler_ = 0;
    // Icons can outlive the controller because their callers own them. Clearing the back pointer
    // keeps a later Destroy from calling a dead controller.
    for (auto& [id, weak] : icons_)
        if (auto icon = weak.lock()) icon->ForgetController();
    icons_.clear();
}

bool InteractiveIconsController::IsPromoted(const std::string& appId) const {
    for (const auto& [id, weak] : icons_)
        if (auto icon = weak.lock(); icon && !icon->IsUnloaded && icon->adInfo.promotedAppId == appId) return true;
    return false;
}

// Walks the queue to the first ready game without a live icon. With A, B and C ready in that order
// and icons alive for A and B, it passes both and returns one for C; if C has one too, it returns
// null.
std::shared_ptr<IAd> InteractiveIconsController::GetAdForPlacement(const std::string& placement) {
    if (!isAvailable_) return nullptr;
    AdQueue* queue = QueueFor(placement);
    if (!queue) return nullptr;
    // Icons released without Destroy leave expired entries, which would otherwise count towards
    // the limit.
    std::erase_if(icons_, [](const auto& entry) { return entry.second.expired(); });
    if (icons_.size() >= kMaxIcons) {
        Log::WarningFormat("[CP] No more than {0} interactive icons are shown at once.", kMaxIcons);
        return nullptr;
    }
    auto ad = queue->GetNextReadyQueueElement(false, true);
    if (!ad) return nullptr;
    const std::string firstId = ad->internalIdentifier;
    // Each game of the queue is looked at once at most.
    for (std::size_t step = 0; ad && step <= queue->queue.size(); ++step) {
        if (!IsPromoted(ad->internalIdentifier)) {
            auto icon = std::make_shared<InteractiveIcon>(NewGuid(), ad->localContentAssetUrl(),
                                                          DisplayedAdInfo::FromAdData(*ad, placement), this, service_);
            icons_[icon->id] = icon;
            Log::InfoFormat("[CP] Add icon id to icons. Id: {0} Uri: {1}.", icon->id, icon->asset);
            const int contentIndex = ad->ContentIndex;
            AdvanceQueue(placement);
            Log::InfoFormat("[CP] Created interactive icon ad with content at index {0} out of {1}.", contentIndex + 1,
                            ad->contents.size());
            return icon;
        }
        AdvanceQueue(placement);
        ad = queue->GetNextReadyQueueElement(false, true);
        if (ad && ad->internalIdentifier == firstId) break;
    }
    return nullptr;
}

void InteractiveIconsController::OnAdUnloaded(const std::string& adId) {
    Log::InfoFormat("[CP] Icon with id {0} has been unloaded.", adId);
    icons_.erase(adId);
}

}  // namespace Velloran::CrossPromo
