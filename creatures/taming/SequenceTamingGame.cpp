/*
 * Drives the guessing duel as a chain of static events and callbacks. A tapped spot raises
 * onSpotSelected, which moves the marker and the tame item; ConfirmChoice then compares the pick
 * with the next step, passes the turn to the AI and starts a walk, and ResolveMove takes over on
 * arrival. FinishGame opens the panel for a win or a loss, and that panel calls EndGame to give
 * the cameras and the heads-up screen back. Turn, step index and selection are static, so spots
 * and game read the same values.
 */
#include "creatures/taming/SequenceTamingGame.h"

#include <cmath>

#include "characters/wild/DuelCreatureCharacter.h"
#include "characters/wild/WildCreatureCharacter.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/diag/Debug.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/text/TextFormat.h"
#include "foundation/scheduling/DelayedInvoker.h"
#include "foundation/scheduling/TweenEngine.h"
#include "world/hud/UIHUDScreen.h"

namespace {

// Exactly one of the two cameras is meant to render: gameOn picks the arena camera, otherwise the
// island one. A camera that is not set is skipped.
void SetCameras(engine::Camera* game, engine::Camera* island, bool gameOn) {
    if (island) island->set_enabled(!gameOn);
    if (game) game->set_enabled(gameOn);
}

}  // namespace

// ---- SequenceSpot --------------------------------------------------------------------------------

void SequenceSpot::Awake() {
    // The handlers are keyed by this spot, which is what lets OnDestroy remove them again.
    SequenceTamingGame::onGameStarted.Subscribe(this, [this] { HideMarker(); });
    SequenceTamingGame::onGameFinished.Subscribe(this, [](bool) {});
    onSpotSelected.Subscribe(this, [this](SequenceSpot* selected) { UpdateMarker(selected); });
}

// The events are static and outlive the spot, and the handlers capture it by raw pointer. Leaving
// one subscribed would make the next raise call into a destroyed object.
void SequenceSpot::OnDestroy() {
    SequenceTamingGame::onGameStarted.UnsubscribeAll(this);
    SequenceTamingGame::onGameFinished.UnsubscribeAll(this);
    onSpotSelected.UnsubscribeAll(this);
}

void SequenceSpot::OnPointerClick(engine::PointerEventData&) { OnTapped(); }

void SequenceSpot::OnTapped() {
    if (SequenceTamingGame::currentTurn != SequenceTamingGame::Turn::PLAYER) return;
    // Handlers run before currentSelected changes, so they must use the spot passed to them; the
    // static still holds the previous pick during the raise.
    onSpotSelected.Raise(this);
    currentSelected = this;
}

void SequenceSpot::HideMarker() {
    if (selectedMarker) selectedMarker->SetActive(false);
}

void SequenceSpot::UpdateMarker(SequenceSpot* selected) {
    // Each spot gets the same event and compares itself with the pick, so selecting one spot also
    // clears the marker of the one before.
    if (selectedMarker) selectedMarker->SetActive(selected == this);
}

// ---- SequenceTamingGame --------------------------------------------------------------------------

void SequenceTamingGame::Awake() {
    instance = this;
    if (gameCam) gameCam->set_enabled(false);
    SequenceSpot::onSpotSelected.Subscribe(this, [this](SequenceSpot* spot) { PlaceTameItem(spot); });
    // Scale zero keeps the item invisible while it stays active; PlaceTameItem relies on the same
    // trick.
    if (tameItem) tameItem->transform()->set_localScale(engine::Vector3::zero);
    if (tamingCharacter) tamingCharacter->gameObject()->SetActive(false);
    onTurnStarted.Subscribe(this, [this](Turn turn) { MoveCameraForTurn(turn); });
}

void SequenceTamingGame::OnDestroy() {
    SequenceSpot::onSpotSelected.UnsubscribeAll(this);
    onTurnStarted.UnsubscribeAll(this);
}

// Order matters here: the step index is reset and the creature placed before onGameStarted, and
// currentTurn is set before onTurnStarted so handlers read the new turn. The selection is not
// cleared, so a pick from an earlier game still counts until another spot is tapped.
void SequenceTamingGame::StartGame(const AnimalReference& creature) {
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->HideInstant();
    currentCreature = creature;
    SetCameras(gameCam.get(), mainCam.get(), true);
    stepIndex = 0;
    if (DuelCreatureCharacter* character = tamingCharacter.get()) {
        character->SetCreature(creature);
        if (slotCenter) character->Teleport(slotCenter->position());
    }
    onGameStarted.Raise();
    currentTurn = Turn::PLAYER;
    onTurnStarted.Raise(Turn::PLAYER);
    // Set last: a ConfirmChoice made from one of the start handlers of a first game is still
    // ignored.
    isActive = true;
}

