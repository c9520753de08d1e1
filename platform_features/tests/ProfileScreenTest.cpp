/*
 * Exercises the profile screen together with its badge tabs, medal popup and info box, all built
 * by hand from bare objects. Server answers are scripted and remote config is served locally,
 * while creature totals and wins are written straight into TrainerStats. The usual path is to
 * prepare these sources, build the screen, show it, let pending work settle and then read the
 * labels and the active flags. The screen registers itself as a shared instance, through which the
 * static onboarding call and the medal popup reach it.
 */
#include "platform_features/profile/UIProfileScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "RemoteConfigServing.h"
#include "ScreenParts.h"
#include "ads/core/RemoteConfigReader.h"
#include "creatures/definitions/Animal.h"
#include "creatures/squad/SquadManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/utility/Errors.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_features/account/AccountScreens.h"
#include "platform_features/trainer/TrainerStats.h"
#include "world/ui/SmallPanels.h"

namespace platformtests {
namespace {

using engine::GameObject;
using KorrinSDK::Data::BadgeData;
using KorrinSDK::testing::FakeReply;
using screenparts::Child;
using screenparts::Part;

// The texts are derived from the id, so an expected title follows from it: "cap1" gives
// "name-cap1" and "about cap1". Claimed and owned are separate flags because the badge list treats
// a claimed badge that is not owned differently.
BadgeData Badge(const std::string& id, const std::string& type, bool claimed = false, bool owned = false) {
    BadgeData badge;
    badge.id = id;
    badge.name = "name-" + id;
    badge.description = "about " + id;
    badge.type = type;
    badge.claimed = claimed;
    badge.hasBadge = owned;
    return badge;
}

std::vector<std::string> Ids(const std::vector<BadgeData>& badges) {
    std::vector<std::string> ids;
    for (const BadgeData& badge : badges) ids.push_back(badge.id);
    return ids;
}

// Signs a user in and sets up 22 creature kinds for each test, so a test that needs a guest has to
// clear the current user itself.
class ProfileScreenTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
        GameObject* host = GameObject::Create("SquadManager");
        // The manager's object is never activated. The shared instance is therefore assigned by
        // hand, and the list holds just what Kinds puts there.
        host->SetActive(false);
        squad_ = host->AddComponent<SquadManager>();
        SquadManager::instance = squad_;
        Kinds(22);
    }
    void TearDown() override {
        // Lets requests still under way finish while the screens and the scripted server exist,
        // before the base class takes them down.
        Settle();
        PlatformTest::TearDown();
    }
    // Replaces the list instead of adding to it, so the count given is the total number of kinds
    // the rank is measured against.
    void Kinds(int count) {
        squad_->list.clear();
        for (int i = 0; i < count; ++i) {
            Animal* animal = engine::ScriptableObject::CreateInstance<Animal>();
            animal->type = "kind" + std::to_string(i);
            squad_->list.emplace_back(animal);
        }
    }
    // A handle: a screen that removes itself as it starts reads as empty.
    engine::Ref<UIProfileScreen> MakeProfile(const char* name = "Profile") {
        GameObject* root = GameObject::Create(name);
        // The parts are wired while the root is inactive, because the screen reads them when it
        // wakes.
        root->SetActive(false);
        auto* screen = root->AddComponent<UIProfileScreen>();
        screen->panel = Child(root, "Panel");
        GameObject* panel = screen->panel.get();
        screen->tab = Child(root, "Tab")->AddComponent<engine::CanvasGroup>();
        screen->onboardingObject = Child(root, "Highlight");
        screen->onboardingObject->SetActive(false);
        // Each label gets a Text of its own, so a value written to the wrong label shows up as a
        // mismatch.
        for (auto* text : {&screen->rankTitle, &screen->rankNumber, &screen->rankSliderSubtext, &screen->consecutiveWins,
                           &screen->animalsCaught, &screen->islandTilesBought, &screen->bronze, &screen->silver,
                           &screen->gold, &screen->dailyStreak})
            *text = Part<engine::Text>(panel, "Text");
        screen->rankSlider = Part<engine::Slider>(panel, "Slider");
        screen->statsSection = Child(panel, "Stats");
        screen->shardSection = Child(panel, "Shards");
        screen->parent = Child(panel, "Badges")->transform();
        screen->noBadge = Child(panel, "NoBadge");
        screen->loading = Child(panel, "Loading");
        screen->visitHubButton = Child(panel, "VisitHub");
        screen->signInOverlay = Child(panel, "SignIn");
        screen->NFTBoostedBanner = Child(panel, "Holder");
        GameObject* tabTemplate = Child(root, "BadgeTab");
        // The template stays inactive and lies outside the badge container, so it is never counted
        // among the tabs that TabTitles reads.
        tabTemplate->SetActive(false);
        auto* badgeTab = tabTemplate->AddComponent<UIBadgeTab>();
        badgeTab->rankTitle = Part<engine::Text>(tabTemplate, "Title");
        badgeTab->lockedOverlay = Child(tabTemplate, "Locked");
        screen->badgeTemplate = badgeTab;
        GameObject* info = Child(root, "Info");
        auto* box = info->AddComponent<UIDescriptorBox>();
        box->panel = Child(info, "Panel");
        box->title = Part<engine::Text>(info, "Title");
        box->description = Part<engine::Text>(info, "Text");
        screen->infoScreen = box;
        // These totals serve GetRankStartingAt and the medal popup. The collector rank on the
        // screen is worked out from the number of creature kinds instead.
        screen->rankStructures = {RankStructure{CollectorRank::ROOKIE, 0, {}},
                                  RankStructure{CollectorRank::CHALLENGER, 3, {}},
                                  RankStructure{CollectorRank::APPRENTICE, 6, {}}};
        // Taken before activation, since a second screen destroys itself as it starts and a plain
        // pointer would then dangle. The frame after activation lets that removal finish.
        engine::Ref<UIProfileScreen> handle(screen);
        root->SetActive(true);
        Step();
        return handle;
    }
    // The platform's badges as the badge service joins them: each named by a badge event.
    void PlatformBadges(const std::vector<BadgeData>& badges) {
        engine::Json groups = engine::Json::array();
        engine::Json events = engine::Json::array();
        for (const BadgeData& badge : badges) {
            // Every badge gets a group of its own, even when types repeat, so the badges keep the
            // order in which they were passed.
            groups.push_back({{"type", badge.type},
                              {"badges",
                               {{{"id", badge.id},
                                 {"name", badge.name},
                                 {"description", badge.description},
                                 {"hasBadge", badge.hasBadge},
                                 {"claimed", badge.claimed},
                                 {"type", badge.type}}}}});
            // The event refers to its badge through badgeId. Its own id carries the prefix "e-",
            // so the two ids cannot be mistaken for each other.
            events.push_back({{"id", "e-" + badge.id},
                              {"parameters", {{"scoreType", "S"}, {"goal", 1}}},
                              {"categoryParameters", {{"badgeId", badge.id}}}});
        }
        server_->Script("GET", "badges/me", FakeReply{200, engine::Json{{"badgesByType", groups}}.dump()});
        server_->Script("GET", "events", FakeReply{200, events.dump()});
    }
    static std::vector<std::string> TabTitles(const UIProfileScreen* screen) {
        std::vector<std::string> titles;
        engine::Transform* container = screen->parent.get();
        for (int i = 0; i < container->childCount(); ++i) {
            GameObject* child = container->GetChild(i)->gameObject();
            // Tabs replaced by a refresh stay children until their destruction is carried out.
            // Without this check the titles of the old and the new list would be mixed.
            if (child->IsDestroyPending()) continue;
            if (auto* tab = child->GetComponent<UIBadgeTab>()) titles.push_back(tab->rankTitle->text());
        }
        return titles;
    }
    // Reads the object's own flag and ignores its parents. An empty handle gives false as well, so
    // a negative check also passes when the part does not exist.
    static bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeSelf(); }

    SquadManager* squad_ = nullptr;
};

