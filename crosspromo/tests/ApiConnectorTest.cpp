/*
 * Checks how request paths are built from templates and how a JSON GET request behaves against the
 * fake server. A request object is sent once; the tests drive the clock and network until its task
 * or callback is done, then read its state, the headers the server received and the log.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "crosspromo/apiconnector/ApiConnector.h"
#include "crosspromo/protocol/QueueProtocol.h"

namespace Velloran::CrossPromo::testing {
namespace {

using namespace WaterfallSource::ApiConnector::Networking;
using WaterfallSource::CrossPromoWaterfallResponse;

// Keys carry their braces. "{not a word}" contains spaces, so it is no placeholder and stays as
// text, while the key "productId" does not match "{productId}" and Build throws.
TEST(Route, FillsPlaceholdersByTheirWholeText) {
    EXPECT_EQ(Route("api/Whitelists/{productId}", {{"{productId}", "123"}}).Build(), "api/Whitelists/123");
    EXPECT_EQ(Route("a/{x}/b/{y_2}", {{"{x}", "1"}, {"{y_2}", "2"}}).ToString(), "a/1/b/2");
    EXPECT_EQ(Route("plain/{not a word}").Build(), "plain/{not a word}");
    EXPECT_THROW(Route("api/Whitelists/{productId}", {{"productId", "123"}}).Build(), std::out_of_range);
}

class ApiConnectorTest : public CrossPromoTest {};

TEST_F(ApiConnectorTest, JsonRequestSendsAcceptAndReadsTheBody) {
    JsonApiGetRequest<engine::Json> request(server_->BaseUrl(), Route("assets/{name}", {{"{name}", "page.html"}}),
                                            {{"x-extra", "1"}});
    auto sent = request.SendDataAsync();
    ASSERT_TRUE(Drive(sent));
    // The page is not JSON: the request succeeded, its data reads as nothing.
    EXPECT_TRUE(request.HasSucceeded());
    EXPECT_EQ(request.ResponseCode(), 200);
    const auto received = server_->Requests().at(0);
    EXPECT_EQ(received.path, "/assets/page.html");
    EXPECT_EQ(received.Header("accept"), "application/json");
    EXPECT_EQ(received.Header("x-extra"), "1");
    EXPECT_EQ(Logged(engine::LogType::Log, "[ApiConnector] Api get request succeeded with code 200. Full Url: "), 1u);

    // A second send on the same object only warns and returns a task that is already complete.
    auto again = request.SendAsync();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(Logged(engine::LogType::Warning,
                     "[ApiConnector] Request has already been sent. To see if the request has been finished check "
                     "IsDone property."),
              1u);
}

TEST_F(ApiConnectorTest, ErrorStatusGivesNoDataAndAcceptCanBeReplaced) {
    JsonApiGetRequest<CrossPromoWaterfallResponse> request(server_->BaseUrl(), Route("api/Whitelists/x"),
                                                           {{"accept", "text/plain"}});
    bool called = false;
    // The callback runs on an error status too, with null data, so callers must check the pointer.
    // It writes to a local by reference, so the test waits for it.
    request.Send([&](std::shared_ptr<CrossPromoWaterfallResponse> data) {
        called = true;
        EXPECT_EQ(data, nullptr);
    });
    ASSERT_TRUE(DriveUntil([&] { return called; }));
    EXPECT_FALSE(request.HasSucceeded());
    EXPECT_EQ(server_->Requests().at(0).Header("accept"), "text/plain");
    EXPECT_EQ(Logged(engine::LogType::Error,
                     "[ApiConnector] The request succeeded in communicating with the server, but received an error "
                     "defined by connection protocol."),
              1u);
    EXPECT_THROW(request.SetTimeout(-1), std::out_of_range);
    // An empty callback throws even though this request was already sent, where a repeated send
    // otherwise only warns.
    EXPECT_THROW(request.Send(std::function<void(std::shared_ptr<CrossPromoWaterfallResponse>)>()),
                 std::invalid_argument);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
