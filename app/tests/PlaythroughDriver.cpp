/*
 * Plays the game from the first island to the hub through injected touches, and reports the first
 * step that fails as a gtest result. PlayAll walks a list of steps, each a pair of a done test and
 * a play method, so a resumed run passes over what its save already holds. The play methods are
 * built from a few helpers (WalkTo, TapButton, StepUntil), and these advance the game through
 * Frame, where the stop request is checked. Walking and tapping share one pointer, so the joystick
 * has to be lifted before a button is tapped. Outcomes are read back from saved keys, scene names
 * and live objects.
 */
#include "PlaythroughDriver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <string_view>

#include "EngineFixture.h"
#include "app/host/GameHost.h"
#include "characters/character/PlayerCharacter.h"
#include "creatures/definitions/Animal.h"
#include "creatures/duel/FightSceneManager.h"
#include "creatures/eggs/EggHatch.h"
#include "creatures/screens/DuelScreens.h"
#include "creatures/screens/UIAnimalTamed.h"
#include "creatures/squad/SquadManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectFind.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/save/SaveStore.h"
#include "foundation/save/SecurePrefs.h"
#include "foundation/util/MainCameraCache.h"
#include "ads/boosts/SpeedBoostPopup.h"
#include "production/crafting/PortalCraftBuilding.h"
#include "production/inventory/ResourceInventory.h"
#include "production/inventory/ResourceStorage.h"
#include "production/portals/Portal.h"
#include "production/producers/ResourceProducer.h"
#include "production/tiles/ResourceTile.h"
#include "crosspromo/moregames/MoreGamesController.h"
#include "framework/core/Core.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_features/dashboard/PlatformDashboard.h"
#include "platform_features/streaks/DailyStreakScreens.h"
#include "platform_features/treasure/TreasureScreens.h"
#include "platform_features/treasure/TreasureSettings.h"
#include "platform_features/spin/UIDailySpinWheel.h"
#include "platform_features/rewards/UIRewardShowcase.h"
#include "progression/achievements/UIAchievementProgress.h"
#include "progression/achievements/UIAchievementScreen.h"
#include "progression/economy/Wallet.h"
#include "progression/missions/MissionManager.h"
#include "progression/missions/MissionUI.h"
#include "progression/upgrades/PurchaseButton.h"
#include "world/game/GameManager.h"
#include "sims/MediationSims.h"
#include "world/fishing/FishingInterestPoint.h"
#include "world/fishing/FishingManager.h"
#include "world/islands/Island.h"
#include "world/islands/IslandUnlockGate.h"
#include "world/loot/ItemDropper.h"
#include "world/ui/SmallPanels.h"
#include "world/zoo/ZooInterestPoint.h"

#if GAME_TESTER_PANEL
#include "tester/core/TesterGUIService.h"
#endif

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Screen points (1080 x 1920, y up): where the joystick is pressed and how far it is dragged; the
// duel's screens, as the event road taps them.
constexpr Vector2 kStickAnchor{540, 360};
constexpr float kStickReach = 200;
constexpr Vector2 kFight{540, 760}, kFighter{540, 1100}, kStart{540, 560};
constexpr Vector2 kDuelCentre{540, 960}, kContinue{540, 384};

// Empty while no scene is active. CrossPortal relies on this: it waits for a name that differs
// from the old island and is not empty, so a gap between two scenes does not pass for an arrival.
std::string ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// One showing object of the type is enough. With none in the scene the answer is false, so a wait
// built on it keeps stepping until its limit instead of failing at once.
template <class Screen>
bool Showing() {
    for (Screen* screen : engine::Object::FindObjectsOfType<Screen>())
        if (screen->IsShowing()) return true;
    return false;
}

// Null both when no object has the name and when the object lacks the component, so callers test a
// single pointer for either case.
template <class T>
T* Find(const std::string& objectName) {
    GameObject* object = GameObject::Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

// Looked up afresh at each use and possibly null; code that runs across frames should ask again
// instead of keeping the pointer.
PlayerCharacter* Player() {
    return PlayerCharacter::localPlayer.get();
}

// Height is left out, so a target whose origin lies above or below the player can still be reached
// within a small radius.
float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// In the backpack, or (what pickups give) in the resource storage.
int Carried(const ResourceReference& resource) {
    // The two holders are summed: 3 in one and 4 in the other give 7. Without a player the answer
    // is 0, which reads the same as empty hands.
    PlayerCharacter* player = Player();
    if (!player) return 0;
    const int stored = player->resourceInventory ? static_cast<int>(player->resourceInventory->GetAmount(resource)) : 0;
    return stored + (player->inventory ? player->inventory->GetAmount(resource) : 0);
}

// A missing link anywhere on the way to the wallet gives 0, so PayGate then treats the player as
// too poor and returns quietly.
double Money() {
    PlayerCharacter* player = Player();
    return player && player->currencies && player->currencies->money ? player->currencies->money->Amount() : 0;
}

engine::InputEvent Pointer(engine::InputEventType type, Vector2 at) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    return event;
}

// The gate of an island is paid once its saved remaining price is 0. Gates are numbered along
// the chain from 2001.
std::string GateKey(size_t islandIndex) {
    // Index 0 gives "Gate.2001.currentCost" and index 6, the last island, gives
    // "Gate.2007.currentCost". The number follows the position in IslandChain, so moving an island
    // within the chain changes the key it is checked by.
    return "Gate." + std::to_string(2001 + islandIndex) + ".currentCost";
}

// The default is 1, not 0, so a gate whose price was never saved counts as unpaid.
bool GatePaid(size_t islandIndex) {
    return SecurePrefs::GetInt(GateKey(islandIndex), 1) == 0;
}

// Here a missing key means locked, hence the default of 0.
bool Unlocked(const std::string& island) {
    return SecurePrefs::GetInt(island + ".unlocked", 0) == 1;
}

// A name outside the chain, the empty one included, gives the chain's length, 7. It therefore
// ranks after the last island, and the crossing steps refuse to play from there.
size_t ChainIndex(const std::string& island) {
    const auto& chain = PlaythroughDriver::IslandChain();
    return static_cast<size_t>(std::find(chain.begin(), chain.end(), island) - chain.begin());
}

// GrassLand's egg, by its saved id.
constexpr const char* kEggFinishedKey = "egg.61001.finished";

// A missing squad or an unknown creature counts as not tamed, so the duel step is played instead
// of skipped.
bool Tamed(const char* creature) {
    SquadManager* squad = SquadManager::instance.get();
    Animal* animal = squad ? squad->FindById(creature) : nullptr;
    return animal && animal->IsTamed();
}

}  // namespace

// The host's own setting is read in the initialiser, before the body switches it on. The
// destructor puts that value back, so the host must outlive the driver.
PlaythroughDriver::PlaythroughDriver(GameHost& host) : host_(host), settled_(host.settleNetwork()) {
    host_.set_settleNetwork(true);
}

PlaythroughDriver::~PlaythroughDriver() {
    host_.set_settleNetwork(settled_);
}