TEST_F(ProfileScreenTest, TheCollectorRankIsAShareOfAllCreatureKinds) {
    // With 22 kinds and twelve ranks, each step between ranks takes two creatures. 3 tamed gives 3
    // / 22 * 11 = 1.5, which is index 1, shown as number 2, with the slider at 0.5. 22 reaches
    // index 11, number 12, where the slider is full, and 40 is held at that same last rank.
    struct Case {
        int tamed;
        const char* title;
        const char* percent;
        const char* number;
        float slider;
    } cases[] = {{0, "ROOKIE COLLECTOR", "0%", "1", 0},
                 {1, "ROOKIE COLLECTOR", "50%", "1", 0.5f},
                 {3, "CHALLENGER COLLECTOR", "50%", "2", 0.5f},
                 {21, "MAESTRO COLLECTOR", "50%", "11", 0.5f},
                 {22, "GRANDMASTER COLLECTOR", "100%", "12", 1},
                 {40, "GRANDMASTER COLLECTOR", "100%", "12", 1}};
    UIProfileScreen* screen = MakeProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tamed);
        TrainerStats::SetTotalAnimalsTamed(c.tamed);
        screen->RefreshRank();
        EXPECT_EQ(screen->rankTitle->text(), c.title);
        EXPECT_EQ(screen->rankSliderSubtext->text(), c.percent);
        EXPECT_EQ(screen->rankNumber->text(), c.number);
        EXPECT_FLOAT_EQ(screen->rankSlider->value(), c.slider);
    }
    // The arguments are the tamed total and the number of kinds. A count of zero must be caught
    // before it is used as a divisor.
    EXPECT_EQ(UIProfileScreen::RankIndex(5, 0), 0) << "no creature kinds: the first rank";
}

