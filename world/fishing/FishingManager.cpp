/*
 * Runs a fishing attempt from the prompt's button to the reward. StartFishing plays the cast,
 * OnCastFinished swaps the cameras and hides the player, BiteRoutine waits for a bite and opens
 * the meter, and Update lets the meter fall and taps raise it until it is full or the time is up.
 * EndAttempt then restores the scene and plays the reel, after which OnReelFinished pays out a
 * catch. All steps share one copy of the metadata and the busy, meter and caught flags. The
 * prompt, the meter panel and the curved line are separate components.
 */
#include "world/fishing/FishingManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/animation/CharacterAnimator.h"
#include "characters/character/CharacterBase.h"
#include "characters/holder/CharacterItemHolder.h"
#include "creatures/definitions/Animal.h"
#include "creatures/spawner/EnemyAnimalSpawner.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/CurrencyExplosion.h"
#include "foundation/effects/FXManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/TweenEngine.h"
#include "platform_client/scores/ScoreReporter.h"
#include "world/hud/UIHUDScreen.h"
#include "world/offers/RewardedOffers.h"

ENGINE_REGISTER(AnimalReward, "AnimalReward") {
    type.Field("a", &AnimalReward::a).Field("animalLvl", &AnimalReward::animalLvl);
}
ENGINE_REGISTER(CoinReward, "CoinReward") { type.Field("amount", &CoinReward::amount); }

ENGINE_REGISTER(FishingManager, "FishingManager", engine::MonoBehaviour) {
    type.Field("rndCatchWaitTime", &FishingManager::rndCatchWaitTime)
        .Field("totalTimeToCatch", &FishingManager::totalTimeToCatch)
        .Field("tapIncrement", &FishingManager::tapIncrement)
        .Field("sliderDecreaseRate", &FishingManager::sliderDecreaseRate)
        .Field("maxFishTugRadius", &FishingManager::maxFishTugRadius)
        .Field("fishingPositions", &FishingManager::fishingPositions)
        .Field("coinRewardExplosionPrefab", &FishingManager::coinRewardExplosionPrefab)
        .Field("animalSpawnerPrefab", &FishingManager::animalSpawnerPrefab)
        .Field("lineCaughtFXPrefab", &FishingManager::lineCaughtFXPrefab);
}
ENGINE_REGISTER(FishingMeterPanel, "FishingMeterPanel", UIPanel) {
    RegisterUIPanelFields<FishingMeterPanel>(type);
    type.Field("slider", &FishingMeterPanel::slider);
}
ENGINE_REGISTER(UIFishPrompt, "UIFishPrompt", UIPanel) {
    RegisterUIPanelFields<UIFishPrompt>(type);
    type.Field("fishingBtnNonRv", &UIFishPrompt::fishingBtnNonRv).Field("fishingBtnRv", &UIFishPrompt::fishingBtnRv);
}
ENGINE_REGISTER(FishingLineController, "FishingLineController", engine::MonoBehaviour) {
    type.Field("startPoint", &FishingLineController::startPoint)
        .Field("endPoint", &FishingLineController::endPoint)
        .Field("numPoints", &FishingLineController::numPoints)
        .Field("bendFactor", &FishingLineController::bendFactor);
}

namespace {

const engine::Color kCatchTextColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

// Null when there is no local player, so the callers test the result before using it.
PlayerCharacterBase* Player() { return PlayerCharacterBase::localPlayer.get(); }

// Sent beside the catch: the completion event never waits for the platform's answer.
void SendCatchScore(const std::string& scoreType) {
    // The score type is captured by copy, as the answer can come after this function has returned.
    // The fault is tested first, so Result is read only from a task that did not fault.
    KorrinSDK::ScoreReporter::SendScore(scoreType, 1, false)
        .ContinueWith([scoreType](const engine::Task<bool>& sent) {
            if (sent.IsFaulted() || !sent.Result())
                engine::Debug::LogWarning("Fishing score " + scoreType + " was not accepted now; it is kept for later");
        });
}

}  // namespace

