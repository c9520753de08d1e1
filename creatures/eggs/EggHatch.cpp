/*
 * Carries an egg from the player's touch to its creature through two events and a set of saved
 * values. EggHatch offers itself to EggPrompt, which hands it to HatchPopup; the popup raises the
 * egg's own onClickHatch, and StartHatching answers with the static onEggStartedHatching.
 * EggHatchButton listens to that and copies duration, creature id and level into PlayerPrefs
 * during the call, so from then on the hatch no longer needs the egg object. The screens find each
 * other through static Instance references set in Awake, and a step whose screen is absent is
 * skipped.
 */
#include "creatures/eggs/EggHatch.h"

#include <cmath>
#include <cstdlib>

#include "ads/core/AdsManager.h"
#include "creatures/definitions/Animal.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/StringUtil.h"
#include "engine/text/TextFormat.h"
#include "foundation/effects/Haptics.h"
#include "foundation/save/SecurePrefs.h"
#include "platform_client/save/PlatformSaveSync.h"
#include "world/ui/SmallPanels.h"

namespace {

// The whole name must match, in upper or lower case: "Collector" passes, "collector2" does not. A
// null collider counts as no collector.
bool IsCollector(const engine::Collider* other) {
    return other && engine::StringUtil::EqualsIgnoreCase(other->name(), "collector");
}

}  // namespace

// ---- EggHatch ------------------------------------------------------------------------------------

std::string EggHatch::IdText() const { return engine::StringFormat("{0}", id); }

// The keys of both flags contain the id, so two eggs with the same id share their saved state. A
// flag never written reads as false.
bool EggHatch::PendingOpen() const { return SecurePrefs::GetInt("egg." + IdText() + ".pendingOpen", 0) == 1; }
void EggHatch::SetPendingOpen(bool pending) const { SecurePrefs::SetInt("egg." + IdText() + ".pendingOpen", pending ? 1 : 0); }
bool EggHatch::Finished() const { return SecurePrefs::GetInt("egg." + IdText() + ".finished", 0) == 1; }
void EggHatch::SetFinished(bool finished) const { SecurePrefs::SetInt("egg." + IdText() + ".finished", finished ? 1 : 0); }
bool EggHatch::Onboarded() { return engine::PlayerPrefs::GetInt(kOnboardedKey, 0) == 1; }
void EggHatch::SetOnboarded(bool onboarded) { engine::PlayerPrefs::SetInt(kOnboardedKey, onboarded ? 1 : 0); }

// The hint above the egg shows until the first hatch of any egg is started, since the onboarded
// flag is shared by all eggs.
void EggHatch::Awake() {
    onClickHatch.Subscribe(this, [this] { StartHatching(); });
    if (onboardingWorldSpaceUI) onboardingWorldSpaceUI->SetActive(!Onboarded());
}

// Clears away an egg used up in an earlier visit: the model goes and the trigger is switched off,
// while the component itself stays.
void EggHatch::Start() {
    // An egg whose popup was left unopened stays; only a started hatch uses it up.
    if (!Finished()) return;
    if (engine::GameObject* model = egg.get()) {
        model->SetActive(false);
        engine::Object::Destroy(model);
    }
    if (engine::Collider* trigger = GetComponent<engine::Collider>()) trigger->set_enabled(false);
}

void EggHatch::OnDestroy() { onClickHatch.UnsubscribeAll(this); }

void EggHatch::OnTriggerEnter(engine::Collider* other) {
    // The Finished test is needed beside the one in Start: StartHatching leaves the collider
    // enabled, so a used egg can still be walked into until the scene loads again.
    if (!IsCollector(other) || Finished()) return;
    if (EggPrompt* prompt = EggPrompt::Instance.get()) prompt->Offer(this);
}

void EggHatch::OnTriggerExit(engine::Collider* other) {
    // Finished is not tested here, so the prompt also closes for a collector who started the hatch
    // while standing inside the trigger.
    if (!IsCollector(other)) return;
    if (EggPrompt* prompt = EggPrompt::Instance.get()) prompt->Hide();
}

