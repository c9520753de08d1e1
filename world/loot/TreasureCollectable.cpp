/*
 * Holds two independent components: a treasure that pays once per stored id, and a glint that
 * sweeps between two points with random pauses. The treasure's stored flag is read when it wakes,
 * to remove its object, and again on each touch, to refuse a second reward. The glint is a
 * two-state machine driven by Update, either sweeping or counting down to the next sweep.
 */
#include "world/loot/TreasureCollectable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "characters/character/CharacterBase.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(GenericTreasureCollectable, "GenericTreasureCollectable", engine::MonoBehaviour) {
    type.Field("id", &GenericTreasureCollectable::id)
        .Field("treasureObject", &GenericTreasureCollectable::treasureObject)
        .Field("rewardCurrency", &GenericTreasureCollectable::rewardCurrency)
        .Field("rewardAmount", &GenericTreasureCollectable::rewardAmount)
        .Field("onCollectParticles", &GenericTreasureCollectable::onCollectParticles);
}
ENGINE_REGISTER(GlintController, "GlintController", engine::MonoBehaviour) {
    type.Field("glintObj", &GlintController::glintObj)
        .Field("glintStart", &GlintController::glintStart)
        .Field("glintEnd", &GlintController::glintEnd)
        .Field("delayTime", &GlintController::delayTime)
        .Field("duration", &GlintController::duration);
}

namespace {

std::string ShortestText(float value) {
    char buffer[32];
    // Gives the shortest text that reads back as the same float: 12345 becomes "12345", but 100000
    // becomes "1e+05". The text is part of the stored key and is also sent to the platform, so a
    // change of format would lose track of treasures already collected.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// ---- GenericTreasureCollectable --------------------------------------------------------------------

std::string GenericTreasureCollectable::CollectedKey() const { return "Treasure." + ShortestText(id) + ".Collected"; }

bool GenericTreasureCollectable::IsCollected() const { return SecurePrefs::GetInt(CollectedKey(), 0) == 1; }

void GenericTreasureCollectable::SetCollected(int value) { SecurePrefs::SetInt(CollectedKey(), value); }

// The id is a float, which holds whole numbers exactly up to 16777216, so no two ids in this range
// collapse into one.
void GenericTreasureCollectable::RandomizeId() { id = static_cast<float>(std::abs(engine::Random::Range(10000, 9999999))); }

void GenericTreasureCollectable::Awake() {
    // Only treasureObject is removed here; if this component sits elsewhere it lives on, and the
    // test in OnTriggerEnter keeps it from paying.
    if (IsCollected())
        if (engine::GameObject* shown = treasureObject.get()) engine::Object::Destroy(shown);
}

void GenericTreasureCollectable::OnTriggerEnter(engine::Collider* other) {
    if (!other || other->name() != "Collector" || IsCollected()) return;
    Haptics::Play(HapticPreset::MediumImpact);
    // Stored before the reward is paid, so a further trigger entry finds the treasure collected
    // and stops at the first test.
    SetCollected(1);
    KorrinSDK::PlatformSaveSync::AddTreasure(ShortestText(id));
    if (engine::GameObject* shown = treasureObject.get()) engine::Object::Destroy(shown);
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    Wallet* wallet = player ? player->currencies.get() : nullptr;
    if (auto stack = wallet ? wallet->GetCurrency(rewardCurrency.type) : nullptr)
        stack->Add(rewardAmount, false, false);
    else
        engine::Debug::LogError("The treasure's reward currency '" + rewardCurrency.type + "' has no wallet stack", this);
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayVictoryBurst();
    if (const engine::ParticleSystem* effect = onCollectParticles.get()) {
        engine::GameObject* copy = engine::Object::Instantiate(effect->gameObject());
        copy->transform()->set_position(transform()->position());
        if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
}

// ---- GlintController -------------------------------------------------------------------------------

void GlintController::Start() {
    started_ = true;
    BeginSweep();
}

void GlintController::BeginSweep() {
    sweeping_ = true;
    elapsed_ = 0;
    PlaceAt(0);
}

void GlintController::PlaceAt(float fraction) {
    if (!glintObj || !glintStart || !glintEnd) return;
    // The end points are read at each call, so the sweep follows them if they move.
    const engine::Vector3 from = glintStart->position();
    const engine::Vector3 to = glintEnd->position();
    glintObj->transform()->set_position(from + (to - from) * std::clamp(fraction, 0.0f, 1.0f));
}

void GlintController::Update() {
    if (!started_) return;
    const float dt = engine::Time::deltaTime();
    if (sweeping_) {
        // With a duration of 2, an elapsed time of 0.5 places the glint a quarter of the way. A
        // duration of 0 or less skips this branch, and the glint goes straight to the end point.
        if (elapsed_ < duration) {
            PlaceAt(duration > 0 ? elapsed_ / duration : 1);
            elapsed_ += dt;
            return;
        }
        PlaceAt(1);
        sweeping_ = false;
        // The two delays may be given in either order: (3, 1) and (1, 3) both wait between 1 and 3
        // seconds.
        const float low = std::min(delayTime.x, delayTime.y);
        const float high = std::max(delayTime.x, delayTime.y);
        waitLeft_ = engine::Random::Range(low, high);
        return;
    }
    waitLeft_ -= dt;
    // BeginSweep resets the elapsed time and puts the glint back at the start; movement resumes on
    // the next Update.
    if (waitLeft_ <= 0) BeginSweep();
}