// The order carries meaning: it gives the order of the crossing steps, the next island whose
// unlock is checked, and the number in each gate's saved key.
const std::vector<std::string>& PlaythroughDriver::IslandChain() {
    static const std::vector<std::string> chain{"GrassLand",    "SandLand",   "BlueLand", "OrangeLand",
                                                "DarkBlueLand", "PurpleLand", "BlackLand"};
    return chain;
}

// Builds the list without playing anything. The done tests run later, just before their step, so
// they see what earlier steps changed. Tests that return false make their step play on each run.
// Many lambdas hold this, so the list must not outlive the driver.
std::vector<PlaythroughDriver::Step> PlaythroughDriver::Steps() {
    std::vector<Step> steps;
    steps.push_back({"GrassLand: the first creature won", [] { return Tamed("Thornback"); },
                     [this] { return DuelRareCreature(true); }});
    steps.push_back({"GrassLand: a catch fished", [] { return UIFishPrompt::IsFishingOnboarded(); },
                     [this] { return FishACatch(); }});
    // A finished countdown alone is not enough: the step counts as done only when no egg is still
    // hatching as well. A run that stopped in between comes back to collect the creature.
    steps.push_back({"GrassLand: an egg found and hatched",
                     [] { return SecurePrefs::GetInt(kEggFinishedKey, 0) == 1 && !EggHatchButton::HatchingAnEgg(); },
                     [this] { return HatchAnEgg(); }});
    steps.push_back({"the more-games view opened from the heads-up screen", [] { return false; },
                     [this] { return OpenMoreGames(); }});
    steps.push_back({"the tester panel opened by its gesture and closed", [] { return false; },
                     [this] { return OpenAndCloseTesterPanel(); }});
    // A run that resumes beyond GrassLand passes over this step, as does one without a platform
    // login.
    steps.push_back({"GrassLand: the platform's treasure chest collected",
                     [] { return !PlatformThere() || ActiveScene() != "GrassLand"; },
                     [this] { return CollectPlatformTreasure(); }});
    // streakClaimed_ lives in the driver and is not read from a save, so a new driver opens the
    // dashboard again even if the day was claimed earlier.
    steps.push_back({"the daily streak claimed", [this] { return !PlatformThere() || streakClaimed_; },
                     [this] { return ClaimDailyStreak(); }});
    steps.push_back({"an achievement completed and redeemed",
                     [] { return !PlatformThere() || AchievementRedeemed(kRedeemedAchievement); },
                     [this] { return RedeemAnAchievement(); }});
    const auto& chain = IslandChain();
    for (size_t i = 0; i < chain.size(); ++i) {
        const std::string island = chain[i];
        const std::string next = i + 1 < chain.size() ? chain[i + 1] : kHub;
        // The extra SandLand steps are pushed before that island's own crossing step, so they play
        // after GrassLand was crossed and before SandLand is left.
        if (island == "SandLand")
            steps.push_back({"SandLand: a duel lost",
                             [] { return SecurePrefs::GetInt("Spawner.201.enemyDefeated", 0) == 1; },
                             [this, island]() -> ::testing::AssertionResult {
                                 // Unlike the crossing step, this one does not travel: SandLand
                                 // has to be the active scene already.
                                 if (ActiveScene() != island)
                                     return ::testing::AssertionFailure() << "not on " << island << " for its duel";
                                 return DuelRareCreature(false);
                             }});
        if (island == "SandLand")
            steps.push_back({"the daily spin wheel turned", [this] { return !PlatformThere() || wheelTurned_; },
                             [this] { return TurnDailyWheel(); }});
        // For GrassLand, i is 0 and next is SandLand: done means that gate 2001 has a remaining
        // price of 0 and "SandLand.unlocked" is 1. BlackLand is followed by the hub, which is
        // tested by being the active scene, not by an unlock key.
        steps.push_back({island + ": gate paid, portal fed and crossed",
                         [i, next] { return GatePaid(i) && (next == kHub ? ActiveScene() == kHub : Unlocked(next)); },
                         [this, island]() -> ::testing::AssertionResult {
                             // A run that stopped after the portal was crossed but before the next
                             // island loaded comes back to the island before: it crosses again.
                             for (int guard = 0; guard < 3 && ActiveScene() != island; ++guard) {
                                 // For the BlueLand step (index 2) with SandLand active (index 1),
                                 // 1 < 2, so SandLand is played once more and leads onward. With
                                 // OrangeLand active, 3 >= 2 and the step fails, since the portals
                                 // are only walked forward.
                                 if (ChainIndex(ActiveScene()) >= ChainIndex(island))
                                     return ::testing::AssertionFailure() << "on " << ActiveScene() << ", not " << island;
                                 if (auto played = PlayIsland(); !played) return played;
                             }
                             return PlayIsland();
                         }});
    }
    steps.push_back({"the hub's zoo visited", [] { return false; }, [this] { return VisitZoo(); }});
    steps.push_back({"the hub: a speed boost for a video", [] { return false; }, [this] { return BoostSpeedWithVideo(); }});
    steps.push_back({"the hub: an upgrade bought", [] { return UpgradeLevel() >= 1; }, [this] { return BuyAnUpgrade(); }});
    steps.push_back({"the hub: a mission collected", [] { return MissionsCollected() >= 1; },
                     [this] { return CollectAMission(); }});
    steps.push_back({"the hub: a video skipped with the skip-ad currency", [] { return false; },
                     [this] { return SkipVideoWithCurrency(); }});
    return steps;
}

::testing::AssertionResult PlaythroughDriver::PlayAll() {
    // The island the run starts on shows itself first.
    Frames(90);
    for (const Step& step : Steps()) {
        // Being stopped is a success: the steps played so far held, and the rest were not asked
        // for.
        if (stopped_) return ::testing::AssertionSuccess();
        if (step.done()) continue;
        ::testing::AssertionResult played = step.play();
        // Looked at before the result, because a stop makes waits end early and the step may then
        // report a failure that only means it was cut short.
        if (stopped_) return ::testing::AssertionSuccess();
        if (!played) return ::testing::AssertionFailure() << step.name << ": " << played.message();
    }
    return ::testing::AssertionSuccess();
}

// The one place where the driver steps the host. Once stop_ has answered true, stopped_ stays set
// and stop_ is not asked again, so the helpers above unwind without playing further frames. The
// video is offered before the step so that the same frame can already find it.
bool PlaythroughDriver::Frame() {
    if (stopped_ || (stop_ && stop_())) {
        stopped_ = true;
        return false;
    }
    FillVideoWhenOffered();
    host_.Step();
    return true;
}

// Runs before each frame but acts only in the hub, with the speed offer open and no video ready.
// The outcome is chosen before the video becomes available, so a show started right afterwards
// already ends with its reward and a close.
void PlaythroughDriver::FillVideoWhenOffered() {
    auto& network = engine::sim::MediationSdkSim::Get();
    if (network.rewardedAvailable || ActiveScene() != kHub || !Showing<SpeedBoostPopup>()) return;
    network.rewardedShow = engine::sim::MediationSdkSim::RewardedShow::RewardedThenClosed;
    network.SetRewardedAvailable(true);
}

// Limits and pauses are counted in frames, with 60 taken as one second in the longer ones. False
// means that the run was stopped before the count was reached.
bool PlaythroughDriver::Frames(int count) {
    for (int i = 0; i < count; ++i)
        if (!Frame()) return false;
    return true;
}

