// The screen's picture: cameras without a target render into it while a host shows it, primitive
// shapes draw in their authored colour, and the UI painter draws the screen-space UI over it.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenFrame.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIPainter.h"

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

class ScreenPictureTest : public testing::EngineFixture {
protected:
    // The small resolution is set before the picture is enabled, so the first Step already draws
    // at 64 x 48. The pixel positions in the tests assume this size.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::SetResolution(kW, kH);
        ScreenFrame::SetEnabled(true);
    }
    void TearDown() override {
        // The painter is given a pointer to a font that lives inside a test body, so it is dropped
        // here even when a failed assertion ends the test early.
        UIPainter::SetTextRasterizer(nullptr);
        EngineFixture::TearDown();
        Screen::Reset();
    }

    // Bottom-left origin, as the picture is stored.
    static Color32 At(int x, int y) {
        const auto& pixels = ScreenFrame::pixels();
        // Rows are stored from the bottom up and are kW pixels wide, so (10, 10) is entry 10 * 64
        // + 10 = 650. The lookup holds only while the screen has the fixture's width.
        const size_t i = static_cast<size_t>(y) * kW + x;
        return i < pixels.size() ? pixels[i] : Color32(1, 2, 3, 4);  // no picture: a colour no test expects
    }

    // The camera has no target, so it draws to the screen. The solid blue background makes
    // untouched pixels easy to tell from drawn ones and from the black seen when there is no
    // camera.
    static Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->set_position(Vector3(0, 0, -10));
        auto* cam = go->AddComponent<Camera>();
        cam->set_orthographic(true);
        cam->set_orthographicSize(1);
        cam->set_clearFlags(CameraClearFlags::SolidColor);
        cam->set_backgroundColor(Color::blue);
        return cam;
    }

    static Canvas* MakeCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        return go->AddComponent<Canvas>();
    }

    // An element of `size` whose lower-left corner is at `at` on the canvas.
    template <class T>
    static T* Element(Transform* parent, Vector2 at, Vector2 size) {
        GameObject* go = GameObject::Create("Element");
        auto* element = go->AddComponent<T>();
        auto* rt = RectTransform::Of(go->transform());
        rt->SetParent(parent, false);
        // Anchors and pivot at zero make `at` the lower-left corner and `size` the full extent, so
        // the tests can work out which pixels an element covers.
        rt->set_anchorMin(Vector2::zero);
        rt->set_anchorMax(Vector2::zero);
        rt->set_pivot(Vector2::zero);
        rt->set_anchoredPosition(at);
        rt->set_sizeDelta(size);
        return element;
    }
};

TEST_F(ScreenPictureTest, CamerasWithoutATargetDrawTheScreenOnlyWhileItIsShown) {
    MakeCamera();
    GameObject* box = GameObject::Create("Box");
    auto* shape = box->AddComponent<ShapeRenderer>();
    shape->set_color(Color::red);
    Step();
    ASSERT_EQ(ScreenFrame::width(), kW);
    ASSERT_EQ(ScreenFrame::height(), kH);
    // The box faces the camera: its lit front is red, darker than full; the rest is background.
    const Color32 centre = At(kW / 2, kH / 2);
    // Lighting darkens the red, so only a lower bound is checked. Green at zero rules out a white
    // or grey surface.
    EXPECT_GT(centre.r, 120);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(At(1, 1), Color32(0, 0, 255, 255));

    // Switching the picture off must empty it; keeping the last frame would leave a stale image to
    // read.
    ScreenFrame::SetEnabled(false);
    Step();
    EXPECT_TRUE(ScreenFrame::pixels().empty());
}

