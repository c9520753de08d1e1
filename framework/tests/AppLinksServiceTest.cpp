/*
 * Checks how deep links are taken apart and how they reach the game. Some tests build an AppLink
 * straight from a string and read its parts with no core running. Others place an Android intent
 * in the simulator: one set before StartCore becomes the launch link, while one received
 * afterwards goes to the main thread and then through the host to the subscribers. The launch
 * intent therefore has to be in place before StartCore.
 */
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "sims/AndroidSims.h"
#include "framework/applinks/AppLinksService.h"
#include "framework/applinks/HttpUtility.h"
#include "framework/core/Core.h"
#include "framework/utility/Errors.h"
#include "framework/utility/ThreadUtility.h"

using namespace Velloran;
using engine::LogType;
using engine::sim::IntentSim;
namespace {

class AppLinksTest : public frameworktests::FrameworkTest {
protected:
    // The core with the host and the deep-link service only.
    void StartCore() {
        // With only these two services running, the log lines counted below cannot come from other
        // services.
        Core::SetServiceTypeSource([] {
            return std::vector<const engine::TypeInfo*>{
                engine::TypeRegistry::Find("Velloran.IHostService"),
                engine::TypeRegistry::Find("Velloran.AndroidAppLinksService")};
        });
        Core::Initialize(nullptr);
        service_ = Core::GetService<IAppLinksService>();
    }
    std::shared_ptr<IAppLinksService> service_;
};

TEST_F(AppLinksTest, LinkPartsAndItsQueryTree) {
    AppLink link("glimmora://Open.Example.com:8080/path/x?a=1&b=x%20y#frag");
    // The domain drops the scheme and port and is put in lower case, while the full path below
    // keeps the link exactly as given.
    EXPECT_EQ(link.Domain(), "open.example.com");
    EXPECT_EQ(link.FullPath(), "glimmora://Open.Example.com:8080/path/x?a=1&b=x%20y#frag");
    // The raw query keeps its question mark and its escapes but ends before the fragment, so
    // "#frag" is not part of it.
    EXPECT_EQ(link.RawQuery(), "?a=1&b=x%20y");
    EXPECT_EQ(link.ParsedQuery()->GetProperty("a")->Value(), "1");
    EXPECT_EQ(link.ParsedQuery()->GetProperty("b")->Value(), "x y");
    EXPECT_EQ(AppLink("https://h.com/p").RawQuery(), "");
}

TEST_F(AppLinksTest, RepeatedKeyOrTrailingAmpersandKeepsThePairsBeforeIt) {
    // In the first link the second "a" stops the parsing, so "b=3" is lost although it is well
    // formed. In the second the empty piece after the ampersand does the same. Both keep just a=1.
    for (const char* uri : {"app://h?a=1&a=2&b=3", "app://h?a=1&"}) {
        log_->Clear();
        AppLink link(uri);
        EXPECT_EQ(link.ParsedQuery()->Count(), 1u) << uri;
        EXPECT_EQ(link.ParsedQuery()->GetProperty("a")->Value(), "1");
        EXPECT_EQ(Logged(LogType::Log, "AppLink :: Exception"), 1u) << uri;
        EXPECT_EQ(Logged(LogType::Log, "while Parsing Query => ?a=***"), 1u) << AllLogText();
    }
}

TEST_F(AppLinksTest, LaunchLinkIsReadWhenTheServiceStarts) {
    IntentSim::Get().SetIntent(IntentSim::ViewAction, "glimmora://shop?item=sword&code=SECRET123");
    StartCore();
    ASSERT_TRUE(service_);
    ASSERT_TRUE(service_->AppLink());
    EXPECT_EQ(service_->AppLink()->Domain(), "shop");
    EXPECT_EQ(service_->AppLink()->ParsedQuery()->GetProperty("item")->Value(), "sword");
    EXPECT_EQ(Logged(LogType::Log, "appLinkAction=android.intent.action.VIEW"), 1u);
    EXPECT_EQ(Logged(LogType::Log, "appLinkData=glimmora://shop?item=***&code=***"), 1u);
    EXPECT_EQ(AllLogText().find("SECRET123"), std::string::npos);
}

TEST_F(AppLinksTest, LinkArrivingWhileRunningIsRaisedOnTheMainThreadThroughTheHost) {
    StartCore();
    ASSERT_TRUE(service_);
    std::vector<std::pair<std::string, AppOpenTrigger>> seen;
    service_->AddAppOpenedWithAppLink([&](std::shared_ptr<IAppLink> link, AppOpenTrigger trigger) {
        EXPECT_TRUE(ThreadUtility::IsMainThread());
        seen.emplace_back(link->FullPath(), trigger);
    });

    IntentSim::Get().ReceiveIntent(IntentSim::MainAction, "", true);
    StepFrames(3);
    EXPECT_TRUE(seen.empty());  // not a view intent

    IntentSim::Get().ReceiveIntent(IntentSim::ViewAction, "glimmora://back?x=1", true);
    // The intent must not call subscribers from inside ReceiveIntent, since it need not arrive on
    // the main thread.
    EXPECT_TRUE(seen.empty());
    StepFrames(1);  // moved to the main thread; raised 0.01 s later by the host
    EXPECT_TRUE(seen.empty());
    StepFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "glimmora://back?x=1");
    EXPECT_EQ(seen[0].second, AppOpenTrigger::BackFromBackground);
}

TEST_F(AppLinksTest, IntentBeforeTheServiceStartedIsReported) {
    // No core is running here, so the static entry point finds no service and must report that
    // instead of failing.
    AndroidAppLinksService::OnNewIntentReceived();
    EXPECT_EQ(Logged(LogType::Error, "Application has new Intent, but App Links Service is not initialized."),
              1u);
}

}  // namespace
