// IslandSceneManager: the one place that knows which scene is which island. It maps islands to
// build indexes, tells the island of the active scene, keeps the per-island unlock flags and the
// world map's stored flags, records the last visited and last completed islands, and loads island
// scenes. A cold start always opens GrassLand; a manager waking there sends the player on to the
// island stored as last visited. One manager per scene (found or made on first use), ending with
// its scene; everything lasting is in stored settings. Main thread; loads take effect at the end
// of the frame.
//
// LastVisitedIslandRecorder: stores the island of its scene as the last visited one, one step
// after it starts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "foundation/util/SafeInstancedManager.h"
#include "world/islands/IslandScene.h"

class IslandSceneManager : public SafeInstancedManager<IslandSceneManager> {
public:
    IslandSceneManager();

    // The build list: each island with a scene and its build index.
    static std::vector<std::pair<IslandScene, int>> BuildIndexes();

    // ---- Stored keys ------------------------------------------------------------------------
    static constexpr const char* kLastVisitedKey = "Island.LastVisted";          // text, "GrassLand"
    static constexpr const char* kLastSceneCompletedKey = "Island.LastSceneCompleted";  // text
    static constexpr const char* kShowMapNotificationKey = "MapScreen.ShowNotification";  // int flag
    static constexpr const char* kUpdateMapDirtyKey = "Island.UpdateMapDirty";            // int flag
    static constexpr const char* kMarkDirtyScreenKey = "MapScreen.MarkDirtyScreen";       // int flag
    // Encrypted int, 1 = unlocked.
    static std::string UnlockedKey(IslandScene island) { return IslandSceneName(island) + ".unlocked"; }

    // The island of the active scene; NONE for a scene outside the table.
    IslandScene GetCurrentIsland() const;
    // -1 for an island without a scene.
    int GetBuildIndex(IslandScene island) const;
    // Raises onPreLoadScene, then replaces the current scene with the island's; nothing for an
    // island without a scene. An explorable target is stored as the last visited island first.
    void LoadIsland(IslandScene island);

    IslandScene LastSceneCompleted() const;  // NONE when the stored text names no island
    void SetLastSceneCompleted(IslandScene island);

    static bool IsExplorableIsland(IslandScene island);
    static bool IsIslandUnlocked(IslandScene island);
    // Records an unlock once: analytics, the flag, the map's flags, last visited (the unlocked
    // island) and last completed (the island the player stands on).
    static void UnlockIsland(IslandScene island);

    static std::string LastVisitedIsland();
    static void SetLastVisitedIsland(const std::string& islandName);
    static bool ShowMapNotification();
    static void SetShowMapNotification(bool value);
    static bool UpdateMapDirty();
    static void SetUpdateMapDirty(bool value);
    static bool MarkDirtyScreen();
    static void SetMarkDirtyScreen(bool value);

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

    // The target island, just before its scene is loaded.
    engine::Event<IslandScene> onPreLoadScene;
    // Insertion order matters for the current-island search.
    std::vector<std::pair<IslandScene, int>> sceneIndexes;

private:
    // The stored name is parsed first: only an island of the table is ever loaded.
    void RedirectColdStart();
};

class LastVisitedIslandRecorder : public engine::MonoBehaviour {
public:
    void Start() override;
};
