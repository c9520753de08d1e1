/*
 * Handles an island in two ways: Start restores its look from the stored flag and the prerequisite
 * mission, while OnIslandUnlocked plays the growth and stores the flag. onIslandGrown links an
 * island to the objects that follow it; they subscribe in Awake because the island may already
 * raise it in Start. Islands also report to the scene's tracker, which keeps a map of ids to open
 * flags and turns it into a stored percentage.
 */
#include "world/islands/Island.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "ads/core/AdsManager.h"
#include "engine/diag/Debug.h"
#include "engine/physics/NavMesh.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "world/islands/IslandSceneManager.h"
#include "world/islands/IslandUnlockGate.h"

ENGINE_REGISTER(Island, "Island", engine::MonoBehaviour) {
    type.Field("lockedIsland", &Island::lockedIsland)
        .Field("unlockedIsland", &Island::unlockedIsland)
        .Field("starterIsland", &Island::starterIsland)
        .Field("scene", &Island::scene)
        .Field("visualiseOutline", &Island::visualiseOutline)
        .Field("showAd", &Island::showAd)
        .Field("_islandId", &Island::_islandId)
        .Field("missionPrereq", &Island::missionPrereq);
}
ENGINE_REGISTER(IslandProgressTracker, "IslandProgressTracker", engine::MonoBehaviour) {}
ENGINE_REGISTER(ParentToIsland, "ParentToIsland", engine::MonoBehaviour) {
    type.Field("island", &ParentToIsland::island).Field("poofDirty", &ParentToIsland::poofDirty);
}
ENGINE_REGISTER(RemoveOnIslandGrown, "RemoveOnIslandGrown", engine::MonoBehaviour) {
    type.Field("islandThatRemovesGameobject", &RemoveOnIslandGrown::islandThatRemovesGameobject);
}

int RandomAuthoringId() {
    const auto millisecond = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count() %
                             1000;
    std::mt19937 generator(static_cast<unsigned>(millisecond));
    return std::uniform_int_distribution<int>(1000, 999998)(generator);
}

// ---- Island --------------------------------------------------------------------------------

void Island::Awake() {
    // Both events are static and reach every island, so the handlers compare the argument with
    // their own mission or island before acting.
    MissionObjective::onMissionCompleted.Subscribe(this, [this](MissionObjective* m) { OnPrerequisiteMissionCompleted(m); });
    IslandUnlockGate::onIslandUnlocked.Subscribe(this, [this](Island* i) { OnIslandUnlocked(i); });
}

void Island::Start() {
    // Comes before the early returns, so starter islands and islands still waiting for a mission
    // count in the percentage too.
    IslandProgressTracker::Register(this);
    enemySpawners.clear();
    if (engine::Transform* open = UnlockedTransform())
        for (int i = 0; i < open->childCount(); ++i)
            if (engine::GameObject* child = open->GetChild(i)->gameObject(); child->CompareTag("EnemySpawner"))
                enemySpawners.emplace_back(child);

    if (starterIsland) {
        Show(true, false);
        CurrentStarterIsland = this;
        return;
    }
    const bool unlocked = IsUnlocked();
    if (!missionPrereq) {
        Show(unlocked, !unlocked);
        return;
    }
    // Neither half shows while the mission is unfinished, even if the unlock flag is set.
    // Completing it during play brings in the locked half through OnPrerequisiteMissionCompleted.
    if (!missionPrereq->IsComplete()) {
        Show(false, false);
        return;
    }
    for (const engine::Ref<engine::GameObject>& spawner : enemySpawners)
        if (spawner) engine::Object::Destroy(spawner.get());
    Show(unlocked, !unlocked);
    // Raised on each load for an open island whose mission is done. An island without a
    // prerequisite is restored silently, so followers must also check IsUnlockedOrStarter
    // themselves.
    if (unlocked) onIslandGrown.Raise();
}

void Island::Show(bool unlockedHalf, bool lockedHalf) {
    if (unlockedIsland) unlockedIsland->SetActive(unlockedHalf);
    if (lockedIsland) lockedIsland->SetActive(lockedHalf);
}

// Built from the authored scene and id, not the active scene: SandLand with id 4821 gives
// "Island.SandLand.4821.unlocked". Changing either one leaves the stored unlock behind under the
// old key.
std::string Island::UnlockKey() const {
    return "Island." + IslandSceneName(scene) + "." + std::to_string(_islandId) + ".unlocked";
}

bool Island::IsUnlocked() const {
    return SecurePrefs::GetInt(UnlockKey(), 0) == 1;
}

void Island::SetUnlocked(bool unlocked) {
    SecurePrefs::SetInt(UnlockKey(), unlocked ? 1 : 0);
}

void Island::AssignRandomId() {
    _islandId = RandomAuthoringId();
}

engine::Transform* Island::GetUnlockedTransform(const Island* island) {
    return island ? island->UnlockedTransform() : nullptr;
}
engine::Transform* Island::UnlockedTransform() const {
    return unlockedIsland ? unlockedIsland->transform() : nullptr;
}
engine::Transform* Island::LockedTransform() const {
    return lockedIsland ? lockedIsland->transform() : nullptr;
}

void Island::OnPrerequisiteMissionCompleted(MissionObjective* mission) {
    // The null test matters for islands without a prerequisite: their missionPrereq is null too
    // and would otherwise match a null mission.
    if (!mission || mission != missionPrereq.get()) return;
    Haptics::Play(HapticPreset::MediumImpact);
    if (lockedIsland) lockedIsland->SetActive(true);
}

