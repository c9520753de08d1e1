/*
 * Turns input the player carries into output, limited by what one portal still lacks. Awake swaps
 * the authored recipes for portal-bound ones; Start fills the labels, schedules the unlock and
 * listens for removals from the building's stock. A deposit moves the missing input from the
 * player into that stock, crafts whole batches and credits the output to the player, while the
 * labels follow on timers. The removals this causes schedule a refresh that switches between the
 * craft display and the crafted prompt.
 */
#include "production/crafting/PortalCraftBuilding.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/diag/Debug.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "production/effects/HarvestEffects.h"
#include "production/portals/Portal.h"
#include "production/resources/ResourceValueFactors.h"

ENGINE_REGISTER(PortalCraftBuilding, "PortalCraftBuilding", CraftBuilding) {
    type.Field("buildingTitleLabel", &PortalCraftBuilding::buildingTitleLabel)
        .Field("craftedPromptTitle", &PortalCraftBuilding::craftedPromptTitle)
        .Field("portalBuilding", &PortalCraftBuilding::portalBuilding)
        .Field("craftDisplay", &PortalCraftBuilding::craftDisplay)
        .Field("craftedPrompt", &PortalCraftBuilding::craftedPrompt);
}

namespace {

constexpr float kPortalDepositGuardSeconds = 10;
constexpr float kMixSeconds = 1.5f;
constexpr float kRefreshAfterRemovalSeconds = 2.5f;

std::string Cased(std::string text, bool upper) {
    std::transform(text.begin(), text.end(), text.begin(), [upper](unsigned char c) {
        return static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    });
    return text;
}

}  // namespace

// ---- Recipe --------------------------------------------------------------------------------------------

void TTACraftable::AddDepositStation(CraftBuilding* owner) {
    // Deposit is not virtual, so the station is bound here: in this scope the name means the
    // portal version, while a binding made in the base would run the base craft cycle.
    AddStation(owner, [this](CharacterBase* character) { Deposit(character); });
}

// Multiplies the outputs neither delivered nor carried by the input per output, then takes off the
// input already in stock. With 10 outstanding, 3 carried, 2 input per output and 4 held it gives 2
// * (10 - 3) - 4 = 10. A negative result becomes 0, and so does an input that no recipe uses.
int TTACraftable::GetNeededInput(const ResourceReference& input) const {
    if (!portal || !building || !building->inventory) return 0;
    const int outstanding = portal->GetRemaining(outputResource);
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    const int carried = player && player->inventory ? player->inventory->GetAmount(outputResource) : 0;
    int perUnit = 0;
    for (const auto& recipe : building->craftables)
        if (recipe && recipe->inputResource.resource.type == input.type) {
            perUnit = recipe->inputResource.amount;
            break;
        }
    const int held = building->inventory->GetAmount(input);
    return std::max(0, perUnit * (outstanding - carried) - held);
}

std::vector<ResourceTransfer> TTACraftable::GatherDeposits(CharacterBase* character) {
    std::vector<ResourceTransfer> deposits;
    if (!character || !character->inventory) return deposits;
    for (const ResourceInventoryItem& held : character->inventory->GetItems()) {
        if (held.resource.type != inputResource.resource.type) continue;
        // The stock does not change during this loop, so GetNeededInput would report the same need
        // again and a second entry of the type would claim it twice.
        if (std::any_of(deposits.begin(), deposits.end(),
                        [&](const ResourceTransfer& t) { return t.resource.type == held.resource.type; }))
            continue;
        const int amount = std::min(held.amount, GetNeededInput(held.resource));
        if (amount > 0) deposits.emplace_back(held.resource, amount);
    }
    return deposits;
}

void TTACraftable::Deposit(CharacterBase* character) {
    if (!isUnlocked || SinceInit() < kPortalDepositGuardSeconds || !IsPlayer(character) || !building ||
        !building->inventory || !character->inventory)
        return;
    TakeStoredInput(character);
    std::vector<ResourceTransfer> deposits = GatherDeposits(character);
    if (deposits.empty()) {
        GiveOutputs(0.2f, 0);
        return;
    }
    ResourceInventory& stock = *building->inventory;
    for (const ResourceTransfer& deposit : deposits)
        if (deposit.amount > 0) stock.Add(deposit.resource, deposit.amount);
    character->inventory->RemoveMany(deposits, building->transform()->position(), true);
    if (inputResource.amount <= 0) return;
    // Integer division keeps whole batches only: 7 in stock at 2 each gives 3 batches, so 6 units
    // are removed at the end and 1 stays for the next deposit.
    const int batches = stock.GetAmount(inputResource.resource) / inputResource.amount;
    if (batches == 0) return;
    stock.Add(outputResource, batches);
    // The labels share about 1.5 s, so 3 units leave 0.5 s apart. The first waits 2 s, longer than
    // the 1.5 s of the mix animation.
    GiveOutputs(1.5f / static_cast<float>(batches), 2);
    if (building->modelAnimator && !animationSequence.empty()) {
        building->modelAnimator->SetBool("Mix", true);
        engine::Ref<engine::Animator> animator = building->modelAnimator;
        DelayedInvoker::Schedule([animator] {
            if (animator) animator->SetBool("Mix", false);
        }, kMixSeconds);
    }
    stock.RemoveMany({ResourceTransfer(inputResource.resource, batches * inputResource.amount)});
}

