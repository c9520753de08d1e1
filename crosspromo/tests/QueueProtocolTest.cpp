/*
 * Pins the JSON that is exchanged with the promotion server: the queue request, the queue reply,
 * and the signature and event records. Writing is compared as exact text, which fixes field names,
 * their order and how unset values appear. Reading is checked for leniency within a valid object,
 * for refusal of anything else, and for the limits on items and assets. The closing test sends a
 * query through NetworkHandler to the fake server and parses both directions.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/protocol/QueueProtocol.h"
#include "crosspromo/waterfall/CrossPromoWaterfallSource.h"

namespace Velloran::CrossPromo::testing {
namespace {

using namespace WaterfallSource;

TEST(QueueProtocol, RequestLeavesUnknownDeviceFieldsUnset) {
    CrossPromoWaterfallQuery query;
    query.productId = "com.velloran.glimmora";
    query.resolution = {1080, 1920};
    query.adUnits = {"banner", "embedded"};
    query.supportedClickTargets = {"android", "web"};
    // Optional fields without a value are written as null, while plain strings and numbers are
    // written with their defaults. No field is omitted, so adding or moving one changes this text.
    EXPECT_EQ(Json::SerializeToString(query),
              R"({"productId":"com.velloran.glimmora","idfa":"00000000-0000-0000-0000-000000000000","idfv":null,)"
              R"("gaid":null,"userCountry":"","userRegion":"","resolution":{"width":1080,"height":1920},"osType":"",)"
              R"("osVersion":"","deviceMemory":0,"userAgent":null,"supportedClickTargets":["android","web"],)"
              R"("adUnits":["banner","embedded"],"deviceModel":""})");
}

TEST(QueueProtocol, ReplyWithoutQueuesOrItemsReadsAsEmptyLists) {
    // The first reply has a queue entry without its item list, the second lacks the list of queues
    // altogether. Neither is an error.
    auto reply = ParseWaterfallResponse(R"({"productId":"a","queues":[{"adUnit":"banner"}]})", "[T]");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->queues.size(), 1u);
    EXPECT_TRUE(reply->queues[0].queue.empty());
    reply = ParseWaterfallResponse(R"({"productId":"a"})", "[T]");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->queues.empty());
    EXPECT_EQ(reply->productId, "a");
}

TEST(QueueProtocol, ReadsItemsWithTheirTargetsAndAnalytics) {
    const auto reply = ParseWaterfallResponse(
        FakeCrossPromoServer::WaterfallReply("com.velloran.glimmora", "https://cp.example", 2), "[T]");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->queues.size(), 5u);
    // The last argument above asks for two items per queue, so index 1 is the second item of the
    // rewarded queue.
    const QueueItem& item = reply->queues[3].queue.at(1);
    EXPECT_EQ(reply->queues[3].adUnit, "rewarded");
    EXPECT_EQ(item.productId, "com.velloran.rewarded1");
    ASSERT_EQ(item.assets.size(), 2u);
    EXPECT_EQ(item.assets[0].adUnitFormat, "videoRewardedFormat");
    // The ampersand comes through parsing unchanged.
    EXPECT_EQ(item.assets[0].originalName, "clip&1");
    ASSERT_TRUE(item.clickTargets.googlePlay);
    EXPECT_EQ(item.clickTargets.googlePlay->bundleId, "com.velloran.rewarded1");
    // A store that the reply does not name stays unset instead of becoming an empty target.
    EXPECT_FALSE(item.clickTargets.samsungStore);
    ASSERT_TRUE(item.analytics);
    EXPECT_EQ(item.analytics->onImpression.at(0).uri, "https://cp.example/track/ok?e=impression&id=com.velloran.rewarded1");
}

TEST(QueueProtocol, BadRepliesAreRefusedAndBudgetsHold) {
    // Broken syntax is refused, and so is valid JSON whose top level is not an object, such as an
    // array or null.
    for (const char* bad : {"{\"productId\": oops", "[1,2]", "null", ""})
        EXPECT_FALSE(ParseWaterfallResponse(bad, "[T]")) << bad;
    // Wrong kinds keep their defaults; items and assets past their budgets are left out.
    auto reply = ParseWaterfallResponse(R"({"productId":5,"queues":[{"adUnit":"banner","queue":[{"productName":1}]}]})",
                                        "[T]");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->productId, "");
    EXPECT_EQ(reply->queues.at(0).queue.at(0).productName, "");
    // Asks for 300 items per queue, which is past the item budget. The reply is still accepted,
    // with each surplus item left out.
    const std::string big = FakeCrossPromoServer::WaterfallReply("p", "https://cp.example", 300);
    reply = ParseWaterfallResponse(big, "[T]");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->queues.at(0).queue.size(), kMaxQueueItems);
    // An item keeps its first assets up to the budget.
    engine::Json assets = engine::Json::array();
    for (std::size_t i = 0; i < kMaxAssetsPerItem + 4; ++i)
        assets.push_back({{"url", "https://cp.example/a" + std::to_string(i)}, {"adUnitFormat", "htmlBannerFormat"}});
    // The additional brace level around an object makes an array of one element, so this is one
    // queue holding one item with all the assets.
    const engine::Json manyAssets = {
        {"productId", "p"}, {"queues", {{{"adUnit", "banner"}, {"queue", {{{"productId", "x"}, {"assets", assets}}}}}}}};
    reply = ParseWaterfallResponse(manyAssets.dump(), "[T]");
    ASSERT_TRUE(reply);
    const auto& kept = reply->queues.at(0).queue.at(0).assets;
    ASSERT_EQ(kept.size(), kMaxAssetsPerItem);
    // With four assets too many, the last one kept has index kMaxAssetsPerItem - 1, which shows
    // that the cut is made at the end of the list.
    EXPECT_EQ(kept.back().url, "https://cp.example/a" + std::to_string(kMaxAssetsPerItem - 1));
}

TEST(QueueProtocol, SignatureAndEventRecordsWriteTheirFieldNames) {
    SignRequest request;
    request.promotedAppId = "com.velloran.promoted";
    request.fidelityType = 1;
    EXPECT_EQ(request.ToString(), R"({"promotedAppId":"com.velloran.promoted","sourceAppId":"","adUnit":"",)"
                                  R"("apiVersion":"2.1","fidelityType":1})");
    // A field absent from the text keeps the value the record was constructed with, here the
    // apiVersion default.
    const auto readBack = Json::DeserializeFromString<SignRequest>(R"({"adUnit":"banner"})");
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->adUnit, "banner");
    EXPECT_EQ(readBack->apiVersion, "2.1");

    EventPayload event;
    event.appId = "com.velloran.glimmora";
    event.adUnitType = "interstitial";
    event.promotedAppType = "app";
    event.clickTrackingUrl = "https://cp.example/track/ok";
    // Serialized through a reference to the base, as code holding just a PayloadBase would do. The
    // text must still carry the whole event, and it is read back below as an EventPayload to show
    // that nothing was lost on the way.
    const PayloadBase& base = event;
    EXPECT_EQ(Json::SerializeToString(base),
              R"({"idfa":"","idfv":"","appId":"com.velloran.glimmora","eventType":"","adUnitType":"interstitial",)"
              R"("promotedAppName":"","promotedAppId":"","promotedAppType":"app",)"
              R"("clickTrackingUrl":"https://cp.example/track/ok","assetUrl":""})");
    const auto event2 = Json::DeserializeFromString<EventPayload>(base.ToString());
    ASSERT_TRUE(event2);
    EXPECT_EQ(event2->clickTrackingUrl, event.clickTrackingUrl);
    EXPECT_EQ(event2->appId, event.appId);

    SignResponse response;
    response.sourceAppId = "com.velloran.glimmora";
    response.campaignId = 7;
    EXPECT_EQ(response.ToString(), R"({"promotedAppId":"","sourceAppId":"com.velloran.glimmora","nonce":"",)"
                                   R"("signature":"","campaignId":7,"timestamp":0,"adNetworkSourceIdentifier":""})");
    // The promoting app is the one in sourceAppId, not promotedAppId, which is left unset here.
    EXPECT_EQ(response.PromotingAppId(), "com.velloran.glimmora");
}

// A separate suite name is needed because GoogleTest does not allow TEST and TEST_F under the same
// one. The fixture adds nothing of its own.
class QueueProtocolServerTest : public CrossPromoTest {};

TEST_F(QueueProtocolServerTest, TheServersReplyEchoesTheProductId) {
    NetworkHandler handler;
    CrossPromoWaterfallQuery query;
    query.productId = "com.velloran.glimmora";
    auto text = handler.SendJsonPostAsync(server_->BaseUrl(), "/api/runtime/queue", query, "[T]");
    ASSERT_TRUE(Drive(text));
    ASSERT_TRUE(text.Result());
    const auto reply = ParseWaterfallResponse(*text.Result(), "[T]");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->productId, "com.velloran.glimmora");
    // Reads the query back from the body the server recorded, so the writer and the reader of the
    // request are checked against each other.
    const auto sent = Json::DeserializeFromString<CrossPromoWaterfallQuery>(server_->Requests().at(0).body);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->idfa, kZeroAdvertisingId);
    // The null written for an unset gaid reads back as unset.
    EXPECT_FALSE(sent->gaid);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
