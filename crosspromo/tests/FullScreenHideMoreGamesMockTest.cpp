/*
 * Checks that a page's first button reports a click and destroys the page's object, while another
 * button does neither. The page is built from JSON, given to a UIDocument, and the mock is added
 * last, once there is a tree with buttons to find.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "crosspromo/moregames/FullScreenHideMoreGamesMock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/uitk/UIDocument.h"

namespace Velloran::CrossPromo::testing {
namespace {

class FullScreenHideMoreGamesMockTest : public engine::testing::EngineFixture {};

TEST_F(FullScreenHideMoreGamesMockTest, ItsFirstButtonClosesItAndItOutlivesSceneLoads) {
    auto asset = std::make_unique<engine::uitk::VisualTreeAsset>();
    // The label comes before both buttons, so "first" means the first Button, not the first child.
    asset->root = engine::Json::parse(R"({"name":"page","children":[
        {"type":"Label","text":"More games"},
        {"type":"Button","name":"close","text":"Close"},
        {"type":"Button","name":"other","text":"Other"}]})");
    auto* object = engine::GameObject::Create("MoreGamesMock");
    auto* document = object->AddComponent<engine::uitk::UIDocument>();
    document->set_visualTreeAsset(asset.get());
    auto* mock = object->AddComponent<FullScreenHideMoreGamesMock>();
    ASSERT_NE(object->scene(), nullptr);
    EXPECT_EQ(object->scene()->name(), "DontDestroyOnLoad");
    int clicked = 0;
    mock->Clicked.Add([&] { ++clicked; });
    // Turns false once the object is destroyed, so it can be tested afterwards, unlike the raw
    // pointer.
    engine::Ref<engine::GameObject> alive(object);

    document->rootVisualElement()->Q<engine::uitk::Button>("other")->Click();
    Step();
    EXPECT_EQ(clicked, 0);
    EXPECT_TRUE(alive);

    document->rootVisualElement()->Q<engine::uitk::Button>("close")->Click();
    // The event fires within Click itself, whereas the object's end is checked after a step.
    EXPECT_EQ(clicked, 1);
    Step();
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
