/*
 * Builds the creature encyclopedia as nested lists and ties the screen to the squad's health.
 * CreatureList makes one CreatureTypeGrid for each creature type, the grid makes one CreatureCard
 * for each creature of that type, and a card opens CreatureInfoOverlay. Lists and grids are
 * rebuilt from hidden templates rather than updated, so a card is filled once and thrown away at
 * the next change. EncyclopediaScreen keeps its close button locked while no squad helper is
 * standing, and sells a revive of all creatures for a video or for money.
 */
#include "creatures/encyclopedia/EncyclopediaScreen.h"

#include <cmath>

#include "ads/core/AdsManager.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/combat/HealthComponent.h"
#include "characters/helpers/AICharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/encyclopedia/CreatureInfoOverlay.h"
#include "creatures/encyclopedia/GroupedListBuilder.h"
#include "creatures/screens/SquadPanel.h"
#include "creatures/screens/SquadSlotGrid.h"
#include "creatures/squad/AnimalHealthDatabase.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/text/TextFormat.h"
#include "foundation/effects/Haptics.h"
#include "progression/balance/GlimmoraSettings.h"
#include "progression/economy/Wallet.h"
#include "progression/achievements/AchievementsOnboarding.h"
#include "progression/onboarding/OnboardingEncyclopedia.h"

namespace {

// Nearest integer, halves to even.
std::string RoundedText(double value) { return std::to_string(static_cast<long long>(std::nearbyint(value))); }

// Used at each opening and closing of the screen, so that the detail view of an earlier visit is
// not left in front.
void HideOverlayInstant() {
    if (CreatureInfoOverlay* overlay = CreatureInfoOverlay::instance.get()) overlay->HideInstant();
}

}  // namespace

// ---- CreatureCard --------------------------------------------------------------------------------

void CreatureCard::OnDestroy() {
    // Cards are destroyed at each rebuild; only the one that holds FirstCard may clear it, or a
    // later card's end would wipe a valid reference.
    if (FirstCard.get() == this) FirstCard = nullptr;
}

void CreatureCard::Refresh(Animal* animal) {
    // The first card to be refreshed takes the place, even if it gets no creature.
    if (!FirstCard) FirstCard = this;
    if (!animal) return;
    const bool tamed = animal->IsTamed();
    const AnimalHealthDatabase* database = AnimalHealthDatabase::instance();
    if (animalName) animalName->set_text(tamed ? animal->type : "???");
    // Attack and health show "-" for an untamed creature, and attack also when no settings exist;
    // the defense value is shown either way.
    if (attackStat) {
        const GlimmoraSettings* settings = GlimmoraSettings::instance();
        attackStat->set_text(tamed && settings ? engine::StringFormat("{0}", settings->GetDamageForLevel(animal->GetLevel()))
                                               : std::string("-"));
    }
    if (defenseStat) defenseStat->set_text(RoundedText(animal->GetMaxHealth()));
    if (icon) {
        icon->set_sprite(animal->Icon.get());
        icon->set_color(tamed ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1});
    }
    if (deadOverlay) deadOverlay->SetActive(database && database->IsKnockedOut(animal));
    if (health) {
        // The cached health is a fraction shown as a percentage: 0.756 gives 75.6 and reads "76".
        // Without a database the creature counts as full, "100".
        const double cached = database ? database->GetCachedHealth(animal) : 1.0;
        health->set_text(tamed ? RoundedText(cached * 100) : std::string("-"));
    }
    if (lockedOverlay) lockedOverlay->SetActive(!tamed);
    // Adds a listener without removing earlier ones, so a card should be refreshed only once, as
    // CreatureTypeGrid does with its fresh copies. A second call would open the overlay twice per
    // click.
    if (infobutton) infobutton->onClick.AddListener(this, [this] { OnInfoClicked(); });
    // Levels are stored from 0, so level 0 reads "Lvl 1".
    if (level) level->set_text("Lvl " + std::to_string(animal->GetLevel() + 1));
    Creature = animal;
}

// Does nothing on an untamed creature's card. The event is raised before the overlay opens, and
// also when there is no overlay.
void CreatureCard::OnInfoClicked() {
    Animal* animal = Creature.get();
    if (!animal || !animal->IsTamed()) return;
    onInfoOpen.Raise(animal);
    if (CreatureInfoOverlay* overlay = CreatureInfoOverlay::instance.get()) {
        overlay->Show();
        overlay->Refresh(animal);
    }
}

// ---- CreatureTypeGrid ----------------------------------------------------------------------------

void CreatureTypeGrid::Awake() {
    // The template serves only as a source for copies; Refresh activates each copy once it is
    // filled.
    if (animalSlotTemplate) animalSlotTemplate->gameObject()->SetActive(false);
}

void CreatureTypeGrid::Start() {
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance())
        database->pnReviveEvent.Subscribe(this, [this] { OnRevived(); });
}

void CreatureTypeGrid::OnDestroy() {
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->pnReviveEvent.UnsubscribeAll(this);
}