// Marks the egg as used when the hatch begins, not when it ends; the countdown is then kept by
// EggHatchButton. The model is only deactivated, so its transform still gives the place for the
// particles.
void EggHatch::StartHatching() {
    SetFinished(true);
    if (engine::GameObject* model = egg.get()) {
        model->SetActive(false);
        if (engine::ParticleSystem* particles = onCollectParticles.get())
            engine::Instantiate(particles->gameObject(), model->transform()->position(), engine::Quaternion::identity);
    }
    onEggStartedHatching.Raise(this);
    SetOnboarded(true);
    if (onboardingWorldSpaceUI) onboardingWorldSpaceUI->SetActive(false);
}

// Uses the egg up without raising onEggStartedHatching, so no countdown starts; the id goes to the
// platform save in the same text form as in the local keys.
void EggHatch::MarkFinishedAndSync() {
    SetFinished(true);
    KorrinSDK::PlatformSaveSync::UpdateEggs({KorrinSDK::Egg{IdText()}});
}

// Whole numbers of this size fit a float exactly (it holds them up to 16,777,216), so the id keeps
// its value when it is printed into the save keys.
void EggHatch::AssignRandomId() { id = static_cast<float>(std::abs(engine::Random::Range(50000, 150000))); }

// ---- EggPrompt -----------------------------------------------------------------------------------

void EggPrompt::Awake() {
    Instance = this;
    UIPanel::Awake();
}

// HatchingAnEgg stays true after the countdown reaches zero, until the finished hatch is clicked,
// so a ready but unopened egg also blocks new offers.
void EggPrompt::Offer(EggHatch* egg) {
    if (EggHatchButton::HatchingAnEgg()) return;
    Show();
    currentEgg = egg;
}

EggPrompt::EggPrompt() { RegisterMessage("OnClickEggPrompt", [this] { OnClickEggPrompt(); }); }

// Turns the buttons on again, because both Hide and a click on the prompt leave them off.
void EggPrompt::Show() {
    SetButtonsInteractable(true);
    UIPanel::Show();
    Haptics::Play(HapticPreset::LightImpact);
}

// The buttons go off before the panel starts to hide, so a click during the closing is not taken.
// currentEgg is kept; the next Offer replaces it.
void EggPrompt::Hide() {
    SetButtonsInteractable(false);
    UIPanel::Hide();
}

// Passes the egg on to the popup and saves that its opening is pending. It closes with the base
// HideInstant, not with this class's Hide, and therefore switches the buttons off itself.
void EggPrompt::OnClickEggPrompt() {
    EggHatch* egg = currentEgg.get();
    if (!egg) return;
    if (HatchPopup* popup = HatchPopup::Instance.get()) popup->Open(egg);
    Haptics::Play(HapticPreset::LightImpact);
    egg->SetPendingOpen(true);
    SetButtonsInteractable(false);
    UIPanel::HideInstant();
}

// ---- HatchPopup ----------------------------------------------------------------------------------

HatchPopup::HatchPopup() {
    RegisterMessage("OnClickOpenHatch", [this] { OnClickOpenHatch(); });
    RegisterMessage("Close", [this] { Close(); });
}

void HatchPopup::Awake() {
    Instance = this;
    UIPanel::Awake();
}

void HatchPopup::Open(EggHatch* egg) {
    UIPanel::Show();
    currentEgg = egg;
    AdsManager::ShowInterstitial(AdVariantReference("I_EGG_OPEN"), false);
}

// Raises the event of this one egg, which its Awake tied to StartHatching. If the egg has been
// destroyed meanwhile, the reference yields null and the popup just closes.
void HatchPopup::OnClickOpenHatch() {
    if (EggHatch* egg = currentEgg.get()) egg->onClickHatch.Raise();
    Haptics::Play(HapticPreset::MediumImpact);
    HideInstant();
}

// Starts nothing and leaves the egg unfinished, so walking into it again brings a new offer.
void HatchPopup::Close() {
    HideInstant();
    Haptics::Play(HapticPreset::LightImpact);
}

