#include "app/host/GameEventLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightHealthBar.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "characters/character/PlayerCharacter.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/PrefsCipher.h"
#include "framework/core/Core.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/scores/ScoreReporter.h"
#include "progression/achievements/Achievement.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/profile/UIProfileScreen.h"
#include "platform_features/spin/UIDailySpinWheel.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "progression/economy/Wallet.h"
#include "progression/missions/MissionManager.h"
#include "progression/quests/QuestBase.h"
#include "world/islands/IslandScene.h"
#include "world/transitions/FadeTransition.h"
#include "world/transitions/TransitionBase.h"
#include "world/transitions/UIWhiteTransition.h"
#if GAME_TESTER_PANEL
#include "tester/core/TesterGUIInterfaces.h"
#endif

namespace {

// A share of a health bar as a percentage: 10%, 4%, 10.5%.
std::string Percent(double share) {
    return GameEventLog::Amount(share * 100) + "%";
}

// A scene as the story names it: the battle scene is the duel arena, the others are islands.
bool IsDuelArena(const std::string& sceneName) {
    return sceneName == IslandSceneName(IslandScene::BattleScene);
}

std::string SceneTitle(const std::string& sceneName) {
    return IsDuelArena(sceneName) ? std::string("the duel arena") : sceneName;
}

// The fighters of the duel under way, as the duel hand-over holds them.
std::string Fighter() {
    const Animal* animal = SquadManager::playerFightData.animal;
    return animal ? GameEventLog::CreatureName(animal) : std::string("the fighter");
}
std::string Opponent() {
    const Animal* animal = SquadManager::enemyFightData.animal;
    return animal ? GameEventLog::CreatureName(animal) : std::string("the opponent");
}

constexpr const char* kEmptySquad = "empty";

// The squad as a player sees it: each creature with the level it shows.
std::string SquadText() {
    SquadManager* squad = SquadManager::instance.get();
    if (!squad) return {};
    std::string text;
    for (Animal* animal : squad->GetSquadAnimals()) {
        if (!animal) continue;
        if (!text.empty()) text += ", ";
        text += GameEventLog::CreatureName(animal) + " lv " + std::to_string(animal->GetLevel() + 1);
    }
    return text.empty() ? std::string(kEmptySquad) : text;
}

// The score type a request to "updatePlayTime" carries: a score event holds its content
// encrypted under "data"; a play-time report holds it in the clear under "event". Empty when the
// body is neither.
std::string ScoreTypeOf(const std::string& body) {
    const engine::Json node = engine::Json::parse(body, nullptr, false);
    if (!node.is_object()) return {};
    const engine::Json* event = nullptr;
    engine::Json inner;
    if (auto data = node.find("data"); data != node.end() && data->is_string()) {
        inner = engine::Json::parse(PrefsCipher::DecryptString(data->get<std::string>(), ""), nullptr, false);
        if (inner.is_object() && inner.contains("event")) event = &inner["event"];
    } else if (auto clear = node.find("event"); clear != node.end()) {
        event = &*clear;
    }
    if (!event || !event->is_object()) return {};
    auto type = event->find("type");
    return type != event->end() && type->is_string() ? type->get<std::string>() : std::string();
}

std::string StatusText(const engine::HttpResponse& response) {
    if (response.status != 0) return std::to_string(response.status);
    if (response.cancelled) return "cancelled";
    if (response.timedOut) return "timed out";
    return "no answer";
}

}  // namespace

