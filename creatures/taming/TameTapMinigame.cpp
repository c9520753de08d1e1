/*
 * Runs a tapping contest around one balance value, tameDt, kept between 0 and 1: taps raise it,
 * time lowers it, and the arcs, clash point, flash and field of view are all computed from it.
 * TapLoop is the driver, drawing the current balance each frame and then applying input.
 * Separately, an indicator attached to a wild creature fills a bar while the player is near and
 * tames the creature when it is full, and a popup pulses a countdown text. These two share no
 * state with the contest.
 */
#include "creatures/taming/TameTapMinigame.h"

#include <algorithm>
#include <cmath>

#include "characters/combat/HealthComponent.h"
#include "characters/wild/DuelCreatureCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "world/hud/UIHUDScreen.h"

namespace {

using engine::Mathf;

// sin of the progress taken as a half turn.
float HalfTurnSine(float progress) { return std::sin(progress * Mathf::PI); }

}  // namespace

// ---- TameTapMinigame -----------------------------------------------------------------------------

void TameTapMinigame::Awake() { instance = this; }

void TameTapMinigame::StartGame(const AnimalReference& creature) {
    currentCreature = creature;
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->HideInstant();
    if (mainCam) mainCam->set_enabled(false);
    if (gameCam) gameCam->set_enabled(true);
    if (DuelCreatureCharacter* character = tamingCharacter.get()) character->SetCreature(creature);
    // Must be true before the coroutine starts, because TapLoop tests it on entry and would end at
    // once.
    isActive = true;
    StartCoroutine(TapLoop());
}

void TameTapMinigame::StartWithDefaultCreature() { StartGame(AnimalReference("Borg")); }

// Only lowers the flag; TapLoop notices at its next check and ends by itself.
void TameTapMinigame::StopGame(bool) { isActive = false; }

engine::Routine TameTapMinigame::TapLoop() {
    if (engine::FeedbackPlayer* feedback = feedbackPlayer.get()) feedback->PlayFeedbacks();
    // Both sides start level, with the clash in the middle of the line.
    tameDt = 0.5f;
    float elapsed = 0;
    while (isActive) {
        UpdateVisuals();
        // During the warm-up the visuals already run, but taps are ignored and the balance does
        // not decay, so it holds at 0.5.
        if (elapsed >= kWarmUpSeconds) {
            const float now = engine::Time::time();
            // A press that comes too soon after the last counted one is dropped, not saved for
            // later, and does not restart the interval.
            if (engine::Input::GetMouseButtonDown(0) && now - lastTapTime > minTimeBetweenTaps) {
                tameDt += tapTameAmount;
                lastTapTime = now;
            }
            // Decay is scaled by frame time and so does not depend on the frame rate. The clamp
            // comes after both changes: with a tap worth 0.1, a balance of 0.95 ends at 1 and the
            // excess is lost.
            tameDt = Mathf::Clamp01(tameDt - tameReduction * engine::Time::deltaTime());
        }
        elapsed += engine::Time::deltaTime();
        co_yield nullptr;
    }
}

// Only x and z come from the two ends; their own heights are ignored. The height is arcStartHeight
// at progress 0 and 1 and peaks at arcStartHeight + arcHeight halfway.
engine::Vector3 TameTapMinigame::PointOnLine(engine::Vector3 from, engine::Vector3 to, float progress) const {
    const engine::Vector3 ground = engine::Vector3::Lerp(from, to, Mathf::Clamp01(progress));
    return {ground.x, arcStartHeight + HalfTurnSine(progress) * arcHeight, ground.z};
}

// Advances one side's arcs from their own end and retires those that get as far as reach, the
// share of the line that side currently holds.
void TameTapMinigame::MoveArcs(std::vector<PowerArcObject>& arcs, engine::Vector3 from, engine::Vector3 to, float reach) {
    // Progress is a fraction of the line, not a distance: an arcSpeed of 0.5 would cross the whole
    // line in two seconds, however long it is.
    const float step = arcSpeed * engine::Time::deltaTime();
    for (auto it = arcs.begin(); it != arcs.end();) {
        engine::Transform* arc = it->obj.get();
        if (!arc) {
            // The arc's object was destroyed elsewhere, so only the entry is left to drop. Here
            // and below, erase returns the next valid iterator, which is why the loop header does
            // not advance it.
            it = arcs.erase(it);
            continue;
        }
        it->currentDT += step;
        arc->set_position(PointOnLine(from, to, it->currentDT));
        if (it->currentDT < reach) {
            ++it;
            continue;
        }
        if (engine::ParticleSystem* particles = arc->GetComponent<engine::ParticleSystem>()) {
            // New particles stop, while those already emitted can fade out before the delayed
            // destroy removes the object.
            particles->emission().rateOverTime = 0;
            particles->emission().rateOverDistance = 0;
        }
        engine::Object::Destroy(arc->gameObject(), kArcFadeSeconds);
        // The entry goes at once, so a fading arc no longer moves and no longer counts towards
        // kMaxLiveArcs.
        it = arcs.erase(it);
    }
}