// ---- EggHatchButton ------------------------------------------------------------------------------

bool EggHatchButton::HatchingAnEgg() { return engine::PlayerPrefs::GetInt(kHatchingKey, 0) == 1; }
void EggHatchButton::SetHatchingAnEgg(bool hatching) { engine::PlayerPrefs::SetInt(kHatchingKey, hatching ? 1 : 0); }
// The default is the empty-egg id, so a missing entry ends in the empty-egg popup and not in a
// search for a creature.
std::string EggHatchButton::HatchingAnimalType() { return engine::PlayerPrefs::GetString(kAnimalTypeKey, kEmptyEgg); }
void EggHatchButton::SetHatchingAnimalType(const std::string& id) { engine::PlayerPrefs::SetString(kAnimalTypeKey, id); }
int EggHatchButton::HatchingAnimalLvl() { return engine::PlayerPrefs::GetInt(kAnimalLevelKey, 1); }
void EggHatchButton::SetHatchingAnimalLvl(int level) { engine::PlayerPrefs::SetInt(kAnimalLevelKey, level); }

// Rounds down and treats negative time as zero: 3725.9 becomes 3725, then 62 and 5, shown as
// "62:05". In the last second 0.4 shows "00:00" while the button is still locked.
std::string EggHatchButton::FormatRemaining(double seconds) {
    const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    return engine::StringFormat("{0:00}:{1:00}", whole / 60, whole % 60);
}

EggHatchButton::EggHatchButton() { RegisterMessage("OnClickHatchFinished", [this] { OnClickHatchFinished(); }); }

void EggHatchButton::Awake() {
    EggHatch::onEggStartedHatching.Subscribe(this, [this](EggHatch* egg) { OnEggStartedHatching(egg); });
    // Follows the saved flag, so a hatch begun in an earlier run is visible again.
    if (eggDisplay) eggDisplay->set_alpha(HatchingAnEgg() ? 1.0f : 0.0f);
    RefreshTimer();
}

void EggHatchButton::ReadStoredHatch() {
    startTimeText = engine::PlayerPrefs::GetString(kStartTimeKey, "");
    storedDuration = engine::PlayerPrefs::GetFloat(kDurationKey, 0);
}

// The format has no fraction of a second, so a hatch restored from it may end up to a second
// sooner than it would have in the run that started it.
void EggHatchButton::StoreStartTime() {
    engine::PlayerPrefs::SetString(kStartTimeKey, startTime.ToString(kDateFormat));
}

// Restores the start time. A readable text is used as it is; without one and with no hatch
// running, MinValue makes the elapsed time huge; with a hatch running, the start becomes now and
// the saved duration runs again in full.
void EggHatchButton::Start() {
    ReadStoredHatch();
    if (engine::DateTime::TryParseExact(startTimeText, kDateFormat, startTime)) return;
    startTime = engine::DateTime::MinValue;
    if (!HatchingAnEgg()) return;
    // A start that cannot be read would make the hatch end at once: the hatch starts over.
    engine::Debug::LogError("EggHatchButton: the stored hatch start \"" + startTimeText +
                            "\" is not a date; the hatch starts again now", this);
    startTime = engine::DateTime::Now();
    StoreStartTime();
    ReadStoredHatch();
}

void EggHatchButton::Update() { RefreshTimer(); }

// The event is static and outlives the scene, so a subscription left behind would call a destroyed
// button.
void EggHatchButton::OnDestroy() { EggHatch::onEggStartedHatching.UnsubscribeAll(this); }

// Remaining time is the duration minus the time since the start: 60 seconds begun at 12:00:00
// leave 15 at 12:00:45 and 0 at 12:01:00, when the button unlocks. Nothing is counted per frame,
// so time with the game closed counts too.
void EggHatchButton::RefreshTimer() {
    activeDuration = storedDuration;
    remainingSeconds = activeDuration - (engine::DateTime::Now() - startTime).TotalSeconds();
    const bool done = remainingSeconds <= 0;
    if (remainingText) remainingText->set_text(done ? std::string("HATCH") : FormatRemaining(remainingSeconds));
    if (hatchbtn) hatchbtn->set_interactable(done);
}