void FishingManager::Awake() {
    SafeInstancedBehaviour::Awake();
    isBusy = false;
}

// The field is the true value and the slider only mirrors it, so an attempt can be played even
// when no meter panel or slider exists.
void FishingManager::SetMeter(float value) {
    meter = value;
    if (FishingMeterPanel* panel = FishingMeterPanel::instance.get())
        if (panel->slider) panel->slider->set_value(value);
}

// Switches the camera's parent object when it has one, so everything else on the rig goes with it;
// a camera without a parent is switched by itself.
void FishingManager::SetCameraRigActive(const engine::Camera* camera, bool active) {
    if (!camera) return;
    engine::Transform* rig = camera->transform()->parent();
    (rig ? rig->gameObject() : camera->gameObject())->SetActive(active);
}

void FishingManager::StartFishing(const FishingMetaData& data) {
    // A second start during an attempt is ignored, so it cannot replace the metadata in use.
    if (isBusy) return;
    SetMeter(0);
    elapsed = 0;
    isBusy = true;
    attempt = data;
    PlayerCharacterBase* player = Player();
    // The callback holds a Ref and tests it, so an animation that ends after the manager was
    // destroyed does nothing.
    const engine::Ref<FishingManager> self = this;
    auto castFinished = [self] {
        if (self) self->OnCastFinished();
    };
    if (player && player->animation) {
        player->animation->PlayAction(kCastAnimation, 1, true, castFinished, {});
    } else {
        engine::Debug::LogWarning("Fishing: no player animator to cast with; the line goes out at once", this);
        // Runs OnCastFinished at once, so the cameras are already swapped and the player object is
        // hidden before the lines below are reached.
        castFinished();
    }
    if (player) {
        // The player component stays off from here until OnReelFinished switches it on again.
        player->set_enabled(false);
        if (player->characterItemHolder) player->characterItemHolder->ShowItem(kRodItem);
    }
    if (attempt.incentiveParticles) attempt.incentiveParticles->SetActive(false);
}

void FishingManager::OnCastFinished() {
    SetCameraRigActive(attempt.originalCamera.get(), false);
    if (attempt.fishingCamera) attempt.fishingCamera->gameObject()->SetActive(true);
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->HideHud();
    // Hiding the player can make the spot report an exit. The manager is still busy at this point,
    // so the spot goes on treating the collector as inside.
    if (PlayerCharacterBase* player = Player()) player->gameObject()->SetActive(false);
    // The routine runs on the manager, not on the player, whose object has just been switched off.
    StartCoroutine(BiteRoutine());
}

engine::Routine FishingManager::BiteRoutine() {
    Haptics::Play(HapticPreset::LightImpact);
    co_yield engine::WaitForSeconds(engine::Random::Range(rndCatchWaitTime.x, rndCatchWaitTime.y));
    // Until this is set Update returns early, so taps during the wait do nothing and the time
    // limit counts from the bite, not from the cast.
    isMeterActive = true;
    if (FishingMeterPanel* panel = FishingMeterPanel::instance.get()) panel->Show();
    Haptics::Play(HapticPreset::MediumImpact);
    if (lineCaughtFXPrefab && attempt.bitePoint) {
        // Created as a child of the bite point, so the offset and the scale set below are relative
        // to it.
        engine::GameObject* fx = engine::Object::Instantiate(lineCaughtFXPrefab.get(), attempt.bitePoint.get());
        fx->transform()->set_localPosition({0, -1.25f, 0});
        fx->transform()->set_localScale({6, 6, 6});
        fx->SetActive(true);
        // Kept so that OnReelFinished can remove it; the effect stays visible through the reel
        // animation.
        lineFxInstance = fx;
    }
    StartCoroutine(TugRoutine());
}