void SequenceTamingGame::StartWithDefaultCreature() { StartGame(AnimalReference("Borg")); }

void SequenceTamingGame::MoveCameraForTurn(Turn turn) {
    // Each turn has its own authored pose, and the camera glides there at constant speed. Without
    // a pose for the turn it stays where it is.
    engine::Transform* pose = (turn == Turn::PLAYER ? playerCam : aiCam).get();
    if (!gameCam || !pose) return;
    TweenEngine::MoveRotateTo(kCameraMoveSeconds, gameCam->transform(), pose->position(), pose->rotation(), {},
                              TweenEasing::LINEAR);
}

void SequenceTamingGame::PlaceTameItem(SequenceSpot* spot) {
    engine::GameObject* item = tameItem.get();
    if (!item || !spot) return;
    // The scale goes back to zero on each pick, so the item does not show at full size while it
    // jumps to the new spot. This method never raises the scale; any growth has to come from the
    // feedbacks played last.
    item->transform()->set_localScale(engine::Vector3::zero);
    item->transform()->set_position(spot->transform()->position() - engine::Vector3::forward * 2.0f);
    if (engine::FeedbackPlayer* feedback = item->GetComponent<engine::FeedbackPlayer>()) feedback->PlayFeedbacks();
}

// A non-null result has at least one step, but stepIndex may still lie past its end, so both
// callers check the range themselves.
const TameSequence* SequenceTamingGame::ResolveSequence() {
    Animal* animal = currentCreature.Resolve();
    if (!animal) {
        engine::Debug::LogError("SequenceTamingGame: no creature \"" + currentCreature.type + "\" to tame", this);
        return nullptr;
    }
    const TameSequence* sequence = animal->tameSequence.Resolve();
    if (!sequence || sequence->sequence.empty()) {
        engine::Debug::LogError("SequenceTamingGame: " + animal->type + " has no steps to walk", this);
        return nullptr;
    }
    return sequence;
}

SequenceSpot* SequenceTamingGame::SpotFor(TameSequence::Step step) const {
    // The first spot in list order with a matching slot wins; empty entries are skipped.
    for (const auto& spot : sequenceSlots)
        if (spot && spot->slot == step) return spot.get();
    return nullptr;
}

void SequenceTamingGame::ConfirmChoice() {
    // Refuses a second confirm while the creature walks, because the turn has already passed to
    // the AI by then.
    if (!isActive || currentTurn != Turn::PLAYER) return;
    SequenceSpot* selected = SequenceSpot::currentSelected.get();
    if (!selected) return;
    const TameSequence* sequence = ResolveSequence();
    DuelCreatureCharacter* character = tamingCharacter.get();
    if (!sequence || !character || stepIndex >= static_cast<int>(sequence->sequence.size())) {
        // Nothing can be walked: the creature leaves as on a lost game.
        FinishGame(false);
        return;
    }
    // Both sides of the comparison are fixed here, before any handler or walk runs, so a later
    // selection cannot change the result of this guess.
    const TameSequence::Step next = sequence->sequence[static_cast<size_t>(stepIndex)];
    const TameSequence::Step chosen = selected->slot;
    currentTurn = Turn::AI;
    onTurnStarted.Raise(Turn::AI);
    SequenceSpot* target = SpotFor(next);
    // Counted before the walk, so in ResolveMove the index is the number of steps already used.
    // With four steps, the fourth confirm raises it from 3 to 4.
    ++stepIndex;
    // The walk may outlast this component. The reference yields null once the game is destroyed,
    // and the callback then does nothing.
    engine::Ref<SequenceTamingGame> self = this;
    auto arrived = [self, match = next == chosen] {
        if (SequenceTamingGame* game = self.get()) game->ResolveMove(match);
    };
    if (!target) {
        engine::Debug::LogError("SequenceTamingGame: no spot stands for the next step; the creature stays", this);
        // Runs the continuation at once, since without a walk nothing else would take the turn
        // back from the AI. The guess is still judged as usual.
        arrived();
        return;
    }
    character->MoveTo(target->transform(), arrived);
}

