/*
 * Ties islands to build indexes, loads them and keeps the player's place across runs. Stored
 * values carry the state: LoadIsland, UnlockIsland and Start write the last visited island, a
 * focus change or destruction sets the MarkDirtyScreen flag, and RedirectColdStart reads both in
 * Awake to move on from GrassLand. That reading has to come before Start, which overwrites the
 * last visited island with the current one.
 */
#include "world/islands/IslandSceneManager.h"

#include "ads/analytics/GameAnalytics.h"
#include "engine/diag/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"

ENGINE_REGISTER(IslandSceneManager, "IslandSceneManager", engine::MonoBehaviour) {}
ENGINE_REGISTER(LastVisitedIslandRecorder, "LastVisitedIslandRecorder", engine::MonoBehaviour) {}

namespace {

bool IslandFlagSet(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}
void SetFlag(const char* key, bool value) {
    engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace

// The indexes must follow the scene order of the build, which differs from the enum values:
// GrassLand is 3 in the enum and 0 here. NONE has no entry, so it cannot be loaded.
std::vector<std::pair<IslandScene, int>> IslandSceneManager::BuildIndexes() {
    return {{IslandScene::GrassLand, 0},   {IslandScene::BASE_HUB, 1},   {IslandScene::SandLand, 2},
            {IslandScene::BlueLand, 3},    {IslandScene::OrangeLand, 4}, {IslandScene::DarkBlueLand, 5},
            {IslandScene::BattleScene, 6}, {IslandScene::PurpleLand, 7}, {IslandScene::BlackLand, 8}};
}

IslandSceneManager::IslandSceneManager() : sceneIndexes(BuildIndexes()) {}

IslandScene IslandSceneManager::GetCurrentIsland() const {
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active) return IslandScene::NONE;
    for (const auto& [island, index] : sceneIndexes)
        if (index == active->buildIndex()) return island;
    return IslandScene::NONE;
}

int IslandSceneManager::GetBuildIndex(IslandScene island) const {
    for (const auto& [entry, index] : sceneIndexes)
        if (entry == island) return index;
    return -1;
}

void IslandSceneManager::LoadIsland(IslandScene island) {
    // Checked before anything else, so an island without a scene raises no event and stores
    // nothing.
    const int index = GetBuildIndex(island);
    if (index < 0) {
        engine::Debug::LogWarning("IslandSceneManager: " + IslandSceneName(island) + " has no scene to load",
                                  this);
        return;
    }
    if (onPreLoadScene.HasSubscribers()) onPreLoadScene.Raise(island);
    if (IsExplorableIsland(island)) {
        // Stored before the load: going to GrassLand on purpose must leave "GrassLand" here, or
        // RedirectColdStart could send the player away again.
        SetLastVisitedIsland(IslandSceneName(island));
        GameAnalytics::LogIslandVisited(IslandSceneName(island));
    }
    engine::SceneManager::LoadScene(index);
}

IslandScene IslandSceneManager::LastSceneCompleted() const {
    // With nothing stored the result is GrassLand; text that is no island name gives NONE.
    return ParseIslandScene(engine::PlayerPrefs::GetString(kLastSceneCompletedKey, "GrassLand"))
        .value_or(IslandScene::NONE);
}

void IslandSceneManager::SetLastSceneCompleted(IslandScene island) {
    engine::PlayerPrefs::SetString(kLastSceneCompletedKey, IslandSceneName(island));
}

bool IslandSceneManager::IsExplorableIsland(IslandScene island) {
    return island != IslandScene::BASE_HUB && island != IslandScene::NONE && island != IslandScene::BattleScene;
}

bool IslandSceneManager::IsIslandUnlocked(IslandScene island) {
    return SecurePrefs::GetInt(UnlockedKey(island), 0) == 1;
}

// Unlocking SandLand while on GrassLand stores SandLand as last visited, so a cold start can lead
// there, and GrassLand as last completed. A repeated call returns early, so the unlock is not
// logged again and the map flags are not raised again. The last step needs a manager instance.
void IslandSceneManager::UnlockIsland(IslandScene island) {
    const int stored = SecurePrefs::GetInt(UnlockedKey(island), 0);
    if (stored == 1) return;
    if (stored == 0) GameAnalytics::LogIslandUnlocked(island);
    SecurePrefs::SetInt(UnlockedKey(island), 1);
    SetShowMapNotification(true);
    SetUpdateMapDirty(true);
    SetLastVisitedIsland(IslandSceneName(island));
    IslandSceneManager* manager = instance();
    manager->SetLastSceneCompleted(manager->GetCurrentIsland());
}

std::string IslandSceneManager::LastVisitedIsland() {
    return engine::PlayerPrefs::GetString(kLastVisitedKey, "GrassLand");
}
void IslandSceneManager::SetLastVisitedIsland(const std::string& islandName) {
    engine::PlayerPrefs::SetString(kLastVisitedKey, islandName);
}
bool IslandSceneManager::ShowMapNotification() {
    return IslandFlagSet(kShowMapNotificationKey);
}
void IslandSceneManager::SetShowMapNotification(bool value) {
    SetFlag(kShowMapNotificationKey, value);
}
bool IslandSceneManager::UpdateMapDirty() {
    return IslandFlagSet(kUpdateMapDirtyKey);
}
void IslandSceneManager::SetUpdateMapDirty(bool value) {
    SetFlag(kUpdateMapDirtyKey, value);
}
bool IslandSceneManager::MarkDirtyScreen() {
    return IslandFlagSet(kMarkDirtyScreenKey);
}
void IslandSceneManager::SetMarkDirtyScreen(bool value) {
    SetFlag(kMarkDirtyScreenKey, value);
}

void IslandSceneManager::Awake() {
    RedirectColdStart();
}

void IslandSceneManager::RedirectColdStart() {
    if (!MarkDirtyScreen() || GetCurrentIsland() != IslandScene::GrassLand) return;
    const std::string lastVisited = LastVisitedIsland();
    if (lastVisited == "GrassLand") return;
    const std::optional<IslandScene> island = ParseIslandScene(lastVisited);
    // Both unknown text and a known name without a scene, such as "NONE", end up as -1.
    const int index = island ? GetBuildIndex(*island) : -1;
    if (index < 0) {
        // A value no build writes: treated as a fresh install, which stays on GrassLand.
        engine::Debug::LogWarning(
            "IslandSceneManager: the last visited island is not an island with a scene; staying on GrassLand",
            this);
        return;
    }
    SetMarkDirtyScreen(false);
    engine::SceneManager::LoadScene(index);
}

void IslandSceneManager::Start() {
    const IslandScene current = GetCurrentIsland();
    if (IsExplorableIsland(current)) SetLastVisitedIsland(IslandSceneName(current));
}

// The argument is ignored, so gaining focus sets the flag just as losing it does.
void IslandSceneManager::OnApplicationFocus(bool) {
    SetMarkDirtyScreen(true);
}

void IslandSceneManager::OnDestroy() {
    SetMarkDirtyScreen(true);
}

void LastVisitedIslandRecorder::Start() {
    // Unlike the manager's Start, this has no IsExplorableIsland test: in the base it stores
    // "BASE_HUB", which has build index 1, so a cold start can return there.
    DelayedInvoker::Schedule(
        [] {
            IslandSceneManager::SetLastVisitedIsland(
                IslandSceneName(IslandSceneManager::instance()->GetCurrentIsland()));
        },
        0.0f);
}
