/*
 * Plays an ad's video on a host object into a render texture and carries it through impression,
 * click, follow-up and hiding. Show stores the host, hide handler and texture, then InternalShow
 * sets up the player on the main thread. Next fetches another ad for the same placement and plays
 * it through the same object, so the player and the event subscribers stay. When no further ad is
 * available the square hides itself, which ends its use. Work that finishes later holds the ad
 * weakly and checks that it still exists.
 */
#include "crosspromo/embedded/EmbeddedSquare.h"

#include <stdexcept>

#include "crosspromo/service/CrossPromoService.h"
#include "engine/async/Async.h"
#include "engine/async/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "framework/core/Exceptions.h"
#include "framework/logging/Log.h"

namespace Velloran::CrossPromo {

// The base is initialised before assetUrl, so asset is still intact when handed to it; the move
// comes last.
EmbeddedSquare::EmbeddedSquare(CrossPromoService* service, std::string id, std::string asset, DisplayedAdInfo info)
    : CrossPromoAd(service, AdUnit::EmbeddedSquare, std::move(id), std::string(), asset, std::move(info)),
      assetUrl(std::move(asset)) {}

// Callers must return on false: the code allows for Exceptions::Throw reporting the error without
// leaving the function.
bool EmbeddedSquare::CheckUsable() {
    if (!IsDestroyed()) return true;
    Exceptions::Throw(
        std::logic_error("This ad is disposed and should no longer be used. Request new ad through the service."));
    return false;
}

void EmbeddedSquare::Show() {
    Exceptions::Throw(std::logic_error(
        "Show() is not supported for the embedded square. Use EmbeddedSquare::Show(host, "
        "hideElementDisplayingAdHandler, targetTexture) with a render texture and a host."));
}

void EmbeddedSquare::Show(engine::GameObject* host, HideHandler hideElementDisplayingAdHandler,
                          engine::RenderTexture* targetTexture) {
    // All checks come before the first assignment, so a rejected call leaves the earlier host,
    // handler and texture in place.
    if (!CheckUsable()) return;
    if (!host) throw std::invalid_argument("Value cannot be null. (Parameter 'host')");
    if (!hideElementDisplayingAdHandler)
        throw std::invalid_argument("Value cannot be null. (Parameter 'hideElementDisplayingAdHandler')");
    if (!targetTexture) throw std::invalid_argument("Value cannot be null. (Parameter 'targetTexture')");
    host_ = host;
    hideElementDisplayingAd = std::move(hideElementDisplayingAdHandler);
    renderTexture_ = targetTexture;
    if (engine::MainThreadDispatcher::IsMainThread()) {
        InternalShow();
        return;
    }
    // The queued call must not keep the ad alive, so it holds a weak pointer and does nothing if
    // the ad is gone by then.
    std::weak_ptr<CrossPromoAd> weak = weak_from_this();
    engine::MainThreadDispatcher::Enqueue([weak] {
        if (auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock())) self->InternalShow();
    });
}

void EmbeddedSquare::InternalShow() {
    // This may run some time after Show; Hide can have cleared the host in between.
    if (IsDestroyed() || !host_) return;
    // Added once and reused when Next shows a further ad.
    if (!videoPlayer_) videoPlayer_ = host_->AddComponent<engine::VideoPlayer>();
    engine::VideoPlayer* player = videoPlayer_.get();
    player->source = engine::VideoSource::Url;
    player->renderMode = engine::VideoRenderMode::RenderTexture;
    player->targetTexture = renderTexture_;
    player->audioOutputMode = engine::VideoAudioOutputMode::None;
    // Next comes through here again on the same player; without this an old handler could stay and
    // one video end would be handled twice.
    if (endSubscription_) player->loopPointReached.Unsubscribe(endSubscription_);
    std::weak_ptr<CrossPromoAd> weak = weak_from_this();
    endSubscription_ = player->loopPointReached.Subscribe([weak](engine::VideoPlayer*) {
        if (auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock())) self->OnVideoEnded();
    });
    // Automatic advance overrides looping: with both flags set the video plays once and its end
    // leads to Next.
    player->isLooping = AutoDisplayNextCreation ? false : LoopCreationInManualMode;
    player->url = assetUrl;
    // Stopping first makes the new address play from its beginning, even if the former video was
    // still running.
    player->Stop();
    player->Play();
    MarkShown();
    Shown.Invoke();
    Log::Info("[CP] Show embedded square with promoted app id " + currentlyDisplayedAdInfo().promotedAppId + ".");
    if (AutoExecuteImpression) ExecuteImpressionNow();
}