TEST_F(ProfileScreenTest, TheRankReachedIsOneThatStartsAtTheTamedTotalButNeverTheFirst) {
    UIProfileScreen* screen = MakeProfile();
    // Only an exact match with a start total counts: 3 and 6 hit one, while 4 lies between them
    // and gives nothing. 0 matches the start of ROOKIE, but the first rank is never reported as
    // reached.
    struct Case {
        int tamed;
        std::optional<CollectorRank> rank;
    } cases[] = {{0, std::nullopt}, {3, CollectorRank::CHALLENGER}, {4, std::nullopt}, {6, CollectorRank::APPRENTICE}};
    for (const Case& c : cases) {
        TrainerStats::SetTotalAnimalsTamed(c.tamed);
        const auto rank = screen->GetRankStartingAt();
        ASSERT_EQ(rank.has_value(), c.rank.has_value()) << c.tamed;
        if (rank) {
            EXPECT_EQ(rank->rankName, *c.rank);
        }
    }
}

TEST_F(ProfileScreenTest, TheBadgeListPutsClaimedOwnedBadgesFirstThenTheCategoriesInOrder) {
    // The list covers each rule at once. "won" leads because it is claimed and owned, and its
    // later entry under the same id is dropped, as is the second "dup". "claimedOnly" is left out
    // for not being owned, and "other" because its category is not among those listed. The rest
    // follow as character, capture, fishing, duel and daily, whatever their input order.
    const std::vector<BadgeData> badges{Badge("fish1", "fishing"),          Badge("won", "capture", true, true),
                                        Badge("cap1", "capture"),           Badge("dup", "duel"),
                                        Badge("dup", "duel"),               Badge("char1", "character"),
                                        Badge("claimedOnly", "capture", true), Badge("other", "quests"),
                                        Badge("day1", "daily"),             Badge("won", "capture")};
    EXPECT_EQ(Ids(UIProfileScreen::DisplayList(badges)),
              (std::vector<std::string>{"won", "char1", "cap1", "fish1", "dup", "day1"}));
    EXPECT_TRUE(UIProfileScreen::DisplayList({}).empty());
}

