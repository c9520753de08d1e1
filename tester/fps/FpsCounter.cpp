// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/fps/FpsCounter.h"

#include <algorithm>
#include <cmath>

#include "engine/imgui/GUI.h"
#include "engine/time/Time.h"
#include "engine/platform/Application.h"
#include "framework/core/Core.h"
#include "framework/host/IHostService.h"
#include "framework/utility/ReflectionUtility.h"
#include "framework/utility/TextFormat.h"
#include "tester/configuration/PrefsParam.h"
#include "tester/core/TesterGUIService.h"

namespace Velloran::TesterGUI::FpsCounter {

using Configuration::FloatParam;
using engine::Color32;
using namespace engine::uitk;

// Measures frame durations and draws them as a bar graph with two lines of statistics. One frame
// step adds the unscaled frame time to the sample buffer, and a second one repaints the texture
// while the graph is visible. The panel document's draw pass then puts that texture and the
// prepared text on screen. The section steers the service through buttons and sliders, whose
// position keys are the ones SetVisbile reads again when the graph is shown. The buffer has to
// exist before the displayer, and sampling can run while the graph is hidden.
VELLORAN_REGISTER(FpsCounterService, "Velloran.TesterGUI.FpsCounter.FpsCounterService", CoreService) {}
VELLORAN_REGISTER(FpsCounterFoldout, "Velloran.TesterGUI.FpsCounter.FpsCounterFoldout", ITesterGUIFoldout) {}

// ---- samples ------------------------------------------------------------------------------------

std::pair<float, float> FrameTimeBuffer::GetMinMaxFromRange() const {
    // Starts from opposite extremes so that the first positive sample replaces both. Entries of
    // zero or below are skipped, and if none is positive the pair comes back with the low value
    // above the high one.
    float lo = 2147483648.0f, hi = -2147483648.0f;
    for (float v : buffer)
        if (v > 0) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    return {lo, hi};
}

// ---- displayer ----------------------------------------------------------------------------------

FpsGraphDisplayer::FpsGraphDisplayer(const Configuration::FPSCounterSettings& settings, FrameTimeBuffer& buffer)
    : settings_(settings), buffer_(buffer) {
    const auto& r = settings_.initialRectNormalized;
    xStart_ = r.x;
    // The settings give a corner and a size, while the displayer keeps two edges: x 0.02 with
    // width 0.96 ends at 0.98.
    xEnd_ = r.x + r.width;
    yStart_ = r.y;
    yEnd_ = r.y + r.height;
    plotColor_ = Scaled(settings_.plotColor.ToColor32());
    markerColor_ = Scaled(settings_.markerColor.ToColor32());
    RecaluclateRect();
}

void FpsGraphDisplayer::set_XStart(float v) {
    xStart_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::set_XEnd(float v) {
    xEnd_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::set_YStart(float v) {
    yStart_ = v;
    RecaluclateRect();
}
void FpsGraphDisplayer::set_YEnd(float v) {
    yEnd_ = v;
    RecaluclateRect();
}

// Opacity is baked into the alpha of the cached pixels and colours, so they are rebuilt here. The
// texture itself changes at the next repaint.
void FpsGraphDisplayer::set_Opacity(float v) {
    settings_.opacity = v;
    PrepareTexture();
}

void FpsGraphDisplayer::SetRect(const engine::Rect& rect, bool normalized) {
    // At least 1, so that the division below cannot be by zero. A pixel rectangle is turned into
    // screen fractions: x 192 on a width of 1920 becomes 0.1.
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    const engine::Rect n = normalized ? rect : engine::Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
    xStart_ = n.x;
    xEnd_ = n.x + n.width;
    yStart_ = n.y;
    yEnd_ = n.y + n.height;
    RecaluclateRect();
}

void FpsGraphDisplayer::RecaluclateRect() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The edges may be given in either order, as their sliders move independently. A start of 0.98
    // and an end of 0.02 on a width of 1000 still give x 20 and width 960. The result is in pixels
    // of the screen size at the time of the call.
    currentRect_ = engine::Rect(std::min(xStart_, xEnd_) * w, std::min(yStart_, yEnd_) * h,
                                std::abs(xEnd_ - xStart_) * w, std::abs(yEnd_ - yStart_) * h);
}

Color32 FpsGraphDisplayer::Scaled(Color32 c) const {
    // The product is cut to a whole number, so opacity 0.5 turns alpha 255 into 127. The clamp
    // keeps an opacity above 1 from wrapping around in the byte.
    c.a = static_cast<uint8_t>(std::clamp(static_cast<int>(settings_.opacity * static_cast<float>(c.a)), 0, 255));
    return c;
}

void FpsGraphDisplayer::PrepareTexture() {
    const int w = Width(), h = Height();
    // Created once and reused by later calls, which refresh the pixel arrays and colours.
    if (!texture_) {
        texture_ = std::make_unique<engine::Texture2D>(w, h);
        // Point filtering keeps the columns sharp when the small texture is stretched over the
        // screen rectangle.
        texture_->set_filterMode(engine::FilterMode::Point);
    }
    mPixelsBg_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Scaled(settings_.bgColor.ToColor32()));
    // Sized like the background, and no longer empty, which tells RedrawTexture that the
    // preparation is done.
    mPixels_.assign(mPixelsBg_.size(), Color32());
    // Rows per second of frame time, so a frame of maxFrameTime_ would fill the full height.
    timeToPixelRatio_ = static_cast<float>(h) / maxFrameTime_;
    plotColor_ = Scaled(settings_.plotColor.ToColor32());
    markerColor_ = Scaled(settings_.markerColor.ToColor32());
    // Both helpers ignore positions outside the texture, so w - 2 is harmless for a width of 1.
    // Later calls paint over earlier ones: alternate stripes first, then the grey column, then the
    // guide rows.
    auto column = [&](int x, Color32 c) {
        if (x < 0 || x >= w) return;
        for (int y = 0; y < h; ++y) mPixelsBg_[static_cast<size_t>(y * w + x)] = c;
    };
    auto row = [&](int y, Color32 c) {
        if (y < 0 || y >= h) return;
        for (int x = 0; x < w; ++x) mPixelsBg_[static_cast<size_t>(y * w + x)] = c;
    };
    // A ring of fewer than 16 samples would give a step of 0: every column is then alternate.
    const int step = std::max(1, w / 16);
    for (int x = 0; x < w; x += step) column(x, Scaled(settings_.bgColorAlt.ToColor32()));
    column(w - 2, Color32(128, 128, 128, 128));
    // The guides lie at 30 and 60 percent of the height, rows 30 and 60 for a height of 100.
    row(static_cast<int>(std::floor(0.3f * static_cast<float>(h))), Scaled(settings_.guidesColor.ToColor32()));
    row(static_cast<int>(std::floor(0.6f * static_cast<float>(h))), Scaled(settings_.guidesColor.ToColor32()));
}

std::string FpsGraphDisplayer::Ms(float v) {
    if (v == 0) return "NaN";
    // Rounded up to whole milliseconds: 0.0167 s is 16.7 ms and gives 17.
    return Configuration::detail::ToText(std::ceil(v * 1000.0f)) + "ms";
}

std::string FpsGraphDisplayer::Fps(float v) {
    if (v == 0) return "NaN";
    // Dividing 10 by the time, rounding, and dividing by 10 keeps one decimal: 0.0167 s gives
    // 598.8, then 599, then 59.9. A time of zero is caught above, before the division.
    return Configuration::detail::ToText(std::nearbyint(10.0f / v) / 10.0f) + " FPS";
}

void FpsGraphDisplayer::PrepareLabels() {
    const float last = buffer_.GetLastValue();
    // While there is no average yet, the last sample stands in for it, so the average starts at
    // that sample and does not climb from zero. It moves once per repaint, not once per frame.
    const float a = averageTime_ == 0 ? last : averageTime_;
    averageTime_ = last * averageWeight_ + a * (1.0f - averageWeight_);
    const auto [lo, hi] = buffer_.GetMinMaxFromRange();
    // The longest frame time belongs to the lowest frame rate, which is why "Low" uses hi and
    // "High" uses lo.
    stats_[0] = "Low: " + Ms(hi) + "/" + Fps(hi) + " High: " + Ms(lo) + "/" + Fps(lo);
    stats_[1] = "Current average  " + Fps(averageTime_) + " last time " + Ms(last) + " ";
}

void FpsGraphDisplayer::RedrawTexture() {
    // Unscaled time, so the repaint interval does not depend on the game's time scale.
    const float now = engine::Time::unscaledTime();
    if (now - lastRefresh_ < settings_.textureRefreshInterval) return;
    if (mPixels_.empty()) PrepareTexture();
    PrepareLabels();
    // Starting from the stored background wipes the previous bars without painting stripes and
    // guides again.
    mPixels_ = mPixelsBg_;
    const int w = Width(), h = Height();
    for (int x = 0; x < w; ++x) {
        const float v = buffer_[x];
        int rows = 0;
        Color32 c = plotColor_;
        // Exact comparison works because PlaceFPSMarker stores this very constant. A marker is
        // drawn as a nearly full column in its own colour.
        if (v == specialMarkerValue) {
            rows = h - 1;
            c = markerColor_;
        } else {
            const int bar = static_cast<int>(std::ceil((v - minFrameTime_) * timeToPixelRatio_));
            // Three extra rows keep short frames visible, and the height caps long ones: a bar of
            // 10 covers 13 rows. A sample far enough below the minimum gives a negative count, and
            // the loop then paints nothing.
            rows = std::min(bar + 3, h);
        }
        for (int y = 0; y < rows; ++y) mPixels_[static_cast<size_t>(y * w + x)] = c;
    }
    texture_->SetPixels32(mPixels_);
    // SetPixels32 changes the texture's pixel data, and Apply makes the change visible when it is
    // drawn.
    texture_->Apply();
    lastRefresh_ = now;
}

void FpsGraphDisplayer::Draw() {
    engine::imgui::GUI::DrawTexture(currentRect_, texture_.get());
    // A local copy of the skin's label style, so the size and colour set here do not affect other
    // labels.
    engine::imgui::GUIStyle style = engine::imgui::GUI::skin().label;
    style.fontSize = settings_.fontSize;
    style.normal.textColor = engine::Color(1, 1, 1, settings_.opacity * 1.5f);
    style.hover.textColor = style.normal.textColor;
    for (size_t i = 0; i < stats_.size(); ++i) {
        // Lines are spaced by the font size plus 3: with size 14 they start 5 and 22 pixels below
        // the top edge.
        const float y = currentRect_.y + 5.0f + static_cast<float>(i) * static_cast<float>(settings_.fontSize + 3);
        engine::imgui::GUI::Label(
            engine::Rect(currentRect_.x + 5.0f, y, currentRect_.width, static_cast<float>(settings_.fontSize + 5)),
            stats_[i], style);
    }
}

// ---- service ------------------------------------------------------------------------------------

void FpsCounterService::OnInitialize() {
    settings_ = Configuration::TesterGUIConfigNode::Get()->fpsCounterSettings;
    // Clamped before anything is built, because the buffer takes its size from these values and
    // the displayer takes its settings from them.
    settings_.sampleCount = std::clamp(settings_.sampleCount, kMinSamples, kMaxSamples);
    settings_.textureHeight = std::clamp(settings_.textureHeight, 1, kMaxTextureHeight);
    samples_ = std::make_unique<FrameTimeBuffer>(settings_.sampleCount);
    displayer_ = std::make_unique<FpsGraphDisplayer>(settings_, *samples_);
    // With background capture, sampling starts at once. Otherwise it waits until the panel first
    // becomes visible or the graph is shown, and hiding the panel again does not stop it.
    if (settings_.captureInTheBackground) {
        StartMeasurements();
    } else if (auto panel = Core::GetService<ITesterGUIService>()) {
        visibilityStep_ = panel->OnVisibilityChanged().Add([this](bool visible) {
            if (visible) StartMeasurements();
        });
    }
}

void FpsCounterService::OnDeinitialize() {
    StopMeasurements();
    if (auto panel = Core::GetService<ITesterGUIService>()) panel->OnVisibilityChanged().Remove(visibilityStep_);
    // Zero means that no draw handler is registered.
    if (drawStep_)
        if (auto* handler = TesterGUIDocumentHandler::Existing()) handler->DrawPassEvent.Remove(drawStep_);
    drawStep_ = 0;
    isVisible_ = false;
}

void FpsCounterService::SetVisbile(bool visible) {
    // Repeating the current state must do nothing: a second show would register another draw
    // handler and overwrite the id needed to remove the first.
    if (isVisible_ == visible || !displayer_) return;
    if (visible) {
        // Reads the stored edges again at every show. The keys have to match those of the
        // section's position sliders.
        displayer_->set_XStart(FloatParam("fpsXStart", 0.02f).Value());
        displayer_->set_XEnd(FloatParam("fpsXEnd", 0.98f).Value());
        displayer_->set_YStart(FloatParam("fpsYStart", 0.86f).Value());
        displayer_->set_YEnd(FloatParam("fpsYEnd", 0.95f).Value());
    }
    isVisible_ = visible;
    TesterGUIDocumentHandler* handler = TesterGUIDocumentHandler::Instance();
    if (visible) {
        drawStep_ = handler->DrawPassEvent.Add([this] {
            if (displayer_) displayer_->Draw();
        });
        // Needed when neither background capture nor the panel has started the sampling. If it
        // already runs, the call returns at once.
        StartMeasurements();
    } else {
        handler->DrawPassEvent.Remove(drawStep_);
        drawStep_ = 0;
    }
}

void FpsCounterService::PlaceFPSMarker(const std::string&) {
    // The marker takes a place in the buffer like an ordinary sample, so it occupies one column of
    // the graph. The text argument is not used.
    if (samples_) samples_->Add(FpsGraphDisplayer::specialMarkerValue);
}

void FpsCounterService::StartMeasurements() {
    if (isMeasuring_) return;
    auto host = Core::HostService();
    // Returns before the flag is set, so a later call can try again once the host service exists.
    if (!host) return;
    isMeasuring_ = true;
    // Two separate steps, because samples are taken even while the graph is hidden, whereas Redraw
    // does its work only when it is visible.
    sampleStep_ = host->AddFrame([this] { Sample(); });
    redrawStep_ = host->AddFrame([this] { Redraw(); });
}

void FpsCounterService::StopMeasurements() {
    if (!isMeasuring_) return;
    isMeasuring_ = false;
    if (auto host = Core::HostService()) {
        host->RemoveFrame(sampleStep_);
        host->RemoveFrame(redrawStep_);
    }
}

void FpsCounterService::Sample() {
    // Unscaled, so slow motion or a raised game speed does not distort the measured frame time.
    if (samples_) samples_->Add(engine::Time::unscaledDeltaTime());
}

void FpsCounterService::Redraw() {
    if (isVisible_ && displayer_) displayer_->RedrawTexture();
}

// ---- section ------------------------------------------------------------------------------------

void FpsCounterFoldout::FillContent(IElementFactory& factory) {
    auto service = Core::GetService<FpsCounterService>();
    // Created without a callback, because each handler needs both buttons and the second does not
    // exist yet. The weak pointers keep a button from owning itself through its own handler.
    auto show = factory.GetButton("Show Fps Counter", nullptr);
    auto hide = factory.GetButton("Hide Fps Counter", nullptr);
    std::weak_ptr<Button> weakShow = show, weakHide = hide;
    show->AddClicked([weakShow, weakHide] {
        if (auto s = Core::GetService<FpsCounterService>()) s->SetVisbile(true);
        if (auto b = weakShow.lock()) b->SetEnabled(false);
        if (auto b = weakHide.lock()) b->SetEnabled(true);
    });
    hide->AddClicked([weakShow, weakHide] {
        if (auto s = Core::GetService<FpsCounterService>()) s->SetVisbile(false);
        if (auto b = weakShow.lock()) b->SetEnabled(true);
        if (auto b = weakHide.lock()) b->SetEnabled(false);
    });
    factory.Add(show);
    factory.Add(hide);
    hide->SetEnabled(false);

    auto opacity = factory.GetSlider("Opacity", "fpsOpacity", 0.8f, [](float v) {
        if (auto s = Core::GetService<FpsCounterService>()) s->displayer().set_Opacity(v);
    });
    factory.Add(opacity);
    // The getter that takes a preference key has no range arguments and starts at 0 to 1, so the
    // lower limit is raised afterwards.
    opacity->set_lowValue(0.2f);

    auto positioning = factory.GetSubFoldout("Positioning");
    factory.Add(positioning);
    struct Preset {
        float xs, xe, ys, ye;
    };
    const Preset top{0.025f, 0.98f, 0.01f, 0.12f}, bottom{0.02f, 0.98f, 0.86f, 0.95f};
    using Setter = void (FpsGraphDisplayer::*)(float);
    // Captures the factory by reference, so it must not outlive this call. The handler it creates
    // holds just the setter and looks the service up at each change.
    auto bound = [&factory](const char* label, const char* key, float def, Setter set) {
        return factory.GetSlider(label, key, def, [set](float v) {
            if (auto s = Core::GetService<FpsCounterService>()) (s->displayer().*set)(v);
        });
    };
    auto xs = bound("X Start", "fpsXStart", top.xs, &FpsGraphDisplayer::set_XStart);
    auto xe = bound("X End", "fpsXEnd", top.xe, &FpsGraphDisplayer::set_XEnd);
    auto ys = bound("Y Start", "fpsYStart", top.ys, &FpsGraphDisplayer::set_YStart);
    auto ye = bound("Y End", "fpsYEnd", top.ye, &FpsGraphDisplayer::set_YEnd);
    if (service) {
        auto& d = service->displayer();
        // Loading a stored value does not run the slider's callback, so the displayer is brought
        // in line with the sliders by hand.
        d.set_XStart(xs->value());
        d.set_XEnd(xe->value());
        d.set_YStart(ys->value());
        d.set_YEnd(ye->value());
    }
    for (const auto& s : {xs, xe, ys, ye}) positioning->Add(s);
    // Goes through the sliders, not the displayer, so a single click moves the graph, stores the
    // four values and updates the controls.
    auto place = [xs, xe, ys, ye](Preset p) {
        xs->set_value(p.xs);
        xe->set_value(p.xe);
        ys->set_value(p.ys);
        ye->set_value(p.ye);
    };
    positioning->Add(factory.GetButton("Position on top", [place, top] { place(top); }));
    positioning->Add(factory.GetButton("Position on Bottom", [place, bottom] { place(bottom); }));

    auto rate = factory.GetSlider("Target Frame Rate", 5.0f, 60.0f, 60.0f);
    std::weak_ptr<Slider> weakRate = rate;
    rate->RegisterValueChangedCallback([weakRate](const ChangeEvent<float>& e) {
        // The slider delivers fractions but the engine takes whole frames, so 59.7 is cut to 59.
        // The slider is then set to the same number without notification, as a notifying write
        // would enter this handler again.
        engine::Time::set_targetFrameRate(static_cast<int>(e.newValue));
        if (auto r = weakRate.lock()) r->SetValueWithoutNotify(static_cast<float>(static_cast<int>(e.newValue)));
        if (auto panel = Core::GetService<TesterGUIService>())
            panel->DisplayStatus(Format("Set target frame rate = {0} ", engine::Time::targetFrameRate()));
    });
    factory.Add(rate);
    factory.AddButton("Place marker", [service] {
        // The service found when the section was filled is kept by the handler. If there was none,
        // a click only shows the button's status line.
        if (service) service->PlaceFPSMarker("");
    });
}

}  // namespace Velloran::TesterGUI::FpsCounter

#endif  // GAME_TESTER_PANEL
