/*
 * Supplies the battle scene's supporting behaviour: intro signals, the arena's dressing, damage
 * numbers and the opponent's damage factor. Intro animations reach the rest of the scene through
 * messages that FightSceneEvents turns into static events. The damage numbers and the difficulty
 * scaler are reached through static functions, backed by an instance that Awake sets. The loss
 * streak lives in PlayerPrefs, so it carries over from one battle to the next.
 */
#include "creatures/duel/DuelSceneParts.h"

#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/scheduling/TweenEngine.h"

namespace {
constexpr char kLossStreakKey[] = "LossStreak";
constexpr float kNumberSeconds = 1.25f;
}  // namespace

// ---- FightSceneEvents ----------------------------------------------------------------------------

// The intro timelines call these by name from their animation events.
FightSceneEvents::FightSceneEvents() {
    // The message text must match the name in the animation event exactly; renaming the method
    // alone does not change it.
    RegisterMessage("OnIntroFinished", [this] { OnIntroFinished(); });
    RegisterMessage("OnCharacterIntroFinished", [this] { OnCharacterIntroFinished(); });
    RegisterMessage("OnUIReady", [this] { OnUIReady(); });
    RegisterMessage("OnBattleReady", [this] { OnBattleReady(); });
    RegisterMessage("OnEnterCharacterStance", [this] { OnEnterCharacterStance(); });
}

void FightSceneEvents::OnIntroFinished() {
    if (onIntroFinished.HasSubscribers()) onIntroFinished.Raise();
}
void FightSceneEvents::OnCharacterIntroFinished() {
    if (onCharacterIntroFinished.HasSubscribers()) onCharacterIntroFinished.Raise();
}
void FightSceneEvents::OnUIReady() {
    if (onUIReady.HasSubscribers()) onUIReady.Raise();
}
void FightSceneEvents::OnBattleReady() {
    if (onBattleReady.HasSubscribers()) onBattleReady.Raise();
}
void FightSceneEvents::OnEnterCharacterStance() {
    if (onEnterCharacterStance.HasSubscribers()) onEnterCharacterStance.Raise();
}

// ---- FightSceneEnviromentContext -----------------------------------------------------------------

void FightSceneEnviromentContext::Start() {
    // The opponent's data must be in place before Start runs, as it is read once here and the
    // arena does not follow later changes.
    const IslandScene origin = SquadManager::enemyFightData.sceneContext;
    // Every entry is switched on or off, so several parents may share one island. If no entry
    // matches the origin, all of them end up hidden.
    for (const SceneContext& context : sceneEnviroments)
        if (engine::GameObject* parent = context.enviromentParent.get()) parent->SetActive(context.scene == origin);
}

// ---- FloatingNumbersBattle -----------------------------------------------------------------------

void FloatingNumbersBattle::Awake() {
    instance = this;
    // The two authored texts serve only as templates: they stay hidden, and Show animates copies
    // of them.
    if (playerDamage) playerDamage->gameObject()->SetActive(false);
    if (enemyDamage) enemyDamage->gameObject()->SetActive(false);
}

void FloatingNumbersBattle::ShowEnemyDamage(float value) {
    if (FloatingNumbersBattle* numbers = instance.get()) numbers->Show(numbers->enemyDamage.get(), value);
}

void FloatingNumbersBattle::ShowPlayerDamage(float value) {
    if (FloatingNumbersBattle* numbers = instance.get()) numbers->Show(numbers->playerDamage.get(), value);
}

