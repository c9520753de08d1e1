/*
 * Runs a tile's cycle: Update adds units until the tile is full, the action station opens,
 * harvesting removes units, and an emptied tile waits out a pause before producing again. The
 * state, producedAmount and productionEnabled together decide which part of the cycle is live. A
 * plain tile gives units from OnHarvestHit, called by the station; a crop tile hides crops near
 * the active user from its own Update. Both give the units out through GiveHarvest and finish with
 * EndHarvest and then CompleteHarvest. Enabled tiles are listed in the shared
 * ResourceTile::objects.
 */
#include "production/tiles/ResourceTile.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/diag/Debug.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/audio/SimpleSoundManager.h"
#include "foundation/effects/Haptics.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "foundation/util/SceneObjectUtils.h"
#include "production/effects/HarvestEffects.h"
#include "production/inventory/ResourceInventory.h"
#include "production/portals/Portal.h"
#include "progression/balance/GlimmoraSettings.h"

ENGINE_REGISTER(ResourceTile, "ResourceTile", engine::MonoBehaviour) {
    type.Field("resourceType", &ResourceTile::resourceType)
        .Field("maxProduction", &ResourceTile::maxProduction)
        .Field("timeToMaxProduction", &ResourceTile::timeToMaxProduction)
        .Field("minHarvestYield", &ResourceTile::minHarvestYield)
        .Field("maxHarvestYield", &ResourceTile::maxHarvestYield)
        .Field("timeToProductionAfterHarvest", &ResourceTile::timeToProductionAfterHarvest)
        .Field("defaultHarvestPoint", &ResourceTile::defaultHarvestPoint)
        .Field("productionAnimation", &ResourceTile::productionAnimation)
        .Field("harvestAnimation", &ResourceTile::harvestAnimation)
        .Field("UIHarvestPrompt", &ResourceTile::UIHarvestPrompt)
        .Field("characterHarvestAnimation", &ResourceTile::characterHarvestAnimation)
        .Field("onCompleteIcon", &ResourceTile::onCompleteIcon);
}

ENGINE_REGISTER(CropTile, "CropTile", ResourceTile) {
    type.Field("crops", &CropTile::crops)
        .Field("harvestReach", &CropTile::harvestReach)
        .Field("cropModelPosOffset", &CropTile::cropModelPosOffset);
}

namespace {

constexpr const char* kPromptIconPath = "TileUnlockCost/Panel/Icon";
// Seconds of pause for one standard harvest: 10 at tier fraction 0, rising by kPauseTierRange to
// 50 at fraction 1.
constexpr float kPauseBase = 10;
constexpr float kPauseTierRange = 40;
constexpr float kCropSlowdown = 0.75f;
constexpr float kCropGrowSeconds = 0.5f;
constexpr float kCropRefitDelay = 3;
constexpr float kCropRestDepth = 0.35f;
const engine::Vector3 kCropFitSize{0.65f, 2, 0.65f};

bool IsPortalComplete() {
    // Having no end portal counts as not complete here, so the prompt keeps its resource icon.
    const Portal* portal = Portal::EndPortal.get();
    return portal && portal->HasAllInputs();
}

}  // namespace

// ---- ResourceTile ---------------------------------------------------------------------------------

int ResourceTile::FittingYield(const CharacterBase* character, const ResourceReference& resource, int yield) {
    // Without a backpack the answer is 0, which callers treat like a full one: no unit leaves the
    // tile.
    if (!character || !character->inventory) return 0;
    return character->inventory->GetAddableAmount(resource, yield);
}

void ResourceTile::Awake() {
    actionStation = gameObject()->AddComponent<ActionStation>();
    // The station and the portal events keep these callbacks, so they hold a Ref and test it
    // instead of trusting a raw this pointer that may be gone.
    engine::Ref<ResourceTile> self(this);
    actionStation->SetAction(StationAction::HARVEST, characterHarvestAnimation, false)
        ->SetAnimationHitHandler([self](CharacterBase* c) {
            if (self) self->OnHarvestHit(c);
        })
        ->SetHitAnimationSpeedGetter([self](CharacterBase* c) { return self ? self->GetHarvestAnimationSpeed(c) : 1.0f; })
        ->SetAllowUseCheck([self](CharacterBase* c) { return self && self->CanCharacterUse(c); })
        ->AddBeginEndHandlers(nullptr, [self](CharacterBase* c) {
            if (self) self->OnStationUseEnded(c);
        });
    // Stays closed until Update has filled the tile and activates it.
    actionStation->SetActive(false);
    SubscribePortalEvents();
}

