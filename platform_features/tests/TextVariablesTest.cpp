/*
 * Checks how user values get into screen texts and where links lead. Templates read shared
 * variables by the name between two markers, and bindings rewrite their text field when a user
 * record is cached or pushed. Links starting with app/ go to a router component, which calls the
 * authored function of that name with the rest of the address; of the others tried, the browser
 * gets the https and store links. The web view bridge, tested last, has to be started before it
 * shows anything.
 */
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Resources.h"
#include "engine/platform/Application.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_features/links/InternalUrlRouter.h"
#include "platform_features/text/TextVariables.h"
#include "sims/AndroidSims.h"

namespace platformtests {
namespace {

// Keeps the texts an authored link function hands it.
class RoutedLinkCatcher : public engine::MonoBehaviour {
public:
    std::vector<std::string> caught;
    // Each instance registers its own handler under the name that the scene text gives as method,
    // so a copied object catches its own calls.
    RoutedLinkCatcher() {
        RegisterMessage("Catch", [this](const engine::MessageArg& argument) {
            const auto* text = std::get_if<std::string>(&argument);
            // An argument of another type is recorded too, so a wrong call cannot pass for no
            // call.
            caught.push_back(text ? *text : "(not a text)");
        });
    }
};
ENGINE_REGISTER(RoutedLinkCatcher, "Tests.RoutedLinkCatcher", engine::MonoBehaviour) {}

using KorrinSDK::Data::User;

class TextVariablesTest : public PlatformTest {
protected:
    engine::Text* Field() { return engine::GameObject::Create("Field")->AddComponent<engine::Text>(); }
};

TEST_F(TextVariablesTest, TemplatesPutInOnlyKnownNamesAndKeepTheLiteralText) {
    TextVariables::SetVariable("user.name", "Mira");
    TextVariables::SetVariable("user.balance", "1234");
    TextVariables::SetVariable("evil", "#user.name#");
    struct Case {
        const char* text;
        const char* marker;
        const char* expected;
    };
    // An unknown name gives nothing and takes the text up to the next marker with it, so "lost"
    // disappears while "tail" after a known name stays. A name without a closing marker is dropped
    // as well. A hex escape runs on through following hex digits, so a name starting with a to f
    // right after the marker would need its literal split.
    const Case cases[] = {
        {"no marker, a # sign stays", "\xC3\xA5", "no marker, a # sign stays"},
        {"Hi \xC3\xA5user.name\xC3\xA5, you hold \xC3\xA5user.balance\xC3\xA5 MOTE", "\xC3\xA5", "Hi Mira, you hold 1234 MOTE"},
        {"\xC3\xA5user.name\xC3\xA5 tail", "\xC3\xA5", "Mira tail"},
        {"a \xC3\xA5unknown\xC3\xA5 lost\xC3\xA5user.name\xC3\xA5!", "\xC3\xA5", "a Mira!"},
        {"cut \xC3\xA5user.na", "\xC3\xA5", "cut "},
        {"#evil# is not read again", "#", "#user.name# is not read again"},
        {"#user.name##user.balance#", "#", "Mira1234"},
    };
    for (const Case& c : cases) {
        TextVariables variables(c.text, c.marker, nullptr);
        EXPECT_EQ(variables.ToString(), c.expected) << c.text;
    }
}

TEST_F(TextVariablesTest, BindingsFollowTheUserRecordUntilUnbound) {
    engine::Text* first = Field();
    engine::Text* second = Field();
    TextVariableBinding kept("Balance \xC3\xA5user.balance\xC3\xA5 of \xC3\xA5user.name\xC3\xA5", first);
    TextVariableBinding dropped("\xC3\xA5user.email\xC3\xA5", second);
    // Neither name is set, so " of " goes with the missing balance. This relies on no user
    // variables being left over from an earlier test.
    EXPECT_EQ(first->text(), "Balance ") << "written at once; names not set yet take the text after them";

    User user;
    user.name = "Mira";
    user.email = "mira@example.com";
    user.balance = 1234.9;
    // Storing the record under this key is enough to refresh the bound fields; no push is called
    // here.
    KorrinSDK::PlatformApiClient::PutCached("GET_users/me", user);
    EXPECT_EQ(first->text(), "Balance 1234 of Mira");
    EXPECT_EQ(second->text(), "mira@example.com");

    dropped.Unbind();
    user.email = "new@example.com";
    // The balance is rounded down, not towards zero: 1234.9 showed as 1234, and -0.5 becomes -1.
    user.balance = -0.5;
    TextVariableBinding::PushUserVariables(user);
    EXPECT_EQ(second->text(), "mira@example.com") << "an unbound field keeps its last text";
    EXPECT_EQ(first->text(), "Balance -1 of Mira");
}

TEST_F(TextVariablesTest, TheRouterCallsAuthoredFunctionsAndOpensOnlySafeAddresses) {
    auto* router = engine::GameObject::Create("Router")->AddComponent<InternalUrlRouter>();
    std::vector<std::string> calls;
    for (const char* name : {"open", ""}) {
        InternalURLFunction entry;
        entry.functionName = name;
        entry.function->AddListener([&calls, name](std::string parameter) { calls.push_back(std::string(name) + "(" + parameter + ")"); });
        router->internalFunctions.push_back(entry);
    }
    struct Case {
        const char* address;
        const char* call;    // "" when no function runs
        const char* opened;  // "" when the browser gets nothing
        const char* refused = nullptr;  // the address as the refusal logs it
    };
    // The name ends at the next slash and the whole rest is the parameter; app/ reaches the entry
    // with the empty name. An unknown function calls nothing but is no refusal, while app without
    // a slash is not an in-app address and is refused.
    const Case cases[] = {
        {"app/open", "open()", ""},
        {"app/open/quests/today", "open(quests/today)", ""},
        {"app/", "()", ""},
        {"app/missing/x", "", ""},
        {"app", "", "", "app"},
        {"https://korrin.example/page", "", "https://korrin.example/page"},
        {"market://details?id=game", "", "market://details?id=game"},
        {"http://korrin.example/page?token=secret", "", "", "http://korrin.example/page"},
        {"javascript:alert(1)", "", "", "javascript:alert(1)"},
        {"file:///etc/passwd", "", "", "file:///etc/passwd"},
    };
    constexpr const char* kRefusal = "refused to open an address that is neither https nor a store link: ";
    for (const Case& c : cases) {
        calls.clear();
        // Opened addresses are cleared for each case, but the log is kept, so refusals are
        // compared with the count from before the call.
        engine::Application::Reset();
        const std::size_t refusals = Logged(engine::LogType::Error, kRefusal);
        InternalUrlRouter::OpenUrl(c.address);
        EXPECT_EQ(calls.empty() ? "" : calls.front(), c.call) << c.address;
        const auto& opened = engine::Application::openedUrls();
        EXPECT_EQ(opened.empty() ? "" : opened.front(), c.opened) << c.address;
        EXPECT_EQ(Logged(engine::LogType::Error, kRefusal), refusals + (c.refused ? 1 : 0)) << c.address;
        if (c.refused) {
            EXPECT_EQ(Logged(engine::LogType::Error, std::string(kRefusal) + c.refused), 1u) << c.address;
        }
    }
    // The counts above match on part of a message, so they would miss a query added at its end; a
    // search through the whole log does not.
    EXPECT_EQ(AllLogText().find("secret"), std::string::npos) << "a refused address is logged without its query";
    EXPECT_GE(Logged(engine::LogType::Log, "Finding Function missing"), 1u);

    // OpenUrl is static and finds the router itself, so with the object gone the same address ends
    // in a warning and not in the browser.
    engine::Object::DestroyImmediate(router->gameObject());
    engine::Application::Reset();
    InternalUrlRouter::OpenUrl("app/open");
    EXPECT_TRUE(engine::Application::openedUrls().empty()) << "without a router the in-app address is no web page";
    EXPECT_GE(Logged(engine::LogType::Warning, "no in-app link router"), 1u);
}

TEST_F(TextVariablesTest, ARouterReadFromASceneDocumentCallsItsAuthoredFunctionsAndItsCopyItsOwn) {
    // A target joins the object id and the component type. Without an argument the method gets the
    // rest of the link; with one, as in earn, it gets the authored text whatever the link says.
    // The silent entry has no calls at all.
    engine::Resources::InjectText("scenes/tests/Links.json", R"({"objects":[
        {"id":"links","name":"Links","components":[
            {"type":"Tests.RoutedLinkCatcher"},
            {"type":"InternalUrlRouter","fields":{"internalFunctions":[
                {"functionName":"openTab","function":[{"target":"links/Tests.RoutedLinkCatcher","method":"Catch"}]},
                {"functionName":"earn","function":[{"target":"links/Tests.RoutedLinkCatcher","method":"Catch","argument":"EARN"}]},
                {"functionName":"silent"}]}}]}]})");
    engine::SceneManager::RegisterSceneAsset(7, "Links", "scenes/tests/Links.json");
    engine::SceneManager::LoadSceneImmediate(7);
    engine::GameObject* links = engine::GameObject::Find("Links");
    ASSERT_NE(links, nullptr);
    auto* router = links->GetComponent<InternalUrlRouter>();
    auto* catcher = links->GetComponent<RoutedLinkCatcher>();
    ASSERT_NE(router, nullptr);
    ASSERT_EQ(router->internalFunctions.size(), 3u);
    EXPECT_EQ(router->internalFunctions[0].functionName, "openTab");