// The condition is tested before the first frame, so one that already holds costs no time, and
// once more after the last frame, so a change made by that frame counts. A limit of 0 is therefore
// a plain test. A stop returns false without another look.
bool PlaythroughDriver::StepUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) return true;
        if (!Frame()) return false;
    }
    return condition();
}

// Press and release go into the same frame, so a tap costs one frame and loops that tap can count
// their rounds as time. The point is in script coordinates; whatever lies on top there receives
// it.
void PlaythroughDriver::Tap(Vector2 at) {
    engine::InputInjector::Inject(Pointer(engine::InputEventType::PointerDown, at));
    engine::InputInjector::Inject(Pointer(engine::InputEventType::PointerUp, at));
    Frame();
}

// Presses the first active button of that name, below the given object or anywhere. It goes
// through the screen position instead of calling the button, so a panel lying over it takes the
// tap. True therefore means that a tap was made, not that the button reacted; callers wait for the
// effect.
bool PlaythroughDriver::TapButton(const std::string& objectName, engine::GameObject* within) {
    const std::vector<engine::Button*> buttons = within ? within->GetComponentsInChildren<engine::Button>()
                                                        : engine::Object::FindObjectsOfType<engine::Button>();
    for (engine::Button* button : buttons) {
        // Screens can hold hidden buttons of the same name; tapping the place of one would hit
        // something else.
        if (button->gameObject()->name() != objectName || !button->gameObject()->activeInHierarchy()) continue;
        auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 lie on a diagonal, so their mean is the middle of the button.
        const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        // The scripts are played on the screen they were recorded on: points are given in its size.
        const float sx = static_cast<float>(GameHost::kScriptScreenWidth) / static_cast<float>(engine::Screen::width());
        // With a script size of 1080 x 1920 on a 540 x 960 screen both factors are 2, and a button
        // centred at (270, 480) is tapped at (540, 960).
        const float sy = static_cast<float>(GameHost::kScriptScreenHeight) / static_cast<float>(engine::Screen::height());
        Tap({centre.x * sx, centre.y * sy});
        return true;
    }
    return false;
}

// Does nothing when the stick is not held, so it can be called freely before a tap. The pointer is
// lifted where it was last dragged, and a frame is played so that the release is taken in before
// the next press.
void PlaythroughDriver::ReleaseStick() {
    if (!stickDown_) return;
    engine::InputInjector::Inject(Pointer(engine::InputEventType::PointerUp, stickAt_));
    stickDown_ = false;
    Frame();
}

// Steers by the joystick until the player is within the radius or the extra condition holds. True
// can mean either, so a caller that needs the condition itself has to test it afterwards. Arrival
// is checked before the first press, so nothing moves if it already holds. The stick is up again
// on each way out.
bool PlaythroughDriver::WalkTo(Vector3 target, float radius, const std::function<bool()>& until, int limit) {
    auto arrived = [&] {
        PlayerCharacter* player = Player();
        return (until && until()) || (player && FlatDistance(player->transform()->position(), target) <= radius);
    };
    for (int i = 0; i < limit && !stopped_; ++i) {
        if (arrived()) {
            ReleaseStick();
            return true;
        }
        // A screen of the platform that opens on its own takes the touches until it is answered.
        TurnSpinWheel();
        // Player and camera are fetched on each pass because the walk may cross a scene change; if
        // either is gone, the walk gives up with false.
        PlayerCharacter* player = Player();
        engine::Camera* camera = MainCameraCache::GetMainCamera();
        if (!player || !camera) {
            ReleaseStick();
            return false;
        }
        // The stick moves the player relative to the camera, so the way is projected onto the
        // camera's axes laid flat. With right (1, 0, 0) and forward (0, 0, 1), a target 3 to the
        // right and 4 ahead gives (3, 4), scaled to (0.6, 0.8) and dragged to (660, 520).
        Vector3 forward = camera->transform()->forward(), right = camera->transform()->right();
        forward.y = right.y = 0;
        const Vector3 to = target - player->transform()->position();
        Vector2 stick{to.x * right.x + to.z * right.z, to.x * forward.x + to.z * forward.z};
        const float length = std::hypot(stick.x, stick.y);
        // Standing exactly on the target gives length 0; the stick then stays centred instead of
        // dividing by zero.
        if (length > 0) stick = {stick.x / length, stick.y / length};
        const Vector2 point{kStickAnchor.x + stick.x * kStickReach, kStickAnchor.y + stick.y * kStickReach};
        if (!stickDown_) {
            // The press gets a frame of its own at the anchor, so that the joystick is taken hold
            // of there before the first drag moves it.
            engine::InputInjector::Inject(Pointer(engine::InputEventType::PointerDown, kStickAnchor));
            stickDown_ = true;
            stickAt_ = kStickAnchor;
            Frame();
        }
        // The drag moves only when the way turns noticeably: a short script, the same road.
        if (std::hypot(point.x - stickAt_.x, point.y - stickAt_.y) > kStickReach * 0.12f) {
            // The threshold is 200 * 0.12 = 24 points, a turn of about 7 degrees at full reach.
            // The first drag away from the anchor is 200 points long and so passes it.
            engine::InputInjector::Inject(Pointer(engine::InputEventType::PointerMove, point));
            stickAt_ = point;
        }
        Frame();
    }
    // The last frame may have brought the player in, so arrival is tested once more before the
    // limit counts as a miss.
    const bool reached = arrived();
    ReleaseStick();
    return reached;
}