void TameTapMinigame::UpdateVisuals() {
    if (!dummyPlayerPos || !tamePos) return;
    const engine::Vector3 playerEnd = dummyPlayerPos->position();
    const engine::Vector3 creatureEnd = tamePos->position();
    const float now = engine::Time::time();
    if (now - lastArcSpawnTime >= powerArcSpawnInterval) {
        auto spawn = [](engine::GameObject* source, PowerArcObject::Type kind, std::vector<PowerArcObject>& arcs) {
            // The limit applies to each side's list on its own, so one full side does not hold
            // back the other.
            if (!source || arcs.size() >= kMaxLiveArcs) return;
            engine::GameObject* copy = engine::Object::Instantiate(source);
            copy->SetActive(true);
            arcs.push_back({kind, copy->transform(), 0});
        };
        spawn(playerPowerTemplate.get(), PowerArcObject::Type::PLAYER, playerArcs);
        spawn(creaturePowerTemplate.get(), PowerArcObject::Type::AI, creatureArcs);
        // The interval restarts even when a side was full or had no template.
        lastArcSpawnTime = now;
    }
    // The two reaches add up to 1, so both streams stop at the same point. At a balance of 0.7 the
    // player's arcs cover 70% of the line and the creature's 30% from the other end. Arcs spawned
    // above are placed on their path in this same frame.
    MoveArcs(playerArcs, playerEnd, creatureEnd, tameDt);
    MoveArcs(creatureArcs, creatureEnd, playerEnd, 1 - tameDt);

    const float at = Mathf::Clamp01(tameDt);
    if (engine::ParticleSystem* clash = clashParticle.get()) {
        const engine::Vector3 target = PointOnLine(playerEnd, creatureEnd, tameDt);
        engine::Transform* point = clash->transform();
        // Covers a share of the remaining distance each frame, about 7% at 60 frames per second,
        // so the clash glides after the balance. The clamp prevents overshooting on frames longer
        // than a quarter of a second.
        point->set_position(engine::Vector3::Lerp(point->position(), target, Mathf::Clamp01(4 * engine::Time::deltaTime())));
    }
    if (engine::FeedbackPlayer* feedback = feedbackPlayer.get()) {
        if (engine::Feedback* flash = feedback->GetFeedbackWithLabel("Flash")) {
            // The lower the balance, the faster the flashing: the delay is 0.2 at 0, 1.1 at 0.5
            // and would be 2.0 at 1, but above 0.8 the flash is switched off.
            flash->active = tameDt <= 0.8f;
            flash->delayBetweenRepeats = 0.2f + 1.8f * at;
            flash->duration = 0.1f + 0.1f * at;
        }
    }
    if (engine::Camera* camera = gameCam.get()) {
        // The view is widest in an even contest: 70 degrees at a balance of 0.5, about 63 at 0.25
        // and 45 at either end. The next line eases towards it at a quarter of the clash point's
        // rate.
        const float targetFov = 45 + 25 * Mathf::Clamp01(HalfTurnSine(tameDt));
        camera->set_fieldOfView(Mathf::Lerp(camera->fieldOfView(), targetFov, Mathf::Clamp01(engine::Time::deltaTime())));
        // Done after the clash point has moved, so the camera aims at this frame's position.
        if (clashParticle) camera->transform()->LookAt(clashParticle->transform());
    }
}

// ---- TamableIndicator ----------------------------------------------------------------------------

void TamableIndicator::Awake() {
    if (canvas) canvas->SetActive(false);
    // An authored reference wins; the search through the parents is only the fallback.
    if (!enemyCharacter) enemyCharacter = GetComponentInParent<WildCreatureCharacter>(true);
    WildCreatureCharacter* creature = enemyCharacter.get();
    if (!creature) {
        engine::Debug::LogError("no enemy character script found in parent", this);
        return;
    }
    // These events belong to the creature rather than being static, so OnDestroy has to reach them
    // through the same reference and skips this when the creature is gone.
    creature->onReadyToTame.Subscribe(this, [this] { OnReadyToTame(); });
    creature->onPlayerNear.Subscribe(this, [this] { OnPlayerNear(); });
    creature->onPlayerFar.Subscribe(this, [this] { OnPlayerFar(); });
}

void TamableIndicator::OnDestroy() {
    if (WildCreatureCharacter* creature = enemyCharacter.get()) {
        creature->onReadyToTame.UnsubscribeAll(this);
        creature->onPlayerNear.UnsubscribeAll(this);
        creature->onPlayerFar.UnsubscribeAll(this);
    }
}

void TamableIndicator::OnReadyToTame() {
    WildCreatureCharacter* creature = enemyCharacter.get();
    if (!creature) return;
    const AnimalReference& kind = creature->currentAnimal;
    // The list is shared by all indicators and emptied for a new run, so a kind is entered once
    // per run and a repeated signal changes nothing.
    if (std::find(tamableAnimals.begin(), tamableAnimals.end(), kind) != tamableAnimals.end()) return;
    engine::Debug::Log("setting: " + kind.type + " tamable");
    tamableAnimals.push_back(kind);
    readyToTame = true;
    // The player may have come near before the creature was ready, and that event started no fill,
    // so it is handled again here.
    if (creature->IsPlayerNear()) OnPlayerNear();
}