TEST_F(ProfileScreenTest, TheStreakLineTellsTheLongestDay) {
    using Streak = KorrinSDK::Data::GameDailyStreak;
    // No streaks at all reads as 0 days, and 1 takes the singular.
    EXPECT_EQ(UIProfileScreen::StreakLine({}), "Daily streak: 0 days");
    EXPECT_EQ(UIProfileScreen::StreakLine({Streak{"a", 1, {}}}), "Daily streak: 1 day");
    // The longest streak stands in the middle, so taking the first or the last entry would give 2
    // or 3 instead of 5.
    EXPECT_EQ(UIProfileScreen::StreakLine({Streak{"a", 2, {}}, Streak{"b", 5, {}}, Streak{"c", 3, {}}}),
              "Daily streak: 5 days");
}

TEST_F(ProfileScreenTest, ShowingTheScreenFillsTabsShardsStatisticsAndTheHolderBanner) {
    // Served before the screen is built, so that the shard section is already switched on when the
    // screen first reads its settings.
    adstests::ServeRemoteConfig({{"ENABLE_SHARD_SECTION", "true"}});
    PlatformBadges({Badge("cap1", "capture"), Badge("won", "duel", true, true)});
    // Cards are counted by rarity: two bronze and one gold. Silver does not occur and must still
    // read "0" instead of staying blank.
    server_->Script("GET", "shardcards/me/glimmora",
                    FakeReply{200, R"({"list":[{"rarity":"bronze"},{"rarity":"bronze"},{"rarity":"gold"}]})"});
    server_->Script("GET", "users/isHolder", FakeReply{200, R"({"holder":true})"});
    TrainerStats::SetConsecutiveWins(1234);
    TrainerStats::SetTotalAnimalsTamed(7);
    UIProfileScreen* screen = MakeProfile();
    // Work begun when the screen started has to end first, so that what is checked below comes
    // from Show.
    ASSERT_TRUE(Settle());
    int opened = 0;
    UIProfileScreen::onProfilePageOpened.Subscribe([&] { ++opened; });
    screen->Show();
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(Settle());
    Step();
    // The owned badge comes first although it was scripted second, which shows that the tabs
    // follow DisplayList and not the order of the answer.
    EXPECT_EQ(TabTitles(screen), (std::vector<std::string>{"name-won", "name-cap1"}));
    EXPECT_FALSE(Shown(screen->noBadge));
    EXPECT_FALSE(Shown(screen->loading));
    EXPECT_EQ(screen->bronze->text(), "2");
    EXPECT_EQ(screen->silver->text(), "0");
    EXPECT_EQ(screen->gold->text(), "1");
    EXPECT_EQ(screen->consecutiveWins->text(), "1,234");
    EXPECT_EQ(screen->animalsCaught->text(), "7");
    EXPECT_TRUE(Shown(screen->shardSection));
    // Shards and statistics take turns: exactly one of the two sections is visible, depending on
    // the config value.
    EXPECT_FALSE(Shown(screen->statsSection));
    EXPECT_TRUE(Shown(screen->NFTBoostedBanner));
    EXPECT_TRUE(Shown(screen->visitHubButton));
    EXPECT_FALSE(Shown(screen->signInOverlay)) << "signed in";
    EXPECT_EQ(screen->dailyStreak->text(), "Daily streak: 0 days");

    // No badges and no shard section: the notice and the statistics.
    PlatformBadges({});
    Advance(31);  // past the client's keeping of recent answers
    adstests::ServeRemoteConfig({{"ENABLE_SHARD_SECTION", "false"}});
    // The section choice is made anew here and awaited, so the changed config is in effect before
    // the screen is filled again.
    Await(screen->SetShardSection());
    // The screen is still showing from before. Calling Show again must fetch and rebuild, which
    // removes the two earlier tabs.
    screen->Show();
    ASSERT_TRUE(Settle());
    Step();
    EXPECT_TRUE(TabTitles(screen).empty());
    EXPECT_TRUE(Shown(screen->noBadge));
    EXPECT_TRUE(Shown(screen->statsSection));
    EXPECT_FALSE(Shown(screen->shardSection));
}