::testing::AssertionResult PlaythroughDriver::DuelRareCreature(bool win) {
    // Kept for the end, where the duel must lead back to the same scene. If the capture panel is
    // already open, as it can be after a creature was fished, the walk below ends before it moves.
    const std::string island = ActiveScene();
    ClosePopups();
    // The rare creature stands straight ahead of the island's start.
    if (!WalkTo({0, 0, 10}, 1.0f, [] { return Showing<AttemptCapture>(); }))
        return ::testing::AssertionFailure() << "the capture panel never opened";
    TurnSpinWheel();
    // The panel's fight button, again now and then until the fighter choice opens.
    for (int i = 0; i < 5 && Showing<AttemptCapture>() && !Showing<UIChooseFighter>() && !stopped_; ++i) {
        Frames(20);
        TurnSpinWheel();
        // The fixed point is the fallback for when no active button has that name.
        if (!TapButton("CaptureButton")) Tap(kFight);
        StepUntil([] { return Showing<UIChooseFighter>(); }, 120);
    }
    // The names of the showing panels go into the message, since the usual question here is which
    // screen lay over the choice.
    if (!Showing<UIChooseFighter>()) {
        auto failure = ::testing::AssertionFailure() << "the fighter choice never opened; showing:";
        for (UIPanel* panel : engine::Object::FindObjectsOfType<UIPanel>())
            if (panel->IsShowing()) failure << " " << panel->gameObject()->name();
        return failure;
    }
    // The first fighter, then the start button; again when a screen opened over them meanwhile.
    for (int i = 0; i < 5 && ActiveScene() != "BattleScene" && !stopped_; ++i) {
        TurnSpinWheel();
        if (Showing<UIChooseFighter>()) {
            // The pauses let the panel settle before the fighter is tapped and the choice register
            // before the start. Without the panel, the round just waits up to 300 frames for the
            // battle.
            Frames(30);
            Tap(kFighter);
            Frames(20);
            Tap(kStart);
        }
        StepUntil([] { return ActiveScene() == "BattleScene"; }, 300);
    }
    if (ActiveScene() != "BattleScene") return ::testing::AssertionFailure() << "the battle scene never loaded";
    if (win) {
        // One tap per frame for up to 3600 frames, about a minute of play, or until the win screen
        // shows.
        for (int i = 0; i < 60 * 60 && !Showing<UIWinScreen>() && !stopped_; ++i) Tap(kDuelCentre);
        if (!Showing<UIWinScreen>()) return ::testing::AssertionFailure() << "the win screen never showed";
    } else {
        // Losing needs the duel started but not fought: the taps end as soon as gameStarted is
        // set, and the fight is then left alone until the continue popup shows.
        auto started = [] {
            const FightSceneManager* fight = FightSceneManager::instance.get();
            return fight && fight->gameStarted;
        };
        for (int i = 0; i < 60 * 10 && !started() && !stopped_; ++i) Tap(kDuelCentre);
        if (!StepUntil([] { return Showing<FightContinuePopup>(); }, 60 * 60))
            return ::testing::AssertionFailure() << "the continue popup never showed";
    }
    Frames(30);
    // Pressed again now and then: a platform answer that comes late shows the screen late too.
    for (int i = 0; i < 20 && ActiveScene() == "BattleScene" && !stopped_; ++i) {
        // A round is 15 frames, so the screen is pressed for up to 300. The loop ends with the
        // battle scene, which keeps these taps from landing on the island.
        Tap(kContinue);
        Frames(14);
    }
    if (!StepUntil([&] { return ActiveScene() == island; }, 600))
        return ::testing::AssertionFailure() << island << " never came back after the duel";
    Frames(120);
    return ::testing::AssertionSuccess();
}

// Answers the platform's wheel if it is open. True means that it was open, even if its button
// never came alive and no spin was made. WalkTo and ClosePopups call this too, so the wheel may be
// dealt with long before the step that asks for it.
bool PlaythroughDriver::TurnSpinWheel() {
    UIDailySpinWheel* wheel = nullptr;
    for (UIDailySpinWheel* candidate : engine::Object::FindObjectsOfType<UIDailySpinWheel>())
        if (candidate->IsShowing()) wheel = candidate;
    if (!wheel) return false;
    // The stick has to be up before the wheel's buttons are tapped, since this can be called in
    // the middle of a walk.
    ReleaseStick();
    // Its button comes alive once the platform listed the rewards; one spin a day.
    if (StepUntil([&] { return wheel->spinButton && wheel->spinButton->interactable(); }, 60 * 10)) {
        TapButton("SpinButton", wheel->gameObject());
        wheelTurned_ = true;
        StepUntil([&] { return !wheel->spinning; }, 60 * 12);
        Frames(60);
    }
    if (wheel->IsShowing()) TapButton("Close", wheel->gameObject());
    Frames(20);
    return true;
}

// Each popup is tried in turn, because |= does not stop at the first one that was closed. The
// pause is spent only when something was tapped.
bool PlaythroughDriver::ClosePopups() {
    bool closed = TurnSpinWheel();
    if (Showing<PortalIntroPopup>()) closed |= TapButton("CloseButton");
    if (Showing<ChestPopup>()) closed |= TapButton("OpenButton");
    if (closed) Frames(20);
    return closed;
}

// Misses are not reported: an absent coin or chest is passed over and walks may run out. If too
// few coins were gathered, PlayIsland notices it at the unpaid gate.
void PlaythroughDriver::CollectCoinsAndChest() {
    for (const char* name : {"CoinPickup1", "CoinPickup2"}) {
        GameObject* coin = GameObject::Find(name);
        if (coin && coin->activeInHierarchy()) WalkTo(coin->transform()->position(), 0.4f, {}, 400);
    }
    auto* chest = Find<TreasureChest>("Chest");
    if (!chest) return;
    // The chest can be destroyed while it is being collected. The Ref then turns null and ends the
    // waits, so the raw pointer must not be used after the first walk.
    engine::Ref<TreasureChest> alive(chest);
    WalkTo(chest->transform()->position(), 0.8f, [&] { return !alive || Showing<ChestPopup>(); }, 400);
    StepUntil([&] { return !alive || Showing<ChestPopup>(); }, 200);
    Frames(30);
    ClosePopups();
}