// Pulls the line's end about while the meter runs: 0.3 seconds of gliding and 0.6 of rest, so a
// new tug about every 0.9 seconds. The targets are local positions, and the same one can be drawn
// twice in a row. The meter flag is tested once per tug, so a move under way still finishes after
// the attempt ends.
engine::Routine FishingManager::TugRoutine() {
    constexpr float kMoveSeconds = 0.3f;
    constexpr float kRestSeconds = 0.6f;
    while (isMeterActive && !fishingPositions.empty()) {
        const engine::Vector3 target =
            fishingPositions[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fishingPositions.size())))];
        engine::Transform* end = attempt.fishingLineEnd.get();
        if (!end) break;
        const engine::Vector3 from = end->localPosition();
        float moving = 0;
        while (moving < kMoveSeconds) {
            // The line's end can be destroyed while the routine waits, so it is tested again after
            // each pause before it is used.
            if (!attempt.fishingLineEnd) co_return;
            const float t = engine::Mathf::Clamp01(moving / kMoveSeconds);
            attempt.fishingLineEnd->set_localPosition(engine::Vector3::Lerp(from, target, t));
            co_yield nullptr;
            moving += engine::Time::deltaTime();
        }
        if (!attempt.fishingLineEnd) co_return;
        // The glide's last step is usually short of t = 1, so the end is placed exactly on the
        // target here.
        attempt.fishingLineEnd->set_localPosition(target);
        co_yield engine::WaitForSeconds(kRestSeconds);
    }
}

void FishingManager::Update() {
    if (!isMeterActive) return;
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    // The time limit is tested before the tap: a tap in the frame the time runs out does not count.
    if (elapsed >= totalTimeToCatch) {
        // The caught flag has to be cleared, since an earlier success leaves it true and
        // OnReelFinished would pay out again.
        isBusy = isMeterActive = caught = false;
        EndAttempt();
        return;
    }
    // The fall comes before the tap, so a tap that fills the meter is not reduced in the same
    // frame. With a decrease rate of 0.3 and a frame of 0.02 seconds, 0.5 falls to 0.494; a tap
    // worth 0.1 then makes it 0.594. The meter stops at 0.
    if (meter < 1) SetMeter(std::max(meter - sliderDecreaseRate * dt, 0.0f));
    if (engine::Input::GetMouseButtonDown(0)) {
        Haptics::Play(HapticPreset::LightImpact);
        SetMeter(meter + tapIncrement);
        if (meter >= 1) {
            isBusy = isMeterActive = false;
            // Set before EndAttempt, because without a player animator that call runs
            // OnReelFinished at once, which reads this flag.
            caught = true;
            EndAttempt();
            Haptics::Play(HapticPreset::Success);
        }
    }
}

// Undoes the attempt's changes to the scene, for a catch and a timeout alike. The payout is not
// done here but after the reel animation.
void FishingManager::EndAttempt() {
    if (attempt.incentiveParticles) attempt.incentiveParticles->SetActive(true);
    if (attempt.fishingCamera) attempt.fishingCamera->gameObject()->SetActive(false);
    SetCameraRigActive(attempt.originalCamera.get(), true);
    PlayerCharacterBase* player = Player();
    // The player object comes back before the reel animation is played on it.
    if (player) player->gameObject()->SetActive(true);
    if (UIFishPrompt* prompt = UIFishPrompt::instance.get()) prompt->Hide();
    if (FishingMeterPanel* panel = FishingMeterPanel::instance.get()) panel->HideInstant();
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->ShowHud();
    const engine::Ref<FishingManager> self = this;
    auto reelFinished = [self] {
        if (self) self->OnReelFinished();
    };
    if (player && player->animation)
        player->animation->PlayAction(kReelAnimation, 1, true, reelFinished, {});
    else
        reelFinished();
}

void FishingManager::OnReelFinished() {
    if (lineFxInstance) engine::Object::Destroy(lineFxInstance.get());
    lineFxInstance = nullptr;
    if (PlayerCharacterBase* player = Player()) {
        // Gives control back and puts the rod away before any reward is shown, also when nothing
        // was caught.
        player->set_enabled(true);
        if (player->animation) player->animation->EndAction();
        if (player->characterItemHolder) player->characterItemHolder->ShowItem("");
    }
    if (caught) ClaimReward();
}