void Island::OnIslandUnlocked(Island* island) {
    if (island != this) return;
    // Sets the tracker's entry to true directly, so it does not depend on the flag, which is
    // stored further down.
    IslandProgressTracker::MarkUnlocked(this);
    Show(true, false);
    if (engine::Transform* open = UnlockedTransform()) {
        open->set_localScale(engine::Vector3::zero);
        TweenEngine::ScaleIn(kGrowSeconds, open, [] { Haptics::Play(HapticPreset::MediumImpact); });
    }
    SetUnlocked(true);
    if (engine::Transform* open = UnlockedTransform())
        for (int i = 0; i < open->childCount(); ++i) {
            engine::Transform* child = open->GetChild(i);
            // The full scale is noted before the child is flattened: a child at (1, 2, 1) keeps
            // that as its target and starts at (1, 0.4, 1).
            const engine::Vector3 scale = child->localScale();
            heightTargets.push_back({scale, engine::Ref<engine::Transform>(child)});
            child->set_localScale({scale.x, scale.y * kStartHeight, scale.z});
        }
    engine::Ref<Island> self(this);
    // At normal time scale the heights rise from about 0.1 s to 0.45 s and this event follows at
    // 0.5 s, when the children have their full height. Both steps hold a handle because the island
    // may be gone by then.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->onIslandGrown.Raise();
        },
        kGrowSeconds);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->GrowHeights();
        },
        kHeightDelaySeconds);
}

// Starts one linear tween per child from its present scale to the noted one; for heights 0.4 and
// 2, t = 0.5 gives 1.2. Children destroyed in the meantime are skipped, here and inside the tween.
void Island::GrowHeights() {
    for (const HeightTarget& target : heightTargets) {
        if (!target.obj) continue;
        const engine::Vector3 from = target.obj->localScale();
        const engine::Vector3 to = target.targetScale;
        engine::Ref<engine::Transform> child = target.obj;
        TweenEngine::TweenLinear(kHeightSeconds, [child, from, to](float t) {
            if (child) child->set_localScale(engine::Vector3::Lerp(from, to, std::clamp(t, 0.0f, 1.0f)));
        });
    }
    if (showAd) AdsManager::ShowInterstitial(AdVariantReference("I_IslandUnlocked"), true);
}

// ---- Progress tracker ------------------------------------------------------------------------

void IslandProgressTracker::Awake() {
    SafeInstancedBehaviour::Awake();
    // Noted once on waking, since Save also runs from OnDestroy, when another scene may already be
    // active; asking then could store the percentage under another scene's key.
    ownScene = IslandSceneManager::instance()->GetCurrentIsland();
}

void IslandProgressTracker::Start() {
    engine::Ref<IslandProgressTracker> self(this);
    // Register only fills the map, so the first save is put off to let the islands' own Start
    // calls come first.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->Save();
        },
        0.0f);
}

void IslandProgressTracker::OnDestroy() {
    Save();
}

void IslandProgressTracker::Register(const Island* island) {
    IslandProgressTracker* tracker = instance();
    if (!tracker) {
        engine::Debug::Log("Island stat instance is null...");
        return;
    }
    tracker->islands[island->IslandId()] = island->IsUnlockedOrStarter();
}

void IslandProgressTracker::MarkUnlocked(const Island* island) {
    IslandProgressTracker* tracker = instance();
    if (!tracker) return;
    tracker->islands[island->IslandId()] = true;
    tracker->Save();
}

// Three open islands of eight give 37.5. The early return also avoids dividing by zero and leaves
// the last stored value in place.
void IslandProgressTracker::Save() {
    if (islands.empty()) return;  // nothing to count
    const auto open = std::count_if(islands.begin(), islands.end(), [](const auto& entry) { return entry.second; });
    const float percentage = static_cast<float>(open) / static_cast<float>(islands.size()) * 100.0f;
    engine::PlayerPrefs::SetFloat(ProgressKey(ownScene), percentage);
    KorrinSDK::PlatformSaveSync::UpdateIslandProgress(IslandSceneName(ownScene), percentage);
}

float IslandProgressTracker::GetProgress(IslandScene island) {
    return engine::PlayerPrefs::GetFloat(ProgressKey(island), 0.0f);
}

// ---- Objects that follow their island ---------------------------------------------------------

void ParentToIsland::Awake() {
    if (island) island->onIslandGrown.Subscribe(this, [this] { PopIn(); });
}

void ParentToIsland::Start() {
    notedScale = transform()->localScale();
    if (!island || !island->IsUnlockedOrStarter()) transform()->set_localScale(engine::Vector3::zero);
}

// The first child is set to scale one and its agent switched off and on, so that it is placed on
// the NavMesh afresh. The object itself then grows from zero to scale one.
void ParentToIsland::PopIn() {
    if (transform()->childCount() > 0) {
        engine::Transform* first = transform()->GetChild(0);
        first->set_localScale(engine::Vector3::one);
        if (auto* agent = first->gameObject()->GetComponent<engine::NavMeshAgent>()) {
            agent->set_enabled(false);
            agent->set_enabled(true);
        }
    }
    transform()->set_localScale(engine::Vector3::zero);
    if (poofDirty) engine::Object::Instantiate(poofDirty.get(), transform());
    engine::Ref<engine::Transform> self(transform());
    TweenEngine::TweenLinear(kPopSeconds, [self](float t) {
        if (self) self->set_localScale(engine::Vector3::one * std::clamp(t, 0.0f, 1.0f));
    });
}

void RemoveOnIslandGrown::Awake() {
    Island* island = islandThatRemovesGameobject.get();
    // An island opened earlier may not raise the event in this scene, so the object goes at once.
    // With no island set it stays.
    if (island && island->IsUnlockedOrStarter()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    if (island) island->onIslandGrown.Subscribe(this, [this] { engine::Object::Destroy(gameObject()); });
}