// Amounts as a player reads them: whole numbers without a fraction, others to one decimal. Values
// that come from float arithmetic and miss a whole number by a rounding error count as whole.
std::string GameEventLog::Amount(double value) {
    char text[32];
    if (std::fabs(value - std::round(value)) < 1e-3)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string GameEventLog::CreatureName(const Animal* animal) {
    if (!animal) return "(none)";
    return animal->type.empty() ? animal->name() : animal->type;
}

// An achievement by the title a player reads; its id when it has none.
std::string GameEventLog::AchievementName(const Achievement& achievement) {
    try {
        const std::string title = achievement.GetTitle();
        if (!title.empty()) return title;
    } catch (const std::exception&) {
    }
    return achievement.type;
}

struct GameEventLog::Subscriptions {
    engine::SubscriptionId sceneLoaded = 0;
    engine::SubscriptionId transition = 0;
    engine::SubscriptionId fighter = 0;
    engine::SubscriptionId enemyHit = 0;
    engine::SubscriptionId playerHit = 0;
    engine::SubscriptionId duel = 0;
    engine::SubscriptionId knockOut = 0;
    engine::SubscriptionId tamed = 0;
    engine::SubscriptionId squad = 0;
    engine::SubscriptionId connected = 0;
    engine::SubscriptionId lost = 0;
    engine::SubscriptionId loggedIn = 0;
    engine::SubscriptionId platformScreen = 0;
    engine::SubscriptionId claimSent = 0;
    engine::SubscriptionId claimAnswered = 0;
    engine::SubscriptionId chestPlaced = 0;
    engine::SubscriptionId chestCollected = 0;
    engine::SubscriptionId spinStarted = 0;
    engine::SubscriptionId spinPrize = 0;
    engine::SubscriptionId spinFailed = 0;
    engine::SubscriptionId profileOpened = 0;
    std::string previousScene;
    bool transitionPending = false;
    bool whiteWasStarted = false;
    bool captureWasShowing = false;
    bool duelTold = false;  // the outcome of this visit to the duel arena
};

GameEventLog::GameEventLog() = default;

GameEventLog::~GameEventLog() {
    Detach();
}

void GameEventLog::Attach(std::function<long()> frame) {
    Detach();
    frame_ = std::move(frame);
    testerPanelShown_ = false;
    subscriptions_ = std::make_unique<Subscriptions>();

    WatchScenes();
    WatchDuel();
    WatchSquadEvents();
    WatchPlatform();
    WatchPlatformScreens();
    WatchScoreRequests();
    // Each run tells its own story: nothing seen in an earlier one carries over.
    queuedScores_ = 0;
    scoreQueueRead_ = false;
    lastSquad_.clear();
    squadChanged_ = false;
    online_ = false;
    offlineSaid_ = false;
    signedInSaid_ = false;
    achievementValues_.clear();
    missionProgress_.clear();
    engine::Engine::AddSystem(this);
    attached_ = true;
}

// Scenes loaded and transitions started.
void GameEventLog::WatchScenes() {
    Subscriptions& s = *subscriptions_;
    s.sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene* scene, engine::LoadSceneMode) {
        if (!scene) return;
        Subscriptions& state = *subscriptions_;
        if (IsDuelArena(scene->name()))
            Add(SquadManager::playerFightData.animal && SquadManager::enemyFightData.animal
                    ? "duel arena loaded: " + Fighter() + " against " + Opponent()
                    : std::string("duel arena loaded"));
        else if (IsDuelArena(state.previousScene))
            Add("island loaded: " + scene->name() + " (back from the duel)");
        else
            Add("island loaded: " + scene->name());
        state.previousScene = scene->name();
        state.duelTold = false;
        state.captureWasShowing = false;
        state.whiteWasStarted = false;
    });
    // Transitions tell their target only after they announced the start: read it after the frame.
    s.transition = TransitionBase::onTransitionStarted.Subscribe([this] { subscriptions_->transitionPending = true; });
}

// The duel: the fighter chosen, its shots, its outcome, and taming.
void GameEventLog::WatchDuel() {
    Subscriptions& s = *subscriptions_;
    s.fighter = UIFighterSelectBtn::onFighterSelectionBtnClicked.Subscribe([this](UIFighterSelectBtn* button) {
        if (!button) return;
        Add("fighter chosen: " + CreatureName(button->fighterAnimal) + " lv " + std::to_string(button->fighterLevel));
    });
    s.enemyHit = FightSceneManager::onEnemyHit.Subscribe([this](float damage) {
        Add("duel shot: " + Fighter() + " hits " + Opponent() + " for " + Percent(damage) + " of its health");
    });
    s.playerHit = FightSceneManager::onPlayerHit.Subscribe([this](float damage) {
        Add("duel shot: " + Opponent() + " hits " + Fighter() + " for " + Percent(damage) + " of its health");
    });
    // The outcome is told when a health bar empties (the win's score goes out then), or at the
    // duel's end when no bar told it.
    s.knockOut = FightHealthBar::onDeath.Subscribe([this](bool isPlayer) { TellDuel(!isPlayer); });
    s.duel = FightSceneManager::onDuelCompleted.Subscribe([this](bool won) { TellDuel(won); });
    s.tamed = Animal::onEnemyTamed.Subscribe([this](Animal* animal) { Add("creature tamed: " + CreatureName(animal)); });
}