void ResourceTile::SubscribePortalEvents() {
    // The portal events are static and outlive the tile, which is why both handles are stored and
    // given back in OnDestroy.
    engine::Ref<ResourceTile> self(this);
    onboardedSubscription_ = Portal::onResourceOnboarded.Subscribe(this, [self] {
        if (self) self->SetPromptVisible(true);
    });
    completedSubscription_ = Portal::onCompletedPortal.Subscribe(this, [self](Portal* portal) {
        if (self && portal && self->promptIcon) self->promptIcon->set_sprite(self->onCompleteIcon.get());
    });
}

void ResourceTile::OnDestroy() {
    Portal::onResourceOnboarded.Unsubscribe(onboardedSubscription_);
    Portal::onCompletedPortal.Unsubscribe(completedSubscription_);
}

void ResourceTile::Start() {
    const Resource* resource = resourceType.GetResource();
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    const float perHarvest = settings ? settings->numberResourcesPerHarvest : 15;
    // GetTierFraction is not limited: a tier of 27 gives 1.5, which would stretch the pause beyond
    // its 50 s rate.
    const float tierFraction = resource ? std::clamp(resource->GetTierFraction(), 0.0f, 1.0f) : 0.0f;
    // Replaces any value set on the field before. Ten units at fraction 0 give 10 / 15 × 10 = 6.67
    // s, and 15 units at fraction 1 give 50 s, when a harvest counts 15 units.
    timeToProductionAfterHarvest =
        (static_cast<float>(maxProduction) / perHarvest) * (kPauseBase + kPauseTierRange * tierFraction);

    if (UIHarvestPrompt) {
        if (engine::Transform* icon = UIHarvestPrompt->transform()->Find(kPromptIconPath))
            promptIcon = icon->gameObject()->GetComponent<engine::Image>();
        if (promptIcon && resource) promptIcon->set_sprite(resource->icon.get());
    }
    BuildHarvestPoints();
    BeginProduction();
    if (!Portal::IsDepositOnboarded()) SetPromptVisible(false);
    // A portal completed before this tile started has already raised its event, so the icon is set
    // here. It has to come after the resource icon above, which would overwrite it.
    if (IsPortalComplete() && promptIcon) promptIcon->set_sprite(onCompleteIcon.get());
}

void ResourceTile::OnEnable() {
    hasHarvestedThisResourceType = engine::PlayerPrefs::GetInt("harvested-" + resourceType.type, 0) == 1;
    // A Ref is listed on each enable and removed again by OnDisable, so the list holds enabled
    // tiles.
    objects.emplace_back(this);
    if (state == ResourceTileState::HARVESTING)
        RefreshHarvestAnimation();
    else
        RefreshProductionAnimation();
}

void ResourceTile::OnDisable() {
    // Sweeps out entries whose tile is gone as well as this one.
    std::erase_if(objects, [this](const engine::Ref<ResourceTile>& tile) { return !tile || tile.get() == this; });
}

void ResourceTile::BuildHarvestPoints() {
    harvestPoints.clear();
    // The tile's own transform stands in when no point is set, so the list has exactly one entry.
    harvestPoints.emplace_back(defaultHarvestPoint ? defaultHarvestPoint.get() : transform());
}

bool ResourceTile::CanCharacterUse(CharacterBase*) {
    const Portal* portal = Portal::EndPortal.get();
    // Use needs the introduction done and a portal that still lacks something; unlike the icon
    // check, no portal at all also means no.
    return Portal::IsDepositOnboarded() && portal && !portal->HasAllInputs();
}

float ResourceTile::GetHarvestAnimationSpeed(CharacterBase*) { return 1; }