void EmbeddedSquare::ExecuteImpressionNow() {
    if (Service()) Service()->ExecuteImpression(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo(), true);
}

void EmbeddedSquare::Impress() {
    // With automatic impressions InternalShow has already reported this one, so a manual call is
    // ignored rather than counted twice.
    if (!CheckUsable() || AutoExecuteImpression) return;
    ExecuteImpressionNow();
}

// Handles one end per showing: the subscription is dropped here and InternalShow makes a new one.
// In manual looping mode nothing else happens and the player goes on repeating.
void EmbeddedSquare::OnVideoEnded() {
    if (videoPlayer_ && endSubscription_) videoPlayer_->loopPointReached.Unsubscribe(endSubscription_);
    endSubscription_ = 0;
    if (IsDestroyed()) return;
    if (AutoDisplayNextCreation) {
        Next();
    } else if (!LoopCreationInManualMode) {
        Log::Info("[CP] No ad is available for embedded square.");
        Hide();
    }
}

void EmbeddedSquare::Next() {
    if (!CheckUsable()) return;
    Log::Info("[CP] Attempt to create the next ad in Embedded square.");
    auto next = Service() ? std::dynamic_pointer_cast<EmbeddedSquare>(
                                Service()->GetAd(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo().placementIdentifier))
                          : nullptr;
    if (!next) {
        Log::Info("[CP] No ad is available for embedded square.");
        Hide();
        return;
    }
    // The fetched ad serves only as a carrier: its video and info move into this object, and the
    // host, texture and hide handler given to Show stay in use.
    assetUrl = next->assetUrl;
    isVideo = next->isVideo;
    currentlyDisplayedAdInfo() = next->currentlyDisplayedAdInfo();
    InternalShow();
}

namespace {

// Takes its arguments by value, because they must outlive the caller while the coroutine waits. An
// ad hidden or released during the delay does not advance.
engine::Task<void> RunDelayedNext(std::weak_ptr<CrossPromoAd> weak, double seconds) {
    try {
        co_await engine::Delay(seconds);
        if (auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock()); self && !self->IsDestroyed()) self->Next();
    } catch (const std::exception& e) {
        Exceptions::Throw(std::runtime_error(e.what()));
    }
}

}  // namespace

engine::Task<void> EmbeddedSquare::AwaitClick(std::weak_ptr<CrossPromoAd> weak, engine::Task<bool> click) {
    try {
        const bool opened = co_await click;
        auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock());
        if (!self) co_return;
        // Recorded before Clicked is raised, because a handler may call Next at once and replace
        // the info; the flag would then land on the following ad.
        self->currentlyDisplayedAdInfo().alreadyClicked = opened;
        // Cleared before the event, so a handler can already start a new click. Clicked is raised
        // whether or not the click opened anything.
        self->currentClickTask = {};
        self->Clicked.Invoke();
    } catch (const std::exception& e) {
        Log::WarningFormat("[CP] Waiting for click task failed: {0}.", e.what());
        if (auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock())) self->currentClickTask = {};
    }
}

void EmbeddedSquare::DelayedNext(float delay) {
    // A negative delay is reported and then treated like zero, which advances at once.
    if (delay < 0) engine::Debug::LogWarning("[CP] Delay has been set to be less than 0!");
    if (delay <= 0) {
        Next();
        return;
    }
    // Cuts the delay to whole milliseconds: 1.2345 seconds becomes 1234 ms, and the wait is 1.234
    // seconds.
    const long milliseconds = static_cast<long>(static_cast<double>(delay) * 1000.0);
    (void)RunDelayedNext(weak_from_this(), static_cast<double>(milliseconds) / 1000.0);
}