// Changes of the squad.
void GameEventLog::WatchSquadEvents() {
    Subscriptions& s = *subscriptions_;
    // The squad is told at the end of a frame in which it changed, when what it holds differs from
    // what was told (the first time, it introduces the fighters): rebuilds that leave it as it
    // was tell nothing.
    s.squad = SquadManager::onSquadChanged.Subscribe([this] { squadChanged_ = true; });
}

// The player platform's connectivity and sign-in.
void GameEventLog::WatchPlatform() {
    Subscriptions& s = *subscriptions_;
    s.connected = KorrinSDK::ConnectionChecker::onConnected.Subscribe([this] {
        if (online_) return;
        online_ = true;
        Add(kOnlineLine);
    });
    // Said once when the platform is first found missing, and again only after it came back.
    s.lost = KorrinSDK::ConnectionChecker::onConnectionLost.Subscribe([this] {
        const bool wasOnline = online_;
        online_ = false;
        signedInSaid_ = false;
        if (offlineSaid_ && !wasOnline) return;
        offlineSaid_ = true;
        Add(kOfflineLine);
    });
    // Every scene start renews the sign-in; the story tells the first one, and again only after the
    // platform was lost in between.
    s.loggedIn = KorrinSDK::PlatformAuthManager::onLoggedIn.Subscribe([this] {
        if (signedInSaid_) return;
        signedInSaid_ = true;
        Add("signed in to the player platform");
    });
}

// The platform screens: each one shown, each claim and its answer; the treasure chest and the
// daily spin.
void GameEventLog::WatchPlatformScreens() {
    Subscriptions& s = *subscriptions_;
    s.platformScreen = PlatformScreenEvents::onScreenShown.Subscribe([this](const std::string& screen) {
        Add("platform screen shown: " + screen);
    });
    s.claimSent = PlatformScreenEvents::onClaimStarted.Subscribe([this](const std::string& what) { Add("claim sent: " + what); });
    s.claimAnswered = PlatformScreenEvents::onClaimAnswered.Subscribe([this](const std::string& what, int64_t code) {
        Add("claim answered: " + what + " -> " +
            (code > 0 ? std::to_string(code) : code == 0 ? std::string("no answer") : std::string("not sent")));
    });

    s.chestPlaced = PlatformTreasureChest::onChestPlaced.Subscribe([this](PlatformTreasureChest*) { Add("treasure chest placed"); });
    s.chestCollected =
        PlatformTreasureChest::onChestCollected.Subscribe([this](PlatformTreasureChest*) { Add("treasure chest collected"); });

    s.spinStarted = UIDailySpinWheel::onSpinStarted.Subscribe([this](const std::string& prize) { Add("daily spin: " + prize); });
    s.spinPrize = UIDailySpinWheel::onPrizeWon.Subscribe([this](const std::string& currency, float amount) {
        Add("spin prize: " + currency + " x" + std::to_string(static_cast<long>(amount)));
    });
    s.spinFailed = UIDailySpinWheel::onSpinFailed.Subscribe([this] { Add("daily spin failed: nothing granted"); });
    // The heads-up screen's profile, apart from the dashboard's signed-in panel ("profile").
    s.profileOpened = UIProfileScreen::onProfilePageOpened.Subscribe([this] { Add("platform screen shown: profile page"); });
}

// The score requests the platform client sends, and their answers.
void GameEventLog::WatchScoreRequests() {
    engine::HttpClient::SetObserver([this](const engine::HttpRequest& request, const engine::HttpResponse& response) {
        if (request.method != "POST" || !request.url.ends_with("/updatePlayTime")) return;
        const std::string type = ScoreTypeOf(request.body);
        Add("score sent: " + (type.empty() ? std::string("(unreadable)") : type) + " -> " + StatusText(response));
    });
}