void ResourceTile::SetPromptVisible(bool visible) {
    // A request to show is dropped until the introduction is done; the onboarding event then asks
    // again.
    if (UIHarvestPrompt) UIHarvestPrompt->SetActive(visible && Portal::IsDepositOnboarded());
}

void ResourceTile::BeginProduction() {
    // Runs from Start and again when the pause ends. lastProductionTime is left alone, so after a
    // pause longer than one interval of game time the first unit comes at the next Update.
    productionEnabled = true;
    SetPromptVisible(false);
    onBeginProduction.Raise();
    RefreshProductionAnimation();
}

void ResourceTile::Update() {
    // Also keeps maxProduction from being 0 in the division below, since a count of 0 has then
    // already reached it.
    if (state == ResourceTileState::HARVESTING || !productionEnabled || producedAmount >= maxProduction) return;
    const float now = engine::Time::time();
    // Ten units in 5 s give 0.5 s per unit, and the comparison is strict. One call adds at most
    // one unit, so a long frame is not made up for.
    if (now - lastProductionTime > timeToMaxProduction / static_cast<float>(maxProduction)) {
        lastProductionTime = now;
        ++producedAmount;
        ProduceUnit();
    }
    if (producedAmount >= maxProduction) {
        // The state changes before listeners run, and the station opens last, when the tile is
        // ready to be harvested.
        state = ResourceTileState::HARVESTING;
        SetPromptVisible(true);
        NotifyProductionComplete();
        if (actionStation) actionStation->Activate();
    }
}

void ResourceTile::ProduceUnit() {
    onProduce.Raise();
    RefreshProductionAnimation();
}

void ResourceTile::NotifyProductionComplete() { onProductionComplete.Raise(); }

void ResourceTile::OnHarvestHit(CharacterBase* character) {
    if (producedAmount > 0) {
        // Has to be tested before units are taken, so that it fires for the first hit on a full
        // tile and not for later ones.
        if (producedAmount >= maxProduction) onBeginHarvest.Raise();
        lastHarvestTime = engine::Time::time();
        // The integer Range excludes its upper bound, so the + 1 lets maxHarvestYield itself be
        // drawn; a draw of 5 with 3 left becomes 3.
        const int drawn = std::min(engine::Random::Range(minHarvestYield, maxHarvestYield + 1), producedAmount);
        // Only what the backpack takes leaves the tile; the rest stays for a later hit.
        const int taken = FittingYield(character, resourceType, drawn);
        if (character) character->FaceTowards(transform()->position());
        // A backpack with no room gets nothing: no effects, no count.
        if (taken <= 0) return;
        // Taken off before GiveHarvest, whose animation refresh reads the new amount. With 10
        // units, a draw of 5 and room for 3, the tile keeps 7 and the total grows by 3.
        producedAmount -= taken;
        if (const Resource* resource = resourceType.GetResource())
            resource->SetTotalHarvested(resource->GetTotalHarvested() + taken);
        GiveHarvest(taken);
        if (producedAmount > 0) return;
    }
    // Reached when the last unit went, or at once when the hit finds an empty tile.
    EndHarvest();
    CompleteHarvest();
}

void ResourceTile::EndHarvest() {
    // Closing the station releases its user, which runs the end handler. The fill is 0 by then, so
    // OnStationUseEnded logs nothing.
    if (actionStation) actionStation->SetActive(false);
    SetPromptVisible(false);
    state = ResourceTileState::PRODUCING;
    // PRODUCING alone would let Update add units right away; this flag holds it back for the
    // length of the pause.
    productionEnabled = false;
    engine::Ref<ResourceTile> self(this);
    // The delay runs in real time, so the pause passes even while the game's time scale is 0. The
    // tile may be destroyed meanwhile, hence the Ref.
    DelayedInvoker::Schedule(
        [self] {
            if (self) self->BeginProduction();
        },
        timeToProductionAfterHarvest);
}

void ResourceTile::CompleteHarvest() {
    SetPromptVisible(false);
    // Raised after EndHarvest, so listeners find the tile closed and back in PRODUCING.
    onHarvestComplete.Raise();
}