TEST_F(ScreenPictureTest, ParticlesInPlayAreDrawnOverTheWorld) {
    MakeCamera();
    GameObject* go = GameObject::Create("Sparks");
    auto* sparks = go->AddComponent<ParticleSystem>();
    // With no speed and no emission over time, the one particle from Emit(1) stays where it was
    // born, and its 10 second life far outlasts the single Step.
    sparks->main().startSpeed = 0.0f;
    sparks->main().startSize = 0.5f;
    sparks->main().startLifetime = 10.0f;
    sparks->main().startColor = Color::red;
    sparks->emission().rateOverTime = 0.0f;
    sparks->Emit(1);
    Step();
    // A small disc at the system's place.
    EXPECT_GT(At(kW / 2, kH / 2).r, 100);
    EXPECT_EQ(At(kW / 2 + 4, kH / 2).r, 0);
}

TEST_F(ScreenPictureTest, ShapesAreSolidFromOutsideAndUnknownShapesSayWhy) {
    for (const char* name : {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"}) {
        SCOPED_TRACE(name);
        const auto mesh = ShapeRenderer::BuildShape(name);
        ASSERT_NE(mesh, nullptr);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const std::vector<int> tris = mesh->triangles();
        ASSERT_FALSE(tris.empty());
        // Every face is stored front-facing toward where its normals point.
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            // The cross product of two edges gives the side the winding faces. Its dot product
            // with the summed vertex normals is negative when the triangle is wound the wrong way
            // round.
            const Vector3 cross = Vector3::Cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]);
            // A triangle with no area has no facing, so its tiny cross product would only test
            // rounding noise.
            if (cross.sqrMagnitude() < 1e-12f) continue;  // a pole's collapsed half
            EXPECT_GE(Vector3::Dot(cross, n[tris[i]] + n[tris[i + 1]] + n[tris[i + 2]]), 0.0f) << "triangle " << i / 3;
        }
    }
    testing::LogCapture log;
    GameObject* go = GameObject::Create("Blob");
    auto* shape = go->AddComponent<ShapeRenderer>();
    shape->set_shape("Blob");
    MakeCamera();
    // Three frames are drawn but one message is expected: an unknown shape is reported once, not
    // on every frame.
    Step(3);
    EXPECT_EQ(log.Count(LogType::Error, "there is no shape 'Blob'"), 1);
}

TEST_F(ScreenPictureTest, ImagesFillTheirRectanglesBackToFront) {
    Canvas* canvas = MakeCanvas();
    // The back image covers x from 8 to 39 and the front one x from 24 to 55, both y from 8 to 23.
    // They are siblings, so the one created later is drawn on top.
    auto* back = Element<Image>(canvas->transform(), {8, 8}, {32, 16});
    back->set_color(Color::red);
    auto* front = Element<Image>(canvas->transform(), {24, 8}, {32, 16});
    front->set_color(Color(0, 1, 0, 0.5f));
    Step();
    EXPECT_EQ(At(10, 10), Color32(255, 0, 0, 255));
    // Half of 255 is 127.5, which is stored as 128, both for the added green and for the red that
    // remains.
    EXPECT_EQ(At(30, 10), Color32(128, 128, 0, 255));  // half green over red
    EXPECT_EQ(At(50, 10), Color32(0, 128, 0, 255));    // half green over black
    EXPECT_EQ(At(10, 30), Color32(0, 0, 0, 255));      // outside both
    // Columns 7 and 8 pin the left edge: an image placed at x = 8 must not touch column 7 and must
    // fill column 8.
    EXPECT_EQ(At(7, 10), Color32(0, 0, 0, 255));
    EXPECT_EQ(At(8, 10), Color32(255, 0, 0, 255));     // the rectangle's first column
}

