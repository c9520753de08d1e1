/*
 * Moves the camera along the zoo's row of pens from walk-in to exit and fills the pen in view.
 * OnPlayerEntered switches off the player, HUD and follow camera, tweens the camera in, then
 * starts FocusRoutine, which hands over control at once or plays the reveal first. While
 * isInteractive is false, Update leaves the camera to the tweens. needsSnap tells Update to choose
 * currentPen once, after an entry or a release, and ease towards it. shownPen remembers which pen
 * Update last filled, and ExitFocusedView gives back what the entry took.
 */
#include "world/zoo/ZooInterestPoint.h"

#include <cmath>
#include <string>

#include "characters/character/CharacterBase.h"
#include "creatures/definitions/Animal.h"
#include "creatures/definitions/AnimalOriginTracker.h"
#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/camera/FollowCamera.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "world/hud/UIHUDScreen.h"
#include "world/islands/Island.h"
#include "world/islands/IslandSceneManager.h"
#include "world/map/IslandPanels.h"
#include "world/triggers/MarkerIncrementer.h"

ENGINE_REGISTER(ZooInterestPoint::Map, "ZooInterestPoint.Map") {
    type.Field("mapOrigin", &ZooInterestPoint::Map::mapOrigin)
        .Field("scene", &ZooInterestPoint::Map::scene)
        .Field("optionalMarkers", &ZooInterestPoint::Map::optionalMarkers)
        .Field("active", &ZooInterestPoint::Map::active)
        .Field("locked", &ZooInterestPoint::Map::locked);
}

// Only set-up values are listed here; running state such as currentPen, shownPen and needsSnap is
// left out and starts from the defaults in the class.
ENGINE_REGISTER(ZooInterestPoint, "ZooInterestPoint", InterestPoint) {
    RegisterInterestPointFields<ZooInterestPoint>(type);
    type.Field("camParent", &ZooInterestPoint::camParent)
        .Field("mainCamera", &ZooInterestPoint::mainCamera)
        .Field("cameraMarker", &ZooInterestPoint::cameraMarker)
        .Field("resourceBar", &ZooInterestPoint::resourceBar)
        .Field("cameraSpeed", &ZooInterestPoint::cameraSpeed)
        .Field("cameraSnapSpeed", &ZooInterestPoint::cameraSnapSpeed)
        .Field("minExclusiveMargin", &ZooInterestPoint::minExclusiveMargin)
        .Field("animalOriginSpawnRadius", &ZooInterestPoint::animalOriginSpawnRadius)
        .Field("appearenceParticles", &ZooInterestPoint::appearenceParticles)
        .Field("maps", &ZooInterestPoint::maps)
        .Field("onCompleteParticles", &ZooInterestPoint::onCompleteParticles)
        .Field("cameraOffset", &ZooInterestPoint::cameraOffset);
}

namespace {

// The stored scene name falls back to GrassLand, while a name that does not parse becomes NONE,
// which CompletedPen turns into −1 unless a pen carries that scene itself.
IslandScene LastCompletedIsland() {
    return ParseIslandScene(engine::PlayerPrefs::GetString(IslandSceneManager::kLastSceneCompletedKey, "GrassLand"))
        .value_or(IslandScene::NONE);
}

}  // namespace

engine::Transform* ZooInterestPoint::CameraTransform() const {
    return mainCamera ? mainCamera->transform() : nullptr;
}

int ZooInterestPoint::CompletedPen() const {
    const IslandScene completed = LastCompletedIsland();
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i].scene == completed) return static_cast<int>(i);
    return -1;
}

// With CompletedPen at 2, pens 0 to 3 pass. With −1 only pen 0 does, the same rule ApplyPenLocks
// uses.
bool ZooInterestPoint::IsCurrentPenUnlocked() const { return CompletedPen() + 1 >= currentPen; }

// Does no range check, so the caller must pass a valid index. A pen without an origin counts as
// standing at the world origin, as in NearestPen. With the default offset, an origin at z 20 puts
// the camera at about z 4.84 and 11.85 above the pen.
engine::Vector3 ZooInterestPoint::RestingPosition(int pen) const {
    const engine::Transform* origin = maps[static_cast<size_t>(pen)].mapOrigin.get();
    return (origin ? origin->position() : engine::Vector3::zero) - cameraOffset;
}

void ZooInterestPoint::ApplyPenLocks() const {
    const int completed = CompletedPen();
    for (size_t i = 0; i < maps.size(); ++i) {
        const bool open = static_cast<int>(i) <= completed + 1;
        if (maps[i].active) maps[i].active->SetActive(open);
        if (maps[i].locked) maps[i].locked->SetActive(!open);
    }
}

