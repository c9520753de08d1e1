/*
 * Runs the world map, the pens view and the new-island notice. UIMapScreen::Show matches each
 * authored entry with the stored unlock and last-visited state and rewires its button, while
 * Update only moves the handle under a held pointer. A map button stores its island as last
 * visited and then fades there; the pens view fades to the scene that its last Refresh passed in.
 * Both travel through FadeTo, which logs an error when there is no FadeTransition. The notice
 * depends on a stored flag, which it clears when it shows.
 */
#include "world/map/UIMapScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/input/Input.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "world/islands/IslandSceneManager.h"
#include "world/map/IslandPanels.h"
#include "world/transitions/FadeTransition.h"

ENGINE_REGISTER(PositionMetaData, "PositionMetaData") {
    type.Field("minY", &PositionMetaData::minY).Field("maxY", &PositionMetaData::maxY);
}
ENGINE_REGISTER(IslandData, "IslandData") {
    type.Field("animals", &IslandData::animals)
        .Field("animalShowcase", &IslandData::animalShowcase)
        .Field("mapMarker", &IslandData::mapMarker)
        .Field("lockedOverlay", &IslandData::lockedOverlay)
        .Field("pathLines", &IslandData::pathLines)
        .Field("scene", &IslandData::scene)
        .Field("btn", &IslandData::btn);
}
ENGINE_REGISTER(UIMapScreen, "UIMapScreen", UIPanel) {
    RegisterUIPanelFields<UIMapScreen>(type);
    type.Field("handle", &UIMapScreen::handle)
        .Field("scrollData", &UIMapScreen::scrollData)
        .Field("scrollSpeed", &UIMapScreen::scrollSpeed)
        .Field("islands", &UIMapScreen::islands)
        .Field("animalShowcasePrefab", &UIMapScreen::animalShowcasePrefab);
}
ENGINE_REGISTER(UIViewPens, "UIViewPens", UIPanel) {
    RegisterUIPanelFields<UIViewPens>(type);
    type.Field("visitBtn", &UIViewPens::visitBtn)
        .Field("islandProgressTXT", &UIViewPens::islandProgressTXT)
        .Field("totalAnimalsUnlockedTXT", &UIViewPens::totalAnimalsUnlockedTXT);
}
ENGINE_REGISTER(MapNotificationPopup, "MapNotificationPopup", LightHapticHidePanel) {
    RegisterUIPanelFields<MapNotificationPopup>(type);
}

namespace {

void SetLocalHeight(engine::Transform* transform, float y) {
    engine::Vector3 position = transform->localPosition();
    position.y = y;
    transform->set_localPosition(position);
}

void FadeTo(IslandScene island) {
    if (FadeTransition* fade = FadeTransition::instance.get())
        fade->FadeOut(island);
    else
        engine::Debug::LogError("No fade transition in the scene to travel to " + IslandSceneName(island));
}

}  // namespace

// ---- Map -----------------------------------------------------------------------------------

void UIMapScreen::Show() {
    UIPanel::Show();
    // Each opening starts from the maxY end of the scroll range; the position of an earlier drag
    // is not kept.
    if (handle) SetLocalHeight(handle.get(), scrollData.maxY);
    IslandData* last = GetLastVisitedEntry();
    for (IslandData& entry : islands) {
        SetActive(entry.lockedOverlay, !IslandSceneManager::IsIslandUnlocked(entry.scene));
        // Addresses are compared, not scenes: if two entries name the same island, only the first,
        // which GetLastVisitedEntry returns, is marked. Without a match `last` is null and no
        // entry is marked.
        SetActive(entry.mapMarker, &entry == last);
        SetActive(entry.pathLines, &entry == last);
        if (!entry.btn) continue;
        // Show runs at every opening, so the old listeners go first; otherwise one click after the
        // third opening would start the trip three times.
        entry.btn->onClick.RemoveAllListeners();
        // Copied for the lambda, which runs long after the loop's `entry` reference has ended.
        const IslandScene target = entry.scene;
        entry.btn->onClick.AddListener(this, [target] {
            IslandSceneManager::SetLastVisitedIsland(IslandSceneName(target));
            FadeTo(target);
        });
    }
    if (last && last->mapMarker) {
        engine::Transform* marker = last->mapMarker->transform();
        marker->set_localScale(engine::Vector3::zero);
        TweenEngine::ScaleIn(kMarkerPopSeconds, marker);
    }
}

// The result points into `islands`, so it holds only until that vector is resized or replaced.
IslandData* UIMapScreen::GetLastVisitedEntry() {
    const std::string last = IslandSceneManager::LastVisitedIsland();
    for (IslandData& entry : islands)
        if (IslandSceneName(entry.scene) == last) return &entry;
    return nullptr;
}