::testing::AssertionResult PlaythroughDriver::FeedPortal() {
    // Fills the portal in rounds. Each round looks at what is still missing and makes one kind of
    // trip: deposit, craft, gather raw material or harvest the tile. Nothing is carried over
    // between rounds but the counts themselves, so a trip that brought too little is simply
    // repeated, up to 40 rounds.
    auto* portal = Find<Portal>("Portal");
    auto* craft = Find<PortalCraftBuilding>("CraftBuilding");
    auto* tile = Find<ResourceTile>("ResourceTile");
    GameObject* deposit = GameObject::Find("DepositPoint");
    if (!portal || !craft || !tile || !deposit || craft->craftables.empty())
        return ::testing::AssertionFailure() << ActiveScene() << " lacks its portal, workshop, tile or deposit point";
    // The first recipe alone is followed; its output is expected to be what the portal asks for
    // besides the tile's own crop.
    const Craftable& recipe = *craft->craftables.front();
    const ResourceReference crafted = recipe.outputResource, raw = recipe.inputResource.resource;
    const ResourceReference grown = tile->resourceType;
    // Either object may be missing or yield something else; only producers of the recipe's raw
    // material are kept, and one is enough.
    std::vector<ResourceProducer*> sources;
    for (const char* name : {"Producer", "ResourceGiver"})
        if (auto* producer = Find<ResourceProducer>(name); producer && producer->resource.type == raw.type) sources.push_back(producer);
    if (sources.empty()) return ::testing::AssertionFailure() << "nothing on " << ActiveScene() << " yields " << raw.type;

    // Stands at the deposit point until neither resource is carried. If some stays in hand, the
    // wait runs out after 120 frames and the next round decides again.
    auto depositAll = [&] {
        WalkTo(deposit->transform()->position(), 0.6f, {}, 600);
        StepUntil([&] { return Carried(crafted) == 0 && Carried(grown) == 0; }, 120);
        // Off the point, so coming back enters it again.
        WalkTo(deposit->transform()->position() + Vector3(0, 0, 3), 0.6f, {}, 200);
        ClosePopups();
    };
    // The first walk up to the portal introduces depositing; the crop is harvested from then on.
    if (!Portal::IsDepositOnboarded()) {
        WalkTo(deposit->transform()->position(), 0.6f, [] { return Showing<PortalIntroPopup>(); }, 600);
        StepUntil([] { return Showing<PortalIntroPopup>(); }, 60);
        Frames(30);
        ClosePopups();
        WalkTo(deposit->transform()->position() + Vector3(0, 0, 3), 0.6f, {}, 200);
    }
    for (int round = 0; round < 40 && !portal->HasAllInputs() && !stopped_; ++round) {
        ClosePopups();
        // What is carried counts as already delivered: a portal that lacks 10 with 4 in hand needs
        // 6 more. Zero or less means enough in hand, and the walk to deposit waits until that is
        // so for both resources.
        const int needGrown = portal->GetRemaining(grown) - Carried(grown);
        const int needCrafted = portal->GetRemaining(crafted) - Carried(crafted);
        if (needGrown <= 0 && needCrafted <= 0) {
            depositAll();
            continue;
        }
        // One craft's worth of raw material is enough to go to the workshop. With 2 per item and 5
        // in hand, the player stays until 1 is left and at least one new item has arrived;
        // requiring the item as well keeps the player there while the last input is still being
        // worked.
        if (needCrafted > 0 && Carried(raw) >= recipe.inputResource.amount) {
            const Vector3 at = craft->transform()->position();
            WalkTo(at, 0.8f, {}, 600);
            const int before = Carried(crafted);
            StepUntil([&] { return Carried(raw) < recipe.inputResource.amount && Carried(crafted) > before; }, 60 * 15);
            Frames(60);
            WalkTo(at + Vector3(0, 0, 3), 0.6f, {}, 200);
            continue;
        }
        if (needCrafted > 0) {
            // If 6 crafted items are missing at 2 raw each, 12 raw are wanted. Further sources are
            // skipped once that much is in hand.
            const int wanted = needCrafted * recipe.inputResource.amount;
            for (ResourceProducer* source : sources) {
                if (Carried(raw) >= wanted) break;
                if (source->harvestMode == ResourceHarvestMode::INSTANTLY_COLLECTIBLE) {
                    StepUntil([&] { return source->GetProducedCount() > 0; }, 60 * 10);
                    for (int slot = 0; slot < static_cast<int>(source->GetSlots().size()); ++slot) {
                        // Products are picked up one by one. The Ref goes null if the pickup is
                        // destroyed on contact, and an empty slot is passed over. The radius is
                        // small because the player has to touch the product itself.
                        engine::Ref<ResourcePickup> product = source->GetProduct(slot);
                        if (!product) continue;
                        WalkTo(product->transform()->position(), 0.15f, [&] { return !product || !product->collectible; }, 300);
                    }
                } else {
                    WalkTo(source->transform()->position(), 1.2f, {}, 600);
                    // Other producers are harvested by standing beside them, so the wait lasts
                    // until nothing produced is left. The step aside afterwards leaves the spot,
                    // so the next visit enters it anew.
                    StepUntil([&] { return source->GetProducedCount() == 0; }, 60 * 10);
                    Frames(30);
                    WalkTo(source->transform()->position() + Vector3(-3, 0, 0), 0.6f, {}, 200);
                }
            }
            continue;
        }
        // The tile's crop: stand at it while it yields.
        WalkTo(tile->transform()->position(), 1.0f, {}, 600);
        // Reached only when enough crafted items are in hand. The wait ends when the tile is bare
        // or the crop covers what the portal still lacks, whichever comes first.
        StepUntil([&] { return !tile->HasProduced() || Carried(grown) >= portal->GetRemaining(grown); }, 60 * 12);
        Frames(30);
        WalkTo(tile->transform()->position() + Vector3(0, 0, -3), 0.6f, {}, 200);
    }
    if (!portal->HasAllInputs())
        return ::testing::AssertionFailure() << ActiveScene() << "'s portal never got what it needs";
    return ::testing::AssertionSuccess();
}

// Returns quietly when there is nothing to pay or too little money, so it can be called both
// before and after the portal is fed. PlayIsland checks afterwards whether the islet is really
// unlocked.
void PlaythroughDriver::PayGate() {
    auto* islet = Find<Island>("SecondIsland");
    auto* gate = Find<IslandUnlockGate>("IslandGate");
    if (!islet || islet->IsUnlocked() || !gate || Money() < gate->GetCurrentCost()) return;
    engine::Ref<IslandUnlockGate> alive(gate);
    // The coins fly in one after another while the player stays at the gate.
    for (int visit = 0; visit < 3 && alive && !stopped_; ++visit) {
        // The gate may vanish once it is paid. The loop tests alive before the raw pointer is read
        // here, and the waits end when the Ref goes null.
        WalkTo(gate->transform()->position(), 0.6f, [&] { return !alive; }, 600);
        StepUntil([&] { return !alive || islet->IsUnlocked(); }, 60 * 30);
    }
    Frames(30);
}