void SequenceTamingGame::ResolveMove(bool match) {
    DuelCreatureCharacter* character = tamingCharacter.get();
    engine::Ref<SequenceTamingGame> self = this;
    if (match) {
        engine::Debug::Log("player win");
        if (character) {
            // Any remaining jobs are dropped before the celebration, and the creature is then
            // turned towards the world's negative forward direction.
            character->ClearJobs();
            character->Celebrate();
            character->LookAt(character->transform()->position() - engine::Vector3::forward);
        }
        // The turn stays with the AI during this wait, so taps and confirms are ignored until the
        // result is shown.
        DelayedInvoker::Schedule([self] {
            if (SequenceTamingGame* game = self.get()) game->FinishGame(true);
        }, kResultDelay);
        return;
    }
    // Spots accept taps again from here, while the creature is still walking back. The confirm
    // button and the camera wait for onTurnStarted, raised on arrival at the centre.
    currentTurn = Turn::PLAYER;
    const TameSequence* sequence = ResolveSequence();
    // Guesses remain while the index is below the step count: with four steps, 3 leaves one more
    // guess and 4 means the game is lost. A sequence that no longer resolves also counts as lost.
    if (sequence && stepIndex < static_cast<int>(sequence->sequence.size())) {
        if (character && slotCenter)
            character->MoveTo(slotCenter.get(), [] { onTurnStarted.Raise(currentTurn); });
        else
            onTurnStarted.Raise(currentTurn);
        return;
    }
    engine::Debug::Log("lost");
    // Held separately from the game, because creature and game can each disappear during the wait.
    // Without a creature the loss is reported directly, with no run to wait for.
    engine::Ref<DuelCreatureCharacter> runner = character;
    DelayedInvoker::Schedule([self, runner] {
        DuelCreatureCharacter* body = runner.get();
        if (!body) {
            if (SequenceTamingGame* game = self.get()) game->FinishGame(false);
            return;
        }
        // Fifteen units to the left and fifteen back make a diagonal run of about 21 units from
        // wherever the creature stands.
        const engine::Vector3 away = body->transform()->position() + engine::Vector3::left * kRunOffDistance -
                                     engine::Vector3::forward * kRunOffDistance;
        body->MoveToPoint(away, [self] {
            if (SequenceTamingGame* game = self.get()) game->FinishGame(false);
        });
    }, kResultDelay);
}

// Reports the result and opens the matching panel, but does not end the game itself. The failure
// popup calls EndGame after its delay, the reveal as soon as it is shown.
void SequenceTamingGame::FinishGame(bool won) {
    onGameFinished.Raise(won);
    if (!won) {
        if (TameFailedPopup* popup = TameFailedPopup::instance.get()) popup->Show();
        return;
    }
    // The reveal runs first and so shows the creature's values as they are before Tame is applied.
    if (TamedCreatureReveal* reveal = TamedCreatureReveal::instance.get()) reveal->Show(currentCreature);
    if (Animal* animal = currentCreature.Resolve()) animal->Tame(1);
}

// Undoes the camera and heads-up changes of StartGame. Turn and step index keep their last values,
// which the next StartGame overwrites.
void SequenceTamingGame::EndGame() {
    SetCameras(gameCam.get(), mainCam.get(), false);
    if (UIHUDScreen* hud = UIHUDScreen::Instance.get()) hud->Show();
    isActive = false;
}

// ---- SequenceConfirmPanel ------------------------------------------------------------------------

void SequenceConfirmPanel::Awake() {
    instance = this;
    UIPanel::Awake();
    // onGameStarted is raised before the first onTurnStarted, so the panel is shown first and its
    // button is then set for the turn.
    SequenceTamingGame::onGameStarted.Subscribe(this, [this] { Show(); });
    SequenceTamingGame::onTurnStarted.Subscribe(this, [this](SequenceTamingGame::Turn turn) { OnTurnStarted(turn); });
}

void SequenceConfirmPanel::OnDestroy() {
    SequenceTamingGame::onGameStarted.UnsubscribeAll(this);
    SequenceTamingGame::onTurnStarted.UnsubscribeAll(this);
}

void SequenceConfirmPanel::OnTurnStarted(SequenceTamingGame::Turn turn) {
    // Only the button is toggled; the panel itself stays as it is through the AI's turn.
    if (confirmButton) confirmButton->gameObject()->SetActive(turn == SequenceTamingGame::Turn::PLAYER);
}

void SequenceConfirmPanel::OnConfirmClicked() {
    if (SequenceTamingGame* game = SequenceTamingGame::instance.get()) game->ConfirmChoice();
}

// ---- TameFailedPopup -----------------------------------------------------------------------------

void TameFailedPopup::Awake() {
    instance = this;
    UIPanel::Awake();
}