void EggHatchButton::OnEggStartedHatching(EggHatch* egg) {
    if (!egg) return;
    startTime = engine::DateTime::Now();
    activeDuration = egg->_hatchDuration;
    StoreStartTime();
    engine::PlayerPrefs::SetFloat(kDurationKey, static_cast<float>(activeDuration));
    if (remainingText) remainingText->gameObject()->SetActive(true);
    if (eggDisplay) eggDisplay->set_alpha(1);
    SetHatchingAnEgg(true);
    // An egg that is flagged as holding a creature but has none assigned is stored as empty.
    Animal* inside = egg->containsAnimal ? egg->unlockAnimal.get() : nullptr;
    SetHatchingAnimalType(inside ? inside->type : std::string(kEmptyEgg));
    SetHatchingAnimalLvl(egg->animalUnlockLevel);
    // RefreshTimer overwrites activeDuration with storedDuration on each frame. Without this
    // reading the new egg would run on the duration of the previous one.
    ReadStoredHatch();
}

// Ends the hatch and shows its result. Clearing the flag first lets eggs be offered again;
// creature id and level stay saved and are read afterwards. Only a known, still untamed creature
// opens the taming panel: an empty egg, an unknown id and a creature already tamed all end at the
// empty-egg popup.
void EggHatchButton::OnClickHatchFinished() {
    SetHatchingAnEgg(false);
    if (eggDisplay) eggDisplay->set_alpha(0);
    Haptics::Play(HapticPreset::MediumImpact);
    const std::string kind = HatchingAnimalType();
    if (kind != kEmptyEgg) {
        Animal* found = nullptr;
        if (const SquadManager* squad = SquadManager::instance.get())
            for (const auto& definition : squad->list)
                if (definition && definition->type == kind) {
                    found = definition.get();
                    break;
                }
        if (!found) engine::Debug::LogError("EggHatchButton: no creature has the hatched id \"" + kind + "\"", this);
        if (found && !found->IsTamed()) {
            if (UIAnimalTamed* panel = UIAnimalTamed::instance.get()) panel->Show(found, HatchingAnimalLvl());
            return;
        }
    }
    if (EmptyEggPopup* popup = EmptyEggPopup::instance.get()) popup->Show();
}

ENGINE_REGISTER(EggHatch, "Glimmora.EggHatch", engine::MonoBehaviour) {
    type.Field("id", &EggHatch::id)
        .Field("onboardingWorldSpaceUI", &EggHatch::onboardingWorldSpaceUI)
        .Field("_hatchDuration", &EggHatch::_hatchDuration)
        .Field("egg", &EggHatch::egg)
        .Field("onCollectParticles", &EggHatch::onCollectParticles)
        .Field("containsAnimal", &EggHatch::containsAnimal)
        .Field("unlockAnimal", &EggHatch::unlockAnimal)
        .Field("animalUnlockLevel", &EggHatch::animalUnlockLevel);
}
// currentEgg is not registered here or for HatchPopup, since Offer and Open set it while the game
// runs.
ENGINE_REGISTER(EggPrompt, "Glimmora.EggPrompt", UIPanel) { RegisterUIPanelFields<EggPrompt>(type); }
ENGINE_REGISTER(HatchPopup, "Glimmora.HatchPopup", UIPanel) { RegisterUIPanelFields<HatchPopup>(type); }
// Only the three scene references are registered; the timer's values come from PlayerPrefs through
// ReadStoredHatch.
ENGINE_REGISTER(EggHatchButton, "Glimmora.EggHatchButton", engine::MonoBehaviour) {
    type.Field("eggDisplay", &EggHatchButton::eggDisplay)
        .Field("hatchbtn", &EggHatchButton::hatchbtn)
        .Field("remainingText", &EggHatchButton::remainingText);
}