// Rebuilds the whole grid, as the cards do not follow health changes themselves. A grid that has
// not been given a type has nothing to rebuild.
void CreatureTypeGrid::OnRevived() {
    if (AnimalType* kind = currentType.get()) Refresh(kind);
}

// Removes the old cards before any of the checks, so a null type leaves an empty grid.
void CreatureTypeGrid::Refresh(AnimalType* kind) {
    currentType = kind;
    for (const auto& card : cards)
        if (CreatureCard* old = card.get()) engine::Object::Destroy(old->gameObject());
    cards.clear();
    if (!kind) return;
    if (title) title->set_text(kind->type + " type");
    const std::vector<Animal*> creatures = SquadManager::GetAnimalsOfType(AnimalTypeReference(kind->type));
    if (!gridBuilder || !animalSlotTemplate) return;
    const std::vector<engine::GameObject*> copies =
        gridBuilder->Build(animalSlotTemplate->gameObject(), static_cast<int>(creatures.size()), 0);
    // Both sizes bound the loop, so a builder that returns more or fewer copies than asked for
    // cannot lead past either list. Copies without a creature are not activated here.
    for (size_t i = 0; i < copies.size() && i < creatures.size(); ++i) {
        CreatureCard* card = copies[i]->GetComponent<CreatureCard>();
        if (!card) continue;
        card->Refresh(creatures[i]);
        copies[i]->SetActive(true);
        cards.push_back(card);
    }
    // Done after the build, because copies added later could otherwise come behind it in the
    // sibling order.
    if (fadeGraphic) fadeGraphic->transform()->SetAsLastSibling();
}

// ---- CreatureList --------------------------------------------------------------------------------

void CreatureList::Awake() {
    if (listItemTemplate) listItemTemplate->gameObject()->SetActive(false);
}

// Rebuilds whenever the list is enabled, so creatures tamed or levelled up since the last visit
// show correctly.
void CreatureList::OnEnable() { Refresh(); }

// The old grids go first, so with no type database the list ends up empty rather than outdated.
void CreatureList::Refresh() {
    for (const auto& grid : grids)
        if (CreatureTypeGrid* old = grid.get()) engine::Object::Destroy(old->gameObject());
    grids.clear();
    auto* database = AnimalTypeDatabase::instance();
    if (!database || !listItemTemplate) return;
    for (const auto& kind : database->list)
        if (kind) AddGrid(kind.get());
}

// Needs listItemTemplate to be set, which Refresh has tested, and a CreatureTypeGrid on its
// object. The copy is filled before it is activated, so it does not appear half built.
void CreatureList::AddGrid(AnimalType* kind) {
    engine::GameObject* source = listItemTemplate->gameObject();
    engine::GameObject* copy = engine::Object::Instantiate(source, source->transform()->parent());
    // Gives the copy unit scale, whatever scale the template has.
    copy->transform()->set_localScale({1, 1, 1});
    auto* grid = copy->GetComponent<CreatureTypeGrid>();
    grid->Refresh(kind);
    copy->SetActive(true);
    grids.push_back(grid);
}

// ---- EncyclopediaScreen --------------------------------------------------------------------------

void EncyclopediaScreen::Awake() {
    Instance = this;
    UIPanel::Awake();
    // The event is static, so OnDestroy has to remove this subscription or it would call a
    // destroyed screen.
    SquadManager::onSquadChanged.Subscribe(this, [this] { UpdateCloseButton(); });
}

// A revive announced by the health database closes the screen at once, wherever the revive came
// from.
void EncyclopediaScreen::Start() {
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance())
        database->pnReviveEvent.Subscribe(this, [this] { HideInstant(); });
}

void EncyclopediaScreen::OnDestroy() {
    SquadManager::onSquadChanged.UnsubscribeAll(this);
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->pnReviveEvent.UnsubscribeAll(this);
}

// The squad slots are refreshed and onShown is set before the base Show, so both are ready when
// the panel appears.
void EncyclopediaScreen::Show() {
    if (SquadSlotGrid* grid = list.get()) grid->Refresh();
    onShown = [] { OnboardingEncyclopedia::StartSelectionOnboarding(); };
    UIPanel::Show();
    Haptics::Play(HapticPreset::LightImpact);
    HideOverlayInstant();
    onScreenOpen.Raise();
}

// Does not start the achievements onboarding itself: that waits for OnHideAnimationFinished, when
// the panel is out of the way.
void EncyclopediaScreen::Hide() {
    UIPanel::Hide();
    if (SquadPanel* squadPanel = SquadPanel::instance.get()) squadPanel->Refresh();
    HideOverlayInstant();
    Haptics::Play(HapticPreset::LightImpact);
}

// The way out without an animation, so it starts the achievements onboarding directly. The squad
// panel is refreshed here as in Hide, since the squad may have changed while the screen was open.
void EncyclopediaScreen::HideInstant() {
    UIPanel::HideInstant();
    HideOverlayInstant();
    Haptics::Play(HapticPreset::LightImpact);
    if (SquadPanel* squadPanel = SquadPanel::instance.get()) squadPanel->Refresh();
    AchievementsOnboarding::TryStartOnboarding();
}

