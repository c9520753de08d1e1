// Timed upgrades: boosts ("income", "speed", ...) active until a wall-clock end time. Minutes
// earned extend a running boost up to its cap; a boost lapses when its time is up, also while the
// app is closed; some end whenever the app comes back from the background, some are made
// permanent; time spent watching an ad is not charged to a running boost. TimedUpgradeManager,
// the scene singleton, holds the configured boosts, ticks them about once a second of game time
// and keeps their state in the plain stored setting "TimedUpgrades" (text):
// {"data": [{"id", "name", "longDescription", "affectDescription", "icon", "maxSeconds",
// "expireOnAppReload", "isActive", "isPermament", "endTime"}, ...]}. The end time is an instant
// in UTC (ISO 8601 with "Z"), so a change of time zone or daylight saving does not move it; a
// zoneless text from an older save is read as local time. TimedUpgradePopup shows one boost with
// its time left. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/time/DateTime.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"
#include "foundation/util/SafeInstancedBehaviour.h"

class TimedUpgrade {
public:
    TimedUpgrade() = default;
    TimedUpgrade(std::string boostId, bool active) : id(std::move(boostId)), isActive(active) {}
    // A copy takes the configuration and the state; its events start without listeners.
    TimedUpgrade(const TimedUpgrade& other) { CopyValues(other); }
    TimedUpgrade& operator=(const TimedUpgrade& other) {
        if (this != &other) CopyValues(other);
        return *this;
    }

    // Now when no end time is set; a text that does not read as a time counts as long past.
    engine::DateTime GetEndTime() const;
    void SetEndTime(engine::DateTime utc);
    // Negative once the end time has passed.
    double GetRemainingSeconds() const;
    // "m:ss" in total minutes under an hour, "h:mm:ss" from an hour on; "0:00" once past.
    std::string GetRemainingText() const;
    // Unless permanent, the end time becomes long past; the next tick ends the boost.
    void Expire();

    std::string id;
    std::string name;
    std::string longDescription;
    std::string affectDescription;
    engine::Ref<engine::Sprite> icon;
    double maxSeconds = 600;  // cap of the time left when extending; 0: no cap
    bool expireOnAppReload = false;
    bool isActive = false;
    bool isPermament = false;
    std::string endTime;
    engine::Event<> onBegin;
    engine::Event<> onExpire;
    engine::Event<> onValueChanged;

private:
    void CopyValues(const TimedUpgrade& other);
};

void to_json(engine::Json& j, const TimedUpgrade& upgrade);
void from_json(const engine::Json& j, TimedUpgrade& upgrade);

class TimedUpgradeManager : public SafeInstancedBehaviour<TimedUpgradeManager> {
public:
    static constexpr const char* kStoredKey = "TimedUpgrades";

    // The first boost with that id in the current manager's list, or none.
    static TimedUpgrade* GetUpgrade(std::string_view id);

    // Starts the boost for the seconds, or extends a running one up to its cap; the permanent
    // flag is taken as given. None (logged) for an id that is not configured.
    TimedUpgrade* Activate(std::string_view id, double seconds, bool permanent);
    // Ends every running, timed boost whose time is up, then saves.
    virtual void Tick();
    void Save();
    void Load();
    void ExpireOnReload();
    void PauseForAd();
    void ResumeAfterAd();
    // Later by the seconds, for every running, timed boost that still has time left.
    void ShiftEndTimes(float seconds);

    // Registers, loads and ticks (boosts that ran out while the app was closed end now).
    void Awake() override;
    // Next moment: the reload expiry, onBegin of every running boost, and the ad events.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    std::vector<TimedUpgrade> upgrades;
    bool paused = false;
    float pausedSeconds = 0;
    float lastTickTime = 0;

private:
    void Initialise();

    engine::SubscriptionId adShown_ = 0;
    engine::SubscriptionId adClosed_ = 0;
};

class TimedUpgradePopup : public UIPanel {
public:
    void Start() override;
    void Bind(TimedUpgrade* value);
    virtual void UpdateTime();
    void OnDestroy() override;

    std::string timedUpgradeID;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> time;
    engine::Ref<engine::Text> affect;  // optional
    TimedUpgrade* upgrade = nullptr;

private:
    void Unbind();

    engine::Ref<TimedUpgradeManager> owner_;  // the manager holding the bound boost
    engine::SubscriptionId begin_ = 0;
    engine::SubscriptionId expire_ = 0;
    engine::SubscriptionId valueChanged_ = 0;
};