void UIMapScreen::FillShowcases() {
    const std::vector<EnemyAnimalSpawner*> spawners = engine::Object::FindObjectsOfType<EnemyAnimalSpawner>(true);
    for (IslandData& entry : islands) {
        const std::string sceneName = IslandSceneName(entry.scene);
        // Clearing first lets the step run again without keeping creatures whose spawner has since
        // gone.
        entry.animals.clear();
        for (EnemyAnimalSpawner* spawner : spawners) {
            const engine::Scene* scene = spawner->gameObject()->scene();
            if (!scene || scene->name() != sceneName) continue;
            Animal* animal = spawner->animalToSpawn.Resolve();
            if (!animal) continue;
            // Several spawners may spawn the same creature. A linear search keeps the order of
            // first appearance, which a sorted set would lose.
            if (std::none_of(entry.animals.begin(), entry.animals.end(),
                             [animal](const auto& known) { return known.get() == animal; }))
                entry.animals.emplace_back(animal);
        }
        engine::Transform* showcase = entry.animalShowcase.get();
        if (!showcase) continue;
        // The last child goes first: DestroyImmediate removes it at once, so counting upwards
        // would shift the remaining children down and skip some of them.
        for (int i = showcase->childCount() - 1; i >= 0; --i)
            engine::Object::DestroyImmediate(showcase->GetChild(i)->gameObject());
        if (!animalShowcasePrefab) continue;
        for (const auto& animal : entry.animals) {
            engine::GameObject* icon = engine::Object::Instantiate(animalShowcasePrefab.get(), showcase, false);
            icon->SetActive(true);
            engine::Transform* first = icon->transform()->childCount() > 0 ? icon->transform()->GetChild(0) : nullptr;
            engine::Image* image = first ? first->gameObject()->GetComponent<engine::Image>() : nullptr;
            if (image && animal) image->set_sprite(animal->Icon.get());
        }
    }
}

// A press only records the starting point; each later frame adds the pointer's step since the
// frame before, times scrollSpeed. From y 90 with maxY 100, a step of 30 at speed 1 gives 120,
// which is clamped to 100. std::clamp needs minY to be no greater than maxY.
void UIMapScreen::Update() {
    if (!panel || !panel->activeInHierarchy()) return;
    if (engine::Input::GetMouseButtonDown(0)) {
        dragging = true;
        lastPointer = engine::Input::mousePosition();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        dragging = false;
    } else if (dragging && handle) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        const float delta = (pointer.y - lastPointer.y) * scrollSpeed;
        SetLocalHeight(handle.get(),
                       std::clamp(handle->localPosition().y + delta, scrollData.minY, scrollData.maxY));
        // Taken over even when the clamp held the handle, so a drag that turns back moves the map
        // at once instead of first retracing the overshoot.
        lastPointer = pointer;
    }
}

// ---- Pens view -------------------------------------------------------------------------------

void UIViewPens::Awake() {
    Instance = this;
    UIPanel::Awake();
}

// The share is expected on a scale of 0 to 100: 62.5 shows "62%" and 63.5 shows "64%", while a
// fraction such as 0.4 would show "0%". The scene is kept for a later OnClickVisitWorld.
void UIViewPens::Refresh(float islandProgressPercent, int totalAnimalsCaught, IslandScene transitionScene,
                         bool showVistBtn) {
    // The default floating-point rounding mode takes halves to the even neighbour.
    const long rounded = std::lrint(islandProgressPercent);
    if (islandProgressTXT) islandProgressTXT->set_text(std::to_string(rounded) + "%");
    if (totalAnimalsUnlockedTXT) totalAnimalsUnlockedTXT->set_text(std::to_string(totalAnimalsCaught));
    SetActive(visitBtn, showVistBtn);
    sceneToVisit = transitionScene;
}

void UIViewPens::OnClickVisitWorld() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayInteract();
    Haptics::Play(HapticPreset::LightImpact);
    FadeTo(sceneToVisit);
}

// ---- Map notification ------------------------------------------------------------------------

void MapNotificationPopup::Awake() {
    UIPanel::Awake();
    Show();
}

// A clear flag makes this return without effect, so Awake can call it unconditionally. It also
// ends the rechecks: each showing schedules one more look, and that look schedules another only if
// the flag was set again in the meantime.
void MapNotificationPopup::Show() {
    if (!IslandSceneManager::ShowMapNotification()) return;
    UIPanel::Show();
    IslandSceneManager::SetShowMapNotification(false);
    // The popup may be gone with its scene before the delay ends; the Ref then tests false and the
    // call does nothing.
    engine::Ref<MapNotificationPopup> self(this);
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->Show();
        },
        kRecheckSeconds);
}
