/*
 * Exercises small scene components one at a time: fitting to the safe area, orbiting, outliving a
 * scene change, opening the login, mirroring a camera picture and rebuilding a list's layout. Each
 * test builds its objects in code, fills in the component's fields and then runs frames, because
 * several of the effects belong to a particular frame. Render textures and meshes belong to the
 * test while cameras, mirrors and filters receive raw pointers, so they must stay alive for as
 * long as frames run with them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "WorldFixture.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/tests/VectorExpect.h"
#include "platform_client/login/LoginScreen.h"
#include "world/scene/SceneUtilities.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kSceneUtilitiesTolerance = 1e-4f;

// Compares each component on its own, so a failure names the axis. It is reported at the lines
// below, not at the caller's.
void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kSceneUtilitiesTolerance);
    EXPECT_NEAR(actual.y, expected.y, kSceneUtilitiesTolerance);
}

using SceneUtilitiesTest = WorldFixture;

TEST_F(SceneUtilitiesTest, TheSafeAreaFitterAnchorsToTheSafeAreaOnce) {
    struct Case {
        engine::Rect safeArea;
        Vector2 min, max;
    };
    // Anchors are fractions of this size. In the second case the area runs from y = 100 to 1900,
    // giving 100 / 2000 = 0.05 and 1900 / 2000 = 0.95; in the third x runs from 50 to 950 of 1000.
    engine::Screen::SetResolution(1000, 2000);
    engine::RectTransform* last = nullptr;
    for (const Case c :
         {Case{{0, 0, 1000, 2000}, {0, 0}, {1, 1}}, Case{{0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
          Case{{50, 0, 900, 1900}, {0.05f, 0}, {0.95f, 0.95f}}}) {
        // Must come before the fitter is added: the anchors are checked without a frame in
        // between, so the fitter reads the area as it wakes.
        engine::Screen::set_safeArea(c.safeArea);
        GameObject* object = GameObject::Create("Fitted");
        object->AddComponent<engine::RectTransform>();
        auto* fitter = object->AddComponent<SafeAreaFitter>();
        auto* rect = object->GetComponent<engine::RectTransform>();
        ExpectNear(rect->anchorMin(), c.min);
        ExpectNear(rect->anchorMax(), c.max);
        ExpectNear(fitter->anchorMax, c.max);
        last = rect;
    }
    // If the fitter followed this change, the upper anchor would become (0.5, 0.25).
    engine::Screen::set_safeArea({0, 0, 500, 500});
    Frames(2);
    ExpectNear(last->anchorMax(), Vector2{0.95f, 0.95f});  // not recomputed
}

TEST_F(SceneUtilitiesTest, TheOrbitTurnsAFixedAnglePerFrameAndFacesItsPoint) {
    GameObject* centre = GameObject::Create("Centre");
    GameObject* moon = GameObject::Create("Moon");
    moon->transform()->set_position({2, 0, 0});
    auto* orbit = moon->AddComponent<OrbitRotator>();
    orbit->orbitPoint = centre->transform();
    orbit->orbitSpeed = 45;
    orbit->orbitAxis = Vector3::up;
    // Two frames of 45 degrees make a quarter turn about the up axis, from (2, 0, 0) to (0, 0,
    // -2). Were the speed taken per second, 0.51 s would turn it by about 23 degrees.
    Frames(1, 0.5f);
    Frames(1, 0.01f);  // the frame's length does not matter
    EXPECT_VEC3_NEAR(moon->transform()->position(), (Vector3{0, 0, -2}), kSceneUtilitiesTolerance);
    EXPECT_VEC3_NEAR(moon->transform()->forward(), (Vector3{0, 0, 1}), kSceneUtilitiesTolerance);  // facing the centre
}

TEST_F(SceneUtilitiesTest, APersistentObjectOutlivesTheSceneAndTheLoginButtonOpensTheLogin) {
    Open(1);
    GameObject* kept = GameObject::Create("Kept");
    kept->AddComponent<PersistentObject>();
    // A Ref tests as false once its object is destroyed, so it can be checked after the scene
    // change, where a raw pointer would dangle.
    engine::Ref<GameObject> dropped(GameObject::Create("Dropped"));
    GameObject* buttonObject = GameObject::Create("LoginButton");
    auto* button = buttonObject->AddComponent<engine::Button>();
    buttonObject->AddComponent<LoginScreenButton>();
    Frames(1);
    button->onClick.Invoke();  // no login screen: nothing happens
    // Created after the button was set up, so the click passes only if the button looks for a
    // login screen when it is pressed.
    auto* login = GameObject::Create("Login")->AddComponent<KorrinSDK::LoginScreen>();
    button->onClick.Invoke();
    EXPECT_EQ(login->timesShown, 1);

    Open(2);
    Frames(1);
    // Comparing the pointers shows that the very same object survived, not a new one under the
    // same name.
    EXPECT_EQ(GameObject::Find("Kept"), kept);
    EXPECT_FALSE(dropped);
}

TEST_F(SceneUtilitiesTest, TheMirrorCopiesTheCameraPictureEveryFrame) {
    auto target = std::make_unique<engine::RenderTexture>(2, 2, 0);
    auto copy = std::make_unique<engine::RenderTexture>(2, 2, 0);
    GameObject* cameraObject = GameObject::Create("LiveCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_targetTexture(target.get());
    auto* mirror = GameObject::Create("Mirror")->AddComponent<RenderTextureMirror>();
    mirror->orig = camera;
    mirror->renderTexture = copy.get();
    // Two shades are needed: a mirror that copied just once would still show 40 in the second
    // pass.
    for (std::uint8_t shade : {std::uint8_t{40}, std::uint8_t{200}}) {
        target->colorBuffer()[3] = engine::Color32{shade, 0, 0, 255};
        Frames(1);
        EXPECT_EQ(copy->colorBuffer()[3].r, shade);
    }
    mirror->orig = nullptr;
    Frames(1);  // nothing to copy from: no fault
}

TEST_F(SceneUtilitiesTest, AListComingIntoViewRebuildsItsLayoutAtOnce) {
    // The list needs something to draw, since being seen by a camera is what triggers the rebuild.
    // The filter holds a pointer to this local mesh.
    engine::Mesh quad;
    quad.set_vertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    quad.set_triangles({0, 3, 1, 3, 0, 2});
    GameObject* list = GameObject::Create("List");
    list->AddComponent<engine::RectTransform>()->SetSizeWithCurrentAnchors(
        engine::RectTransform::Axis::Vertical, 1);
    list->AddComponent<engine::VerticalLayoutGroup>();
    list->AddComponent<engine::MeshFilter>()->set_sharedMesh(&quad);
    list->AddComponent<engine::MeshRenderer>();
    list->AddComponent<LayoutRebuildOnVisible>();
    GameObject* row = GameObject::Create("Row");
    auto* rowRect = row->AddComponent<engine::RectTransform>();
    rowRect->SetParent(list->transform(), false);
    row->AddComponent<engine::LayoutElement>()->set_preferredHeight(1);
    auto target = std::make_unique<engine::RenderTexture>(4, 4, 16);
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->transform()->set_position({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->set_targetTexture(target.get());
    // From z = -10 the camera now faces away from the list at the origin, so the first frames lay
    // it out without it being seen.
    cameraObject->transform()->LookAt(Vector3{0, 0, -20});  // looking away
    Frames(2);
    const Vector2 laidOut = rowRect->anchoredPosition();
    // The offset marks whether a layout pass has run: it stays while the list is out of view, and
    // a rebuild puts the row back at laidOut.
    rowRect->set_anchoredPosition(laidOut + Vector2{0, 7});  // moved by hand: no layout pass follows
    Frames(2);
    ExpectNear(rowRect->anchoredPosition(), laidOut + Vector2{0, 7});

    cameraObject->transform()->LookAt(Vector3::zero);
    Frames(2);  // seen at the end of one frame, rebuilt in the next
    ExpectNear(rowRect->anchoredPosition(), laidOut);
}

}  // namespace