void TameFailedPopup::Show() {
    engine::Ref<TameFailedPopup> self = this;
    // The timer holds a reference rather than the raw pointer, so a popup destroyed within the two
    // seconds is skipped.
    DelayedInvoker::Schedule([self] {
        if (TameFailedPopup* popup = self.get()) popup->EndAndHide();
    }, SequenceTamingGame::kResultDelay);
    // The qualified name is required, as a plain Show() would call this override again without
    // end.
    UIPanel::Show();
}

void TameFailedPopup::EndAndHide() {
    // The island view is restored before the popup hides.
    if (SequenceTamingGame* game = SequenceTamingGame::instance.get()) game->EndGame();
    Hide();
}

// ---- TamedCreatureReveal -------------------------------------------------------------------------

void TamedCreatureReveal::Awake() {
    instance = this;
    UIPanel::Awake();
}

void TamedCreatureReveal::Show(const AnimalReference& creature) {
    // Taking a parameter, this Show hides the base version by name, hence the qualified call.
    UIPanel::Show();
    AnimalReference reference = creature;
    Animal* animal = reference.Resolve();
    if (animal)
        for (const auto& image : iconImages)
            if (image) image->set_sprite(animal->Icon.get());
    // The title is the id itself, so it appears even when the creature cannot be resolved; icon,
    // defense and rarity then keep their previous content.
    if (title) title->set_text(creature.type);
    if (attack) attack->set_text("TODO");
    // Health is rounded to a whole number, with halves going to the even neighbour in the default
    // rounding mode: 12.5 shows 12 and 13.5 shows 14.
    if (animal && defense) defense->set_text(engine::StringFormat("{0}", static_cast<long long>(std::nearbyint(animal->GetMaxHealth()))));
    if (animal && rarity) rarity->set_text(RarityName(animal->rarity));
    if (animationController) animationController->Play("ShowIcon-Show", 1);
    // The game ends while the reveal is still open, so the island camera and heads-up screen are
    // already back behind it.
    if (SequenceTamingGame* game = SequenceTamingGame::instance.get()) game->EndGame();
}

ENGINE_REGISTER(SequenceSpot, "Glimmora.SequenceSpot", engine::MonoBehaviour) {
    type.Field("selectedMarker", &SequenceSpot::selectedMarker);
}
ENGINE_REGISTER(SequenceTamingGame, "Glimmora.SequenceTamingGame", engine::MonoBehaviour) {
    // The current creature is not among the registered fields, as StartGame assigns it for each
    // game.
    type.Field("tamingCharacter", &SequenceTamingGame::tamingCharacter)
        .Field("gameCam", &SequenceTamingGame::gameCam)
        .Field("mainCam", &SequenceTamingGame::mainCam)
        .Field("playerCam", &SequenceTamingGame::playerCam)
        .Field("aiCam", &SequenceTamingGame::aiCam)
        .Field("tameItem", &SequenceTamingGame::tameItem)
        .Field("sequenceSlots", &SequenceTamingGame::sequenceSlots)
        .Field("slotCenter", &SequenceTamingGame::slotCenter);
}
ENGINE_REGISTER(SequenceConfirmPanel, "Glimmora.SequenceConfirmPanel", UIPanel) {
    RegisterUIPanelFields<SequenceConfirmPanel>(type);
    type.Field("confirmButton", &SequenceConfirmPanel::confirmButton);
}
ENGINE_REGISTER(TameFailedPopup, "Glimmora.TameFailedPopup", UIPanel) { RegisterUIPanelFields<TameFailedPopup>(type); }
ENGINE_REGISTER(TamedCreatureReveal, "Glimmora.TamedCreatureReveal", UIPanel) {
    RegisterUIPanelFields<TamedCreatureReveal>(type);
    type.Field("iconImages", &TamedCreatureReveal::iconImages)
        .Field("title", &TamedCreatureReveal::title)
        .Field("attack", &TamedCreatureReveal::attack)
        .Field("defense", &TamedCreatureReveal::defense)
        .Field("rarity", &TamedCreatureReveal::rarity);
}

namespace {
// A new run starts with no game on and no selection.
ENGINE_RUN_RESET([] {
    // Static events survive from one run to the next, so handlers left by objects of the old run
    // are dropped here before they could be called.
    SequenceTamingGame::onGameStarted.Clear();
    SequenceTamingGame::onGameFinished.Clear();
    SequenceTamingGame::onTurnStarted.Clear();
    SequenceSpot::onSpotSelected.Clear();
    SequenceTamingGame::isActive = false;
    SequenceTamingGame::currentTurn = SequenceTamingGame::Turn::PLAYER;
    SequenceTamingGame::stepIndex = 0;
    SequenceSpot::currentSelected = {};
});
}  // namespace
