// The privacy-policy viewer's pages and the web cookies: every cookie written for the dotted
// domain and then the host, the host alone in the domain attribute, unsafe cookies refused, and
// cookie values kept out of the log.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "ads/privacy/PrivacyViewer.h"
#include "engine/platform/Application.h"
#include "sims/PrivacySims.h"

using engine::sim::CookieManagerSim;

namespace {

class PrivacyViewerTest : public adstests::AdsTest {};

TEST_F(PrivacyViewerTest, CookiesAreWrittenForTheDottedDomainFirstThenForTheHost) {
    // The address carries a user, capitals, a port, a path and a query, so that the expected
    // domain, shop.example.com, shows each of them removed or lowered. The address handed to the
    // cookie manager stays as it was given.
    WebCookieManager::SetCookie("https://User@Shop.example.com:8443/path/page?x=1",
                                {{"session", "s3cr3t-value"}, {"theme", "dark"}});
    // Two cookies for two domains make four calls, and the order matters: both cookies go out for
    // the dotted domain before either goes out for the host.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"https://User@Shop.example.com:8443/path/page?x=1", "session=s3cr3t-value; domain=.shop.example.com; path=/"},
        {"https://User@Shop.example.com:8443/path/page?x=1", "theme=dark; domain=.shop.example.com; path=/"},
        {"https://User@Shop.example.com:8443/path/page?x=1", "session=s3cr3t-value; domain=shop.example.com; path=/"},
        {"https://User@Shop.example.com:8443/path/page?x=1", "theme=dark; domain=shop.example.com; path=/"},
    };
    EXPECT_EQ(CookieManagerSim::Get().setCookieCalls, expected);
    EXPECT_EQ(CookieManagerSim::Get().acceptCookie, std::vector<bool>{true});
    // One flush serves all four writes; it is not repeated for each cookie.
    EXPECT_EQ(CookieManagerSim::Get().flushes, 1);
    EXPECT_EQ(Logged(engine::LogType::Log, "Cookies after setting: ***"), 1u);
    // The search runs over the whole captured log, so a value leaking through some other message
    // would fail here as well.
    EXPECT_EQ(AllLogText().find("s3cr3t-value"), std::string::npos);
}

TEST_F(PrivacyViewerTest, ACookieThatCouldBreakTheCookieTextIsRefused) {
    // Each pair holds a different danger: a semicolon that would add an attribute, a comma, a line
    // break in the name, and one in the value.
    for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
             {"a", "1; domain=evil.example"}, {"b", "x,y"}, {"c\r\nSet-Cookie: d", "v"}, {"e", "line\n"}}) {
        // The reset drops the calls of the previous pair, so the counts below belong to this pair
        // alone.
        CookieManagerSim::Get().Reset();
        WebCookieManager::SetCookie("https://example.com/", {{name, value}, {"ok", "1"}});
        // Two calls are the "ok" cookie for its two domains. The refused one adds none and does
        // not hold back its neighbour.
        ASSERT_EQ(CookieManagerSim::Get().setCookieCalls.size(), 2u) << name;
        EXPECT_EQ(CookieManagerSim::Get().setCookieCalls[0].second, "ok=1; domain=.example.com; path=/");
    }
    // Four pairs give four errors, so a refusal is logged once per cookie and not once per domain.
    // The name is masked as well as the value.
    EXPECT_EQ(Logged(engine::LogType::Error,
                     "WebCookieManager: the cookie \"***\" is refused: its name or value holds ';', ',', CR or LF"),
              4u);
    CookieManagerSim::Get().failSetCookie = true;
    EXPECT_THROW(WebCookieManager::SetCookie("https://example.com/", {{"ok", "1"}}), engine::AndroidJavaException);
}

TEST_F(PrivacyViewerTest, ThePagesOpenInTheBrowserAndAMissingAddressIsAnError) {
    auto* object = engine::GameObject::Create("PrivacyPolicyViewer");
    auto* panel = engine::GameObject::Create("panel");
    auto* viewer = object->AddComponent<PrivacyPolicyViewer>();
    // Only the terms address is filled in; the policy address stays unset for the error case
    // below.
    viewer->panel = panel;
    viewer->termsOfServiceUrl = "https://maker.example/terms";
    // The panel is hidden when the component starts, which takes a frame, so Show has to come
    // after this step.
    StepFrames(1);
    EXPECT_FALSE(panel->activeSelf());  // hidden when it starts
    viewer->Show();
    EXPECT_TRUE(panel->activeSelf());
    viewer->OpenPrivacyPolicy();
    viewer->OpenTermsOfService();
    // A single opened page shows that the missing policy address led to the error alone and opened
    // nothing.
    EXPECT_EQ(engine::Application::openedUrls(), std::vector<std::string>{"https://maker.example/terms"});
    EXPECT_EQ(Logged(engine::LogType::Error, "Was not able to get Privacy Policy URL"), 1u);
}

}  // namespace