TEST_F(ScreenPictureTest, FilledImagesShowTheirShare) {
    // For a quarter of a horizontal fill, 8 of the 32 columns show: x from 0 to 7 with origin 0,
    // and x from 24 to 31 with origin 1. Each case picks one point within the share and one beyond
    // it.
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Vector2 inside, outside;  // points relative to the 32 x 32 image's lower-left corner
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {4, 16}, {12, 16}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {28, 16}, {20, 16}},
        {Image::FillMethod::Vertical, 0, 0.5f, {16, 4}, {16, 20}},
        {Image::FillMethod::Radial360, 2, 0.25f, {24, 24}, {8, 24}},  // from the top, clockwise
        {Image::FillMethod::Radial90, 0, 0.5f, {6, 28}, {28, 6}},  // from the left edge, clockwise
    };
    Canvas* canvas = MakeCanvas();
    auto* image = Element<Image>(canvas->transform(), {0, 0}, {32, 32});
    image->set_color(Color::white);
    image->set_type(Image::Type::Filled);
    for (const Case& c : cases) {
        // Folds method and origin into one number, so that a failure tells which case it belongs
        // to.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.origin);
        image->set_fillAmount(c.amount);
        // The same image is reused, so each Step must redraw it with the new settings and leave
        // nothing of the previous fill.
        Step();
        EXPECT_EQ(At(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y)).r, 255);
        EXPECT_EQ(At(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y)).r, 0);
    }
}

TEST_F(ScreenPictureTest, MasksClipWhatIsBelowThem) {
    Canvas* canvas = MakeCanvas();
    auto* frame = Element<Image>(canvas->transform(), {8, 8}, {16, 16});
    frame->set_color(Color::red);
    auto* mask = frame->gameObject()->AddComponent<Mask>();
    // Placed at (-8, -8) from the frame, the content covers x from 0 to 47 and y from 0 to 31 of
    // the canvas. It would therefore reach (4, 4) and (30, 12) if the 16 x 16 mask did not cut it.
    auto* content = Element<Image>(frame->transform(), {-8, -8}, {48, 32});
    content->set_color(Color::white);
    Step();
    EXPECT_EQ(At(12, 12), Color32(255, 255, 255, 255));  // inside the mask
    EXPECT_EQ(At(4, 4), Color32(0, 0, 0, 255));          // the content beyond it is cut
    EXPECT_EQ(At(30, 12), Color32(0, 0, 0, 255));
    // Without its own graphic the mask still clips.
    mask->set_showMaskGraphic(false);
    // Half-transparent content shows what lies beneath it. Grey 128 on all channels means black is
    // below; a red frame still being drawn would push red to 255.
    content->set_color(Color(1, 1, 1, 0.5f));
    Step();
    EXPECT_EQ(At(12, 12), Color32(128, 128, 128, 255));
    EXPECT_EQ(At(30, 12), Color32(0, 0, 0, 255));
}

TEST_F(ScreenPictureTest, CanvasGroupsFadeAndTintsColourWhatIsDrawn) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    auto* image = Element<Image>(canvas->transform(), {0, 0}, {16, 16});
    image->set_color(Color::white);
    // The group's alpha multiplies that of the image below it: opaque white at 0.5 over black
    // gives 128, and at 0 nothing is drawn.
    group->set_alpha(0.5f);
    Step();
    EXPECT_EQ(At(4, 4), Color32(128, 128, 128, 255));
    group->set_alpha(0.0f);
    Step();
    EXPECT_EQ(At(4, 4), Color32(0, 0, 0, 255));
}

// Texts as boxes of coverage: each character 4 pixels wide per 8 of size, lines 1.25 of the size.
class BoxFont final : public TextRasterizer {
public:
    Vector2 Measure(std::string_view text, int pixelSize, int) override {
        // "abcd" at size 8 measures 16 x 10. The wrap width is ignored, so a text stays on one
        // line.
        return {static_cast<float>(text.size() * pixelSize / 2), pixelSize * 1.25f};
    }
    // The result points to the font's own image, which the next call overwrites, so it is good
    // only until then. lastSize is recorded here and not in Measure, so sizes that are merely
    // tried out while fitting do not change it.
    const TextImage* Render(std::string_view text, int pixelSize, int wrapWidth, int) override {
        const Vector2 size = Measure(text, pixelSize, wrapWidth);
        lastSize = pixelSize;
        image.width = static_cast<int>(size.x);
        image.height = static_cast<int>(size.y);
        image.alpha.assign(static_cast<size_t>(image.width) * image.height, 255);
        return &image;
    }
    TextImage image;
    int lastSize = 0;
};