void ResourceTile::GiveHarvest(int amount) {
    // Callers must give out units before EndHarvest, because closing the station clears the user
    // read here. They have already fitted the amount to the backpack.
    CharacterBase* user = actionStation ? actionStation->GetActiveUser() : nullptr;
    if (!user) return;
    HarvestEffects::PlayHarvestParticle(user->GetRightHandPosition());
    if (user->inventory) user->inventory->Add(resourceType, amount, false);
    // Other characters can harvest too, and their hits must not shake the player's device.
    if (user == PlayerCharacterBase::localPlayer.get()) Haptics::Play(HapticPreset::LightImpact);
    if (SimpleSoundManager* sound = SimpleSoundManager::instance()) sound->PlayHarvest();
    onHarvest.Raise();
    RefreshHarvestAnimation();
}

float ResourceTile::FillFraction() const {
    // A tile without capacity reads as empty instead of dividing by zero.
    if (maxProduction <= 0) return 0;
    return std::clamp(static_cast<float>(producedAmount) / static_cast<float>(maxProduction), 0.0f, 1.0f);
}

void ResourceTile::RefreshProductionAnimation() {
    if (productionAnimation && maxProduction > 0) productionAnimation->SetProgress(FillFraction());
}

void ResourceTile::RefreshHarvestAnimation() {
    if (harvestAnimation && maxProduction > 0) harvestAnimation->SetProgress(FillFraction());
}

void ResourceTile::OnStationUseEnded(CharacterBase* character) {
    if (CharacterAnimator* animator = character ? character->animation.get() : nullptr) {
        animator->EndAction();
        animator->ReturnToMovement();
    }
    const float fill = FillFraction();
    // Only a partly harvested tile logs: 4 of 6 units gives 0.67, while an emptied tile gives 0
    // and an untouched one 1.
    if (state == ResourceTileState::HARVESTING && fill > 0 && fill < 1)
        engine::Debug::Log("user not finished harvesting", this);
}

// ---- CropTile ------------------------------------------------------------------------------------

void CropTile::Awake() {
    // Sets up its own station in place of the base version. There is no hit handler, because crops
    // are picked by distance in Update; begin and end handlers change the user's speed instead.
    actionStation = gameObject()->AddComponent<ActionStation>();
    engine::Ref<CropTile> self(this);
    actionStation->SetAction(StationAction::HARVEST, characterHarvestAnimation, false)
        ->AddBeginEndHandlers(
            [self](CharacterBase* c) {
                if (self) self->SlowUser(c);
            },
            [self](CharacterBase* c) {
                if (self) self->RestoreUserSpeed(c);
            })
        ->SetAllowUseCheck([self](CharacterBase* c) { return self && self->CanCharacterUse(c); });
    actionStation->SetActive(false);
}

void CropTile::SlowUser(CharacterBase* character) {
    if (character) character->speedModifier = kCropSlowdown;
}

void CropTile::RestoreUserSpeed(CharacterBase* character) {
    // Sets the normal speed outright and does not restore a remembered one.
    if (character) character->speedModifier = 1;
}

void CropTile::FitCropModel(engine::GameObject* crop, engine::GameObject* model) const {
    // Scaling is skipped while the tile is inactive in the hierarchy; the delayed refit from
    // OnEnable gives it another chance.
    if (gameObject()->activeInHierarchy()) SceneObjectUtils::ScaleToFit(model, kCropFitSize);
    SceneObjectUtils::PlaceOnPoint(model, crop->transform()->position() - engine::Vector3::up * kCropRestDepth);
}

void CropTile::Start() {
    // The base start comes first, so points, pause and crop visibility are settled before models
    // are added.
    ResourceTile::Start();
    const Resource* resource = resourceType.GetResource();
    engine::GameObject* modelTemplate = resource ? resource->worldModel.get() : nullptr;
    // Too few crops is reported but not fatal, since RefreshProductionAnimation stops at the
    // shorter of the two counts.
    if (static_cast<int>(crops.size()) < maxProduction)
        engine::Debug::LogError("A crop tile needs at least " + std::to_string(maxProduction) + " crops", this);
    if (!modelTemplate) return;
    for (const engine::Ref<engine::GameObject>& crop : crops) {
        if (!crop) continue;
        engine::GameObject* model = engine::Object::Instantiate(modelTemplate, crop->transform(), false);
        model->transform()->set_localPosition(engine::Vector3::zero);
        model->transform()->set_localScale(modelTemplate->transform()->localScale());
        FitCropModel(crop.get(), model);
        // The offset goes on last because FitCropModel places the model anew and would discard it.
        model->transform()->set_localPosition(model->transform()->localPosition() + cropModelPosOffset);
    }
}

