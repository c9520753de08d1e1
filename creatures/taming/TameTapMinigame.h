// Three smaller taming pieces:
//   TameTapMinigame   a tug of war: taps push a clash point toward the creature, and it slides
//                     back toward the player at a fixed rate; power arcs fly from both ends to the
//                     clash point, a flash feedback repeats faster the nearer the point is to the
//                     player, and the game camera widens as the point nears the middle
//   TamableIndicator  the fill over a wild creature that, while the player stands near a creature
//                     that became ready to tame, tames it after 5 s
//   CountdownPopup    a panel that pops a short text in and out over one second
// Scene components running per-frame routines on the scaled game clock; main thread.
#pragma once

#include <string>
#include <vector>

#include "creatures/definitions/Animal.h"
#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "foundation/ui/UIPanel.h"

class DuelCreatureCharacter;
class WildCreatureCharacter;

struct PowerArcObject {
    enum class Type { PLAYER = 0, AI = 1 };

    Type type = Type::PLAYER;
    engine::Ref<engine::Transform> obj;
    float currentDT = 0;
};

class TameTapMinigame : public engine::MonoBehaviour {
public:
    static constexpr float kWarmUpSeconds = 3.0f;
    static constexpr float kArcFadeSeconds = 2.0f;
    static constexpr size_t kMaxLiveArcs = 256;  // per side; a tiny spawn interval stops here

    void Awake() override;

    void StartGame(const AnimalReference& creature);
    void StartWithDefaultCreature();
    void StopGame(bool unused = false);
    void UpdateVisuals();

    static inline engine::Ref<TameTapMinigame> instance;
    static inline bool isActive = false;

    engine::Ref<engine::Transform> tamePos;
    engine::Ref<engine::Transform> dummyPlayerPos;
    engine::Ref<DuelCreatureCharacter> tamingCharacter;
    float tapTameAmount = 0.05f;
    float minTimeBetweenTaps = 0.1f;
    float tameReduction = 1;
    float arcStartHeight = 1;
    float powerArcSpawnInterval = 0.5f;
    float arcSpeed = 2;
    float arcHeight = 2;
    engine::Ref<engine::Camera> gameCam;
    engine::Ref<engine::Camera> mainCam;
    float tameDt = 0;
    float lastTapTime = 0;
    AnimalReference currentCreature;
    engine::Ref<engine::GameObject> playerPowerTemplate;
    engine::Ref<engine::GameObject> creaturePowerTemplate;
    engine::Ref<engine::ParticleSystem> clashParticle;
    engine::Ref<engine::FeedbackPlayer> feedbackPlayer;
    float lastArcSpawnTime = 0;
    std::vector<PowerArcObject> creatureArcs;
    std::vector<PowerArcObject> playerArcs;

private:
    engine::Routine TapLoop();
    // Moves each arc on; arcs that reached `reach` stop emitting, fade out and leave the list.
    void MoveArcs(std::vector<PowerArcObject>& arcs, engine::Vector3 from, engine::Vector3 to, float reach);
    engine::Vector3 PointOnLine(engine::Vector3 from, engine::Vector3 to, float progress) const;
};

class TamableIndicator : public engine::MonoBehaviour {
public:
    static constexpr float kFillPerSecond = 0.2f;

    void Awake() override;
    void OnDestroy() override;

    void OnReadyToTame();
    void OnPlayerNear();
    void OnPlayerFar();

    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Image> fillAmount;
    engine::Ref<WildCreatureCharacter> enemyCharacter;
    bool readyToTame = false;

    static inline std::vector<AnimalReference> tamableAnimals;

private:
    engine::Routine FillRoutine();
};

class CountdownPopup : public UIPanel {
public:
    engine::Routine ShowCountdown(std::string text);

    engine::Ref<engine::Text> countdownText;
};
