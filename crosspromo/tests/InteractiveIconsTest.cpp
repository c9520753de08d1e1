/*
 * Tests interactive icons at three levels: icons taken straight from the service, display slots on
 * game objects, and an overlay that fills the elements of a UI document. A test first starts the
 * service, on local files through Start or on a fake server through StartFromServer, then takes
 * icons or adds displays and steps the engine until pictures have loaded. Throughout, a game has
 * at most one live icon, and a picture that cannot be read leaves its own place empty without
 * holding up the others. The queue and the recorded impressions and URLs are static, so they are
 * cleared around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CrossPromoFixture.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "crosspromo/icons/InteractiveIcons.h"
#include "crosspromo/icons/InteractiveIconsUi.h"
#include "crosspromo/service/CrossPromoService.h"
#include "crosspromo/tracking/ClickTracking.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/uitk/UIDocument.h"
#include "framework/utility/ReflectionUtility.h"

namespace Velloran::CrossPromo::testing {

namespace {

using Display = InteractiveIconsUiSingleDisplay;

// Provides two image files, one readable and one not, and builds queues from them. The service is
// not started in SetUp, because each test chooses its own list of pictures.
class InteractiveIconsTest : public engine::testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Application::Reset();
        log_ = std::make_unique<engine::testing::LogCapture>();
        auto png = engine::Texture2D(2, 2).EncodeToPNG();
        std::ofstream(dir_.path() / "good.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                        static_cast<std::streamsize>(png.size()));
        // The file exists but holds plain text, so its game counts as downloaded and the failure
        // appears when the picture is read.
        std::ofstream(dir_.path() / "broken.png") << "not a picture";
        RecordingImpressionTarget::impressed.clear();
    }
    void TearDown() override {
        // The service is released before the queue, the log and the engine it runs on.
        service_.reset();
        LocalQueueSource::entries.clear();
        log_.reset();
        engine::Application::Reset();
        EngineFixture::TearDown();
    }
    // One game per image file name ("good.png", "broken.png"), all downloaded.
    void Start(const std::vector<std::string>& images) {
        LocalQueueSource::unit = AdUnit::InteractiveIcon;
        LocalQueueSource::entries.clear();
        // The position in the list gives the id: Start({"good.png", "broken.png"}) makes
        // com.velloran.icon0 with a readable picture and com.velloran.icon1 with a broken one.
        for (std::size_t i = 0; i < images.size(); ++i) {
            WaterfallEntry entry;
            entry.targetPlacement = "default";
            entry.internalId = "com.velloran.icon" + std::to_string(i);
            entry.webUrl = "https://velloran.example/games/" + entry.internalId;
            auto image = std::make_shared<Asset>("https://assets.velloran.example/icon" + std::to_string(i) + ".png");
            image->LocalUri = (dir_.path() / images[i]).string();
            entry.contents.emplace_back(nullptr, image);
            LocalQueueSource::entries.push_back(entry);
        }
        auto node = std::make_shared<CrossPromoConfigNode>();
        node->waterfallsSource = "Velloran.CrossPromo.Tests.LocalQueueSource";
        service_ = std::make_unique<CrossPromoService>();
        service_->UseConfigNode(node);
        service_->Initialize();
        // A fatal failure here ends Start but not the test that called it.
        ASSERT_TRUE(service_->IsInitialized());
    }
    Display* AddDisplay(int priority, engine::Transform* parent = nullptr) {
        auto* object = engine::GameObject::Create("Icon" + std::to_string(priority));
        // The parent is set before the display is added, so the component is already under its
        // container when it is created.
        if (parent) object->transform()->SetParent(parent);
        auto* display = object->AddComponent<Display>();
        // These fields are filled after AddComponent has returned, so while the display is being
        // added it still sees their defaults.
        display->priority = priority;
        display->image = object->AddComponent<engine::RawImage>();
        display->canvasGroup = object->AddComponent<engine::CanvasGroup>();
        return display;
    }
    // Returns an empty string for a slot without an ad, so a comparison with a game id fails
    // instead of dereferencing null.
    static std::string GameOf(const Display* display) {
        return display->ad() ? display->ad()->adInfo.promotedAppId : std::string();
    }

    engine::testing::TempDir dir_;
    std::unique_ptr<engine::testing::LogCapture> log_;
    std::unique_ptr<CrossPromoService> service_;
};

// The icons of the fake server's reply, their pictures downloaded from it.
class InteractiveIconsFromServerTest : public InteractiveIconsTest {
protected:
    void SetUp() override {
        InteractiveIconsTest::SetUp();
        backend_ = std::make_unique<FakeServerBackend>();
    }
    void TearDown() override {
        // The service has to go before the server it fetches from. The base TearDown resets the
        // pointer again, which does nothing on an empty one.
        service_.reset();
        backend_.reset();
        InteractiveIconsTest::TearDown();
    }
    // The server's reply with `icons` games per unit, every icon's picture fetched.
    void StartFromServer(int icons) {
        // The server's reply is fetched below, so its size must be set first; the same holds for
        // SetPictureFile in the tests.
        backend_->server.SetItemsPerQueue(icons);
        auto node = std::make_shared<CrossPromoConfigNode>();
        // Set to the number of games, so that every picture is downloaded in advance and not just
        // the first few.
        node->interactiveIconsConfiguration.adsDownloadedInAdvance = icons;
        service_ = std::make_unique<CrossPromoService>();
        ASSERT_TRUE(backend_->StartAndFetch(*service_, node, AdUnit::InteractiveIcon));
    }
    // What follows "id=" (the game and its asset's parameters) in each tracking request of `event`
    // ("click", "impression") the server received.
    std::vector<std::string> Tracked(const std::string& event) const {
        // The ids stay in the order in which the server received the requests.
        std::vector<std::string> ids;
        // rfind with position 0 tests for a prefix, and the ampersand in it ends the event's name.
        // find then stops at the first "id=", the game's, not at the later one inside af_ad_id. So
        // "e=click&id=com.velloran.x&af_ad=y" gives "com.velloran.x&af_ad=y".
        for (const auto& request : backend_->server.Requests())
            if (request.path == "/track/ok" && request.query.rfind("e=" + event + "&", 0) == 0)
                ids.push_back(request.query.substr(request.query.find("id=") + 3));
        return ids;
    }

    std::unique_ptr<FakeServerBackend> backend_;
};

TEST_F(InteractiveIconsFromServerTest, TheServersIconsFillTheirSlotsAndAPictureThatFailsLeavesOnlyItsSlotEmpty) {
    // Of the games 0, 1 and 2, the middle one gets the unreadable picture, so there is a good slot
    // on either side of the gap.
    backend_->server.SetPictureFile("interactiveIcons", 1, "broken.png");
    StartFromServer(3);
    auto* container = engine::GameObject::Create("Icons");
    auto* group = container->AddComponent<engine::CanvasGroup>();
    Display* first = AddDisplay(1, container->transform());
    Display* second = AddDisplay(2, container->transform());
    Display* third = AddDisplay(3, container->transform());
    container->AddComponent<IconContainer>()->canvasGroup = group;
    // Waits for the two good slots only; waiting for the second as well would run out of steps.
    ASSERT_TRUE(StepUntil([&] { return first->IsVisible() && third->IsVisible(); }, 10));
    EXPECT_EQ(GameOf(first), "com.velloran.interactiveIcons0");
    // The third slot keeps the third game: icons do not move up to fill the gap.
    EXPECT_EQ(GameOf(third), "com.velloran.interactiveIcons2");
    ASSERT_NE(first->ad()->Tex(), nullptr);
    EXPECT_EQ(first->image->texture(), first->ad()->Tex());
    EXPECT_EQ(first->ad()->Tex()->width(), 2);  // the server's 2 x 2 picture
    EXPECT_FALSE(second->IsVisible());
    EXPECT_EQ(second->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(second->image->texture(), nullptr);
    EXPECT_EQ(group->alpha(), 1.0f);  // the row shows without the broken picture

    engine::PointerEventData tap;
    third->OnPointerClick(tap);
    // Opening the URL and tracking the click finish separately, so both are awaited before the
    // server's requests are read.
    ASSERT_TRUE(PumpUntil([] {
        return !engine::Application::openedUrls().empty() && WaterfallSource::NetworkHandler::PendingRequests() == 0;
    }));
    EXPECT_EQ(Tracked("click"), (std::vector<std::string>{"com.velloran.interactiveIcons2&af_ad_id=asset%202&af_ad=clip%262"}));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://velloran.example/games/com.velloran.interactiveIcons2"}));
}

TEST_F(InteractiveIconsFromServerTest, EachGameHasOneLiveIconWhichImpressesOnceWhenShownOnTheServer) {
    backend_->server.SetPictureFile("interactiveIcons", 1, "broken.png");
    StartFromServer(3);
    std::vector<std::shared_ptr<InteractiveIcon>> icons;
    for (int i = 0; i < 3; ++i) icons.push_back(service_->GetAd<InteractiveIcon>());
    for (const auto& icon : icons) ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icons[1]->adInfo.promotedAppId, "com.velloran.interactiveIcons1");
    // All three games have a live icon, the one with the broken picture included, so there is
    // nothing left to hand out.
    EXPECT_EQ(service_->GetAd<InteractiveIcon>(), nullptr);

    int shown = 0, failed = 0;
    icons[0]->Shown.Add([&] { ++shown; });
    icons[1]->ShowFailed.Add([&] { ++failed; });
    icons[0]->Show();
    icons[1]->Show();
    // The outcome is read after a step, as Shown and ShowFailed are not expected inside Show
    // itself.
    Step();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(icons[1]->IsVisible);
    // Repeated on purpose: the server must still see a single impression.
    icons[0]->Impress();
    icons[0]->Impress();
    // Waiting until no request is pending matters here, because a second impression could
    // otherwise arrive after the check and go unnoticed.
    ASSERT_TRUE(PumpUntil(
        [&] { return !Tracked("impression").empty() && WaterfallSource::NetworkHandler::PendingRequests() == 0; }));
    EXPECT_EQ(Tracked("impression"),
              (std::vector<std::string>{"com.velloran.interactiveIcons0&af_ad_id=asset%200&af_ad=clip%260"}));

    // A failed icon holds its game just like a good one, until it is destroyed.
    icons[1]->Destroy();
    auto back = service_->GetAd<InteractiveIcon>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->adInfo.promotedAppId, "com.velloran.interactiveIcons1");
}

TEST_F(InteractiveIconsTest, NoTwoLiveIconsPromoteOneGameAndAGameComesBackOnceItsIconIsGone) {
    Start({"good.png", "good.png", "good.png"});
    std::vector<std::shared_ptr<InteractiveIcon>> icons;
    for (int i = 0; i < 3; ++i) icons.push_back(service_->GetAd<InteractiveIcon>());
    for (const auto& icon : icons) ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icons[0]->adInfo.promotedAppId, "com.velloran.icon0");
    EXPECT_EQ(icons[1]->adInfo.promotedAppId, "com.velloran.icon1");
    EXPECT_EQ(icons[2]->adInfo.promotedAppId, "com.velloran.icon2");
    EXPECT_EQ(service_->GetAd<InteractiveIcon>(), nullptr);

    // The vector still points to icon 1, so it is Destroy that frees the game, not the loss of the
    // last reference.
    icons[1]->Destroy();
    auto back = service_->GetAd<InteractiveIcon>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->adInfo.promotedAppId, "com.velloran.icon1");

    // An icon the game let go of without destroying it no longer holds its game.
    icons[0].reset();
    auto again = service_->GetAd<InteractiveIcon>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->adInfo.promotedAppId, "com.velloran.icon0");

    // The games are now held by again, back and icons[2], so none is free. The bulk call still
    // returns as many entries as were asked for, with null in place of each missing ad.
    const auto bulk = service_->GetAdsInBulk<InteractiveIcon>(2);
    ASSERT_EQ(bulk.size(), 2u);
    EXPECT_EQ(bulk[0], nullptr);
    EXPECT_EQ(bulk[1], nullptr);
}

TEST_F(InteractiveIconsTest, AnIconImpressesOnceWhenShownAndAnImageThatFailsStaysInvisible) {
    Start({"good.png", "broken.png"});
    auto good = service_->GetAd<InteractiveIcon>();
    auto broken = service_->GetAd<InteractiveIcon>();
    ASSERT_NE(good, nullptr);
    ASSERT_NE(broken, nullptr);
    // Asking for the texture too early is allowed: it returns null and logs the warning counted
    // below.
    EXPECT_EQ(good->Tex(), nullptr);
    EXPECT_EQ(log_->Count(engine::LogType::Warning, "Texture is not available before Show."), 1u);
    int shown = 0, failed = 0;
    good->Shown.Add([&] { ++shown; });
    broken->ShowFailed.Add([&] { ++failed; });
    good->Show();
    broken->Show();
    Step();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(good->IsVisible);
    ASSERT_NE(good->Tex(), nullptr);
    EXPECT_EQ(good->Tex()->width(), 2);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(broken->IsVisible);
    EXPECT_EQ(broken->Tex(), nullptr);

    // A second Show raises Shown again, but neither it nor the explicit Impress adds an
    // impression. The broken icon, never visible, has recorded none at all.
    good->Show();
    Step();
    good->Impress();
    EXPECT_EQ(shown, 2);
    using Impressed = std::vector<std::pair<AdUnit, std::string>>;
    EXPECT_EQ(RecordingImpressionTarget::impressed, (Impressed{{AdUnit::InteractiveIcon, "com.velloran.icon0"}}));
}

TEST_F(InteractiveIconsTest, SlotsTakeTheirIconsInPriorityOrderAndATapShowsTheNextGame) {
    // Four games for three slots: icon3 stays spare and is what the tapped slot shows next.
    Start({"good.png", "good.png", "good.png", "good.png"});
    auto* container = engine::GameObject::Create("Icons");
    auto* group = container->AddComponent<engine::CanvasGroup>();
    // Created in the order 3, 1, 2, so a slot that simply took its icon in order of creation would
    // get the wrong game.
    Display* third = AddDisplay(3, container->transform());
    Display* first = AddDisplay(1, container->transform());
    Display* second = AddDisplay(2, container->transform());
    auto* icons = container->AddComponent<IconContainer>();
    icons->canvasGroup = group;
    ASSERT_TRUE(StepUntil([&] { return first->IsVisible() && second->IsVisible() && third->IsVisible(); }, 10));
    EXPECT_EQ(GameOf(first), "com.velloran.icon0");
    EXPECT_EQ(GameOf(second), "com.velloran.icon1");
    EXPECT_EQ(GameOf(third), "com.velloran.icon2");
    // The slot draws the icon's own texture, not a copy.
    EXPECT_EQ(first->image->texture(), first->ad()->Tex());
    EXPECT_EQ(group->alpha(), 1.0f);

    engine::PointerEventData tap;
    second->OnPointerClick(tap);
    // The slot needs steps to load the next picture, so its game is compared once it is visible
    // again.
    ASSERT_TRUE(StepUntil([&] { return second->IsVisible(); }, 10));
    EXPECT_EQ(GameOf(second), "com.velloran.icon3");
    ASSERT_TRUE(PumpUntil([] { return !engine::Application::openedUrls().empty(); }));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://velloran.example/games/com.velloran.icon1"}));

    // The container's alpha follows its slots: 0 when all three are hidden, and back to 1 as soon
    // as one shows.
    for (Display* display : {first, second, third}) display->Hide();
    EXPECT_EQ(group->alpha(), 0.0f);
    first->Show();
    EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(InteractiveIconsTest, ASlotWithoutAReadyGameOrWithAFailedImageStaysInvisible) {
    // One game for two slots: the first takes it and fails on the picture, the second finds no
    // game and has no ad.
    Start({"broken.png"});
    Display* slot = AddDisplay(1);
    Display* spare = AddDisplay(2);
    // A fixed number of steps, since nothing visible will happen that could be waited for.
    Step(5);
    EXPECT_FALSE(slot->IsVisible());
    EXPECT_EQ(slot->canvasGroup->alpha(), 0.0f);
    EXPECT_EQ(slot->image->texture(), nullptr);
    EXPECT_EQ(spare->ad(), nullptr);
    EXPECT_FALSE(spare->IsVisible());
}

// A row of four icon elements (buttons) in a document whose panel has a reference DPI of 254.
class InteractiveIconsOverlayTest : public InteractiveIconsTest {
protected:
    InteractiveIconsUiOverlay* AddOverlay() {
        // Four buttons carry the class "icon", two of them nested in the safe area. The label has
        // no such class and must not be taken for an icon.
        asset_->root = engine::Json::parse(R"({"name":"row","style":{"flexDirection":"row"},"children":[
            {"type":"Button","name":"a","classes":["icon"]},{"type":"Button","name":"b","classes":["icon"]},
            {"type":"SafeArea","name":"safe","style":{"flexDirection":"row"},"children":[
                {"type":"Button","name":"c","classes":["icon"]},{"type":"Button","name":"d","classes":["icon"]}]},
            {"type":"Label","name":"caption","text":"More games"}]})");
        settings_->referenceDpi = 254;
        auto* object = engine::GameObject::Create("IconRow");
        // Kept inactive until the document and the overlay's options are set, so that activation
        // finds them complete. Otherwise the overlay could start with default options.
        object->SetActive(false);
        auto* document = object->AddComponent<engine::uitk::UIDocument>();
        document->set_panelSettings(settings_.get());
        document->set_visualTreeAsset(asset_.get());
        auto* overlay = object->AddComponent<InteractiveIconsUiOverlay>();
        overlay->showIconsOnStart = true;
        overlay->overrideIconSizeInLayout = true;
        object->SetActive(true);
        return overlay;
    }
    static std::vector<bool> Visible(const InteractiveIconsUiOverlay& overlay) {
        std::vector<bool> visible;
        // One flag per element in the order of icons(), here a, b, c, d.
        for (const auto& icon : overlay.icons()) visible.push_back(icon->style.visible);
        return visible;
    }
    // The document gets the asset and the settings as raw pointers, so the fixture owns them and
    // keeps them for the whole test.
    std::unique_ptr<engine::uitk::VisualTreeAsset> asset_ = std::make_unique<engine::uitk::VisualTreeAsset>();
    std::unique_ptr<engine::uitk::PanelSettings> settings_ = std::make_unique<engine::uitk::PanelSettings>();
};

TEST_F(InteractiveIconsOverlayTest, TwoReadyGamesFillTwoOfFourElementsOfPhysicalSize) {
    Start({"good.png", "good.png"});
    auto* overlay = AddOverlay();
    ASSERT_EQ(overlay->icons().size(), 4u);
    EXPECT_EQ(overlay->iconCount, 4);
    EXPECT_EQ(overlay->icons()[3]->name, "d");  // found inside the safe area too
    // 254 units to the inch of 25.4 mm are 10 units per mm, so 150 units stand for 15 mm.
    EXPECT_FLOAT_EQ(overlay->icons()[0]->style.width.value, 150.0f);
    EXPECT_FLOAT_EQ(overlay->icons()[3]->style.height.value, 150.0f);
    engine::uitk::VisualElement* root = overlay->GetComponent<engine::uitk::UIDocument>()->rootVisualElement();
    ASSERT_TRUE(StepUntil([&] { return root->style.visible; }, 10));
    // The two games go to the elements from the front, and those without a game are hidden.
    EXPECT_EQ(Visible(*overlay), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(overlay->icons()[0]->style.backgroundImage, overlay->ads()[0]->Tex());

    // The cast is unchecked; it holds because the JSON declares the element as a Button.
    std::static_pointer_cast<engine::uitk::Button>(overlay->icons()[1])->Click();
    ASSERT_TRUE(PumpUntil([] { return !engine::Application::openedUrls().empty(); }));
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{"https://velloran.example/games/com.velloran.icon1"}));

    overlay->UnloadAll();
    EXPECT_FALSE(root->style.visible);
    // With two games and both elements filled, an icon can be had here only because UnloadAll
    // released them.
    EXPECT_NE(service_->GetAd<InteractiveIcon>(), nullptr);  // its games are free again
}

TEST_F(InteractiveIconsOverlayTest, APictureThatFailsLeavesItsElementOutAndTheRowShows) {
    // Three games for four elements: b loses its picture and d has no game. c keeps the third game
    // instead of it moving up to b, hence the pattern true, false, true, false.
    Start({"good.png", "broken.png", "good.png"});
    auto* overlay = AddOverlay();
    engine::uitk::VisualElement* root = overlay->GetComponent<engine::uitk::UIDocument>()->rootVisualElement();
    ASSERT_TRUE(StepUntil([&] { return root->style.visible; }, 10));
    EXPECT_EQ(Visible(*overlay), (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