void FishingManager::ClaimReward() {
    engine::Transform* spawn = attempt.catchSpawnPoint.get();
    // A spot without a spawn point pays out at the manager's own position.
    const engine::Vector3 at = spawn ? spawn->position() : transform()->position();
    engine::Vector3 burstAt = at;
    if (attempt.onCompleteParticles) {
        auto* particles = engine::Object::Instantiate(attempt.onCompleteParticles.get());
        particles->transform()->set_position(at);
        particles->gameObject()->SetActive(true);
        particles->Play();
        particles->transform()->set_localScale({1.5f, 1.5f, 1.5f});
        burstAt = particles->transform()->position();
    }
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayPositiveAction();

    const FishingReward* reward = attempt.reward.get();
    // A missing reward is treated like an empty catch, so the completion event is still raised.
    const FishingRewardType kind = reward ? reward->GetRewardType() : FishingRewardType::NOTHING;
    switch (kind) {
        case FishingRewardType::NOTHING:
            FXManager::ShowFloatingTextAlt(at, "NOTHING FOUND!", kCatchTextColor);
            onFishCompleted.Raise(FishingRewardType::NOTHING, CatchDetail{});
            break;
        case FishingRewardType::COINS: {
            // The cast has no check of its own: it relies on GetRewardType matching the object's
            // real class. A new reward class must return a kind of its own.
            const int amount = static_cast<const CoinReward*>(reward)->amount;
            if (coinRewardExplosionPrefab) {
                CurrencyExplosion* burst = engine::Object::Instantiate(coinRewardExplosionPrefab.get());
                burst->transform()->set_position(burstAt);
                burst->gameObject()->SetActive(true);  // templates sleep in the scene
                burst->Explode(amount, 0);
            } else {
                engine::Debug::LogError("Fishing: no coin burst template; the coins of the catch are not shown", this);
            }
            FXManager::ShowFloatingTextAlt(at, "COINS FOUND!", kCatchTextColor);
            // The amount is part of the score's name: 50 coins send one FISHING_COINS_50.
            SendCatchScore("FISHING_COINS_" + std::to_string(amount));
            onFishCompleted.Raise(FishingRewardType::COINS, CatchDetail{amount});
            break;
        }
        case FishingRewardType::ANIMAL: {
            const auto* creature = static_cast<const AnimalReward*>(reward);
            // The entry may name no creature. That is logged below, and the event then carries a
            // null animal, so listeners have to expect one.
            Animal* animal = creature->a.get();
            if (animalSpawnerPrefab && animal) {
                EnemyAnimalSpawner* spawner = engine::Object::Instantiate(animalSpawnerPrefab.get());
                spawner->transform()->SetPositionAndRotation(at, engine::Quaternion::identity);
                // The creature and its level are set before the spawner is switched on and told to
                // spawn.
                spawner->animalToSpawn = AnimalReference(animal->type);
                spawner->levelToSpawn = creature->animalLvl;
                spawner->gameObject()->SetActive(true);
                spawner->SpawnEnemy();
                // The scale drops to zero only after the spawn, and the tween then grows the
                // spawner over half a second.
                spawner->transform()->set_localScale(engine::Vector3::zero);
                TweenEngine::ScaleIn(0.5f, spawner->transform());
            } else {
                engine::Debug::LogError(animal ? "Fishing: no creature spawner template; the catch does not come out"
                                               : "Fishing: the creature reward names no creature",
                                        this);
            }
            FXManager::ShowFloatingTextAlt(at, "GLIMMORA FOUND!", kCatchTextColor);
            SendCatchScore("FISHING_GLIMMORA");
            onFishCompleted.Raise(FishingRewardType::ANIMAL, CatchDetail{animal});
            break;
        }
    }
}

void FishingMeterPanel::Awake() {
    UIPanel::Awake();
    // This is how the manager finds the panel; before this runs, its meter calls skip the panel.
    instance = this;
}

// An absent entry reads as 0, and only exactly 1 counts as onboarded.
bool UIFishPrompt::IsFishingOnboarded() { return engine::PlayerPrefs::GetInt(kOnboardedKey, 0) == 1; }

