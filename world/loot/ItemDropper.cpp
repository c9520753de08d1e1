/*
 * Runs loot from its fall to its reward. Drop moves the object with a tween and sets two separate
 * flags: collectable when the tween ends and settled after a fixed wait, and the chest tests only
 * settled. Entering a settled chest disables the player and plays an animation whose end calls
 * FinishOpening, which enables the player again, hands the chest to ChestPopup and destroys it.
 * The popup therefore works from its own copy of the chest id, and pays the reward and stores the
 * opened key only when the player accepts.
 */
#include "world/loot/ItemDropper.h"

#include <algorithm>

#include "characters/character/CharacterBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "production/effects/HarvestEffects.h"
#include "progression/economy/Wallet.h"

ENGINE_REGISTER(ItemDropper, "ItemDropper", engine::MonoBehaviour) {
    type.Field("fallCurve", &ItemDropper::fallCurve)
        .Field("forwardsFallRadius", &ItemDropper::forwardsFallRadius)
        .Field("dropTime", &ItemDropper::dropTime)
        .Field("rotRange", &ItemDropper::rotRange)
        .Field("onDestroyParticleSystem", &ItemDropper::onDestroyParticleSystem);
}
ENGINE_REGISTER(TreasureChest, "TreasureChest", ItemDropper) {
    type.Field("id", &TreasureChest::id).Field("worldSpaceObjTemplate", &TreasureChest::worldSpaceObjTemplate);
}
ENGINE_REGISTER(ChestPopup, "ChestPopup", UIPanel) { RegisterUIPanelFields<ChestPopup>(type); }

namespace {

constexpr float kSettleSeconds = 1.25f;
constexpr float kChestReward = 50;
const engine::Vector3 kProgressOffset{0, 3, 0};
constexpr size_t kMaxChestIdLength = 128;

PlayerCharacterBase* LocalPlayer() { return PlayerCharacterBase::localPlayer.get(); }

void PlayBigReward() {
    if (SimpleSoundManager* sounds = SimpleSoundManager::instance()) sounds->PlayVictoryBurst();
}

}  // namespace

// ---- ItemDropper -----------------------------------------------------------------------------------

void ItemDropper::Start() { Drop(); }

void ItemDropper::Drop() {
    engine::Transform* placed = transform();
    const engine::Vector3 start = placed->position();
    const engine::Vector3 landing =
        start + engine::Vector3(static_cast<float>(engine::Random::Range(-4, 4)), 0, forwardsFallRadius);
    const engine::Quaternion startRotation = placed->rotation();
    const engine::Quaternion landingRotation =
        engine::Quaternion::Euler(0, engine::Random::Range(rotRange.x, rotRange.y), 0);
    // The authored scale must be read before the next line sets it to zero; the fall grows the
    // object back to it.
    const engine::Vector3 endScale = placed->localScale();
    placed->set_localScale(engine::Vector3::zero);
    collectable = false;
    engine::Ref<ItemDropper> self(this);
    // Shared through a pointer so that copies of the step function still see one flag.
    auto settleScheduled = std::make_shared<bool>(false);
    TweenEngine::TweenLinear(
        dropTime,
        [self, start, landing, startRotation, landingRotation, endScale, settleScheduled](float t) {
            ItemDropper* dropper = self.get();
            if (!dropper) return;
            const float c = std::clamp(t, 0.0f, 1.0f);
            const float h = dropper->fallCurve.Evaluate(t);
            engine::Transform* moved = dropper->transform();
            // The curve gives a world height, not an offset from the start. With start.y 2 and a
            // curve value of 1 halfway through, y is 2 + (1 - 2) * 0.5 = 1.5; at the end y is the
            // curve's last value, whatever the start height. The y of landing is not used.
            moved->set_position({start.x + (landing.x - start.x) * c, start.y + (h - start.y) * c,
                                 start.z + (landing.z - start.z) * c});
            moved->set_rotation(engine::Quaternion::Slerp(startRotation, landingRotation, t));
            moved->set_localScale(endScale * c);
            // Every step would ask for the same wait; the first one decides.
            if (*settleScheduled) return;
            *settleScheduled = true;
            DelayedInvoker::Schedule(
                [self] {
                    if (self) self->settled = true;
                },
                kSettleSeconds);
        },
        [self] {
            // Set at the tween's end, independently of settled.
            if (self) self->collectable = true;
        });
}

void ItemDropper::OnDestroy() {
    const engine::ParticleSystem* effect = onDestroyParticleSystem.get();
    if (!effect) return;
    // The effect is played on a separate copy, so it does not depend on the dropper that is going
    // away. TreasureChest inherits this, so an opened chest plays it too.
    engine::GameObject* copy = engine::Object::Instantiate(effect->gameObject());
    copy->transform()->set_position(transform()->position());
    if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) particles->Play();
}

// ---- TreasureChest ---------------------------------------------------------------------------------