void ZooInterestPoint::Start() {
    InterestPoint::Start();
    isInteractive = false;
    ApplyPenLocks();
}

void ZooInterestPoint::OnPlayerEntered(engine::GameObject* entering) {
    InterestPoint::OnPlayerEntered(entering);
    engine::Transform* camera = CameraTransform();
    // Checked before the player, HUD and follow camera are touched, so an entry that cannot show
    // any pen does not leave the player disabled.
    if (maps.empty() || !camera) {
        engine::Debug::LogError("Zoo: a focused view needs its camera and at least one pen", this);
        return;
    }
    if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get()) {
        player->set_enabled(false);
        // Set by hand so the speed held on entry does not stay in the animator while the player
        // component is disabled.
        if (engine::Animator* animator = player->GetAnimator()) animator->SetFloat("Speed", 0);
    }
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->HideHud();
    if (resourceBar) resourceBar->SetActive(false);
    // The follow camera stays off while the tweens and Update write the camera's position.
    if (camParent) camParent->set_enabled(false);

    const engine::Vector3 fromPosition = camera->position();
    const engine::Quaternion fromRotation = camera->rotation();
    const engine::Quaternion toRotation = cameraMarker ? cameraMarker->rotation() : fromRotation;
    // Without a pen of the completed island the view opens on the first pen, with no reveal.
    const int completed = CompletedPen();
    const bool dirty = IslandSceneManager::UpdateMapDirty() && completed >= 0;
    // A reveal starts at the completed pen because FocusRoutine makes the trip to the next one.
    // Otherwise the view opens directly on the newest open pen, capped at the end of the row: with
    // five pens and pen 4 completed, it stays on 4.
    const int targetPen = dirty ? completed : std::min(completed + 1, LastPen());
    const engine::Vector3 toPosition = RestingPosition(targetPen);
    // FocusRoutine reads this as the pen to reveal. Without a reveal it is provisional, since
    // needsSnap makes the first interactive Update choose again from where the camera really
    // stands.
    currentPen = std::max(completed, 0);
    needsSnap = true;

    // The callbacks run on later frames, so they hold Refs and test them before use in case the
    // zoo or the camera has gone by then.
    const engine::Ref<ZooInterestPoint> self = this;
    const engine::Ref<engine::Transform> moved = camera;
    TweenEngine::TweenLinear(
        kMoveInSeconds,
        [moved, fromPosition, toPosition, fromRotation, toRotation](float t) {
            if (!moved) return;
            const float k = engine::Mathf::Clamp01(t);
            moved->set_position(engine::Vector3::Lerp(fromPosition, toPosition, k));
            moved->set_rotation(engine::Quaternion::Slerp(fromRotation, toRotation, k));
        },
        [self] {
            if (self) self->StartCoroutine(self->FocusRoutine(IslandSceneManager::UpdateMapDirty() && self->CompletedPen() >= 0));
        });
}

engine::Routine ZooInterestPoint::FocusRoutine(bool dirty) {
    // The last pen has no successor to travel to, so it gets no reveal; past this check, revealed
    // + 1 is a valid index.
    if (!dirty || currentPen >= LastPen()) {
        isInteractive = true;
        co_return;
    }
    const int revealed = currentPen;
    SpawnPenCreatures(revealed);
    Haptics::Play(HapticPreset::Success);
    // Adding cameraOffset cancels the subtraction in RestingPosition, which leaves the pen's own
    // origin, so the burst plays at the pen and not at the camera.
    PlayAt(onCompleteParticles.get(), RestingPosition(revealed) + cameraOffset);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();
    co_yield engine::WaitForSeconds(kRevealWaitSeconds);

    // Fetched after the wait, because a raw pointer taken before it could be stale by now.
    engine::Transform* camera = CameraTransform();
    if (!camera) co_return;
    const engine::Ref<ZooInterestPoint> self = this;
    // The creatures stay visible during the trip and leave on arrival. The stored flag is also
    // cleared only then, so if the zoo is gone before the camera arrives, the flag stays set.
    // needsSnap is still true from the entry, so the next Update without a press picks the pen and
    // fills it.
    TweenEngine::MoveTo(kRevealMoveSeconds, camera, RestingPosition(revealed + 1), [self, revealed] {
        ZooInterestPoint* zoo = self.get();
        if (!zoo) return;
        zoo->isInteractive = true;
        IslandSceneManager::SetUpdateMapDirty(false);
        zoo->ClearPenCreatures();
        zoo->ShowPenInformation(zoo->currentPen);
        zoo->PlayAt(zoo->onCompleteParticles.get(), zoo->RestingPosition(revealed + 1) + zoo->cameraOffset);
    });
}

