#include "app/host/GameEventLog.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/squad/SquadManager.h"
#include "characters/character/PlayerCharacter.h"
#include "engine/core/Scene.h"
#include "engine/net/Http.h"
#include "foundation/save/PrefsCipher.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/scores/ScoreReporter.h"
#include "progression/achievements/Achievement.h"
#include "platform_features/panels/PlatformScreenEvents.h"
#include "platform_features/spin/UIDailySpinWheel.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "progression/economy/Wallet.h"
#include "world/islands/IslandScene.h"
#include "world/transitions/FadeTransition.h"
#include "world/transitions/TransitionBase.h"
#include "world/transitions/UIWhiteTransition.h"

namespace {

// Amounts as a player reads them: whole numbers without a fraction, others to one decimal. Values
// that come from float arithmetic and miss a whole number by a rounding error count as whole.
std::string Amount(double value) {
    char text[32];
    if (std::fabs(value - std::round(value)) < 1e-3)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A share of a health bar, to two places without trailing zeros: 0.1, 0.04.
std::string Share(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string shown = text;
    if (shown.find('.') != std::string::npos) {
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.') shown.pop_back();
    }
    return shown;
}

std::string CreatureName(const Animal* animal) {
    if (!animal) return "(none)";
    return animal->type.empty() ? animal->name() : animal->type;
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

struct GameEventLog::Subscriptions {
    engine::SubscriptionId sceneLoaded = 0;
    engine::SubscriptionId transition = 0;
    engine::SubscriptionId fighter = 0;
    engine::SubscriptionId enemyHit = 0;
    engine::SubscriptionId playerHit = 0;
    engine::SubscriptionId duel = 0;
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
    std::string previousScene;
    bool transitionPending = false;
    bool whiteWasStarted = false;
    bool captureWasShowing = false;
};

GameEventLog::GameEventLog() = default;

GameEventLog::~GameEventLog() {
    Detach();
}

void GameEventLog::Attach(std::function<long()> frame) {
    Detach();
    frame_ = std::move(frame);
    subscriptions_ = std::make_unique<Subscriptions>();
    Subscriptions& s = *subscriptions_;

    s.sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene* scene, engine::LoadSceneMode) {
        if (!scene) return;
        Subscriptions& state = *subscriptions_;
        if (state.previousScene == IslandSceneName(IslandScene::BattleScene) && scene->name() != state.previousScene)
            Add("island returned to: " + scene->name());
        Add("island loaded: " + scene->name());
        state.previousScene = scene->name();
        state.captureWasShowing = false;
        state.whiteWasStarted = false;
    });
    // Transitions tell their target only after they announced the start: read it after the frame.
    s.transition = TransitionBase::onTransitionStarted.Subscribe([this] { subscriptions_->transitionPending = true; });
    s.fighter = UIFighterSelectBtn::onFighterSelectionBtnClicked.Subscribe([this](UIFighterSelectBtn* button) {
        if (!button) return;
        Add("fighter chosen: " + CreatureName(button->fighterAnimal) + " lv " + std::to_string(button->fighterLevel));
    });
    s.enemyHit = FightSceneManager::onEnemyHit.Subscribe(
        [this](float damage) { Add("duel shot: player hits " + Share(damage)); });
    s.playerHit = FightSceneManager::onPlayerHit.Subscribe(
        [this](float damage) { Add("duel shot: opponent hits " + Share(damage)); });
    s.duel = FightSceneManager::onDuelCompleted.Subscribe([this](bool won) { Add(won ? "duel won" : "duel lost"); });
    s.tamed = Animal::onEnemyTamed.Subscribe([this](Animal* animal) { Add("creature tamed: " + CreatureName(animal)); });
    // A squad rebuilt several times within one frame changed once, as far as the story goes.
    s.squad = SquadManager::onSquadChanged.Subscribe([this] {
        const long now = frame_ ? frame_() : 0;
        if (lastSquadFrame_ == now) return;
        lastSquadFrame_ = now;
        Add("squad changed");
    });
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

    // The platform screens: each one shown, each claim and its answer.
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

    engine::HttpClient::SetObserver([this](const engine::HttpRequest& request, const engine::HttpResponse& response) {
        if (request.method != "POST" || !request.url.ends_with("/updatePlayTime")) return;
        const std::string type = ScoreTypeOf(request.body);
        Add("score sent: " + (type.empty() ? std::string("(unreadable)") : type) + " -> " + StatusText(response));
    });
    // Each run tells its own story: nothing seen in an earlier one carries over.
    queuedScores_ = 0;
    scoreQueueRead_ = false;
    lastSquadFrame_ = -1;
    online_ = false;
    offlineSaid_ = false;
    signedInSaid_ = false;
    achievementValues_.clear();
    engine::Engine::AddSystem(this);
    attached_ = true;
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
    if (unwatchCoins_) unwatchCoins_();
    unwatchCoins_ = nullptr;
    coinStack_.reset();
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
                (index >= 0 ? engine::SceneManager::GetSceneNameByBuildIndex(index) : std::string("(no scene)")));
        } else if (FadeTransition* fade = FadeTransition::instance.get()) {
            Add("transition: fade -> " + IslandSceneName(fade->sceneToLoad));
        } else {
            Add("transition: started");
        }
    }
    s.whiteWasStarted = whiteStarted;

    WatchAchievements();
    WatchCoins();
    WatchScoreQueue();
}

void GameEventLog::WatchAchievements() {
    auto* database = AchievementDatabase::instance();
    if (!database) return;
    for (const engine::Ref<Achievement>& entry : database->list) {
        const Achievement* achievement = entry.get();
        if (!achievement) continue;
        const float value = achievement->GetValue();
        auto [seen, first] = achievementValues_.try_emplace(achievement->type, value);
        if (first) continue;
        if (value > seen->second)
            Add("achievement counted: " + achievement->type + " " + Amount(value) + "/" +
                Amount(achievement->TargetValue()));
        seen->second = value;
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
    const engine::SubscriptionId id = money->onAdded.Subscribe([this](double amount) {
        if (amount > 0) Add("coins paid: " + Amount(amount));
    });
    unwatchCoins_ = [watched, id] {
        if (auto stack = watched.lock()) stack->onAdded.Unsubscribe(id);
    };
}

void GameEventLog::WatchScoreQueue() {
    const auto& queue = KorrinSDK::ScoreReporter::eventCache.scoreEventCaches;
    // Scores still waiting from an earlier run are read from storage in the first frame and told
    // once as such, so that only the scores this run queues read as queued.
    if (!scoreQueueRead_) {
        scoreQueueRead_ = true;
        KorrinSDK::ScoreReporter::eventCache.Load();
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