void TreasureChest::OnTriggerEnter(engine::Collider* other) {
    // A player with several colliders can enter more than once; opening_ covers the time of the
    // animation and opened the time after it. An entry before the chest has settled does nothing.
    if (opened || opening_ || !settled || !other) return;
    PlayerCharacterBase* player = LocalPlayer();
    // Only the local player's own colliders open the chest.
    if (!player || other->GetComponentInParent<PlayerCharacterBase>(true) != player) return;
    opening_ = true;
    // FinishOpening is what enables the player again, so each path from here on has to reach it.
    player->set_enabled(false);
    if (engine::GameObject* shown = worldSpaceObjTemplate.get()) {
        progressDisplay_ = engine::Object::Instantiate(shown, transform(), false);
        progressDisplay_->SetActive(true);
        progressDisplay_->transform()->set_localPosition(kProgressOffset);
        engine::Transform* display = progressDisplay_->transform();
        // The fill image is found by position: the first child of the template's first child. If a
        // level is missing, progressFill stays null and the chest opens without moving progress,
        // so keep that child order when editing the template.
        engine::Transform* ring = display->childCount() > 0 ? display->GetChild(0) : nullptr;
        engine::Transform* fill = ring && ring->childCount() > 0 ? ring->GetChild(0) : nullptr;
        progressFill = fill ? fill->gameObject()->GetComponent<engine::Image>() : nullptr;
        if (progressFill) progressFill->set_fillAmount(0);
    }
    engine::Ref<TreasureChest> self(this);
    CharacterAnimator* animation = player->animation.get();
    if (!animation) {
        // Nothing to wait for: the player would stay frozen.
        FinishOpening();
        return;
    }
    // The chest may be destroyed while the animation plays, so the callback holds a Ref and tests
    // it.
    animation->PlayDefault(
        "Taming",
        [self] {
            if (self) self->FinishOpening();
        },
        nullptr);
}

void TreasureChest::OnTriggerStay(engine::Collider* other) {
    // progressFill is set only while an opening with a ring is under way, so other stays end here.
    if (!other || other->name() != "Collector" || !progressFill) return;
    const PlayerCharacterBase* player = LocalPlayer();
    const CharacterAnimator* animation = player ? player->animation.get() : nullptr;
    const engine::Animator* animator = animation ? animation->animator.get() : nullptr;
    if (!animator) return;
    // normalizedTime counts whole loops too and can pass 1, hence the clamp. The value belongs to
    // whatever state layer 0 is playing.
    progressFill->set_fillAmount(std::clamp(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1.0f));
}

void TreasureChest::FinishOpening() {
    // Keeps the popup and the sound to one time if the end is reported twice.
    if (opened) return;
    if (engine::GameObject* display = progressDisplay_.get()) engine::Object::Destroy(display);
    progressDisplay_ = nullptr;
    progressFill = nullptr;
    if (PlayerCharacterBase* player = LocalPlayer()) player->set_enabled(true);
    Haptics::Play(HapticPreset::MediumImpact);
    opened = true;
    opening_ = false;
    PlayBigReward();
    // The popup must be shown before the chest is destroyed below, because Show copies the id out
    // of it.
    if (ChestPopup* popup = ChestPopup::instance.get())
        popup->Show(this);
    else
        engine::Debug::LogError("No chest popup is in the scene; the chest's reward is lost", this);
    engine::Object::Destroy(gameObject());
}

std::string TreasureChest::OpenedKey(const std::string& chestId) {
    if (chestId.empty() || chestId.size() > kMaxChestIdLength) return {};
    // Space (0x20) to tilde (0x7e) pass: "cave 7" gives "TreasureChest.cave 7", while an id with a
    // line break gives an empty key. Reading bytes as unsigned keeps the range test the same
    // whether or not plain char is signed.
    const bool printable =
        std::all_of(chestId.begin(), chestId.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
    return printable ? "TreasureChest." + chestId : std::string();
}

// ---- ChestPopup ------------------------------------------------------------------------------------

ChestPopup::ChestPopup() {
    RegisterMessage("OnClickOpenChest", [this] { OnClickOpenChest(); });
    RegisterMessage("OnClickNoThanks", [this] { OnClickNoThanks(); });
}

void ChestPopup::Awake() {
    UIPanel::Awake();
    // Chests find the popup through this; if several wake, the last one is used.
    instance = this;
}


void ChestPopup::Show(TreasureChest* opened) {
    // A second call while the panel is open would replace the id that the buttons are about to
    // use.
    if (panel && panel->activeSelf()) return;
    chest = opened;
    chestId = opened ? opened->id : std::string();
    UIPanel::Show();
}

void ChestPopup::DestroyChest() {
    // FinishOpening normally has the chest destroyed already; this covers one that is still alive
    // when the popup closes.
    if (TreasureChest* left = chest.get()) engine::Object::Destroy(left->gameObject());
    chest = nullptr;
}

void ChestPopup::OnClickOpenChest() {
    HideInstant();
    Haptics::Play(HapticPreset::MediumImpact);
    PlayerCharacterBase* player = LocalPlayer();
    if (player && player->currencies && player->currencies->money) player->currencies->money->Add(kChestReward, false, false);
    PlayBigReward();
    if (player) HarvestEffects::PlayConfetti(player->transform()->position());
    // A chest without an id still pays but leaves no record. An id that OpenedKey refuses is
    // logged and not stored, though the reward has been given.
    if (!chestId.empty()) {
        const std::string key = TreasureChest::OpenedKey(chestId);
        if (key.empty())
            engine::Debug::LogError("A chest id that is too long or not printable was not stored", this);
        else
            engine::PlayerPrefs::SetInt(key, 1);
    }
    DestroyChest();
}

// Declining pays nothing and stores no opened key.
void ChestPopup::OnClickNoThanks() {
    HideInstant();
    Haptics::Play(HapticPreset::MediumImpact);
    DestroyChest();
}