void TamableIndicator::OnPlayerNear() {
    WildCreatureCharacter* creature = enemyCharacter.get();
    if (!creature) return;
    if (readyToTame) {
        // Stops a fill still in progress, so repeated near events never leave two routines filling
        // the bar and taming twice.
        StopAllCoroutines();
        StartCoroutine(FillRoutine());
        if (canvas) canvas->SetActive(true);
        return;
    }
    if (creature->Health && creature->Health->IsDead()) creature->Die();
}

// Leaving abandons the progress; the next approach starts again from an empty bar.
void TamableIndicator::OnPlayerFar() { StopAllCoroutines(); }

engine::Routine TamableIndicator::FillRoutine() {
    float fill = 0;
    if (fillAmount) fillAmount->set_fillAmount(0);
    while (true) {
        co_yield engine::WaitForEndOfFrame{};
        // Checked after the wait, so the full bar is on screen for a frame before the creature is
        // tamed.
        if (fill >= 1) break;
        // A full bar takes 1 / kFillPerSecond seconds. The sum may pass 1, so the displayed amount
        // is capped.
        fill += engine::Time::deltaTime() * kFillPerSecond;
        if (fillAmount) fillAmount->set_fillAmount(std::min(fill, 1.0f));
    }
    // Fetched again after the waits, since the creature may have been destroyed meanwhile.
    WildCreatureCharacter* creature = enemyCharacter.get();
    if (!creature) co_return;
    if (Animal* animal = creature->currentAnimal.Resolve()) animal->Tame(1);
    // The tame is credited to the definition first; then the wild body leaves the scene.
    engine::Object::Destroy(creature->gameObject());
}

// ---- CountdownPopup ------------------------------------------------------------------------------

engine::Routine CountdownPopup::ShowCountdown(std::string text) {
    if (countdownText) countdownText->set_text(text);
    float t = 0;
    while (true) {
        t += engine::Time::deltaTime();
        // Ends after one second without touching the scale again; the last one written is already
        // close to zero.
        if (t > 1) co_return;
        // The text grows from nothing to full size at half a second and shrinks back: about 0.71
        // at 0.25 s, 1 at 0.5 s.
        if (countdownText) countdownText->transform()->set_localScale(engine::Vector3::one * HalfTurnSine(t));
        co_yield nullptr;
    }
}

ENGINE_REGISTER(TameTapMinigame, "Glimmora.TameTapMinigame", engine::MonoBehaviour) {
    // Tuning values and scene references are registered; the running balance is not, as TapLoop
    // sets it at each start.
    type.Field("tamePos", &TameTapMinigame::tamePos)
        .Field("dummyPlayerPos", &TameTapMinigame::dummyPlayerPos)
        .Field("tamingCharacter", &TameTapMinigame::tamingCharacter)
        .Field("tapTameAmount", &TameTapMinigame::tapTameAmount)
        .Field("minTimeBetweenTaps", &TameTapMinigame::minTimeBetweenTaps)
        .Field("tameReduction", &TameTapMinigame::tameReduction)
        .Field("arcStartHeight", &TameTapMinigame::arcStartHeight)
        .Field("powerArcSpawnInterval", &TameTapMinigame::powerArcSpawnInterval)
        .Field("arcSpeed", &TameTapMinigame::arcSpeed)
        .Field("arcHeight", &TameTapMinigame::arcHeight)
        .Field("gameCam", &TameTapMinigame::gameCam)
        .Field("mainCam", &TameTapMinigame::mainCam)
        .Field("playerPowerTemplate", &TameTapMinigame::playerPowerTemplate)
        .Field("creaturePowerTemplate", &TameTapMinigame::creaturePowerTemplate)
        .Field("clashParticle", &TameTapMinigame::clashParticle)
        .Field("feedbackPlayer", &TameTapMinigame::feedbackPlayer);
}
ENGINE_REGISTER(TamableIndicator, "Glimmora.TamableIndicator", engine::MonoBehaviour) {
    type.Field("canvas", &TamableIndicator::canvas)
        .Field("fillAmount", &TamableIndicator::fillAmount)
        .Field("enemyCharacter", &TamableIndicator::enemyCharacter);
}
ENGINE_REGISTER(CountdownPopup, "Glimmora.CountdownPopup", UIPanel) {
    RegisterUIPanelFields<CountdownPopup>(type);
    type.Field("countdownText", &CountdownPopup::countdownText);
}

namespace {
// A new run starts from the process-start values.
ENGINE_RUN_RESET([] {
    // Static state would otherwise carry over, leaving kinds listed as tamable from the previous
    // run.
    TameTapMinigame::isActive = false;
    TamableIndicator::tamableAnimals.clear();
});
}  // namespace