::testing::AssertionResult PlaythroughDriver::CrossPortal() {
    auto* portal = Find<Portal>("Portal");
    if (!portal) return ::testing::AssertionFailure() << ActiveScene() << " has no portal";
    const std::string island = ActiveScene();
    // The portal is entered by touch, so its collider has to be on first. The wait is not checked:
    // a portal that stays shut shows up below as a scene that never changes.
    StepUntil([&] { return portal->collider && portal->collider->enabled(); }, 120);
    // The scene name is tested before transitionStarted, so the portal of an unloaded island is
    // not read. The walk's result is ignored because losing the player during the change is
    // expected.
    WalkTo(portal->transform()->position(), 0.3f, [&] { return ActiveScene() != island || portal->transitionStarted; }, 600);
    if (!StepUntil([&] { return ActiveScene() != island && !ActiveScene().empty(); }, 600))
        return ::testing::AssertionFailure() << "walking into " << island << "'s portal led nowhere";
    Frames(120);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::PlayIsland() {
    // Coins come first because they pay the gate. If they do not suffice yet, the second PayGate
    // tries again after the portal is fed, when more may have been earned. An island without a
    // SecondIsland has no gate to check and goes straight to its portal.
    ClosePopups();
    CollectCoinsAndChest();
    PayGate();
    if (auto fed = FeedPortal(); !fed) return fed;
    PayGate();
    if (auto* islet = Find<Island>("SecondIsland"); islet && !islet->IsUnlocked())
        return ::testing::AssertionFailure() << ActiveScene() << "'s gate is not paid: " << Money() << " coins";
    return CrossPortal();
}

::testing::AssertionResult PlaythroughDriver::VisitZoo() {
    if (ActiveScene() != kHub) return ::testing::AssertionFailure() << "not in the hub but on " << ActiveScene();
    GameObject* zoo = GameObject::Find("Zoo");
    if (!zoo) return ::testing::AssertionFailure() << "the hub has no zoo";
    auto* point = zoo->GetComponent<ZooInterestPoint>();
    // Compares identity with the last interest point touched, so having visited another one does
    // not count. Without the component it stays false and only the radius can end the walk.
    auto entered = [point] { return point && InterestPoint::lastInterestPointInteracted.get() == point; };
    if (!WalkTo(zoo->transform()->position(), 1.5f, entered, 900)) {
        const Vector3 at = Player() ? Player()->transform()->position() : Vector3::zero;
        return ::testing::AssertionFailure() << "the zoo was never reached (the player is at " << at.x << ", " << at.z << ")";
    }
    Frames(120);
    // Out of the pens' view again, back to the heads-up screen.
    if (!TapButton("ExitButton")) return ::testing::AssertionFailure() << "the zoo's view shows no exit button";
    Frames(60);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::BoostSpeedWithVideo() {
    if (ActiveScene() != kHub) return ::testing::AssertionFailure() << "not in the hub but on " << ActiveScene();
    ClosePopups();
    auto* popup = Find<SpeedBoostPopup>("SpeedBoostPopup");
    if (!popup) return ::testing::AssertionFailure() << "the hub offers no speed boost";
    return StartSpeedBoost(*popup);
}

::testing::AssertionResult PlaythroughDriver::StartSpeedBoost(SpeedBoostPopup& popup) {
    // The wait runs only if the offer button was found and tapped. While the popup is open, the
    // frames played here also let FillVideoWhenOffered make a video ready, so the popup must stay
    // open during the pause.
    if (!TapButton("SpeedBoostOfferButton") || !StepUntil([&popup] { return popup.IsShowing(); }, 120))
        return ::testing::AssertionFailure() << "the speed offer never opened";
    // The video comes to the kit a frame or two after the offer opened.
    Frames(30);
    if (!TapButton("StartBoostButton", popup.gameObject()))
        return ::testing::AssertionFailure() << "the speed offer shows no start button";
    if (!StepUntil([&popup] { return popup.boostActive; }, 60 * 5))
        return ::testing::AssertionFailure() << "the speed boost never started";
    Frames(60);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::FishACatch() {
    auto* spot = Find<FishingInterestPoint>("FishingSpot");
    FishingManager* manager = FishingManager::instance();
    if (!spot || !manager) return ::testing::AssertionFailure() << ActiveScene() << " has no fishing spot";
    ClosePopups();
    std::optional<FishingRewardType> caught;
    // Subscribed before the walk, so a catch cannot finish unheard. The callback writes into the
    // local caught through a reference and must not outlive it.
    const engine::SubscriptionId subscription = FishingManager::onFishCompleted.Subscribe(
        [&caught](FishingRewardType kind, const FishingManager::CatchDetail&) { caught = kind; });
    // Ends the subscription on each return path. Declared after caught, it is destroyed before it,
    // so the event never holds a reference to a dead variable.
    struct Unsubscribe {
        engine::SubscriptionId id;
        ~Unsubscribe() { FishingManager::onFishCompleted.Unsubscribe(id); }
    } unsubscribe{subscription};
    if (!WalkTo(spot->transform()->position(), 0.5f, [] { return Showing<UIFishPrompt>(); }))
        return ::testing::AssertionFailure() << "the fishing prompt never opened";
    Frames(30);
    if (!TapButton("FishButton")) return ::testing::AssertionFailure() << "the fishing prompt shows no button";
    if (!StepUntil([manager] { return manager->IsMeterActive(); }, 60 * 12))
        return ::testing::AssertionFailure() << "no fish bit";
    // A tap every few frames fills the meter well before its time runs out.
    for (int i = 0; i < 60 * 10 && manager->IsMeterActive() && !stopped_; ++i) {
        // A round is four frames, one for the tap and three to wait, and the taps stop as soon as
        // the meter is no longer active.
        Tap(kDuelCentre);
        Frames(3);
    }
    if (!StepUntil([&caught] { return caught.has_value(); }, 60 * 5))
        return ::testing::AssertionFailure() << "the catch never came in";
    Frames(60);
    // A creature comes out at the water's edge and offers its duel: taken, and lost (the road
    // wins one duel, against GrassLand's own creature).
    if (*caught == FishingRewardType::ANIMAL) return DuelRareCreature(false);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::HatchAnEgg() {
    auto* egg = Find<EggHatch>("Egg");
    auto* hatch = Find<EggHatchButton>("EggHatchButton");
    if (!egg || !hatch) return ::testing::AssertionFailure() << ActiveScene() << " has no egg or no hatch button";
    ClosePopups();
    // A run that resumes with the countdown already finished skips the prompt and goes on to
    // collect the creature.
    if (!egg->Finished()) {
        if (!WalkTo(egg->transform()->position(), 0.5f, [] { return Showing<EggPrompt>(); }))
            return ::testing::AssertionFailure() << "the egg offered no hatch";
        Frames(30);
        if (!TapButton("EggPromptButton") || !StepUntil([] { return Showing<HatchPopup>(); }, 120))
            return ::testing::AssertionFailure() << "the hatch popup never opened";
        // Its interstitial is asked for as it opens; the open button is pressed once it shows.
        Frames(60);
        if (!TapButton("OpenHatchButton") || !StepUntil([] { return EggHatchButton::HatchingAnEgg(); }, 120))
            return ::testing::AssertionFailure() << "the egg never started hatching";
        WalkTo(egg->transform()->position() + Vector3(-3, 0, 0), 0.6f, {}, 200);
    }
    // The hatch counts down on the clock: the player waits for the heads-up button to read HATCH.
    for (int i = 0; i < 60 * 120 && hatch->remainingSeconds > 0 && !stopped_; i += 60) {
        // The loop counter advances by the 60 frames played here, which gives a limit of 7200,
        // about two minutes; frames spent on the wheel are not counted.
        TurnSpinWheel();
        Frames(60);
    }
    if (hatch->remainingSeconds > 0) return ::testing::AssertionFailure() << "the hatch never finished";
    if (!TapButton("EggHatchButton") || !StepUntil([] { return Showing<UIAnimalTamed>(); }, 120))
        return ::testing::AssertionFailure() << "the hatched creature was never shown";
    Frames(60);
    TapButton("AnimalTamedCloseButton");
    Frames(60);
    return ::testing::AssertionSuccess();
}

// A missing save is read as "{}", which has no level. That, and a level that is not an integer,
// give 0, so the upgrade counts as not bought.
int PlaythroughDriver::UpgradeLevel() {
    const engine::Json saved = SaveStore::Get<engine::Json>("Upgrades", kUpgrade, "{}");
    return saved.is_object() && saved.contains("level") && saved["level"].is_number_integer() ? saved["level"].get<int>() : 0;
}

// A scene without a mission manager gives 0, the same as a manager with nothing collected.
int PlaythroughDriver::MissionsCollected() {
    const auto* missions = Find<MissionManager>("MissionManager");
    return missions ? missions->CountCompletedMissions() : 0;
}

::testing::AssertionResult PlaythroughDriver::BuyAnUpgrade() {
    ClosePopups();
    auto* button = Find<PurchaseButton>("DamageUpgrade");
    Vanto::Core::IPurchasable* upgrade = button ? button->Purchasable() : nullptr;
    if (!upgrade) {
        auto failure = ::testing::AssertionFailure() << ActiveScene() << "'s heads-up screen offers no upgrade; showing:";
        for (UIPanel* panel : engine::Object::FindObjectsOfType<UIPanel>())
            if (panel->IsShowing()) failure << " " << panel->gameObject()->name();
        return failure;
    }
    const int before = upgrade->Level();
    // Checked before the tap so that a lack of money is reported as such and not as a button that
    // did nothing.
    if (Money() < upgrade->Cost())
        return ::testing::AssertionFailure() << "the upgrade costs " << upgrade->Cost() << ", the wallet holds " << Money();
    if (!TapButton("DamageUpgradeBuyButton") || !StepUntil([&] { return upgrade->Level() > before; }, 60))
        return ::testing::AssertionFailure() << "the upgrade was not bought";
    Frames(30);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::CollectAMission() {
    ClosePopups();
    auto* panel = Find<MissionPanel>("MissionPanel");
    auto* missions = Find<MissionManager>("MissionManager");
    if (!panel || !missions) return ::testing::AssertionFailure() << ActiveScene() << " has no mission panel";
    // Every mission ready is collected, one at a time: the panel lists the active ones afresh
    // each time it opens.
    const int first = MissionsCollected();
    // Three missions at most in one visit. Success is judged by the collected count, read anew
    // each round, and the panel is closed again so that the next opening lists the next mission.
    for (int round = 0; round < 3 && missions->HasMissionReadyToCollect() && !stopped_; ++round) {
        if (!TapButton("MissionsButton") || !StepUntil([panel] { return panel->IsShowing(); }, 120))
            return ::testing::AssertionFailure() << "the mission panel never opened";
        Frames(30);
        const int before = MissionsCollected();
        if (!TapButton("MissionCollectButton", panel->gameObject()))
            return ::testing::AssertionFailure() << "the mission panel shows no mission to collect";
        if (!StepUntil([before] { return MissionsCollected() > before; }, 120))
            return ::testing::AssertionFailure() << "the mission was not collected";
        Frames(30);
        TapButton("MissionCloseButton", panel->gameObject());
        Frames(60);
    }
    // Covers the case where the loop never ran: an unchanged count means that nothing was ready.
    if (MissionsCollected() == first) return ::testing::AssertionFailure() << "no mission was ready to collect";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::SkipVideoWithCurrency() {
    if (ActiveScene() != kHub) return ::testing::AssertionFailure() << "not in the hub but on " << ActiveScene();
    ClosePopups();
    const GameManager* manager = GameManager::instance.get();
    const auto skips = manager ? manager->adSkipCurrency.GetPlayerStack() : nullptr;
    // The switch must be on and at least one unit held; otherwise the boost could start by another
    // way and the step would prove nothing.
    if (!manager || !manager->useCurrencyToSkipRvAds || !skips || !skips->Has(1))
        return ::testing::AssertionFailure() << "no skip-ad currency to pay with";
    auto* popup = Find<SpeedBoostPopup>("SpeedBoostPopup");
    if (!popup) return ::testing::AssertionFailure() << "the hub offers no speed boost";
    // The offer comes back once the boost the first video bought has run out.
    if (!StepUntil([popup] { return !popup->boostActive; }, 60 * (SpeedBoostPopup::kBoostSeconds + 5)))
        return ::testing::AssertionFailure() << "the speed boost never ended";
    // Read before the boost starts, because exactly one unit must go: 3 held must become 2. A
    // boost that started without payment leaves 3 and fails with "the skip paid 0".
    const double held = skips->amount;
    if (auto started = StartSpeedBoost(*popup); !started) return started;
    if (skips->amount != held - 1) return ::testing::AssertionFailure() << "the skip paid " << held - skips->amount;
    return ::testing::AssertionSuccess();
}

bool PlaythroughDriver::PlatformThere() {
    return KorrinSDK::PlatformAuthManager::IsLoggedInAsUser();
}

::testing::AssertionResult PlaythroughDriver::CollectPlatformTreasure() {
    if (!PlatformThere()) return ::testing::AssertionSuccess();
    // The first chest not yet collected, or null while none is placed.
    auto placed = []() -> PlatformTreasureChest* {
        for (PlatformTreasureChest* chest : engine::Object::FindObjectsOfType<PlatformTreasureChest>())
            if (!chest->collected) return chest;
        return nullptr;
    };
    // The first roll comes a minute into the run; a roll that wins nothing places none.
    constexpr long kFirstRollAnswered = 66 * 60;
    // Waits only for what is left until frame 66 * 60 = 3960: at frame 3000 that is up to 960
    // more, and from 3960 on the limit is 0, a single look. No chest by then is a valid outcome.
    StepUntil([&] { return placed() != nullptr; }, static_cast<int>(std::max(0L, kFirstRollAnswered - host_.frame())));
    if (!placed()) return ::testing::AssertionSuccess();
    // A chest that is destroyed on contact counts as collected, hence the Ref and the null test
    // before its flag is read.
    engine::Ref<PlatformTreasureChest> chest(placed());
    auto collected = [&] { return !chest || chest->collected; };
    WalkTo(chest->transform()->position(), 0.2f, collected, 900);
    if (!StepUntil(collected, 60)) return ::testing::AssertionFailure() << "walking into the treasure chest did not collect it";
    TreasureChestScreen* screen = TreasureChestScreen::instance.get();
    if (!screen || !StepUntil([screen] { return screen->isReady; }, 60 * 10))
        return ::testing::AssertionFailure() << "the treasure chest's screen never got its prizes";
    Frames(30);
    TapButton("Open", screen->gameObject());
    auto revealed = [] {
        TreasureRewardReveal* reveal = TreasureRewardReveal::instance.get();
        return reveal && reveal->PanelObject() && reveal->PanelObject()->activeInHierarchy();
    };
    if (!StepUntil(revealed, 60 * 10)) return ::testing::AssertionFailure() << "the chest's prizes were never shown";
    Frames(60);
    for (int i = 0; i < 5 && revealed() && !stopped_; ++i) {
        // The loop has just seen the reveal open, so its instance exists here. Each tap gets a
        // second to bring the next prize or close the screen.
        TapButton("Next", TreasureRewardReveal::instance->gameObject());
        Frames(60);
    }
    if (revealed()) return ::testing::AssertionFailure() << "the chest's prizes stayed on the screen";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::ClaimDailyStreak() {
    if (!PlatformThere()) return ::testing::AssertionSuccess();
    ClosePopups();
    // The heads-up screen's dashboard button opens the signed-in panel; its Earn tab holds the
    // streak's calendar.
    auto panelOpen = [] {
        SignedInPanel* panel = SignedInPanel::instance.get();
        return panel && panel->PanelObject() && panel->PanelObject()->activeInHierarchy();
    };
    // The panel's own object is watched, since the SignedInPanel instance can exist while its
    // panel is hidden.
    if (!TapButton("DashboardButton") || !StepUntil(panelOpen, 120))
        return ::testing::AssertionFailure() << "the dashboard button did not open the signed-in panel";
    Frames(30);
    TapButton("TabEarn");
    auto claimable = []() -> DailyStreakDayCell* {
        for (DailyStreakDayCell* cell : engine::Object::FindObjectsOfType<DailyStreakDayCell>())
            if (cell->dayInfo.available && cell->claimButton && cell->claimButton->gameObject()->activeInHierarchy())
                return cell;
        return nullptr;
    };
    // No claimable day within five seconds is not a failure: the panel is closed and the step
    // passes, with streakClaimed_ left false.
    StepUntil([&] { return claimable() != nullptr; }, 60 * 5);
    if (DailyStreakDayCell* cell = claimable()) {
        Frames(30);
        TapButton("StreakDayClaim", cell->gameObject());
        streakClaimed_ = true;
        Frames(120);
    }
    TapButton("SignedInClose");
    Frames(30);
    if (panelOpen()) return ::testing::AssertionFailure() << "the signed-in panel did not close";
    return ::testing::AssertionSuccess();
}

// This flag is kept in PlayerPrefs, while the gate, island and egg flags are read through
// SecurePrefs.
bool PlaythroughDriver::AchievementRedeemed(const std::string& id) {
    return engine::PlayerPrefs::GetInt("Achievement." + id + ".IsRedeemed", 0) == 1;
}

::testing::AssertionResult PlaythroughDriver::RedeemAnAchievement() {
    if (!PlatformThere()) return ::testing::AssertionSuccess();
    // The heads-up screen's badge check lists what the platform holds: a platform that has not
    // awarded the achievement's badge leaves nothing to claim.
    auto earned = [] {
        // The local achievement and the platform's badge are matched by badge name; the badge must
        // be held and not yet claimed.
        const Achievement* achievement = AchievementDatabase::FindById(kRedeemedAchievement);
        if (!achievement) return false;
        for (const auto& badge : KorrinSDK::BadgeService::badges.list)
            if (badge.name == achievement->badgeName && badge.hasBadge && !badge.claimed) return true;
        return false;
    };
    // Without an earned badge the step passes after five seconds, but its done test stays false,
    // so a later run tries again.
    if (!StepUntil(earned, 60 * 5)) return ::testing::AssertionSuccess();
    ClosePopups();
    ReleaseStick();
    auto screenShown = [] {
        UIAchievementScreen* screen = UIAchievementScreen::instance.get();
        return screen && screen->IsShowing();
    };
    if (!TapButton("AchievementsButton") || !StepUntil(screenShown, 120))
        return ::testing::AssertionFailure() << "the heads-up screen's achievements button did not open the achievements screen";
    // The rows come once the platform listed the badges; an earned one shows its claim button.
    auto claimable = []() -> UIAchievementProgress* {
        // A row counts only when it is visible, paired with the wanted achievement, and its claim
        // button is both visible and pressable. Rows still waiting for the platform are passed
        // over.
        for (UIAchievementProgress* row : engine::Object::FindObjectsOfType<UIAchievementProgress>()) {
            engine::Button* claim = row->readyToClaimUI.submitBtn.get();
            if (row->gameObject()->activeInHierarchy() && row->localAchievement &&
                row->localAchievement->type == kRedeemedAchievement && claim &&
                claim->gameObject()->activeInHierarchy() && claim->interactable())
                return row;
        }
        return nullptr;
    };
    if (!StepUntil([&] { return claimable() != nullptr; }, 60 * 10)) {
        auto failure = ::testing::AssertionFailure() << "the achievements screen lists no claimable badge for " << kRedeemedAchievement;
        for (UIAchievementProgress* row : engine::Object::FindObjectsOfType<UIAchievementProgress>())
            failure << "; row " << row->achievement.name << (row->gameObject()->activeInHierarchy() ? " shown" : " hidden")
                    << (row->localAchievement ? " paired" : " unpaired")
                    << (row->readyToClaimUI.submitBtn ? (row->readyToClaimUI.submitBtn->gameObject()->activeInHierarchy() ? " claimable" : " waiting") : " no button");
        return failure;
    }
    Frames(30);
    TapButton("AchievementClaimButton", claimable()->gameObject());
    // The saved flag is the proof, the same one the step's done test reads, so a claim that
    // succeeds here is skipped next time.
    if (!StepUntil([] { return AchievementRedeemed(kRedeemedAchievement); }, 60 * 10))
        return ::testing::AssertionFailure() << "claiming the badge did not redeem " << kRedeemedAchievement;
    // The reward showcase shows each reward until a tap, and a last tap puts it away.
    UIAchievementScreen* screen = UIAchievementScreen::instance.get();
    UIRewardShowcase* showcase = screen ? screen->rewardScreen.get() : nullptr;
    auto rewardShown = [showcase] { return showcase && showcase->rewardObj && showcase->rewardObj->activeSelf(); };
    Frames(60);
    // Waiting counts as well as a shown reward, because the showcase may be between two of them.
    // Without a showcase both tests are false and no tap is made.
    for (int i = 0; i < 8 && (rewardShown() || (showcase && showcase->IsWaiting())) && !stopped_; ++i) {
        Tap({540, 1500});
        Frames(30);
    }
    if (rewardShown()) return ::testing::AssertionFailure() << "the achievement's reward stayed on the screen";
    Frames(30);
    TapButton("AchievementScreenClose");
    if (!StepUntil([&] { return !screenShown(); }, 120))
        return ::testing::AssertionFailure() << "the achievements screen did not close";
    Frames(30);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::TurnDailyWheel() {
    if (!PlatformThere() || wheelTurned_) return ::testing::AssertionSuccess();
    // The wheel opens on its own a few seconds into an island once a spin is there.
    auto showing = [] { return Showing<UIDailySpinWheel>(); };
    // The wheel may have been turned on an earlier walk, which the check above covers. One that
    // does not open within ten seconds is accepted, as there may be no spin to take.
    if (StepUntil(showing, 60 * 10)) TurnSpinWheel();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::OpenMoreGames() {
    ClosePopups();
    // The page comes from the cross-promotion server soon after the start, when there is one.
    using Velloran::CrossPromo::MoreGamesController;
    // Waits for the page only when there is an advert to load, and goes on after ten seconds
    // either way; the button is what the step requires.
    if (MoreGamesController* controller = MoreGamesController::Instance(); controller && controller->currentAd)
        StepUntil([controller] { return controller->pageDownloaded; }, 60 * 10);
    if (!TapButton("MoreGamesButton")) return ::testing::AssertionFailure() << "the heads-up screen shows no MORE GAMES button";
    Frames(60);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlaythroughDriver::OpenAndCloseTesterPanel() {
#if GAME_TESTER_PANEL
    auto panel = Velloran::Core::GetService<Velloran::TesterGUI::TesterGUIService>();
    const char* gesture = std::getenv("GAME_TESTER_SEQUENCE");
    // The gesture works only for the sequence the process was started with, so any other setting,
    // or none, passes without trying. The null test has to come before the string_view is built
    // from the pointer.
    if (!panel || !gesture || std::string_view(gesture) != kTesterGesture) return ::testing::AssertionSuccess();
    ReleaseStick();
    // From the middle through the top-left, top-right and bottom-right corners.
    const Vector2 middle{540, 960};
    // One finger stays down through the whole gesture, with a frame after each point, so that the
    // panel sees each one in order and not just the last position.
    engine::InputInjector::TouchBegin(0, middle);
    Frame();
    for (const Vector2 point : {Vector2{50, 1870}, middle, Vector2{1030, 1870}, Vector2{1030, 50}}) {
        engine::InputInjector::TouchMove(0, point);
        Frame();
    }
    engine::InputInjector::TouchEnd(0, {1030, 50});
    Frame();
    if (!panel->IsVisible()) return ::testing::AssertionFailure() << "the tester panel's gesture did not open it";
    Frames(30);
    // Press and release fall in different frames, so that the key is seen held for one frame
    // before it goes up.
    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    Frame();
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    Frames(30);
    if (panel->IsVisible()) return ::testing::AssertionFailure() << "the back key left the tester panel open";
#endif
    return ::testing::AssertionSuccess();
}
