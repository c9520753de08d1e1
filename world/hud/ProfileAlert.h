// ProfileAlert: the dot on the profile button that lights up when the player's shard-card counts
// on the platform have changed since they were last seen. It compares every 45 s of game time
// (the first time 45 s after it starts), goes out when the profile page opens, and keeps its
// state across runs. Stored (encrypted): "LastBronzeCount.Alert", "LastSilverCount.Alert",
// "LastGoldCount.Alert" (ints, default 0) and "profileAlert.lastState" (bool). A scene component;
// main thread.
#pragma once

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ProfileAlert : public engine::MonoBehaviour {
public:
    static constexpr const char* kBronzeKey = "LastBronzeCount.Alert";
    static constexpr const char* kSilverKey = "LastSilverCount.Alert";
    static constexpr const char* kGoldKey = "LastGoldCount.Alert";
    static constexpr const char* kLastStateKey = "profileAlert.lastState";
    static constexpr float kRefreshSeconds = 45;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Asks the platform for the counts; a change from the stored ones stores them and lights the dot.
    engine::Task<void> Refresh();

    engine::Ref<engine::GameObject> alert;

private:
    engine::Routine RefreshLoop();
    void StoreState() const;
    engine::SubscriptionId pageOpened_ = 0;
};