// Measures from the camera's own depth, which lies cameraOffset away from the pen it looks at; the
// margin makes up for that. With default values and origins at z 0, 20 and 40, resting at pen 1
// puts the camera at 4.84: pen 0 is nearest, 4.84 is under 8, so the result is 1. Resting at pen 0
// gives −15.16, outside the margin, so it stays 0. Changing the offset, the margin or the pen
// spacing alone can make the camera snap to a different pen.
int ZooInterestPoint::NearestPen() const {
    const engine::Transform* camera = CameraTransform();
    if (maps.empty() || !camera) return -1;
    const float cameraZ = camera->position().z;
    int nearest = 0;
    float smallest = INFINITY;
    for (size_t i = 0; i < maps.size(); ++i) {
        const engine::Transform* origin = maps[i].mapOrigin.get();
        const float d = std::fabs((origin ? origin->position().z : 0.0f) - cameraZ);
        if (d <= smallest) {  // on a tie the later pen wins
            smallest = d;
            nearest = static_cast<int>(i);
        }
    }
    return smallest < minExclusiveMargin ? std::min(nearest + 1, LastPen()) : nearest;
}

void ZooInterestPoint::Update() {
    if (!isInteractive || maps.empty()) return;
    engine::Transform* camera = CameraTransform();
    if (!camera) return;
    // The press only records the starting point; without this, the first drag step would be
    // measured from where an earlier drag ended.
    if (engine::Input::GetMouseButtonDown(0)) {
        lastPointerPosition = engine::Input::mousePosition();
        needsSnap = true;
    } else if (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        const float dy = pointer.y - lastPointerPosition.y;
        lastPointerPosition = pointer;
        const float height = static_cast<float>(std::max(engine::Screen::height(), 1));
        engine::Vector3 position = camera->position();
        // Movement is a share of the screen height, so it does not depend on resolution: 192
        // pixels up on a 1920-pixel screen at cameraSpeed 10 moves z by −1. The drag itself has no
        // limits; the snap after release brings the camera back to a pen.
        position.z += cameraSpeed * (-dy / height);
        camera->set_position(position);
        needsSnap = true;
    } else {
        // The pen is chosen once per release and then kept, so the camera's own easing cannot
        // change the target on the way.
        if (needsSnap) {
            currentPen = NearestPen();
            needsSnap = false;
            // Returning to the same pen keeps its creatures and panel instead of spawning them
            // again.
            if (currentPen != shownPen) {
                ClearPenCreatures();
                ShowPenInformation(currentPen);
                SpawnPenCreatures(currentPen);
                Haptics::Play(HapticPreset::LightImpact);
                shownPen = currentPen;
            }
        }
        // Covers a share of the remaining distance each frame: speed 5 at 0.02 s gives a tenth.
        // The clamp stops a long frame from overshooting the pen.
        const float step = engine::Mathf::Clamp01(cameraSnapSpeed * engine::Time::deltaTime());
        camera->set_position(engine::Vector3::Lerp(camera->position(), RestingPosition(currentPen), step));
    }
}

void ZooInterestPoint::ShowPenInformation(int pen) const {
    UIViewPens* view = UIViewPens::Instance.get();
    if (!view) {
        engine::Debug::LogError("ERR: Missing UI View Pens, required for display map info", this);
        return;
    }
    if (pen < 0 || pen > LastPen()) return;
    const IslandScene scene = maps[static_cast<size_t>(pen)].scene;
    // The unlocked state comes from currentPen and not from the pen argument, so currentPen must
    // already be set to the same pen when this is called.
    view->Refresh(IslandProgressTracker::GetProgress(scene),
                  static_cast<int>(AnimalOriginTracker::GetAnimalsFromScene(scene).size()), scene,
                  IsCurrentPenUnlocked());
    view->Show();
}