    struct Case {
        const char* address;
        std::vector<std::string> caught;
    };
    const Case cases[] = {
        {"app/openTab/quests/today", {"quests/today"}},
        {"app/openTab", {""}},
        {"app/earn/ignored", {"EARN"}},
        {"app/silent/x", {}},
        {"app/unknown", {}},
    };
    for (const Case& c : cases) {
        catcher->caught.clear();
        InternalUrlRouter::OpenUrl(c.address);
        EXPECT_EQ(catcher->caught, c.caught) << c.address;
    }

    engine::GameObject* copy = engine::Object::Instantiate(links);
    auto* copiedCatcher = copy->GetComponent<RoutedLinkCatcher>();
    catcher->caught.clear();
    // Two routers exist now, so Route is called on the one meant and no lookup has to choose
    // between them.
    copy->GetComponent<InternalUrlRouter>()->Route("app/openTab/badges");
    EXPECT_EQ(copiedCatcher->caught, (std::vector<std::string>{"badges"})) << "the copy calls into the copy";
    EXPECT_TRUE(catcher->caught.empty());
    router->Route("app/openTab/rank");
    EXPECT_EQ(catcher->caught, (std::vector<std::string>{"rank"}));
    EXPECT_EQ(copiedCatcher->caught.size(), 1u);
}

TEST_F(TextVariablesTest, TheWebViewGetsTheActivityAndBothTokensAfterItsBridgeStarted) {
    SignInTokens("access-secret", "refresh-secret");
    WebViewBridge::ShowWebView();
    // A request before Init is dropped, not kept for later: the count after the next one is 1 and
    // not 2.
    EXPECT_EQ(engine::sim::PlatformWebViewSim::Get().shows, 0) << "not before Init";
    WebViewBridge::Init();
    WebViewBridge::ShowWebView();
    EXPECT_EQ(engine::sim::PlatformWebViewSim::Get().shows, 1);
    EXPECT_TRUE(engine::sim::PlatformWebViewSim::Get().lastHadActivity);
    EXPECT_TRUE(engine::sim::PlatformWebViewSim::Get().lastHadTokens);
    // Both tokens contain this word, so one search covers them.
    EXPECT_EQ(AllLogText().find("secret"), std::string::npos);
}

}  // namespace
}  // namespace platformtests