void FloatingNumbersBattle::Show(engine::Text* textTemplate, float value) {
    if (!textTemplate) return;
    // Each hit gets its own copy, so numbers from quick successive hits can overlap in time
    // without disturbing each other.
    engine::GameObject* copy = engine::Object::Instantiate(textTemplate->gameObject(), transform());
    copy->SetActive(true);
    auto* text = copy->GetComponent<engine::Text>();
    // The minus sign is added here, so callers pass the damage as a positive amount.
    text->set_text("-" + engine::ToString(value));
    const engine::Vector3 from = textTemplate->transform()->localPosition();
    // The rise is a fifth of the screen height: on a screen 1080 high, the number climbs 216 local
    // units.
    const engine::Vector3 to = from + engine::Vector3::up * (0.2f * static_cast<float>(engine::Screen::height()));
    // The tween can outlast the copy, for example when the scene is unloaded, so both callbacks
    // hold references and check them before use.
    engine::Ref<engine::Text> number = text;
    engine::Ref<engine::GameObject> shown = copy;
    TweenEngine::TweenLinear(
        kNumberSeconds,
        [number, from, to](float t) {
            engine::Text* label = number.get();
            if (!label) return;
            // Halfway through, at t = 0.5, a rise of 216 has moved the number 108 units and its
            // alpha is 0.5. The alpha is set outright, so the template's own alpha is not kept.
            label->transform()->set_localPosition(from + (to - from) * t);
            engine::Color color = label->color();
            color.a = 1 - t;
            label->set_color(color);
        },
        [shown] {
            if (engine::GameObject* done = shown.get()) engine::Object::Destroy(done);
        });
}

// ---- DynamicDifficultyScaler ---------------------------------------------------------------------

void DynamicDifficultyScaler::Awake() { Instance = this; }

float DynamicDifficultyScaler::GetDamageFactor(const Animal* opponent) {
    const DynamicDifficultyScaler* scaler = Instance.get();
    if (!scaler || !opponent || !opponent->useDynamicDuelDifficulty) return 1;
    // With the default values, a streak of 3 gives 1.0 - 0.05 * 3 = 0.85. A streak of 6 gives 0.7,
    // which is raised to the minimum of 0.8, so losses beyond the fourth change nothing.
    const float value = scaler->maxDifficulty - scaler->difficultyDecayRate * static_cast<float>(GetLossStreak());
    if (value < scaler->minDifficulty) return scaler->minDifficulty;
    // Reached when the subtraction raises the value, as with a negative streak or decay rate.
    if (value > scaler->maxDifficulty) return scaler->maxDifficulty;
    return value;
}

// A player with no stored streak counts as having 0 losses, which gives the full maxDifficulty.
int DynamicDifficultyScaler::GetLossStreak() { return engine::PlayerPrefs::GetInt(kLossStreakKey, 0); }
void DynamicDifficultyScaler::SetLossStreak(int streak) { engine::PlayerPrefs::SetInt(kLossStreakKey, streak); }

ENGINE_REGISTER(HitPointMarker, "Glimmora.HitPointMarker", engine::MonoBehaviour) {
    type.Field("hitPoint", &HitPointMarker::hitPoint).Field("presetId", &HitPointMarker::presetId);
}
// No fields to register: the class holds nothing but static events.
ENGINE_REGISTER(FightSceneEvents, "Glimmora.FightSceneEvents", engine::MonoBehaviour) {}
// The list element is registered as a type of its own, so that sceneEnviroments below can be
// described entry by entry.
ENGINE_REGISTER(FightSceneEnviromentContext::SceneContext, "Glimmora.FightSceneEnviromentContext.SceneContext") {
    type.Field("scene", &FightSceneEnviromentContext::SceneContext::scene)
        .Field("enviromentParent", &FightSceneEnviromentContext::SceneContext::enviromentParent);
}
ENGINE_REGISTER(FightSceneEnviromentContext, "Glimmora.FightSceneEnviromentContext", engine::MonoBehaviour) {
    type.Field("sceneEnviroments", &FightSceneEnviromentContext::sceneEnviroments);
}
ENGINE_REGISTER(FloatingNumbersBattle, "Glimmora.FloatingNumbersBattle", engine::MonoBehaviour) {
    type.Field("playerDamage", &FloatingNumbersBattle::playerDamage)
        .Field("enemyDamage", &FloatingNumbersBattle::enemyDamage);
}
ENGINE_REGISTER(DynamicDifficultyScaler, "Glimmora.DynamicDifficultyScaler", engine::MonoBehaviour) {
    type.Field("minDifficulty", &DynamicDifficultyScaler::minDifficulty)
        .Field("maxDifficulty", &DynamicDifficultyScaler::maxDifficulty)
        .Field("difficultyDecayRate", &DynamicDifficultyScaler::difficultyDecayRate);
}