// Adds to spawnedCreatures without emptying it, so Update calls ClearPenCreatures first when it
// changes pens.
void ZooInterestPoint::SpawnPenCreatures(int pen) {
    if (pen < 0 || pen > LastPen()) return;
    const Map& map = maps[static_cast<size_t>(pen)];
    const engine::Vector3 anchor = map.mapOrigin ? map.mapOrigin->position() : engine::Vector3::zero;
    MarkerIncrementer* markers = map.optionalMarkers.get();
    if (markers) markers->ResetMarkers();
    for (const AnimalOriginData& origin : AnimalOriginTracker::GetAnimalsFromScene(map.scene)) {
        // Only x and z of the random point are used, which keeps creatures at the anchor's height.
        // A marker, when there is one, replaces x, z and the random rotation, but its height is
        // ignored too.
        const engine::Vector3 scatter = engine::Random::insideUnitSphere() * animalOriginSpawnRadius;
        engine::Vector3 spot{anchor.x + scatter.x, anchor.y, anchor.z + scatter.z};
        engine::Quaternion rotation = engine::Quaternion::Euler(static_cast<float>(engine::Random::Range(0, 180)),
                                                                static_cast<float>(engine::Random::Range(0, 180)),
                                                                static_cast<float>(engine::Random::Range(0, 180)));
        if (markers) {
            if (const engine::Transform* marker = markers->NextMarker()) {
                spot.x = marker->position().x;
                spot.z = marker->position().z;
                rotation = marker->rotation();
            }
        }
        // The marker has already been drawn at this point, so a skipped creature still uses one
        // up.
        if (!origin.a || !origin.a->model) {
            engine::Debug::LogWarning("Zoo: a creature of the pen has no model to show", this);
            continue;
        }
        engine::GameObject* model = engine::Object::Instantiate(origin.a->model.get());
        model->transform()->SetPositionAndRotation(spot, rotation);
        // Shrunk to nothing before activation, so the model does not show at full size before
        // ScaleIn begins.
        model->transform()->set_localScale(engine::Vector3::zero);
        model->SetActive(true);
        TweenEngine::ScaleIn(0.4f, model->transform());
        PlayAt(appearenceParticles.get(), spot);
        spawnedCreatures.emplace_back(model);
    }
}

void ZooInterestPoint::ClearPenCreatures() {
    std::vector<engine::Ref<engine::GameObject>> leaving;
    // The list is emptied at once, so a new pen can be filled while the old models are still
    // shrinking. From here each tween callback holds the model it will destroy.
    leaving.swap(spawnedCreatures);
    for (const engine::Ref<engine::GameObject>& model : leaving) {
        if (!model) continue;
        const engine::Ref<engine::GameObject> going = model;
        TweenEngine::ScaleOut(0.3f, model->transform(), [going] {
            if (going) engine::Object::Destroy(going.get());
        });
    }
}

void ZooInterestPoint::PlayAt(const engine::ParticleSystem* particles, engine::Vector3 position) const {
    if (!particles) return;
    // Plays a copy, so the configured system stays untouched and several bursts, one per creature,
    // can run at once.
    auto* copy = engine::Object::Instantiate(particles);
    copy->transform()->set_position(position);
    copy->gameObject()->SetActive(true);
    copy->Play();
}

ZooInterestPoint::ZooInterestPoint() { RegisterMessage("ExitFocusedView", [this] { ExitFocusedView(); }); }

void ZooInterestPoint::ExitFocusedView() {
    // Cleared first so that Update stops easing towards a pen while the exit tween moves the
    // camera.
    isInteractive = false;
    if (resourceBar) resourceBar->SetActive(true);
    engine::Transform* camera = CameraTransform();
    if (camParent) camParent->set_enabled(true);
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->ShowHud();
    Haptics::Play(HapticPreset::LightImpact);
    if (intrestUI) intrestUI->SetActive(false);
    auto enablePlayer = [] {
        if (PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get()) player->set_enabled(true);
    };
    if (!camera) {
        enablePlayer();
        return;
    }
    // Works in local space, unlike the entry: the camera's home is the zero pose under its parent,
    // so the tween still ends there if the parent moves meanwhile. The player is enabled again
    // when the tween completes, or immediately when there is no camera to move.
    const engine::Vector3 fromPosition = camera->localPosition();
    const engine::Quaternion fromRotation = camera->localRotation();
    const engine::Ref<engine::Transform> moved = camera;
    TweenEngine::TweenLinear(
        kMoveInSeconds,
        [moved, fromPosition, fromRotation](float t) {
            if (!moved) return;
            const float k = engine::Mathf::Clamp01(t);
            moved->set_localPosition(engine::Vector3::Lerp(fromPosition, engine::Vector3::zero, k));
            moved->set_localRotation(engine::Quaternion::Slerp(fromRotation, engine::Quaternion::identity, k));
        },
        enablePlayer);
}