void EmbeddedSquare::Click() {
    // A valid currentClickTask means a click is still being handled, so further clicks are ignored
    // until AwaitClick or the handler below resets it.
    if (!CheckUsable() || currentClickTask.Valid()) return;
    try {
        CrossPromoService* service = Service();
        if (!service) {
            Log::Warning("[CP] Waiting for click task failed: there is no cross-promotion service.");
            return;
        }
        currentClickTask = service->ExecuteClickAsync(AdUnit::EmbeddedSquare, currentlyDisplayedAdInfo());
        engine::Task<bool> click = currentClickTask;
        // The square's unit configuration is always the embedded-square one.
        const auto* configuration =
            static_cast<const EmbeddedSquareAdUnitConfiguration*>(service->GetAdUnitConfiguration(AdUnit::EmbeddedSquare));
        if (!configuration) Exceptions::Throw(std::runtime_error("Object reference not set to an instance of an object."));
        // Used if Throw returns: a missing configuration then acts as ShowNextVideo without delay.
        const auto behaviour =
            configuration ? configuration->behaviourOnClick : EmbeddedSquareBehaviourOnClick::ShowNextVideo;
        const float delay = configuration ? configuration->nextVideoDelay : 0.0f;
        switch (behaviour) {
            case EmbeddedSquareBehaviourOnClick::ShowNextVideo: {
                // The handler needs its own id to remove itself, but Add returns it only after the
                // lambda exists; the shared value is filled in afterwards. The handler is added
                // before AwaitClick starts, so even a click that is already finished reaches it.
                auto id = std::make_shared<HandlerId>(0);
                std::weak_ptr<CrossPromoAd> weak = weak_from_this();
                *id = Clicked.Add([weak, id, delay] {
                    auto self = std::static_pointer_cast<EmbeddedSquare>(weak.lock());
                    if (!self) return;
                    // Makes the handler serve one click; left in place, it would advance again on
                    // the next one.
                    self->Clicked.Remove(*id);
                    if (!self->IsDestroyed()) self->DelayedNext(delay);
                });
                break;
            }
            // Hides at once, without waiting for the click to finish.
            case EmbeddedSquareBehaviourOnClick::Hide: Hide(); break;
            case EmbeddedSquareBehaviourOnClick::DoNothing: break;
            default: Exceptions::Throw(std::out_of_range("behaviourOnClick")); break;
        }
        (void)AwaitClick(weak_from_this(), std::move(click));
    } catch (const std::exception& e) {
        // Without this reset a failed click would block the ones after it.
        currentClickTask = {};
        Log::ErrorFormat("[CP] Exception during click.\n{0}", e.what());
    }
}

void EmbeddedSquare::Hide() {
    if (!CheckUsable()) return;
    CrossPromoAd::Destroy();
    if (videoPlayer_) {
        // Unsubscribed before the player is stopped and destroyed, so no video end reaches an ad
        // that is being hidden.
        if (endSubscription_) videoPlayer_->loopPointReached.Unsubscribe(endSubscription_);
        videoPlayer_->Stop();
        engine::Object::Destroy(videoPlayer_.get());
    }
    endSubscription_ = 0;
    videoPlayer_ = nullptr;
    // Called while the host and texture are still set and before Hidden is raised; the handler
    // itself is released further down.
    if (hideElementDisplayingAd) hideElementDisplayingAd(this);
    host_ = nullptr;
    renderTexture_ = nullptr;
    Hidden.Invoke();
    // Subscribers hear of the hiding once and are then dropped, which also releases what their
    // handlers captured.
    Hidden.Clear();
    hideElementDisplayingAd = nullptr;
    Log::Info("[CP] Hiding embedded square.");
}

}  // namespace Velloran::CrossPromo

namespace Velloran::CrossPromo {

// The local address of the content asset becomes the player's url, so the asset is expected to be
// downloaded before an ad is made.
std::shared_ptr<CrossPromoAd> EmbeddedSquareAdController::MakeAd(const std::string& id, const AdData& ad,
                                                                 DisplayedAdInfo info) {
    return std::make_shared<EmbeddedSquare>(service_, id, ad.localContentAssetUrl(), std::move(info));
}

}  // namespace Velloran::CrossPromo