void GameEventLog::Detach() {
    if (!attached_) return;
    attached_ = false;
    engine::Engine::RemoveSystem(this);
    engine::HttpClient::SetObserver(nullptr);
    Subscriptions& s = *subscriptions_;
    engine::SceneManager::sceneLoaded.Unsubscribe(s.sceneLoaded);
    TransitionBase::onTransitionStarted.Unsubscribe(s.transition);
    UIFighterSelectBtn::onFighterSelectionBtnClicked.Unsubscribe(s.fighter);
    FightSceneManager::onEnemyHit.Unsubscribe(s.enemyHit);
    FightSceneManager::onPlayerHit.Unsubscribe(s.playerHit);
    FightSceneManager::onDuelCompleted.Unsubscribe(s.duel);
    FightHealthBar::onDeath.Unsubscribe(s.knockOut);
    Animal::onEnemyTamed.Unsubscribe(s.tamed);
    SquadManager::onSquadChanged.Unsubscribe(s.squad);
    KorrinSDK::ConnectionChecker::onConnected.Unsubscribe(s.connected);
    KorrinSDK::ConnectionChecker::onConnectionLost.Unsubscribe(s.lost);
    KorrinSDK::PlatformAuthManager::onLoggedIn.Unsubscribe(s.loggedIn);
    PlatformScreenEvents::onScreenShown.Unsubscribe(s.platformScreen);
    PlatformScreenEvents::onClaimStarted.Unsubscribe(s.claimSent);
    PlatformScreenEvents::onClaimAnswered.Unsubscribe(s.claimAnswered);
    PlatformTreasureChest::onChestPlaced.Unsubscribe(s.chestPlaced);
    PlatformTreasureChest::onChestCollected.Unsubscribe(s.chestCollected);
    UIDailySpinWheel::onSpinStarted.Unsubscribe(s.spinStarted);
    UIDailySpinWheel::onPrizeWon.Unsubscribe(s.spinPrize);
    UIDailySpinWheel::onSpinFailed.Unsubscribe(s.spinFailed);
    UIProfileScreen::onProfilePageOpened.Unsubscribe(s.profileOpened);
    if (unwatchCoins_) unwatchCoins_();
    unwatchCoins_ = nullptr;
    coinStack_.reset();
}

void GameEventLog::TellDuel(bool won) {
    Subscriptions& s = *subscriptions_;
    if (s.duelTold) return;
    s.duelTold = true;
    Add(won ? "duel won: " + Fighter() + " beat " + Opponent() : "duel lost: " + Opponent() + " beat " + Fighter());
}

void GameEventLog::Note(const std::string& text) {
    Add(text);
}

void GameEventLog::Add(const std::string& text) {
    const long frame = frame_ ? frame_() : 0;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "[%5ld] ", frame);
    lines_.push_back(prefix + text);
    if (echo_) {
        std::fputs(lines_.back().c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

std::vector<std::string> GameEventLog::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const std::string& line : lines_) {
        const std::size_t end = line.find("] ");
        out.push_back(end == std::string::npos ? line : line.substr(end + 2));
    }
    return out;
}

void GameEventLog::Clear() {
    lines_.clear();
}

void GameEventLog::OnLateUpdate() {
    if (!attached_) return;
    Subscriptions& s = *subscriptions_;

    if (AttemptCapture* capture = AttemptCapture::Instance.get()) {
        const bool showing = capture->IsShowing();
        if (showing && !s.captureWasShowing) {
            Add("creature met: " + CreatureName(capture->pendingFight.animal) + " lv " +
                std::to_string(capture->pendingFight.lvl));
            Add("capture panel opened");
        }
        s.captureWasShowing = showing;
    }

    UIWhiteTransition* white = UIWhiteTransition::instance.get();
    const bool whiteStarted = white && white->started;
    if (s.transitionPending) {
        s.transitionPending = false;
        if (whiteStarted && !s.whiteWasStarted) {
            const int index = white->buildIndexToLoad;
            Add("transition: white -> " +
                (index >= 0 ? SceneTitle(engine::SceneManager::GetSceneNameByBuildIndex(index)) : std::string("(no scene)")));
        } else if (FadeTransition* fade = FadeTransition::instance.get()) {
            Add("transition: fade -> " + SceneTitle(IslandSceneName(fade->sceneToLoad)));
        } else {
            Add("transition: started");
        }
    }
    s.whiteWasStarted = whiteStarted;

    WatchSquad();
    WatchAchievements();
    WatchMissions();
    WatchCoins();
    WatchScoreQueue();
    WatchTesterPanel();
}

// The tester panel of development builds: shown and hidden.
void GameEventLog::WatchTesterPanel() {
#if GAME_TESTER_PANEL
    using Panel = Velloran::TesterGUI::ITesterGUIService;
    std::shared_ptr<Panel> panel = std::static_pointer_cast<Panel>(testerPanel_.lock());
    if (!panel) {
        panel = Velloran::Core::GetService<Panel>();
        testerPanel_ = panel;
    }
    const bool shown = panel && panel->IsVisible();
    if (shown != testerPanelShown_) Add(shown ? "tester panel shown" : "tester panel hidden");
    testerPanelShown_ = shown;
#endif
}