TEST_F(ProfileScreenTest, TheOnboardingRevealsTheButtonOnceAndTheTapOpensTheScreen) {
    UIProfileScreen* screen = MakeProfile();
    EXPECT_EQ(screen->tab->alpha(), 0) << "hidden until the onboarding begins";
    // Static, so it works on the registered instance. It brings the button from alpha 0 to 1 and
    // turns the highlight on.
    UIProfileScreen::StartProfileOnboarding();
    EXPECT_EQ(screen->tab->alpha(), 1);
    EXPECT_TRUE(Shown(screen->onboardingObject));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIProfileScreen::kOnboardingKey, 0), 0) << "starting stores nothing";
    // The tap, not the start, stores the flag. An onboarding that was begun but never tapped can
    // therefore begin again.
    screen->OnClickOnboardingBtn();
    EXPECT_TRUE(screen->IsShowing());
    EXPECT_FALSE(Shown(screen->onboardingObject));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIProfileScreen::kOnboardingKey, 0), 1);
    // Hidden again first, as otherwise the last check could not tell an ignored tap from a screen
    // that had stayed open.
    screen->HideInstant();
    UIProfileScreen::StartProfileOnboarding();
    screen->OnClickOnboardingBtn();
    EXPECT_FALSE(Shown(screen->onboardingObject));
    EXPECT_FALSE(screen->IsShowing()) << "done: neither does anything";
}

TEST_F(ProfileScreenTest, ASecondProfileScreenRemovesItselfAndTheFirstKeepsWorking) {
    UIProfileScreen* first = MakeProfile("First");
    engine::Ref<UIProfileScreen> second = MakeProfile("Second");
    Step();
    // The handle reads as empty once the object is destroyed, which is how the self-removal is
    // seen.
    EXPECT_FALSE(second);
    // The later screen must not take over the shared instance on its way out, or static calls
    // would lose the working one.
    EXPECT_EQ(UIProfileScreen::Instance.get(), first);
    first->Show();
    EXPECT_TRUE(first->IsShowing());
}

TEST_F(ProfileScreenTest, ABadgeTabShowsItsBadgeAndItsLockAndSignInOverlays) {
    // The link button opens this screen, so it has to be awake before the button is pressed at the
    // end.
    GameObject* linkRoot = GameObject::Create("WalletLink");
    linkRoot->SetActive(false);
    auto* linkScreen = linkRoot->AddComponent<PlatformLoginScreen>();
    linkScreen->panel = Child(linkRoot, "Panel");
    linkRoot->SetActive(true);
    GameObject* object = GameObject::Create("Tab");
    object->SetActive(false);
    auto* tab = object->AddComponent<UIBadgeTab>();
    tab->rankTitle = Part<engine::Text>(object, "Title");
    tab->rankDesc = Part<engine::Text>(object, "Description");
    tab->lockedDesc = Part<engine::Text>(object, "LockedDescription");
    tab->lockedOverlay = Child(object, "Locked");
    tab->loginOverlay = Child(object, "Login");
    tab->imxOverlay = Child(object, "Wallet");
    tab->linkButton = Part<engine::Button>(object, "Link");
    object->SetActive(true);
    // The lock depends on the claim alone, and the sign-in overlay appears only for a claimed
    // badge seen by a guest. An unclaimed badge seen by a guest shows just the lock, so the two
    // never appear together.
    struct Case {
        bool claimed;
        bool signedIn;
        bool locked;
        bool login;
    } cases[] = {{false, true, true, false}, {true, true, false, false}, {true, false, false, true}, {false, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "claimed " << c.claimed << ", signed in " << c.signedIn);
        if (c.signedIn)
            SignInAsUser();
        else
            KorrinSDK::PlatformAuthManager::currentUser.reset();
        // One tab is reused for all cases, so a refresh must also switch off overlays left on by
        // the case before.
        tab->Setup(Badge("b1", "capture", c.claimed, c.claimed));
        Await(tab->Refresh());
        EXPECT_EQ(Shown(tab->lockedOverlay), c.locked);
        EXPECT_EQ(Shown(tab->loginOverlay), c.login);
        EXPECT_FALSE(Shown(tab->imxOverlay)) << "the balance settings do not offer the wallet";
        EXPECT_EQ(tab->rankTitle->text(), "name-b1");
        EXPECT_EQ(tab->rankDesc->text(), "about b1");
        EXPECT_EQ(tab->lockedDesc->text(), "about b1");
    }
    // The last case left a guest, so the wallet-link screen opens without a signed-in user.
    tab->linkButton->onClick.Invoke();
    EXPECT_TRUE(linkScreen->IsShowing()) << "the link button opens the wallet-link screen";

    // As a slot view the tab refreshes like any other, but it is never set up with an achievement.
    ISlotView<Achievement, engine::Task<void>>& view = *tab;
    CaptureAchievement achievement;
    // The achievement overload throws before it touches the tab, so the badge from the last case
    // is still there and the refresh below can show it again.
    EXPECT_THROW(view.Setup(achievement), Velloran::NotImplementedException);
    ASSERT_TRUE(tab->Badge());
    EXPECT_EQ(tab->Badge()->id, "b1") << "the kept badge stays";
    Await(view.Refresh());
    EXPECT_EQ(tab->rankTitle->text(), "name-b1");
}

