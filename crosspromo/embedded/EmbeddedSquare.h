// EmbeddedSquare: the embedded-square unit's ad. It plays the creative video of a promoted game,
// muted, into a render texture the game places in its own screen, on a host object the game
// gives; it moves on to the next promoted game when its video ends or after a click, as the
// unit's configuration says. Single use: once hidden it is destroyed. Main thread (Show may be
// called from another thread; the show itself runs on the main thread).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "crosspromo/service/AdUnitControllers.h"
#include "engine/render/VideoPlayer.h"
#include "framework/utility/MulticastEvent.h"

namespace Velloran::CrossPromo {

class EmbeddedSquare : public CrossPromoAd {
public:
    static constexpr AdUnit kAdUnit = AdUnit::EmbeddedSquare;
    using HideHandler = std::function<void(EmbeddedSquare*)>;

    EmbeddedSquare(CrossPromoService* service, std::string id, std::string assetUrl, DisplayedAdInfo info);

    std::string assetUrl;
    bool isVideo = true;
    bool AutoExecuteImpression = true;
    bool AutoDisplayNextCreation = true;
    bool LoopCreationInManualMode = true;
    MulticastEvent<> Shown, Hidden, ShowFailed, Clicked;

    // Not supported for the square: use Show(host, handler, texture).
    void Show() override;
    void Show(engine::GameObject* host, HideHandler hideElementDisplayingAdHandler, engine::RenderTexture* targetTexture);
    void Click() override;
    void Hide() override;
    void Destroy() override { Hide(); }
    void Impress() override;
    void Next();
    void DelayedNext(float delay);

    engine::VideoPlayer* videoPlayer() const { return videoPlayer_.get(); }
    bool IsClickRunning() const { return currentClickTask.Valid(); }

private:
    bool CheckUsable();
    void InternalShow();
    void OnVideoEnded();
    void ExecuteImpressionNow();
    static engine::Task<void> AwaitClick(std::weak_ptr<CrossPromoAd> weak, engine::Task<bool> click);

    engine::Ref<engine::VideoPlayer> videoPlayer_;
    engine::Ref<engine::GameObject> host_;
    engine::Ref<engine::RenderTexture> renderTexture_;
    HideHandler hideElementDisplayingAd;
    engine::SubscriptionId endSubscription_ = 0;
    engine::Task<bool> currentClickTask;  // the running click; empty while none runs
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~EmbeddedSquare() override { *alive_ = false; }
};

}  // namespace Velloran::CrossPromo
