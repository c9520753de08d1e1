/*
 * Shows messages through the popup's static ShowPreset call and checks the view that comes up, its
 * buttons and its text bindings, then the offline notice. The kind picks the preset, the preset's
 * style picks the view, and the content supplies the texts. The popup built in SetUp holds its
 * presets in enum order, so a test reaches one by casting the kind to an index. Presets of the
 * REGULAR style share one view, so each fill has to undo what the last one left there.
 */
#include <gtest/gtest.h>

#include "MessagePopupRig.h"
#include "PlatformFixture.h"
#include "engine/core/GameObject.h"
#include "platform_client/auth/PlatformAuthManager.h"
#include "platform_client/connectivity/ConnectionChecker.h"
#include "platform_client/net/PlatformApiClient.h"
#include "platform_features/popup/MessagePopup.h"

namespace platformtests {
namespace {

using KorrinSDK::PlatformAuthManager;
using KorrinSDK::Data::User;

class MessagePopupTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        popup_ = popuprig::MakeMessagePopup();
    }
    MessagePopup* popup_ = nullptr;
};

TEST_F(MessagePopupTest, WithoutAPopupOrAPresetNothingShowsAndTheActionNeverRuns) {
    bool ran = false;
    // The popup stays in the scene here, so the failure is the lookup by kind; the second half
    // removes the popup itself and expects a different log line.
    popup_->presetMessages.clear();
    MessagePopup::ShowPreset(PresetMessageType::ERROR, std::make_shared<SignInPromptContent>(), [&] { ran = true; });
    EXPECT_EQ(Logged(engine::LogType::Error, "Preset message: ERROR not found!"), 1u);
    EXPECT_FALSE(popuprig::IsShown(popup_));

    // From here on popup_ points to a destroyed object and must not be used again in this test.
    engine::Object::DestroyImmediate(popup_->gameObject());
    MessagePopup::ShowPreset(PresetMessageType::ERROR, nullptr, [&] { ran = true; });
    EXPECT_EQ(Logged(engine::LogType::Error, "there does not seem to be a message object in the scene"), 1u);
    EXPECT_FALSE(ran);
}

TEST_F(MessagePopupTest, APresetFillsItsStylesViewAndTheButtonsDoTheirWork) {
    int ran = 0;
    MessagePopup::ShowPreset(PresetMessageType::PLAY_GAMES_LOGIN, std::make_shared<SignInPromptContent>(), [&] { ++ran; });
    ASSERT_TRUE(popuprig::IsShown(popup_));
    EXPECT_EQ(popuprig::ShownKind(popup_), "PLAY_GAMES_LOGIN");
    EXPECT_EQ(popuprig::ShownDescription(popup_), "Sign in to earn MOTE, join events & win big rewards!");
    EXPECT_EQ(popuprig::ShownDisclaimer(popup_), "");
    // The rig pushes the views as REGULAR, SUCCESS, INFO, so index 2 is the INFO view while this
    // preset fills index 0.
    EXPECT_FALSE(popup_->messageSetups[2].parent->activeSelf()) << "the other styles' views are hidden";
    popuprig::PressMain(popup_);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(popuprig::IsShown(popup_)) << "the main button does not hide the popup";
    popuprig::View(popup_)->dismissButton->onClick.Invoke();
    EXPECT_FALSE(popuprig::IsShown(popup_));

    // An empty message, a missing one and a reply that is not an object all have to end in the
    // same fallback text.
    for (const char* reply : {R"({"message":""})", R"({"other":1})", R"([1,2])"}) {
        MessagePopup::ShowPreset(PresetMessageType::ERROR, std::make_shared<ErrorMessageContent>(engine::Json::parse(reply)), nullptr);
        EXPECT_EQ(popuprig::ShownDescription(popup_), "An error occured!") << reply;
        EXPECT_EQ(popuprig::ShownDisclaimer(popup_), "An error occured!") << reply;
    }
}

TEST_F(MessagePopupTest, AGuestWithoutEmailGetsTheEmailChangeInPlaceOfTheAction) {
    PresetMessage& preset = popup_->presetMessages[static_cast<int>(PresetMessageType::GENERIC_CONFIRM)];
    preset.showEmailButton = true;
    PlatformAuthManager::currentUser = User{};
    bool ran = false;
    MessagePopup::ShowPreset(PresetMessageType::GENERIC_CONFIRM, std::make_shared<ItemBoughtContent>(), [&] { ran = true; });
    // GENERIC_CONFIRM and EMAIL_CHANGE are both REGULAR presets, so this pointer still names the
    // shown view after the press below has changed the message.
    MessageSetup* view = popuprig::View(popup_);
    EXPECT_EQ(view->buttonText->text(), "SET EMAIL");
    popuprig::PressMain(popup_);
    EXPECT_FALSE(ran);
    EXPECT_EQ(popuprig::ShownKind(popup_), "EMAIL_CHANGE");
    EXPECT_EQ(popuprig::ShownDescription(popup_), "Please make sure that you're entering a valid email address");
    EXPECT_TRUE(view->inputField->gameObject()->activeSelf());
    // This second press lands on the e-mail message: the view gives way to the loading wheel, and
    // the next ShowPreset has to take the wheel away.
    popuprig::PressMain(popup_);
    EXPECT_TRUE(popup_->loadingWheel->activeSelf());
    EXPECT_FALSE(view->parent->activeSelf());
    MessagePopup::ShowPreset(PresetMessageType::SUCCESS, nullptr, nullptr);
    EXPECT_FALSE(popup_->loadingWheel->activeSelf());
}

