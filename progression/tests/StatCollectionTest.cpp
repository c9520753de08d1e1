/*
 * Tests stat collections from single entries up to combined ones: adding by stacking rule,
 * formatting, JSON loading, merging, random rolls and live sums over several parts. Stats are
 * looked up by id in the fixture's registry, so a stat made by a test is listed there first. Many
 * calls end in a flag that decides whether listeners are told, and the tests count notifications
 * to pin down which calls announce a change.
 */
#include <gtest/gtest.h>

#include "EconomyFixture.h"
#include "LogCapture.h"
#include "characters/items/ItemRollOptions.h"
#include "engine/math/Random.h"
#include "progression/stats/StatCollection.h"

namespace {

using engine::Json;
using engine::testing::LogCapture;
using namespace Vanto::Stats;

class StatsTest : public EconomyFixture {
protected:
    // A stat of the registry (shipped content), or one made here and listed.
    Stat* Find(const std::string& id) { return StatDatabase::FindById(id); }
    // Listing the new stat in the registry makes it reachable by id as well as through the
    // returned pointer.
    Stat* Make(const std::string& id, StackType stacking) {
        Stat* stat = engine::ScriptableObject::CreateInstance<Stat>();
        stat->type = id;
        stat->stackType = stacking;
        stats->list.emplace_back(stat);
        return stat;
    }
};

TEST_F(StatsTest, AddCombinesByStackingRuleAndAddByIdAlwaysSums) {
    Stat* product = Make("multi", StackType::MULTIPLICATIVE);
    Stat* sum = Make("plain", StackType::ADDITIVE);
    StatCollection collection;
    collection.Add(product, 2, false, false);
    EXPECT_EQ(collection.GetValue("multi"), 2) << "an absent entry is set";
    // The multiplicative entry goes 2 * 1.5 = 3, while the same two numbers on the additive stat
    // below give 2 + 1.5 = 3.5.
    collection.Add(product, 1.5, false, false);
    EXPECT_EQ(collection.GetValue("multi"), 3);
    collection.Add(sum, 2, false, false);
    collection.Add(sum, 1.5, false, false);
    EXPECT_EQ(collection.GetValue("plain"), 3.5);
    collection.AddById("multi", 1.5, false);
    EXPECT_EQ(collection.GetValue("multi"), 4.5);

    collection.Add(sum, 0, true, false);
    // With the first flag true a zero is skipped before an entry is created, so the id does not
    // appear at all.
    collection.Add(Make("skipped", StackType::ADDITIVE), 0, true, false);
    EXPECT_FALSE(collection.Has("skipped"));
    // With that flag false the zero is applied: 4.5 * 0 = 0. The entry stays, so a present zero
    // differs from an absent stat.
    collection.Add(product, 0, false, false);
    EXPECT_EQ(collection.GetValue("multi"), 0) << "a multiplicative zero wipes the entry";
    EXPECT_TRUE(collection.Has("multi"));
    EXPECT_EQ(collection.GetStatIds(), (std::vector<std::string>{"multi", "plain"}));
}

TEST_F(StatsTest, PercentsMultipliersAndTextsRoundHalfToEven) {
    StatCollection collection;
    EXPECT_EQ(collection.GetMultiplier("damage.boost"), 1) << "absent";
    // Values are held as whole percents: 25 gives a fraction of 0.25 and a multiplier of 1 + 0.25.
    // An absent stat therefore multiplies by 1 and changes nothing.
    collection.SetById("damage.boost", 25, false);
    EXPECT_EQ(collection.GetMultiplier("damage.boost"), 1.25);
    EXPECT_EQ(collection.GetPercent("damage.boost"), 0.25);
    // The two ties show the rounding: 12.5 goes down to 12 and 13.5 goes up to 14, each to the
    // even neighbour.
    collection.SetById("damage.boost", 12.5, false);
    EXPECT_EQ(collection.GetValueText("damage.boost"), "+12%");
    collection.SetById("damage.boost", 13.5, false);
    EXPECT_EQ(collection.GetValueText("damage.boost"), "+14%");
    collection.SetById("cooldown.reduce", -2.5, false);
    // Entries come in the order they were added. The doubled minus is the stat's own sign followed
    // by that of the value, -2.5 rounded to -2.
    EXPECT_EQ(collection.GetText(" | "), "+14% | --2% | ") << "every entry is followed by the separator";
    EXPECT_EQ(StatCollection().GetText("\n"), "");
    // The stat's own formatting keeps the fraction; the rounding belongs to the collection's text.
    EXPECT_EQ(Find("damage.boost")->FormatValue(12.5), "+12.5%");
}

TEST_F(StatsTest, JsonFormIsAnArrayThatLoadsAdditively) {
    ObservableStatCollection collection;
    collection.SetById("health", 1, false);
    int notifications = 0;
    collection.AddChangeListener([&] { ++notifications; });
    // The repeated id adds up, 5 + 3 = 8, and is written back as a single element. Clearing the
    // old "health" entry raises no notification of its own, so the count is 2.
    collection.LoadFromJson(Json::parse(R"([{"stat":"damage","value":5},{"stat":"damage","value":3}])"));
    EXPECT_FALSE(collection.Has("health")) << "loading clears first";
    EXPECT_EQ(collection.GetValue("damage"), 8);
    EXPECT_EQ(notifications, 2) << "one change per element";
    EXPECT_EQ(collection.ToJson(), Json::parse(R"([{"stat":"damage","value":8.0}])"));

    LogCapture log;
    // One element has no stat and one is not an object. Each logs an error and the valid entry
    // still loads, replacing the earlier damage.
    collection.LoadFromJson(Json::parse(R"([{"stat":"health","value":2},{"value":1},"junk"])"));
    EXPECT_EQ(collection.GetValue("health"), 2);
    EXPECT_EQ(collection.Count(), 1);
    EXPECT_EQ(log.ErrorCount(), 2u) << "malformed entries are skipped and logged";
}

TEST_F(StatsTest, MergeAddsByIdAndNotifiesOnce) {
    ObservableStatCollection target;
    int notifications = 0;
    target.AddChangeListener([&] { ++notifications; });
    StatCollection other;
    other.SetById("damage", 4, false);
    other.SetById("critical.damage", 2, false);
    target.SetById("critical.damage", 3, false);
    // Damage gets 4 twice, and critical damage goes 3 + 2 + 2 = 7. The first merge alone asks for
    // a notification, so two entries changed in one merge still count as one.
    target.Merge(other, true).Merge(other, false);
    EXPECT_EQ(target.GetValue("damage"), 8);
    EXPECT_EQ(target.GetValue("critical.damage"), 7) << "merging is additive even for multiplicative stats";
    EXPECT_EQ(notifications, 1);

    // The source is the collection being changed, so a merge must not read entries it has already
    // doubled: 8 becomes 16 and 7 becomes 14.
    target.Merge(target, false);
    EXPECT_EQ(target.GetValue("damage"), 16) << "merging into itself doubles";
    const std::vector<StatValue> values = target.ToStatValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].stat.get(), Find("critical.damage"));
    StatCollection built(values);
    EXPECT_EQ(built.GetValue("critical.damage"), 14);
}

