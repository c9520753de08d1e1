/*
 * Draws a panel of test buttons over the game and, separately, a frame-rate read-out. The panel
 * opens and closes when one drag passes through screen corners in a set order: Start turns the
 * configured text into corner codes, Update records the corners the pointer enters, and
 * CheckGesture compares the latest ones with those codes. A match flips Hidden, which OnGUI reads
 * on each pass. Drawing runs through passes registered with GuiPass, so each component has to
 * remove its own pass when it goes away.
 */
#include "ads/tester/KitTester.h"

#if GAME_TESTER_PANEL

#include <cmath>
#include <cstdlib>
#include <regex>

#include "ads/core/Lumkit.h"
#include "ads/mediation/MediationSdk.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/async/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/diag/Debug.h"
#include "engine/imgui/GUI.h"
#include "engine/input/Input.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/text/StringUtil.h"
#include "engine/time/Time.h"
#include "framework/config/Config.h"
#include "framework/core/Core.h"
#include "framework/firebase/AnalyticsServices.h"
#include "framework/firebase/FirebaseWrappers.h"

#ifndef GAME_KIT_TESTER_SEQUENCE
// A build can define this macro itself to supply the sequence.
#define GAME_KIT_TESTER_SEQUENCE ""
#endif

namespace Fernwick::Brisklite {

ENGINE_REGISTER(TesterGUI, "Fernwick.Brisklite.TesterGUI", engine::MonoBehaviour) {
    type.Field("EnableGUI", &TesterGUI::EnableGUI)
        .Field("CornerSize", &TesterGUI::CornerSize)
        .Field("Hidden", &TesterGUI::Hidden);
}
ENGINE_REGISTER(LumkitFpsCounter, "Fernwick.Brisklite.LumkitFpsCounter", engine::MonoBehaviour) {}

namespace {

// These codes must stay the same as the ones Start accepts, because CheckGesture compares them as
// strings. None has no code, and Update does not record it.
const char* CornerCode(TesterTapCorner corner) {
    switch (corner) {
        case TesterTapCorner::TopLeft: return "TL";
        case TesterTapCorner::BottomLeft: return "BL";
        case TesterTapCorner::TopRight: return "TR";
        case TesterTapCorner::BottomRight: return "BR";
        case TesterTapCorner::None: break;
    }
    return "";
}

bool IsPortrait() { return engine::Screen::height() >= engine::Screen::width(); }

// A button at fractions of the screen (origin top-left).
bool Button(float x, float y, float width, float height, std::string_view label) {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return engine::imgui::GUI::Button(engine::Rect(x * w, y * h, width * w, height * h), label);
}

}  // namespace

// A non-empty environment variable wins over the value built in through the macro, so the sequence
// can be changed without a rebuild.
std::string TesterGUI::DefaultSequence() {
    if (const char* fromEnvironment = std::getenv("GAME_KIT_TESTER_SEQUENCE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return GAME_KIT_TESTER_SEQUENCE;
}

void TesterGUI::Awake() {
    // One tester at a time: a second one destroys its own game object and returns before it
    // registers a GUI pass.
    if (instance && instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    portrait = IsPortrait();
    if (!gameObject()->transform()->parent()) engine::Object::DontDestroyOnLoad(gameObject());
    // The pass captures a Ref, not a bare this, so a call that comes after the object is gone does
    // nothing.
    engine::Ref<TesterGUI> self(this);
    guiPass_ = engine::imgui::GuiPass::Add([self] {
        if (self) self->OnGUI();
    });
}

// Normalises the sequence to upper-case codes, each ended by a semicolon, and accepts U/D as other
// spellings of T/B. For example "ul;dr" becomes "UL;DR;", then "TL;BR;", and expected ends up as
// TL, BR. On either error expected stays empty, which leaves the gesture switched off.
void TesterGUI::Start() {
    std::string sequence = Sequence;
    if (sequence.empty() || sequence.back() != ';') sequence += ';';
    sequence = engine::StringUtil::ToUpperInvariant(sequence);
    for (const auto& [alias, code] : {std::pair{"UL", "TL"}, {"DL", "BL"}, {"DR", "BR"}, {"UR", "TR"}})
        sequence = engine::StringUtil::Replace(sequence, alias, code);
    std::smatch match;
    static const std::regex pattern("(TL;|TR;|BL;|BR;)+");
    expected.clear();
    // The search also finds a run in the middle of the text, so the next test requires the match
    // to cover all of it: "TL;XX;BR;" matches just "TL;", 3 of 9 characters, and is refused.
    if (!std::regex_search(sequence, match, pattern)) {
        engine::Debug::LogError("Sequence is empty! You must enter a sequence!");
    } else if (match.position(0) != 0 || static_cast<size_t>(match.length(0)) != sequence.size()) {
        engine::Debug::LogError("Sequence is invalid. Not possible to unlock screen with this sequence.");
    } else {
        // Dropping the last semicolon keeps Split from yielding an empty code at the end. The
        // match refers into this string, so don't read it after this point.
        sequence.pop_back();
        expected = engine::StringUtil::Split(sequence, ';');
    }
    ComputeCorners();
    if (auto config = Velloran::Core::Config())
        if (auto node = config->GetConfigNode<Velloran::CrossPromo::CrossPromoConfigNode>(
                Velloran::CrossPromo::CrossPromoConfigNode::ConfigKey))
            waterfallsSource = node->waterfallsSource;
}

void TesterGUI::ComputeCorners() {
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    left_ = CornerSize * w;
    right_ = (1 - CornerSize) * w;
    bottom_ = CornerSize * h;
    top_ = (1 - CornerSize) * h;
}

TesterTapCorner TesterGUI::CornerOf(float x, float y) const {
    if (x <= left_ && y >= top_) return TesterTapCorner::TopLeft;
    if (x <= left_ && y <= bottom_) return TesterTapCorner::BottomLeft;
    if (x >= right_ && y >= top_) return TesterTapCorner::TopRight;
    if (x >= right_ && y <= bottom_) return TesterTapCorner::BottomRight;
    return TesterTapCorner::None;
}

void TesterGUI::Update() {
    if (!EnableGUI) return;
    // A negative counter means no relayout is pending. Once set to 2 it goes 1, 0, -1 over the
    // following Updates, and the corners are recomputed on reaching -1. The check below does not
    // restart it while it runs; a turn back in the meantime is picked up by the recompute.
    if (relayoutFrames >= 0 && --relayoutFrames < 0) {
        portrait = IsPortrait();
        ComputeCorners();
    }
    if (IsPortrait() != portrait && relayoutFrames < 0) {
        portrait = IsPortrait();
        relayoutFrames = 2;  // the new size settles over two frames
    }
    engine::Vector2 point;
    if (engine::Application::isEditor() || !engine::Application::isMobilePlatform()) {
        // A new press starts the gesture afresh, so the whole sequence has to be made in one drag.
        // The pressed corner itself is recorded on a later frame, while the button is still held.
        if (engine::Input::GetMouseButtonDown(0)) {
            ResetGesture();
            return;
        }
        if (!engine::Input::GetMouseButton(0)) return;
        const engine::Vector3 mouse = engine::Input::mousePosition();
        point = {mouse.x, mouse.y};
    } else {
        if (engine::Input::touchCount() == 0) return;
        const engine::Touch touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            ResetGesture();
            return;
        }
        // Just the first touch counts, and just while it moves; a resting finger records nothing.
        if (touch.phase != engine::TouchPhase::Moved) return;
        point = touch.position;
    }
    const TesterTapCorner corner = CornerOf(point.x, point.y);
    // Staying inside a corner records it once. Leaving for the middle sets current to None without
    // recording anything, so TL, middle, TL counts as two entries.
    if (corner == current) return;
    if (corner != TesterTapCorner::None) entered.emplace_back(CornerCode(corner));
    current = corner;
    CheckGesture();
}

void TesterGUI::ResetGesture() {
    entered.clear();
    current = TesterTapCorner::None;
}

void TesterGUI::CheckGesture() {
    if (expected.empty() || entered.size() < expected.size()) return;
    // Keeps the newest entries, as many as expected has, so a false start does no harm: with TL,
    // BR expected, the entries TR, TL, BR lose the first one and match.
    entered.erase(entered.begin(), entered.begin() + static_cast<std::ptrdiff_t>(entered.size() - expected.size()));
    if (entered != expected) return;
    ResetGesture();
    // Toggle takes whether to show, so passing the present Hidden flips the panel.
    Toggle(Hidden);
}

void TesterGUI::Toggle(bool show) {
    Hidden = !show;
    if (show) Initialize();
}

void TesterGUI::Initialize() {
    // Subscribes on the first show and not again, otherwise each reopening would log every event
    // once more.
    if (loggingSubscribed) return;
    loggingSubscribed = true;
    const std::pair<Velloran::MulticastEvent<>*, const char*> lines[] = {
        {&Lumkit::VideoSuccessEvent, "TestLumkit :: VideoSuccessEvent"},
        {&Lumkit::VideoFailEvent, "TestLumkit :: VideoFailEvent"},
        {&Lumkit::VideoCancelEvent, "TestLumkit :: VideoCancelEvent"},
        {&Lumkit::VideoDisplayEvent, "TestLumkit :: VideoDisplayEvent"},
        {&Lumkit::VideoClickEvent, "TestLumkit :: VideoClickEvent"},
        {&Lumkit::InterstitialCloseEvent, "TestLumkit :: InterstitialCloseEvent"},
        {&Lumkit::InterstitialDisplayEvent, "TestLumkit :: InterstitialDisplayEvent"},
        {&Lumkit::InterstitialClickEvent, "TestLumkit :: InterstitialClickEvent"},
        {&Lumkit::InterstitialFailEvent, "TestLumkit :: InterstitialFailEvent"},
        {&Lumkit::BannerDisplayEvent, "TestLumkit :: BannerDisplayEvent"},
        {&Lumkit::LoginInGCSuccessfullEvent, "TestLumkit :: LoginInGCSuccessfullEvent event"},
        {&Lumkit::LoginInGCFailEvent, "TestLumkit :: LoginInGCFailEvent event"},
    };
    for (const auto& [event, line] : lines) {
        std::string text = line;
        // The handler owns a copy of its text, and the event is stored with the id so that
        // OnDestroy can remove exactly this handler.
        logHandlers_.emplace_back(event, event->Add([text] { engine::Debug::Log(text); }));
    }
}

// Button both draws and reports a press, so every call must be reached on each pass for the whole
// grid to appear. Exit sets Hidden, which takes effect from the next pass, as this one has already
// gone past the check.
void TesterGUI::OnGUI() {
    if (!EnableGUI || Hidden) return;
    if (Button(0, 0, 0.2f, 0.1f, "Show Video")) Lumkit::ShowRewarded("DefaultRewardedVideo");
    if (Button(0.2f, 0, 0.2f, 0.1f, "Show Interstitial")) Lumkit::ShowInterstitial("DefaultRewardedVideo");
    if (Button(0.4f, 0, 0.2f, 0.1f, "Show Banner")) Lumkit::ShowBanner();
    if (Button(0.6f, 0, 0.2f, 0.1f, "Hide Banner")) Lumkit::HideBanner();
    if (Button(0.8f, 0, 0.2f, 0.1f, "Exit Tester Mode")) Hidden = true;
    // Sends one float, one string and one integer parameter, to try each of these value types.
    // Without the service the press does nothing.
    if (Button(0, 0.1f, 0.2f, 0.1f, "Firebase Log Event"))
        if (auto analytics = Velloran::Core::GetService<Velloran::IFirebaseService>())
            analytics->LogEvent("testEvent", {{"keyA", 1.0f}, {"keyB", std::string("val2")}, {"keyC", int32_t{15}}});
    if (Button(0.2f, 0.1f, 0.2f, 0.1f, "Firebase Fetch RemoteConfig"))
        if (auto remote = Velloran::Core::GetService<Velloran::IFirebaseRemoteConfigService>()) remote->FetchRemoteConfig();
    if (Button(0.8f, 0.1f, 0.2f, 0.1f, "CRASH TEST")) CrashTest();
    if (Button(0.8f, 0.3f, 0.2f, 0.1f, "Show FPS")) Lumkit::ShowFpsCounter(0.8f, 0.75f);
    if (Button(0.8f, 0.4f, 0.2f, 0.1f, "Hide FPS")) Lumkit::HideFpsCounter();
    if (Button(0, 0.2f, 0.2f, 0.1f, "IronSource integration test")) MediationSdk::ValidateIntegration();
    if (Button(0, 0.3f, 0.2f, 0.1f, "IronSource Testu Suite")) MediationSdk::LaunchTestSuite();
    // Used as a full-width label showing the waterfall source; its press is ignored.
    Button(0, 0.5f, 1.0f, 0.1f, waterfallsSource);
    if (Button(0, 0.4f, 0.2f, 0.1f, "Game Center LogIn")) Lumkit::LogInToGameServices();
}

// Passes a new Java exception straight to the main thread's uncaught-exception handler instead of
// throwing it, so whatever handler is installed there receives it as a crash. A Java failure along
// the way is logged.
void TesterGUI::CrashTest() {
    try {
        engine::AndroidJavaObject message("java.lang.String", {"This is a test crash, ignore."});
        engine::AndroidJavaObject exception("java.lang.RuntimeException", {engine::AndroidValue(message)});
        engine::AndroidJavaClass looper("android.os.Looper");
        engine::AndroidJavaObject thread = looper.CallStaticObject("getMainLooper").CallObject("getThread");
        engine::AndroidJavaObject handler = thread.CallObject("getUncaughtExceptionHandler");
        handler.Call("uncaughtException", thread, exception);
    } catch (const engine::AndroidJavaException& e) {
        engine::Debug::LogError(std::string("CRASH TEST could not reach the platform: ") + e.what());
    }
}

// The GUI pass stays registered until OnDestroy, so setting Hidden is what stops the drawing here.
// After re-enabling, the panel stays closed until it is toggled again.
void TesterGUI::OnDisable() {
    if (!Hidden) Hidden = true;
}

void TesterGUI::OnDestroy() {
    engine::imgui::GuiPass::Remove(guiPass_);
    // Lumkit's events are static and outlive this object, so handlers left behind would go on
    // logging.
    for (auto& [event, id] : logHandlers_) event->Remove(id);
    logHandlers_.clear();
}

// --- frame-rate counter ----------------------------------------------------------------------

void LumkitFpsCounter::Update() {
    const float frame = engine::Time::unscaledDeltaTime();
    // Exponential smoothing of the frame rate: with smoothing at 0.9, a rate of 60 and a frame of
    // 0.05 s give 54 + 2 = 56. A zero-length frame is skipped to avoid dividing by zero.
    if (frame > 0) smoothedRate = smoothing * smoothedRate + (1 - smoothing) / frame;
    if (elapsed < refreshInterval) {
        elapsed += engine::Time::deltaTime();
    } else {
        // The shown number changes once per refreshInterval, which keeps it readable while the
        // smoothed rate moves every frame.
        displayedRate = static_cast<int32_t>(std::nearbyint(smoothedRate));
        elapsed = 0;
    }
}

// Each enable adds a pass and OnDisable removes it, so the two must stay paired or the counter
// would be drawn twice.
void LumkitFpsCounter::OnEnable() {
    engine::Ref<LumkitFpsCounter> self(this);
    guiPass_ = engine::imgui::GuiPass::Add([self] {
        if (!self) return;
        Button(self->positionX, self->positionY, 0.2f, 0.1f, std::to_string(self->displayedRate));
    });
}

void LumkitFpsCounter::OnDisable() { engine::imgui::GuiPass::Remove(guiPass_); }

}  // namespace Fernwick::Brisklite

#endif  // GAME_TESTER_PANEL