TEST_F(ProfileScreenTest, TheMedalPopupNamesTheRankAndItsPlaceAmongTheRanks) {
    // Needed although the popup is tested, because closing the popup starts the onboarding of this
    // screen.
    UIProfileScreen* screen = MakeProfile();
    GameObject* object = GameObject::Create("Medal");
    auto* medal = object->AddComponent<UIMedalUnlocked>();
    medal->panel = Child(object, "Panel");
    medal->rankTitle = Part<engine::Text>(object, "Title");
    medal->rankType = Part<engine::Text>(object, "Type");
    medal->rank = Part<engine::Text>(object, "Rank");
    medal->rankProgress = Part<engine::Text>(object, "Progress");
    Step();
    EXPECT_EQ(UIMedalUnlocked::instance.get(), medal);
    // The three values are the rank reached, the rank after it and the progress. The title and the
    // number come from the first: CHALLENGER is at index 1 and reads "2". The sentence about the
    // medal names the second, and 42.5 keeps its decimal.
    medal->ShowMedal({screen->rankStructures[1], screen->rankStructures[2], 42.5f});
    EXPECT_TRUE(medal->IsShowing());
    EXPECT_EQ(medal->rankTitle->text(), "CHALLENGER");
    EXPECT_EQ(medal->rank->text(), "2");
    EXPECT_EQ(medal->rankProgress->text(), "42.5%");
    EXPECT_EQ(medal->rankType->text(), "A <color=yellow>APPRENTICE</color> MEDAL HAS BEEN ADDED TO YOUR COLLECTION");
    medal->OnClickCloseMedals();
    EXPECT_FALSE(medal->IsShowing());
    EXPECT_TRUE(Shown(screen->onboardingObject)) << "closing starts the profile onboarding";
}

TEST_F(ProfileScreenTest, TheInfoButtonsExplainBadgesShardsAndTheHolderBoost) {
    UIProfileScreen* screen = MakeProfile();
    // The handlers are kept as member pointers, so one loop can press each button and compare the
    // box it fills.
    struct Case {
        void (UIProfileScreen::*click)();
        const char* title;
        const char* start;
    } cases[] = {{&UIProfileScreen::OnClickBadgeInfo, "Badges", "Badges are symbols of your achievements."},
                 {&UIProfileScreen::OnClickShardInfo, "Shards", "Shards can be used to open chests"},
                 {&UIProfileScreen::OnClickNFTBoostInfo, "NFT Holder!", "Because you hold an tovel or glimmora NFT"}};
    for (const Case& c : cases) {
        (screen->*c.click)();
        EXPECT_EQ(screen->infoScreen->title->text(), c.title);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check and the rest of the text is free to vary.
        EXPECT_EQ(screen->infoScreen->description->text().rfind(c.start, 0), 0u) << c.title;
    }
    // The box still holds the text of the last case, so the holder boost has to stay at the end of
    // the table for this check.
    EXPECT_NE(screen->infoScreen->description->text().find("boosts: \n  - 1 extra daily spin\n  - 1 extra shard"),
              std::string::npos);
}

}  // namespace
}  // namespace platformtests
