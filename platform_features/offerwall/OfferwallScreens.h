// The platform's earn screen: the offerwall provider's deals (OfferwallList, a data view of the
// "deals" answer; rows sorted by their network value, capped, the "ZEBEDEE" deal first and the
// support row last; a guest sees the sign-in path), one row per deal (OfferwallDealItem: explained
// in the message popup and started by opening its tracking address), the button to the platform's
// native web view (OfferwallWebButton), the provider's player-support link (OfferwallSupportLink)
// and a card promoting another game named by the remote parameter "CROSS_PROMO_ID"
// (PlatformCrossPromoCard). Addresses from the platform or the provider open only when https or a
// store link. Scene components; main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform_client/data/PlatformRecords.h"
#include "platform_client/images/RemoteImageCache.h"
#include "platform_client/settings/DeploymentSetting.h"
#include "platform_features/panels/KorrinDataView.h"

class OfferwallSupportLink : public engine::MonoBehaviour {
public:
    // The provider's support address and this game's application id there (deployment settings).
    static inline KorrinSDK::DeploymentSetting supportAddress{"KORRIN_OFFERWALL_SUPPORT_URL"};
    static inline KorrinSDK::DeploymentSetting providerAppId{"KORRIN_OFFERWALL_APP_ID"};

    engine::Ref<engine::Button> target;

    // Opens "<support address>support/player?appid=<id>&playerid=<user id>"; without a signed-in
    // user or a setting nothing opens (logged).
    void OpenSupportPage();

protected:
    void Start() override;
};

class OfferwallDealItem : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> cost;
    engine::Ref<engine::RawImage> icon;
    engine::Ref<engine::Texture2D> defaultIcon;
    engine::Ref<engine::Button> infoButton;
    engine::Ref<engine::Button> openButton;
    engine::Ref<engine::GameObject> incompleteSetup;
    engine::Ref<engine::GameObject> completedSetup;
    KorrinSDK::Data::AdGemDeal currentItem;

    void Refresh(const KorrinSDK::Data::AdGemDeal& deal);
    void OnClickOpen();
    void OnClickInfo();
    void StartOffer();
    void OnIconLoaded(const KorrinSDK::RemoteImageCache::Image& image);

protected:
    void OnEnable() override;

private:
    void RequestIcon();
    void ShowDeal();
    bool refreshed_ = false;
};

class OfferwallList : public KorrinDataView<KorrinSDK::Data::AdGemFetch> {
public:
    static constexpr const char* kCompletedKey = "KorrinSDK.offerwall.numComplete";

    engine::Ref<OfferwallDealItem> dealTemplate;
    engine::Ref<OfferwallSupportLink> helpItem;
    engine::Ref<engine::GameObject> signInPrompt;  // optional: shown to a guest instead of the deals
    std::vector<engine::Ref<OfferwallDealItem>> dealItems;
    static inline std::optional<KorrinSDK::Data::AdGemFetch> lastFetch;

    void OnRefresh(const KorrinSDK::Data::AdGemFetch* fetch) override;
    void AddDeal(const KorrinSDK::Data::AdGemDeal& deal);

protected:
    void Awake() override;
    void OnEnable() override;
};

class OfferwallWebButton : public engine::MonoBehaviour {
public:
    static constexpr float kShowDelaySeconds = 0.5f;
    engine::Ref<engine::Button> button;
    void OnClick();

protected:
    void Start() override;
};

class PlatformCrossPromoCard : public engine::MonoBehaviour {
public:
    static constexpr float kPollSeconds = 1;
    static constexpr float kRetrySeconds = 10;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::RawImage> gifDisplay;
    engine::Ref<engine::Button> playButton;
    std::string crossPromoId;
    std::string storeUrl;

    void PollCrossPromoId();
    engine::Task<void> SetUpCrossPromo();
    void OnImageLoaded(const KorrinSDK::RemoteImageCache::Image& image);
    void OpenStore();

protected:
    void Start() override;
};
