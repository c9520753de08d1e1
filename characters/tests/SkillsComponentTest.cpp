// Skills: the cast cycle and its timers, the local player's cooldown reduction, forced casts, the
// active stats the character combines (also after a removal), default skills and the saved list.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CharacterFixture.h"
#include "characters/character/PlayerCharacter.h"
#include "characters/skills/Skill.h"
#include "characters/skills/SkillsComponent.h"
#include "characters/skills/SkillViews.h"
#include "engine/ui/Graphic.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;

// A skill registry with "rage" (2 s active, 4 s cooldown, +5 "damage" while active) and "dash";
// a local player with equipment and skills.
class SkillsTest : public CharacterFixture {
protected:
    // The registry's host stays inactive until the stat and both skills are in place, so the
    // database is switched on with a complete list. The player is spawned last because its skills
    // are looked up there.
    void SetUp() override {
        CharacterFixture::SetUp();
        GameObject* host = GameObject::Create("SkillDatabase");
        host->SetActive(false);
        database = host->AddComponent<SkillDatabase>();
        damage = engine::ScriptableObject::CreateInstance<Vanto::Stats::Stat>();
        damage->type = "damage";
        for (const char* id : {"rage", "dash"}) {
            Skill* skill = engine::ScriptableObject::CreateInstance<Skill>();
            skill->type = id;
            skill->baseDuration = 2;
            skill->baseCooldownTime = 4;
            database->list.push_back(skill);
        }
        // The loop adds "rage" first, so index 0 is "rage"; "dash" carries no stats and leaves
        // "damage" alone.
        database->list[0]->fixedStats.push_back({damage, 5});
        host->SetActive(true);
        player = Spawn<PlayerCharacter>("Player", {}, [this](PlayerCharacter* p) {
            p->useCurrencyInventoryModule = false;
            p->useCharacterEquipmentModule = true;
            p->useSkillCollectionModule = true;
            configure(p);
        });
        // Borrowed from the player, which keeps ownership; the pointer is good only while the
        // player lives.
        skills = player->skills.get();
    }

    // Runs last in the spawn callback, so a derived fixture can override the module flags or add
    // components. It has to be assigned before this class's SetUp is called.
    std::function<void(PlayerCharacter*)> configure = [](PlayerCharacter*) {};
    SkillDatabase* database = nullptr;
    Vanto::Stats::Stat* damage = nullptr;
    PlayerCharacter* player = nullptr;
    SkillsComponent* skills = nullptr;
};

TEST_F(SkillsTest, ACastIsActiveForItsDurationAndReadyAfterItsCooldown) {
    skills->AddById("rage", 0);
    Skill* rage = skills->FindById("rage");
    ASSERT_NE(rage, nullptr);
    std::vector<std::string> seen;
    rage->onCast.Subscribe([&seen] { seen.push_back("cast"); });
    rage->onFinish.Subscribe([&seen] { seen.push_back("finish"); });
    rage->onReady.Subscribe([&seen] { seen.push_back("ready"); });

    rage->Cast();
    EXPECT_TRUE(rage->IsActive());
    EXPECT_DOUBLE_EQ(player->Stats.GetValue("damage"), 5) << "active stats reach the character";
    rage->Cast();
    EXPECT_EQ(seen.size(), 1u) << "not ready and not forced: nothing";
    // One frame is 0.25 s, so four make 1 s: 1 / 4 of the cooldown has passed, and 2 - 1 = 1 s of
    // the effect is left.
    Step(4, kFrame);
    EXPECT_FLOAT_EQ(rage->GetCooldownProgress(), 0.25f);
    EXPECT_FLOAT_EQ(rage->GetDurationRemaining(), 1);
    // Now 2.25 s after the cast, just past the 2 s duration. The cooldown runs from the cast and
    // not from the finish, so it is still going.
    Step(5, kFrame);
    EXPECT_FALSE(rage->IsActive());
    EXPECT_DOUBLE_EQ(player->Stats.GetValue("damage"), 0);
    // Eight more frames give 4.25 s, past the 4 s cooldown.
    Step(8, kFrame);
    EXPECT_TRUE(rage->IsReady());
    EXPECT_EQ(seen, (std::vector<std::string>{"cast", "finish", "ready"}));
}

TEST_F(SkillsTest, TheLocalPlayersCooldownReductionShortensEverySkill) {
    Skill* rage = SkillDatabase::InstantiateById("rage");
    EXPECT_FLOAT_EQ(rage->GetCooldown(), 4);
    // The stat is not a plain percentage: 100 halves the cooldown from 4 s to 2 s instead of
    // removing it. It is read from the player's equipment, although this skill was never added to
    // the player.
    SetStat(player->equipment->stats, "cooldown.reduce", 100);
    EXPECT_FLOAT_EQ(rage->GetCooldown(), 2);
}

