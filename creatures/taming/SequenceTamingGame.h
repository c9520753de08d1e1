// The sequence taming game: a turn-based guessing game in a small arena of four spots. On each
// turn the player picks the spot the creature will go to next and confirms; the creature walks to
// the next spot of its authored sequence (TameSequence). A match tames the creature; otherwise it
// walks back to the centre for the next guess, and when the steps run out it runs off.
//   SequenceTamingGame    the game, its cameras and turns (one per arena)
//   SequenceSpot          one selectable spot
//   SequenceConfirmPanel  the confirm button, shown on the player's turn
//   TameFailedPopup       shown on a loss, ends the game 2 s later
//   TamedCreatureReveal   shows the tamed creature on a win
// While a game is on the island's main camera is off and the heads-up screen hidden. Scene
// components; the waits run on the delayed-action scheduler (real time) and on the creature's
// walks (scaled time); main thread.
#pragma once

#include <vector>

#include "creatures/definitions/Animal.h"
#include "creatures/taming/TameSequence.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "foundation/ui/UIPanel.h"

class DuelCreatureCharacter;

class SequenceSpot : public engine::MonoBehaviour, public engine::IPointerClickHandler {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

    // A touch on the spot: counts only on the player's turn.
    void OnTapped();
    void HideMarker();
    void UpdateMarker(SequenceSpot* selected);

    TameSequence::Step slot = TameSequence::Step::A;
    engine::Ref<engine::GameObject> selectedMarker;

    // Kept across games; a destroyed spot stops being the selection.
    static inline engine::Ref<SequenceSpot> currentSelected;
    static inline engine::Event<SequenceSpot*> onSpotSelected;
};

class SequenceTamingGame : public engine::MonoBehaviour {
public:
    enum class Turn { PLAYER = 0, AI = 1 };
    static constexpr float kResultDelay = 2.0f;
    static constexpr float kCameraMoveSeconds = 1.0f;
    static constexpr float kRunOffDistance = 15.0f;

    void Awake() override;
    void OnDestroy() override;

    void StartGame(const AnimalReference& creature);
    void StartWithDefaultCreature();
    void ConfirmChoice();
    void EndGame();
    void MoveCameraForTurn(Turn turn);
    void PlaceTameItem(SequenceSpot* spot);
    void ResolveMove(bool match);
    void FinishGame(bool won);

    static inline engine::Ref<SequenceTamingGame> instance;
    static inline bool isActive = false;
    static inline engine::Event<> onGameStarted;
    static inline engine::Event<bool> onGameFinished;
    static inline engine::Event<Turn> onTurnStarted;
    static inline Turn currentTurn = Turn::PLAYER;
    static inline int stepIndex = 0;

    engine::Ref<DuelCreatureCharacter> tamingCharacter;
    engine::Ref<engine::Camera> gameCam;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Transform> playerCam;
    engine::Ref<engine::Transform> aiCam;
    engine::Ref<engine::GameObject> tameItem;
    std::vector<engine::Ref<SequenceSpot>> sequenceSlots;
    engine::Ref<engine::Transform> slotCenter;
    AnimalReference currentCreature;

private:
    // The creature's sequence, or none (logged) when it cannot be played.
    const TameSequence* ResolveSequence();
    SequenceSpot* SpotFor(TameSequence::Step step) const;
};

class SequenceConfirmPanel : public UIPanel {
public:
    void Awake() override;
    void OnDestroy() override;

    void OnTurnStarted(SequenceTamingGame::Turn turn);
    void OnConfirmClicked();

    engine::Ref<engine::Button> confirmButton;

    static inline engine::Ref<SequenceConfirmPanel> instance;
};

class TameFailedPopup : public UIPanel {
public:
    void Awake() override;

    // Shows the popup and ends the game 2 s later.
    void Show() override;
    void EndAndHide();

    static inline engine::Ref<TameFailedPopup> instance;
};

class TamedCreatureReveal : public UIPanel {
public:
    void Awake() override;

    void Show(const AnimalReference& creature);

    std::vector<engine::Ref<engine::Image>> iconImages;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> attack;
    engine::Ref<engine::Text> defense;
    engine::Ref<engine::Text> rarity;

    static inline engine::Ref<TamedCreatureReveal> instance;
};