TEST_F(StatsTest, CombinedCollectionSumsItsPartsOnEveryRead) {
    ObservableStatCollection equipment, skills;
    equipment.SetById("damage", 10, false);
    skills.SetById("damage", 10, false);
    skills.SetById("speed.boost", 50, false);
    CombinedStatCollection combined;
    int notifications = 0;
    combined.AddChangeListener([&] { ++notifications; });
    // The flag chooses whether the part's changes are forwarded. Adding a part raises no
    // notification itself, as the later count of 1 shows.
    combined.AddCollection(&equipment, true).AddCollection(&skills, false);
    EXPECT_EQ(combined.GetValue("damage"), 20);
    EXPECT_EQ(combined.Count(), 3) << "an id in two parts counts twice";
    EXPECT_EQ(combined.GetMultiplier("speed.boost"), 1.5);
    EXPECT_EQ(combined.GetPercent("damage"), 0.2);
    // Text is built per id from the sums, so damage appears once as +20 although Count sees it in
    // both parts.
    EXPECT_EQ(combined.GetText(","), "+20,+50%,");

    equipment.SetById("damage", 15, true);
    skills.SetById("damage", 1, true);
    EXPECT_EQ(notifications, 1) << "only listened parts forward their changes";
    EXPECT_EQ(combined.GetValue("damage"), 16) << "no cached sum";

    LogCapture log;
    combined.AddCollection(&equipment, true);
    EXPECT_EQ(log.Count(engine::LogType::Warning,
                        "Tried to combine the same stat collection more than once, ignoring the duplicate"),
              1u);
    // Still 15 + 1; counting the duplicate part again would give 31.
    EXPECT_EQ(combined.GetValue("damage"), 16);
    equipment.NotifyChanged();
    EXPECT_EQ(notifications, 2) << "the duplicate added no second forwarding";
}

TEST_F(StatsTest, PartOutlivingTheCombinedCollectionForwardsNothing) {
    ObservableStatCollection part;
    {
        // Holds a pointer to the part without owning it. When this scope ends it has to take its
        // listener off the part, or the next notifying change would call into a destroyed object.
        CombinedStatCollection combined({&part});
        part.SetById("damage", 1, true);
    }
    part.SetById("damage", 2, true);  // must not reach the destroyed collection
    EXPECT_EQ(part.GetValue("damage"), 2);
}

TEST_F(StatsTest, RollsTakeTheCeilingAndHonourSkips) {
    engine::Random::InitState(7);
    Stat* damage = Find("damage");
    StatCollection collection;
    // Each roll lies above 0 and below 1, so its ceiling is 1 whatever the seed, and twenty rolls
    // add up to 20.
    for (int i = 0; i < 20; ++i) collection.AddRandom({damage, 0.2, 0.4}, true, true);
    EXPECT_EQ(collection.GetValue("damage"), 20) << "0.2 .. 0.4 always rounds up to 1";
    StatCollection negative;
    // Ceilings of rolls from -3 to -1 are all negative, and the first flag skips them, so no entry
    // is made. With the flag false, the fixed -3 below is stored.
    for (int i = 0; i < 20; ++i) negative.AddRandom({damage, -3, -1}, true, false);
    EXPECT_FALSE(negative.Has("damage"));
    negative.AddRandom({damage, -3, -3}, false, false);
    EXPECT_EQ(negative.GetValue("damage"), -3);

    ItemRollOptions options;
    options.statMultiplier = 2.5f;
    StatCollection scaled;
    // Equal bounds take chance out of it: 4 * 2.5 = 10.
    scaled.AddRandomScaled({damage, 4, 4, 1}, options, true, true);
    EXPECT_EQ(scaled.GetValue("damage"), 10);
}

TEST_F(StatsTest, RandomStatsAreDistinctAndNeverMoreThanListed) {
    engine::Random::InitState(3);
    const std::vector<Stat*> three = StatDatabase::GetRandomStats(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NE(three[0], three[1]);
    EXPECT_NE(three[1], three[2]);
    EXPECT_NE(three[0], three[2]);
    // Asking for more than exist returns the whole list. This holds while the registry lists no
    // more than 100 stats.
    EXPECT_EQ(StatDatabase::GetRandomStats(100).size(), stats->list.size());
}

}  // namespace
