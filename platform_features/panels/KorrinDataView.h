// KorrinDataView<T>: a view that holds the latest platform record of type T. It fetches the record
// itself (RefreshData) and also takes every record of type T the REST client places in or serves
// from its response cache, whoever asked for it: one "Users/Me" read feeds every user view on
// screen, disabled ones too (the subscription lasts from wake to destruction).
// KorrinPanel<T>: a data view that is also a panel (show, hide, animation, shown time; no sound)
// and hands each record to OnPanelRefresh. Scene components; main thread.
#pragma once

#include <any>
#include <optional>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/time/Time.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_client/net/WebRequestConfig.h"
#include "platform_features/panels/PlatformPanel.h"

template <class T>
class KorrinDataView : public engine::MonoBehaviour {
public:
    std::optional<T> currentData;
    engine::Event<const T&> onRefreshed;  // raised for records that come through the response cache

    // Shows the record; none after a failed RefreshData. Empty here.
    virtual void OnRefresh(const T* /*record*/) {}

    // Sends the request (a path under the base address) and hands the reply's record, or none, to
    // OnRefresh; the status is not looked at. Does not raise onRefreshed (a success already did
    // through the cache).
    virtual engine::Task<void> RefreshData(KorrinSDK::WebRequestConfig config) {
        engine::Ref<KorrinDataView> self(this);
        KorrinSDK::RequestResult<T> result = co_await KorrinSDK::PlatformApiClient::DoGenericRequest<T>(std::move(config));
        if (!self) co_return;
        // A failed request leaves no record, whatever its error body read as.
        currentData = result.success ? std::move(result.record) : std::nullopt;
        OnRefresh(currentData ? &*currentData : nullptr);
    }

    // A record of the response cache: taken when it is a T, any other ignored.
    void TakeCachedRecord(const std::any& record) {
        const T* typed = std::any_cast<T>(&record);
        if (!typed) return;
        currentData = *typed;
        OnRefresh(&*currentData);
        onRefreshed.Raise(*currentData);
    }

    // The config the views send: a GET of a path, nothing else.
    static KorrinSDK::WebRequestConfig GetConfig(std::string path) {
        return KorrinSDK::WebRequestConfig{std::move(path), KorrinSDK::RequestMethod::GET, std::nullopt, std::nullopt,
                                           false};
    }

protected:
    void Awake() override {
        KorrinSDK::PlatformApiClient::onCachedResponse.Subscribe(this, [this](const std::any& record) {
            TakeCachedRecord(record);
        });
    }
    void OnDestroy() override { KorrinSDK::PlatformApiClient::onCachedResponse.UnsubscribeAll(this); }
};

template <class T>
class KorrinPanel : public KorrinDataView<T> {
public:
    engine::Ref<engine::GameObject> panel;  // the component's own object when not set
    bool startHidden = false;
    engine::Ref<engine::Animator> animator;
    float shownTime = 0;
    bool isHidden = false;

    void OnRefresh(const T* record) override { OnPanelRefresh(record); }
    virtual void Show(bool instant) {
        isHidden = false;
        if (PlatformPanelSteps::Show(PanelObject(), instant, animator.get() != nullptr, [this] { ShowAnimation(); }))
            shownTime = engine::Time::time();
    }
    virtual void ShowAnimation() { engine::Debug::LogError("Show Anim called with no implementation"); }
    virtual void Hide(bool instant) {
        isHidden = true;
        PlatformPanelSteps::Hide(PanelObject(), instant, animator.get() != nullptr, [this] { HideAnimation(); });
    }
    virtual void HideAnimation() { engine::Debug::LogError("Hide Anim called with no implementation"); }
    virtual void OnPanelRefresh(const T* /*record*/) {}

    float TimeSinceShown() const { return engine::Time::time() - shownTime; }
    void SetShownTime(float time) { shownTime = time; }
    engine::GameObject* PanelObject() const { return panel ? panel.get() : this->gameObject(); }

protected:
    void Awake() override {
        animator = this->template GetComponent<engine::Animator>();
        if (startHidden) Hide(true);
        KorrinDataView<T>::Awake();
    }
};