TEST_F(MessagePopupTest, ANewFillClearsTheLastContentsBindingsSoOnlyItFollowsTheUser) {
    // The two bytes on each side of user.name mark it as a variable to be replaced. The hex escape
    // ends there because u is not a hex digit; a name starting with a to f would be read into the
    // escape.
    struct NameContent : MessageContent {
        std::string Description() const override { return "Hi \xC3\xA5user.name\xC3\xA5"; }
    };
    auto first = std::make_shared<NameContent>();
    MessagePopup::ShowPreset(PresetMessageType::SUCCESS, first, nullptr);
    engine::Text* field = popuprig::View(popup_)->description.get();
    auto second = std::make_shared<NameContent>();
    MessagePopup::ShowPreset(PresetMessageType::ERROR, second, nullptr);
    ASSERT_EQ(popuprig::View(popup_)->description.get(), field) << "both presets use the regular view";
    EXPECT_FALSE(first->descriptionBinding->target) << "the first content was cleared";
    EXPECT_TRUE(second->descriptionBinding->target);
    User user;
    user.name = "Mira";
    TextVariableBinding::PushUserVariables(user);
    EXPECT_EQ(field->text(), "Hi Mira");

    // After an e-mail change the next fill clears the content shown before it, not the notice.
    popup_->presetMessages[static_cast<int>(PresetMessageType::ERROR)].showEmailButton = true;
    MessagePopup::ShowPreset(PresetMessageType::ERROR, second, nullptr);
    popuprig::View(popup_)->changeEmailButton->onClick.Invoke();
    EXPECT_EQ(popuprig::View(popup_)->lastContent, second);
}

TEST_F(MessagePopupTest, DealInstructionsBecomeBulletsAndTheIconStartsAsThePlaceholder) {
    KorrinSDK::Data::AdGemDeal deal;
    // The comma and the star each start a new bullet, and the star also turns its part italic, so
    // this text gives three bullets.
    deal.instructions = "Install the game,Reach level 5*Within 7 days";
    deal.disclaimer = "New players only";
    // The content gets a plain pointer, so the texture is declared first and outlives it.
    auto placeholder = std::make_unique<engine::Texture2D>(4, 4);
    auto content = std::make_shared<OfferwallDealContent>(deal, "", placeholder.get());
    EXPECT_EQ(content->Description(),
              "<indent=0%>- <indent=5%> Install the game\n <br>  <indent=0%>- <indent=5%> Reach level 5\n <br> "
              "<indent=0%>- <indent=5%> <i>Within 7 days");
    MessagePopup::ShowPreset(PresetMessageType::OFFERWALL_INFO, content, nullptr);
    EXPECT_EQ(popuprig::ShownDisclaimer(popup_), "<color=#FF501E>New players only");
    EXPECT_EQ(popuprig::View(popup_)->rawIcon->texture(), placeholder.get());
}

TEST_F(MessagePopupTest, TheOfflineNoticeShowsForAGuestAndRetriesOnlyWhenThePlatformIsBack) {
    engine::GameObject* object = engine::GameObject::Create("Offline");
    object->SetActive(false);
    auto* notice = object->AddComponent<OfflineNotice>();
    notice->button = engine::GameObject::Create("Retry")->AddComponent<engine::Button>();
    // Switching on and off lets the notice start with its button assigned and leaves it hidden, so
    // what shows it below is the raised event.
    object->SetActive(true);
    object->SetActive(false);
    KorrinSDK::ConnectionChecker::onConnectionLost.Raise();
    EXPECT_TRUE(object->activeSelf());
    KorrinSDK::ConnectionChecker::isServerReachable = false;
    notice->button->onClick.Invoke();
    Step(5);
    // Both spellings of the path are added up, so a request under either one fails the test.
    EXPECT_EQ(server_->CountOf("GET", "Users/Me") + server_->CountOf("GET", "users/me"), 0u);
    KorrinSDK::ConnectionChecker::onConnected.Raise();
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace platformtests