TEST_F(SkillsTest, AForcedCastCancelsTheEarlierCastsSteps) {
    skills->AddById("rage", 0);
    Skill* rage = skills->FindById("rage");
    int finishes = 0;
    rage->onFinish.Subscribe([&finishes] { ++finishes; });
    rage->Cast();
    Step(4, kFrame);  // 1 s in
    // The second argument forces the cast through the running cooldown. Duration starts again
    // here, so the finish moves from 2 s to 3 s after the first cast.
    rage->Cast(std::nullopt, true);
    Step(5, kFrame);  // 2.25 s after the first cast: its finish would have run
    EXPECT_TRUE(rage->IsActive());
    EXPECT_EQ(finishes, 0);
    // 3.25 s after the first cast and 2.25 s after the second: only the second cast's finish has
    // run.
    Step(4, kFrame);
    EXPECT_FALSE(rage->IsActive());
    EXPECT_EQ(finishes, 1);
}

TEST_F(SkillsTest, RemovingAnActiveSkillRebuildsTheActiveStats) {
    skills->AddById("rage", 0);
    skills->AddById("dash", 0);
    EXPECT_FALSE(skills->IsSlotFree(0));
    skills->FindById("rage")->Cast();
    EXPECT_DOUBLE_EQ(player->Stats.GetValue("damage"), 5);
    // The skill leaves in the middle of its effect, so no finish step can be relied on to take the
    // 5 "damage" away; the removal has to do it.
    skills->Remove(skills->FindById("rage"));
    EXPECT_DOUBLE_EQ(player->Stats.GetValue("damage"), 0);
    EXPECT_EQ(skills->GetSkills().size(), 1u);
    // Both skills were put into slot 0, since AddById accepts a taken slot. With "rage" gone,
    // "dash" is the one left there.
    skills->RemoveFromSlot(0);
    EXPECT_TRUE(skills->GetSkills().empty());
}

TEST_F(SkillsTest, TheButtonShowsTheCooldownAndLetsGoOfTheSkillWhenDestroyed) {
    Skill* rage = SkillDatabase::InstantiateById("rage");
    rage->baseCooldownTime = 75;
    GameObject* object = GameObject::Create("Button");
    auto* button = object->AddComponent<SkillButton>();
    button->cooldownFill = object->AddComponent<engine::Image>();
    button->timer = GameObject::Create("Timer")->AddComponent<engine::Text>();
    button->activateDuringSkillDuration = GameObject::Create("During");
    // Taken before Refresh subscribes the button, so the later comparison does not depend on which
    // other listeners the skill has.
    const int before = rage->onCast.Count();
    button->Refresh(rage);
    rage->Cast();
    EXPECT_TRUE(button->activateDuringSkillDuration->activeSelf());
    Step(1, kFrame);
    // 75 - 0.25 = 74.75 s are left; the text drops the fraction, giving 1:14 and not 1:15.
    EXPECT_EQ(button->GetCooldownText(), "1:14");
    EXPECT_FLOAT_EQ(button->cooldownFill->fillAmount(), 1 - 0.25f / 75);
    engine::Object::Destroy(object);
    // The destruction is given a frame to take effect before the listeners are counted again.
    Step(1, kFrame);
    EXPECT_EQ(rage->onCast.Count(), before) << "a destroyed button no longer listens";

    auto* info = GameObject::Create("Info")->AddComponent<SkillInfoView>();
    info->duration = GameObject::Create("Duration")->AddComponent<engine::Text>();
    info->cooldown = GameObject::Create("Cooldown")->AddComponent<engine::Text>();
    rage->baseDuration = 0;
    info->Refresh(rage);
    EXPECT_EQ(info->duration->text(), "Instant");
    EXPECT_EQ(info->cooldown->text(), "75s Cooldown");
}

// Default skills: rage and dash both for slot 1, and dash for slot 2.
class DefaultSkillsTest : public SkillsTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, which calls it while spawning the player. The database is
        // filled by then, so the list entries can be read inside the lambda.
        configure = [this](PlayerCharacter* p) {
            auto* component = p->gameObject()->AddComponent<SkillsComponent>();
            component->defaultSkills = {{database->list[0], 1}, {database->list[1], 1}, {database->list[1], 2}};
        };
        SkillsTest::SetUp();
    }
};

TEST_F(DefaultSkillsTest, DefaultSkillsTakeFreeSlotsAndTheSavedListSkipsUnknownIds) {
    ASSERT_EQ(skills->GetSkills().size(), 2u) << "the second entry for slot 1 is not added";
    EXPECT_EQ(skills->SaveToJson().dump(), R"({"list":[{"skill":"rage","slot":1},{"skill":"dash","slot":2}]})");

    int changes = 0;
    skills->onCollectionChanged.Subscribe([&changes] { ++changes; });
    // Loading replaces the collection: "rage" goes, "dash" moves from slot 2 to slot 3 and the
    // unknown id is passed over. The whole load is reported as one change.
    skills->LoadFromJson(nlohmann::ordered_json::parse(R"({"list":[{"skill":"gone","slot":0},{"skill":"dash","slot":3}]})"));
    ASSERT_EQ(skills->GetSkills().size(), 1u);
    EXPECT_EQ(skills->GetSkills()[0].slotID, 3);
    EXPECT_EQ(changes, 1);
    skills->LoadFromJson(engine::Json::object());
    EXPECT_EQ(skills->GetSkills().size(), 1u) << "no list: nothing changes";
}

}  // namespace