void GameEventLog::WatchAchievements() {
    auto* database = AchievementDatabase::instance();
    if (!database) return;
    const uint64_t changes = engine::PlayerPrefs::changeCount();
    if (database == achievementsOf_ && database->list.size() == achievementsListed_ && changes == achievementsReadAt_)
        return;
    achievementsOf_ = database;
    achievementsListed_ = database->list.size();
    achievementsReadAt_ = changes;
    for (const engine::Ref<Achievement>& entry : database->list) {
        const Achievement* achievement = entry.get();
        if (!achievement) continue;
        const float value = achievement->GetValue();
        auto [seen, first] = achievementValues_.try_emplace(achievement->type, value);
        if (first) continue;
        if (value > seen->second)
            Add("achievement progress: " + AchievementName(*achievement) + " " + Amount(value) + "/" +
                Amount(achievement->TargetValue()));
        seen->second = value;
    }
}

void GameEventLog::WatchSquad() {
    if (!squadChanged_) return;
    squadChanged_ = false;
    const std::string squad = SquadText();
    // An empty squad is told only when it held creatures before.
    if (squad.empty() || squad == lastSquad_ || (lastSquad_.empty() && squad == kEmptySquad)) return;
    lastSquad_ = squad;
    Add("squad: " + squad);
}

void GameEventLog::WatchMissions() {
    for (const engine::Ref<QuestBase>& entry : QuestBase::activeQuests) {
        const auto* quest = dynamic_cast<const MissionValueQuest*>(entry.get());
        if (!quest) continue;
        const double progress = quest->GetProgress();
        // Keyed by the quest's id, which every scene's mission manager gives its quests alike, so
        // a progress loaded in the next scene is not told again.
        auto [seen, first] = missionProgress_.try_emplace(quest->type, progress);
        if (!first && progress > seen->second) {
            const double target = quest->progressTargetValue;
            Add("mission progress: " + FillProgressTemplate(quest->title, progress, target) + " " +
                Amount(std::min(progress, target)) + "/" + Amount(target) +
                (quest->IsProgressComplete() ? " (ready to collect)" : ""));
        }
        seen->second = progress;
    }
}

void GameEventLog::WatchCoins() {
    PlayerCharacter* player = PlayerCharacter::localPlayer.get();
    const std::shared_ptr<CurrencyAmountStack> money =
        player && player->currencies ? player->currencies->money : std::shared_ptr<CurrencyAmountStack>();
    if (!coinStack_.expired() && coinStack_.lock().get() == money.get()) return;
    if (coinStack_.expired() && !money && !unwatchCoins_) return;
    if (unwatchCoins_) unwatchCoins_();
    unwatchCoins_ = nullptr;
    coinStack_ = money;
    if (!money) return;
    std::weak_ptr<CurrencyAmountStack> watched = money;
    const engine::SubscriptionId id = money->onAdded.Subscribe([this, watched](double amount) {
        if (amount <= 0) return;
        const std::shared_ptr<CurrencyAmountStack> stack = watched.lock();
        Add("coins received: " + Amount(amount) + (stack ? " (wallet: " + Amount(stack->amount) + ")" : std::string()));
    });
    unwatchCoins_ = [watched, id] {
        if (auto stack = watched.lock()) stack->onAdded.Unsubscribe(id);
    };
}

void GameEventLog::WatchScoreQueue() {
    const std::vector<KorrinSDK::ScoreReporter::ScoreEventCache> queue = KorrinSDK::ScoreReporter::QueuedEvents();
    // Scores still waiting from an earlier run are read in the first frame and told once as such,
    // so that only the scores this run queues read as queued.
    if (!scoreQueueRead_) {
        scoreQueueRead_ = true;
        queuedScores_ = queue.size();
        if (queuedScores_ > 0)
            Add("scores waiting from an earlier run: " + std::to_string(queuedScores_) + " (sent later)");
        return;
    }
    if (queue.size() > queuedScores_) {
        for (std::size_t i = queuedScores_; i < queue.size(); ++i)
            Add("score queued: " + queue[i].name + " (sent later)");
    }
    queuedScores_ = queue.size();
}