void UIFishPrompt::SetFishingOnboarded(int value) { engine::PlayerPrefs::SetInt(kOnboardedKey, value); }

void UIFishPrompt::Awake() {
    UIPanel::Awake();
    instance = this;
    if (fishingBtnNonRv) fishingBtnNonRv->onClick.AddListener(this, [this] { StartFromPrompt(); });
    if (fishingBtnRv) fishingBtnRv->onClick.AddListener(this, [this] { StartWithVideo(); });
}

// Resets the buttons on every opening: the plain one is shown, the video one is hidden, and both
// can be pressed again after Hide locked them.
void UIFishPrompt::Show() {
    if (fishingBtnRv) fishingBtnRv->gameObject()->SetActive(false);
    if (fishingBtnNonRv) fishingBtnNonRv->gameObject()->SetActive(true);
    SetButtonsInteractable(true);
    Haptics::Play(HapticPreset::LightImpact);
    UIPanel::Show();
}

void UIFishPrompt::Hide() {
    // Locked before the panel starts to close, so another press cannot start a second attempt.
    SetButtonsInteractable(false);
    UIPanel::Hide();
}

void UIFishPrompt::StartFromPrompt() {
    Hide();
    // Copied so that the attempt does not depend on the prompt's metadata, which the next spot
    // entry overwrites.
    const FishingMetaData pending = metaData;
    if (FishingManager* manager = FishingManager::instance())
        manager->StartFishing(pending);
    else
        engine::Debug::LogError("Fishing: no fishing manager in the scene", this);
    // The reward was already drawn at entry, so the flag changes the draw from the next visit on,
    // not this catch.
    SetFishingOnboarded(1);
}

void UIFishPrompt::StartWithVideo() {
    const engine::Ref<UIFishPrompt> self = this;
    // Only a video that was watched leads to the attempt; otherwise the prompt is left as it is.
    RewardedVideo::Show(this, AdVariantReference(kVideoVariant), [self](bool watched) {
        if (watched) self->StartFromPrompt();
    });
}

void FishingLineController::Start() {
    if (numPoints < 2 || numPoints > kMaxPoints) {
        engine::Debug::LogWarning("Fishing line: " + std::to_string(numPoints) + " points is outside 2.." +
                                      std::to_string(kMaxPoints) + "; the line uses the nearest bound",
                                  this);
        // At least 2 points are needed for a line with two ends, so 1 becomes 2; values above
        // kMaxPoints come down to it.
        numPoints = std::clamp(numPoints, 2, kMaxPoints);
    }
    // A renderer that is already set is kept; otherwise the one on the same object is used.
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    if (lineRenderer) lineRenderer->set_positionCount(numPoints);
}

// Takes a point on the straight line between the ends and adds half a sine wave to its height.
// With 5 points, index 2 has t = 0.5 and is moved by the full bendFactor, while indexes 0 and 4
// stay on the ends. A negative factor makes the line sag. A missing end gives the zero vector.
engine::Vector3 FishingLineController::PointAt(int index) const {
    if (!startPoint || !endPoint) return engine::Vector3::zero;
    const float t = numPoints > 1 ? static_cast<float>(index) / static_cast<float>(numPoints - 1) : 0.0f;
    engine::Vector3 point = engine::Vector3::Lerp(startPoint->position(), endPoint->position(), engine::Mathf::Clamp01(t));
    point.y += std::sin(t * engine::Mathf::PI) * bendFactor;
    return point;
}

void FishingLineController::Update() {
    if (!lineRenderer || !startPoint || !endPoint) return;
    // Redrawn every frame, since the tugs move the line's end during an attempt.
    for (int i = 0; i < numPoints; ++i) lineRenderer->SetPosition(i, PointAt(i));
}

namespace {
// The event is static and outlives the scene's objects, so a run reset has to drop listeners left
// from the run before.
ENGINE_RUN_RESET([] { FishingManager::onFishCompleted.Clear(); });
}  // namespace
