/*
 * Checks what ShardCardApi and HolderApi make of the platform's answers, with the fixture's fake
 * server in place of the platform. SetUp signs a user in; a test then scripts an answer or relies
 * on the server's default one, awaits the call, and compares the result and the requests the
 * server recorded. Failures are expected as plain values: zero counts, an empty card or a false
 * flag.
 */
#include "platform_client/api/ShardCardApi.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform_client/api/HolderApi.h"
#include "platform_client/auth/PlatformAuthManager.h"

namespace platformtests {
namespace {

using KorrinSDK::HolderApi;
using KorrinSDK::ShardCardApi;
using KorrinSDK::testing::FakeReply;
using Counts = KorrinSDK::ShardCardApi::RarityCounts;

class ShardCardApiTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        SignInAsUser();
    }
};

// Counts{0, 1, 2} is one silver card (c3) and two gold ones (c1 and c2). The count of 5 on c1 adds
// nothing, and "Gold" and "platinum" fall in no group, as the rarity must match with its case.
TEST_F(ShardCardApiTest, CardsAreCountedByExactRarityNotByTheirCountField) {
    server_->Script("GET", "shardcards/me/glimmora", FakeReply{200, R"([
        {"id":"c1","rarity":"gold","count":5},{"id":"c2","rarity":"gold"},{"id":"c3","rarity":"silver"},
        {"id":"c4","rarity":"Gold"},{"id":"c5","rarity":"platinum"}])"});
    EXPECT_EQ(Await(ShardCardApi::GetUserShardCards()), (Counts{0, 1, 2}));
}

TEST_F(ShardCardApiTest, ZeroCountsWhenTheCardsCannotBeHad) {
    KorrinSDK::PlatformAuthManager::currentUser.reset();
    EXPECT_EQ(Await(ShardCardApi::GetUserShardCards()), Counts{});
    EXPECT_TRUE(server_->Requests().empty()) << "signed out: not sent";

    SignInAsUser();
    // The body lists a gold card, so counting it despite the status 500 would give one gold card
    // instead of zeros.
    server_->Script("GET", "shardcards/me/glimmora", FakeReply{500, R"([{"rarity":"gold"}])"});
    EXPECT_EQ(Await(ShardCardApi::GetUserShardCards()), Counts{}) << "an error reply's body is not counted";
}

TEST_F(ShardCardApiTest, OneCardIsAskedForByItsEncodedIdAndAnIdLeavingItsSegmentIsRefused) {
    auto card = Await(ShardCardApi::GetShardCardData("fire fox"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name, "Card fire fox");
    EXPECT_EQ(server_->Requests().back().route, "shardcards/fire fox") << "sent as fire%20fox, decoded by the server";

    // These ids would climb out of the path, add a segment, start a query or fragment, or leave
    // the segment empty. They are refused before sending, so the request count below stays at the
    // one for "fire fox".
    for (const char* id : {"../users/me", "a/b", "x?admin=1", "x#y", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Await(ShardCardApi::GetShardCardData(id)));
    }
    EXPECT_EQ(server_->Requests().size(), 1u);

    server_->Script("GET", "shardcards/missing", FakeReply{404, R"({"message":"Not found"})"});
    EXPECT_FALSE(Await(ShardCardApi::GetShardCardData("missing")));
}

TEST_F(ShardCardApiTest, TheHolderFlagIsTheAnswersAndFalseOnAnyFailure) {
    server_->Script("GET", "users/isHolder", FakeReply{200, R"({"holder":true})"});
    EXPECT_TRUE(Await(HolderApi::GetIsNFTHolder()));
    Advance(31);
    server_->Script("GET", "users/isHolder", FakeReply{403, R"({"holder":true})"});
    EXPECT_FALSE(Await(HolderApi::GetIsNFTHolder())) << "an error reply does not count, whatever its body says";
    Advance(31);
    // The status is good here, but the text "yes" is not the boolean true.
    server_->Script("GET", "users/isHolder", FakeReply{200, R"({"holder":"yes"})"});
    EXPECT_FALSE(Await(HolderApi::GetIsNFTHolder()));
}

}  // namespace
}  // namespace platformtests
