/*
 * Turns two static game events, a paid gate and a completed portal, into event log lines that name
 * the active scene. The handlers capture this object, so they must be unsubscribed before it dies;
 * the destructor does so through Detach.
 */
#include "app/host/IslandStory.h"

#include "app/host/GameEventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "production/portals/Portal.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"

namespace {
std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string("the island");
}
}  // namespace

void IslandStory::Attach() {
    // Dropping earlier subscriptions first keeps a repeated Attach from logging each event twice.
    Detach();
    gatePaid_ = IslandUnlockGate::onIslandUnlocked.Subscribe([this](Island* island) {
        log_.Note("gate paid: " + ActiveSceneName() + " opens " + (island ? island->gameObject()->name() : "its islet"));
    });
    portalFed_ = Portal::onCompletedPortal.Subscribe([this](Portal* portal) {
        // A null portal and one whose scene is NONE both read "nowhere yet".
        const std::string to = portal && portal->tranisitionScene != IslandScene::NONE
                                   ? IslandSceneName(portal->tranisitionScene)
                                   : std::string("nowhere yet");
        log_.Note("portal fed: " + ActiveSceneName() + "'s portal leads to " + to);
    });
    attached_ = true;
}

void IslandStory::Detach() {
    if (!attached_) return;
    IslandUnlockGate::onIslandUnlocked.Unsubscribe(gatePaid_);
    Portal::onCompletedPortal.Unsubscribe(portalFed_);
    gatePaid_ = portalFed_ = 0;
    attached_ = false;
}