void TTACraftable::GiveOutputs(float interval, float delay) {
    if (!building || !building->inventory || building->inventory->GetItems().empty()) return;
    PlayerCharacterBase* player = PlayerCharacterBase::localPlayer.get();
    if (!player || !player->inventory) return;
    std::vector<ResourceTransfer> handed;
    const engine::Vector3 from = building->transform()->position();
    int k = 0;
    for (const ResourceInventoryItem& held : building->inventory->GetItems()) {
        if (held.resource.type != outputResource.type || held.amount == 0) continue;
        handed.emplace_back(held);
        // These are copies because the lambda runs after RemoveMany below has taken the entry out
        // of the stock, when a reference to held would dangle.
        const ResourceReference resource = held.resource;
        const int units = held.amount;
        // The labels start after the delay and spread the units over the interval.
        DelayedInvoker::Schedule([resource, units, from, interval] {
            for (int i = 0; i < units; ++i) {
                DelayedInvoker::Schedule([resource, from] {
                    engine::Debug::Log("made item");
                    // The player is looked up as each label starts, so the label flies to where
                    // the player stands at that moment.
                    PlayerCharacterBase* target = PlayerCharacterBase::localPlayer.get();
                    if (!target) return;
                    HarvestEffects::FlyResourceLabel(resource, 1, from, target->transform()->position(), 2, nullptr,
                                                     false);
                }, static_cast<float>(i) * interval);
            }
        }, delay + static_cast<float>(k) * 0.2f);
        ++k;
    }
    // The goods are the player's at once, so a scene change before the labels land loses none.
    for (const ResourceTransfer& transfer : handed) player->inventory->Add(transfer.resource, transfer.amount);
    // Removal waits until the loop is over, because it erases entries of the list being walked. It
    // raises onItemRemoved, on which Start schedules the prompt refresh.
    building->inventory->RemoveMany(handed);
}

// ---- Building ------------------------------------------------------------------------------------------

std::string PortalCraftBuilding::Pluralize(const std::string& text, bool upper) {
    // Testing the lower-case copy lets a final capital S count too: Plank becomes PLANKS or
    // Planks, Glass becomes GLASS or stays Glass.
    const std::string lower = Cased(text, false);
    if (!lower.empty() && lower.back() == 's') return upper ? Cased(text, true) : text;
    return upper ? Cased(text, true) + "S" : text + "s";
}

void PortalCraftBuilding::Awake() {
    CraftBuilding::Awake();
    // Each authored recipe is rebuilt as a TTACraftable, since the portal limit sits in that
    // class. Null entries are dropped, which lets Start read craftables.front() without a null
    // test.
    std::vector<std::shared_ptr<Craftable>> authored = std::move(craftables);
    craftables.clear();
    for (const auto& recipe : authored) {
        if (!recipe) continue;
        auto copy = std::make_shared<TTACraftable>();
        recipe->CopyAuthoredTo(*copy);
        copy->portal = portalBuilding;
        craftables.push_back(std::move(copy));
    }
}

void PortalCraftBuilding::Start() {
    CraftBuilding::Start();
    if (!craftables.empty()) {
        const Resource* output = ResourceValueFactors::FindResourceById(craftables.front()->outputResource.type);
        const std::string name = output ? output->name() : std::string();
        if (buildingTitleLabel) buildingTitleLabel->set_text(Pluralize(name, true));
        if (craftedPromptTitle)
            craftedPromptTitle->set_text("Required " + Pluralize(name, false) + " crafted for portal!");
    }
    RefreshAffordablePrompt();
    engine::Ref<PortalCraftBuilding> self(this);
    removedSubscription_ = inventory->onItemRemoved.Subscribe(this, [self](ResourceTransfer) {
        DelayedInvoker::Schedule([self] {
            if (self) self->RefreshAffordablePrompt();
        }, kRefreshAfterRemovalSeconds);
    });
    for (const auto& recipe : craftables) {
        // The unlock comes from a scheduled call; until it runs, Deposit goes by the isUnlocked
        // value copied in Awake. The weak pointer keeps the pending call from prolonging the
        // recipe's life.
        std::weak_ptr<Craftable> unlock = recipe;
        DelayedInvoker::Schedule([unlock] {
            if (auto target = unlock.lock()) {
                target->isUnlocked = true;
                target->SaveUnlock();
            }
        }, 0);
    }
}

// One recipe that still needs input keeps the craft display on; otherwise the crafted prompt
// shows. Outputs the player carries count as made, so with 5 outstanding and 5 carried the prompt
// appears before anything is delivered.
void PortalCraftBuilding::RefreshAffordablePrompt() {
    bool needed = false;
    for (const auto& recipe : craftables) {
        auto* portalRecipe = dynamic_cast<TTACraftable*>(recipe.get());
        if (portalRecipe && portalRecipe->GetNeededInput(portalRecipe->inputResource.resource) > 0) needed = true;
    }
    if (craftedPrompt) craftedPrompt->SetActive(!needed);
    if (craftDisplay) craftDisplay->SetActive(needed);
}