TEST_F(ScreenPictureTest, TextsFollowTheirAlignmentAndBestFit) {
    BoxFont font;
    UIPainter::SetTextRasterizer(&font);
    Canvas* canvas = MakeCanvas();
    auto* text = Element<Text>(canvas->transform(), {0, 0}, {64, 40});
    text->set_text("abcd");
    text->set_fontSize(8);
    text->set_color(Color::white);
    // The 16 x 10 box ends up on columns 48 to 63 and rows 0 to 9, so the four points below test
    // both sides of its left and top edges.
    text->set_alignment(TextAnchor::LowerRight);
    Step();
    // 16 x 10 pixels in the lower-right corner.
    EXPECT_EQ(At(63, 0).r, 255);
    EXPECT_EQ(At(48, 9).r, 255);
    EXPECT_EQ(At(47, 0).r, 0);
    EXPECT_EQ(At(63, 10).r, 0);

    text->set_alignment(TextAnchor::UpperLeft);
    // Best fit takes over from the font size of 8. At size 32 the text is 64 wide and 40 high,
    // which fills the element both ways; size 33 would need 66. The limits of 4 and 60 lie well
    // clear of the answer, so the box decides it.
    text->set_resizeTextForBestFit(true);
    text->set_resizeTextMinSize(4);
    text->set_resizeTextMaxSize(60);
    Step();
    // The largest size whose 4 characters fit 64 pixels across and 40 high is 32.
    EXPECT_EQ(font.lastSize, 32);
    EXPECT_EQ(At(0, 39).r, 255);

    // Without a font texts are not drawn, and nothing fails.
    UIPainter::SetTextRasterizer(nullptr);
    Step();
    EXPECT_EQ(At(0, 39).r, 0);
}

TEST_F(ScreenPictureTest, AnAddedPainterDrawsTheKindsItKnows) {
    Canvas* canvas = MakeCanvas();
    auto* image = Element<Image>(canvas->transform(), {0, 0}, {16, 16});
    image->set_color(Color::white);
    // Returning true claims the element, so the usual drawing is skipped and the white image comes
    // out red. Returning false leaves graphics of other kinds to be drawn as usual.
    const int id = UIPainter::AddElementPainter([](const Graphic& g, const UIPaintTarget& target) {
        if (!dynamic_cast<const Image*>(&g)) return false;
        const Vector2 uv[4] = {};
        UIPainter::FillQuad(target, target.corners, uv, Color::red, nullptr);
        return true;
    });
    Step();
    EXPECT_EQ(At(4, 4), Color32(255, 0, 0, 255));
    // Painters are held by UIPainter and not by the canvas, so the id is needed to take this one
    // out again. The next frame must then fall back to the image's own white.
    UIPainter::RemoveElementPainter(id);
    Step();
    EXPECT_EQ(At(4, 4), Color32(255, 255, 255, 255));
}

TEST_F(ScreenPictureTest, AScreenPastTheBudgetIsNotDrawnAndSaysSo) {
    testing::LogCapture log;
    // This asks for 16384 * 16384 = 268,435,456 pixels. The frame must be left empty with one
    // logged message, and TearDown resets the screen size for the tests that follow.
    Screen::SetResolution(16384, 16384);
    Step();
    EXPECT_TRUE(ScreenFrame::pixels().empty());
    EXPECT_EQ(log.Count(LogType::Error, "past the budget"), 1);
}

TEST_F(ScreenPictureTest, AReplayedScriptIsScaledToTheScreen) {
    InputScript script;
    InputEvent down;
    down.type = InputEventType::PointerDown;
    down.position = Vector2(100, 200);
    // The 0 is the frame of the event, so the press is delivered by the first Step after Start.
    script.events.push_back({0, down});
    script.frameCount = 2;
    InputReplayer replayer(script);
    // Each axis has its own factor: 100 * 0.5 and 200 * 0.25 both give 50. This lets a script
    // recorded at one screen size be played at another.
    replayer.set_positionScale(Vector2(0.5f, 0.25f));
    replayer.Start();
    Step();
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 50, 0));
}

}  // namespace
}  // namespace engine