void EncyclopediaScreen::OnHideAnimationFinished() {
    UIPanel::OnHideAnimationFinished();
    AchievementsOnboarding::TryStartOnboarding();
}

// Counts helpers with health above zero: of two helpers at 0 and 12 one stands, and the button
// unlocks. With no squad manager the count is 0 and it stays locked. Runs when the squad changes.
void EncyclopediaScreen::UpdateCloseButton() {
    int standing = 0;
    if (const SquadManager* squad = SquadManager::instance.get())
        for (AICharacter* helper : squad->GetHelpers())
            if (helper && helper->Health && helper->Health->health > 0) ++standing;
    SetCloseEnabled(standing > 0);
}

void EncyclopediaScreen::SetCloseEnabled(bool enabled) {
    if (closeBtnImg) closeBtnImg->set_color(enabled ? activeColor : lockedColor);
    if (closeButton) closeButton->set_enabled(enabled);
}

void EncyclopediaScreen::OnClickReviveRV() {
    // The video may end after the screen is destroyed; the reference then yields null and the
    // result is dropped.
    engine::Ref<EncyclopediaScreen> self = this;
    AdsManager::ShowRewarded(AdVariantReference("RV_EncyclopediaRevive"), [self](bool success) {
        if (EncyclopediaScreen* screen = self.get()) screen->OnReviveResult(success);
    }, "");
}

// An unsuccessful video changes nothing and leaves the screen open.
void EncyclopediaScreen::OnReviveResult(bool success) {
    if (!success) return;
    ReviveAllHelpers();
    HideInstant();
}

// Revives in two places: the helpers through the squad manager, and the creatures' health through
// the database. Doing one alone could leave the two at odds.
void EncyclopediaScreen::ReviveAllHelpers() {
    if (SquadManager* squad = SquadManager::instance.get()) squad->ReviveHelpers();
    if (AnimalHealthDatabase* database = AnimalHealthDatabase::instance()) database->ReviveAll();
}

// The price is a share of the money held now, not a fixed sum: with 2000 and a percentage of 25 it
// is 500. A share above 100 gives a price that cannot be paid, and the method returns with nothing
// changed. The player, the money and the settings must all exist, or the click has no effect.
void EncyclopediaScreen::OnClickPurchaseRevive() {
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const GlimmoraSettings* settings = GlimmoraSettings::instance();
    if (!player || !player->currencies || !player->currencies->money || !settings) return;
    const auto& money = player->currencies->money;
    const double cost = money->Amount() * (static_cast<double>(settings->reviveAllCostPercentage) / 100.0);
    if (!money->HasAtLeast(cost)) return;
    // Payment comes after the last check that can refuse, so money is not taken without the revive
    // being called.
    money->Subtract(cost, false, false);
    ReviveAllHelpers();
    HideInstant();
}

// Creature is not registered; Refresh assigns it last, and OnInfoClicked reads it from there.
ENGINE_REGISTER(CreatureCard, "Glimmora.CreatureCard", engine::MonoBehaviour) {
    type.Field("onboardingMaskTarget", &CreatureCard::onboardingMaskTarget)
        .Field("animalName", &CreatureCard::animalName)
        .Field("level", &CreatureCard::level)
        .Field("attackStat", &CreatureCard::attackStat)
        .Field("defenseStat", &CreatureCard::defenseStat)
        .Field("lockedOverlay", &CreatureCard::lockedOverlay)
        .Field("icon", &CreatureCard::icon)
        .Field("health", &CreatureCard::health)
        .Field("deadOverlay", &CreatureCard::deadOverlay)
        .Field("infobutton", &CreatureCard::infobutton);
}
// The type and the cards are left out, as Refresh creates that state anew.
ENGINE_REGISTER(CreatureTypeGrid, "Glimmora.CreatureTypeGrid", engine::MonoBehaviour) {
    type.Field("title", &CreatureTypeGrid::title)
        .Field("animalSlotTemplate", &CreatureTypeGrid::animalSlotTemplate)
        .Field("gridBuilder", &CreatureTypeGrid::gridBuilder)
        .Field("fadeGraphic", &CreatureTypeGrid::fadeGraphic);
}
ENGINE_REGISTER(CreatureList, "Glimmora.CreatureList", engine::MonoBehaviour) {
    type.Field("listItemTemplate", &CreatureList::listItemTemplate);
}
ENGINE_REGISTER(EncyclopediaScreen, "Glimmora.EncyclopediaScreen", UIPanel) {
    RegisterUIPanelFields<EncyclopediaScreen>(type);
    type.Field("closeBtnImg", &EncyclopediaScreen::closeBtnImg)
        .Field("closeButton", &EncyclopediaScreen::closeButton)
        .Field("activeColor", &EncyclopediaScreen::activeColor)
        .Field("lockedColor", &EncyclopediaScreen::lockedColor)
        .Field("list", &EncyclopediaScreen::list);
}

namespace {
// A new run starts from the process-start values.
ENGINE_RUN_RESET([] {
    // Drops the card of the previous run, so the first card refreshed in the new one takes the
    // place.
    CreatureCard::FirstCard = {};
});
}  // namespace