void CropTile::OnEnable() {
    engine::Ref<CropTile> self(this);
    // Runs a few seconds after each enable and takes the first child as the model, so nothing else
    // may be put ahead of it under a crop.
    DelayedInvoker::Schedule(
        [self] {
            if (!self) return;
            for (const engine::Ref<engine::GameObject>& crop : self->crops)
                if (crop && crop->transform()->childCount() > 0)
                    self->FitCropModel(crop.get(), crop->transform()->GetChild(0)->gameObject());
        },
        kCropRefitDelay);
    ResourceTile::OnEnable();
}

void CropTile::BuildHarvestPoints() {
    harvestPoints.clear();
    for (const engine::Ref<engine::GameObject>& crop : crops)
        if (crop) harvestPoints.emplace_back(crop->transform());
}

void CropTile::BeginProduction() {
    ResourceTile::BeginProduction();
    // Picking erased the points one by one, so each new round lists all crops again.
    BuildHarvestPoints();
}

void CropTile::RefreshProductionAnimation() {
    // The index runs from 1 so that it compares directly with the unit count: 4 units show crops 1
    // to 4 and hide the rest.
    const int shown = std::min(maxProduction, static_cast<int>(crops.size()));
    for (int i = 1; i <= shown; ++i) {
        engine::GameObject* crop = crops[static_cast<size_t>(i - 1)].get();
        if (!crop) continue;
        // Whether the crop was hidden must be read before SetActive below changes it; a crop
        // already standing does not grow again.
        if (!crop->activeSelf())
            if (auto* grow = crop->GetComponent<BuildProgressAnimator>()) {
                engine::Ref<BuildProgressAnimator> animator(grow);
                TweenEngine::TweenLinear(kCropGrowSeconds, [animator](float t) {
                    if (animator) animator->SetProgress(t);
                });
            }
        crop->SetActive(producedAmount >= i);
    }
}

void CropTile::Update() {
    ResourceTile::Update();
    CharacterBase* user = actionStation ? actionStation->GetActiveUser() : nullptr;
    if (state != ResourceTileState::HARVESTING || !user) return;
    // The harvest multiplier widens the base reach: 0.5 at 122 % gives 0.61.
    const float reach = harvestReach * user->GetHarvestMultiplier(resourceType);
    const engine::Vector3 at = user->transform()->position();
    for (const engine::Ref<engine::GameObject>& crop : crops) {
        if (!crop || !crop->activeSelf() || producedAmount <= 0) continue;
        const engine::Vector3 position = crop->transform()->position();
        if (engine::Vector3::Distance(position, at) >= reach) continue;
        // A crop that the backpack cannot take stays standing.
        if (FittingYield(user, resourceType, 1) < 1) break;
        crop->SetActive(false);
        std::erase_if(harvestPoints, [&](const engine::Ref<engine::Transform>& point) {
            return point.get() == crop->transform();
        });
        // The count drops before GiveHarvest so that the harvest animation shows the new fill.
        --producedAmount;
        // Refreshes the harvest animation alone. RefreshProductionAnimation would show crops by
        // count, so after the second of three was picked it would bring that one back and hide the
        // third.
        GiveHarvest(1);
        if (user->animation) user->animation->PlayResourceAction(characterHarvestAnimation);
        HarvestEffects::PlayHarvestParticle(position);
    }
    // The loop can pick several crops in one call, so the end is tested once after it. The state
    // was HARVESTING on entry, so an emptied tile closes just once.
    if (producedAmount == 0) {
        EndHarvest();
        CompleteHarvest();
    }
}

namespace {
// A new run starts without the last run's scene objects and listeners.
ENGINE_RUN_RESET([] {
    ResourceTile::objects.clear();
    ResourceTile::onFirstResourceUnlock.Clear();
    ResourceTile::onPurchased.Clear();
});
}  // namespace
