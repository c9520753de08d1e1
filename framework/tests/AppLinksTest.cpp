/*
 * Tests query splitting and percent encoding on their own, then whole links, then their delivery
 * by the service. The HttpQueryTest cases need neither core nor fixture and compare lists of
 * decoded pairs. The AppLinksTest cases use a fixture whose StartCore builds a small core around
 * the simulated Android intent. The delivery test depends on exact frame counts, so an extra hop
 * between the intent and the subscriber would break it.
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

std::vector<std::string> Pairs(const std::string& query, bool urlencoded) {
    std::vector<std::string> out;
    const HttpValueCollection values(query, urlencoded);
    for (const auto& p : values.Pairs()) out.push_back(p.Key.value_or("<none>") + "=" + p.Value);
    return out;
}

TEST(HttpQueryTest, PiecesAndDecoding) {
    // With urlencoded set, "a=1&&b=2" drops the empty middle piece and "flag" without an equals
    // sign is dropped too, yet a trailing ampersand still yields a pair without a key. With it
    // unset, the empty piece and the flag are both kept as pairs without a key.
    struct Case {
        const char* query;
        bool urlencoded;
        std::vector<std::string> pairs;
    } cases[] = {
        {"a=1&b=x%20y", true, {"a=1", "b=x y"}},         {"a=1&&b=2", true, {"a=1", "b=2"}},
        {"a=1&&b=2", false, {"a=1", "<none>=", "b=2"}},  {"a=1&", true, {"a=1", "<none>="}},
        {"flag&k=v=w", false, {"<none>=flag", "k=v=w"}}, {"flag&k=v=w", true, {"k=v=w"}},
        {"p=a+b%2Bc%zz", true, {"p=a+b+c%zz"}},          {"A=1&a=2", true, {"A=1", "a=2"}},
    };
    // Only the first equals sign splits, so "k=v=w" has the value "v=w". In "a+b%2Bc%zz" the plus
    // stays a plus, %2B is decoded to a plus and the invalid %zz is left as it stands.
    for (const auto& c : cases) EXPECT_EQ(Pairs(c.query, c.urlencoded), c.pairs) << c.query;

    HttpValueCollection values("A=1&a=2&b=3", true);
    // Lookup ignores case although each pair keeps its own spelling, so "a" finds "A=1" first, and
    // GetValues collects both.
    EXPECT_EQ(values["a"], "1");
    EXPECT_EQ(values.GetValues("a"), (std::vector<std::string>{"1", "2"}));
    // Removal ignores case as well: both "A" and "a" go.
    values.Remove("A");
    EXPECT_FALSE(values.ContainsKey("a"));
    // Reading a missing key throws; it does not insert an empty value as std::map would.
    EXPECT_THROW(values["a"], KeyNotFoundException);
    EXPECT_EQ(HttpUtility::ParseQueryString("?x=1").Pairs().size(), 1u);
    // The cast selects the overload that takes a pointer, the one that can be given null.
    EXPECT_THROW(HttpUtility::ParseQueryString(static_cast<const std::string*>(nullptr)), ArgumentException);
}

TEST(HttpQueryTest, EncodedFormValuesCannotAddPairs) {
    // A space becomes %20 and not a plus, because the decoder above leaves a plus alone and would
    // not turn it back into a space.
    EXPECT_EQ(HttpUtility::UrlEncode("a&b=c d~._-"), "a%26b%3Dc%20d~._-");
    // Encoding works on bytes: this one UTF-8 character of two bytes gives two escapes.
    EXPECT_EQ(HttpUtility::UrlEncode("\xC3\xA9"), "%C3%A9");

    const std::string form = "k=" + HttpUtility::UrlEncode("v&admin=1");
    // The text is split before it is decoded. The value travels as "v%26admin%3D1", so its
    // ampersand and equals sign appear only after the pairs are fixed.
    EXPECT_EQ(Pairs(form.c_str(), true), (std::vector<std::string>{"k=v&admin=1"}));
}

TEST_F(AppLinksTest, LinkPartsAndItsQueryTree) {
    AppLink link("glimmora://Open.Example.com:8080/path/x?a=1&b=x%20y#frag");
    EXPECT_EQ(link.Domain(), "open.example.com");
    EXPECT_EQ(link.FullPath(), "glimmora://Open.Example.com:8080/path/x?a=1&b=x%20y#frag");
    EXPECT_EQ(link.RawQuery(), "?a=1&b=x%20y");
    EXPECT_EQ(link.ParsedQuery()->GetProperty("a")->Value(), "1");
    // The tree holds the decoded value, whereas RawQuery above still has %20.
    EXPECT_EQ(link.ParsedQuery()->GetProperty("b")->Value(), "x y");
    EXPECT_EQ(AppLink("https://h.com/p").RawQuery(), "");
}

TEST_F(AppLinksTest, RepeatedKeyOrTrailingAmpersandKeepsThePairsBeforeIt) {
    for (const char* uri : {"app://h?a=1&a=2&b=3", "app://h?a=1&"}) {
        // Clearing the log for each link makes the count of 1 below apply to that link alone.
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
    // Keys stay readable in the log while every value is masked, including harmless ones such as
    // "sword".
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
    // Three frames are more than the two a view intent needs below, so silence here means the
    // intent was filtered out and not merely late.
    StepFrames(3);
    EXPECT_TRUE(seen.empty());  // not a view intent

    IntentSim::Get().ReceiveIntent(IntentSim::ViewAction, "glimmora://back?x=1", true);
    EXPECT_TRUE(seen.empty());
    StepFrames(1);  // moved to the main thread; raised 0.01 s later by the host
    EXPECT_TRUE(seen.empty());
    // The first frame only handed the link to the host with a delay; this second one lets the
    // delay run out.
    StepFrames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "glimmora://back?x=1");
    EXPECT_EQ(seen[0].second, AppOpenTrigger::BackFromBackground);
}

TEST_F(AppLinksTest, IntentBeforeTheServiceStartedIsReported) {
    AndroidAppLinksService::OnNewIntentReceived();
    EXPECT_EQ(Logged(LogType::Error, "Application has new Intent, but App Links Service is not initialized."),
              1u);
}

}  // namespace
