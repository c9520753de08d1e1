// The frame-time counter: FpsCounterService records the real duration of every frame in a ring
// (FrameTimeBuffer) and, while the graph is visible, FpsGraphDisplayer turns it into a small
// texture of bars with two lines of statistics, drawn in the immediate-mode GUI pass over the
// game whether or not the tester panel is open. FpsCounterFoldout is the panel's "FPS Counter"
// section. Redraws happen at most once per textureRefreshInterval of unscaled time. Main thread.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "framework/core/CoreService.h"
#include "tester/configuration/TesterGUIConfigNode.h"
#include "tester/core/TesterGUIInterfaces.h"
#include "tester/output/Buffer.h"

namespace Velloran::TesterGUI::FpsCounter {

class FrameTimeBuffer : public Output::Buffer<float> {
public:
    explicit FrameTimeBuffer(int32_t size) : Buffer(size) {}
    // The smallest and largest value above 0 (2^31 and -2^31 when there is none).
    std::pair<float, float> GetMinMaxFromRange() const;
    float GetLastValue() const { return lastAddeValue; }
};

class FpsGraphDisplayer {
public:
    static constexpr float specialMarkerValue = -1.0f;

    FpsGraphDisplayer(const Configuration::FPSCounterSettings& settings, FrameTimeBuffer& buffer);

    float XStart() const { return xStart_; }
    float XEnd() const { return xEnd_; }
    float YStart() const { return yStart_; }
    float YEnd() const { return yEnd_; }
    void set_XStart(float v);
    void set_XEnd(float v);
    void set_YStart(float v);
    void set_YEnd(float v);
    float Opacity() const { return settings_.opacity; }
    void set_Opacity(float v);
    void SetRect(const engine::Rect& rect, bool normalized);
    void RecaluclateRect();
    void PrepareTexture();
    void RedrawTexture();
    void Draw();

    engine::Texture2D* texture() const { return texture_.get(); }
    const engine::Rect& currentRect() const { return currentRect_; }
    const std::array<std::string, 2>& stats() const { return stats_; }
    const std::vector<engine::Color32>& pixels() const { return mPixels_; }
    float averageTime() const { return averageTime_; }

    // ms(v) and fps(v) of the statistics lines.
    static std::string Ms(float v);
    static std::string Fps(float v);

private:
    void PrepareLabels();
    int Width() const { return settings_.sampleCount; }
    int Height() const { return settings_.textureHeight; }
    engine::Color32 Scaled(engine::Color32 c) const;

    Configuration::FPSCounterSettings settings_;
    FrameTimeBuffer& buffer_;
    std::unique_ptr<engine::Texture2D> texture_;
    std::vector<engine::Color32> mPixelsBg_;
    std::vector<engine::Color32> mPixels_;
    float lastRefresh_ = 0.0f;
    bool everRefreshed_ = false;
    float timeToPixelRatio_ = 1.0f;
    engine::Rect currentRect_;
    float xStart_, xEnd_, yStart_, yEnd_;
    engine::Color32 plotColor_, markerColor_;
    bool labelStyleMade_ = false;
    engine::Color labelColor_;
    float averageTime_ = 0.0f;
    float averageWeight_ = 0.1f;
    float maxFrameTime_ = 0.1f;
    float minFrameTime_ = 1.0f / 90.0f;
    std::array<std::string, 2> stats_;
};

class FpsCounterService : public CoreService {
public:
    // The ring holds at least this many samples, whatever the settings say (the background's
    // alternate columns are a sixteenth of the width apart), and at most kMaxSamples.
    static constexpr int32_t kMinSamples = 16;
    static constexpr int32_t kMaxSamples = 4096;
    static constexpr int32_t kMaxTextureHeight = 1024;

    void Show() { SetVisbile(true); }
    void Hide() { SetVisbile(false); }
    void SetVisbile(bool visible);
    void PlaceFPSMarker(const std::string& description);
    void StartMeasurements();
    void StopMeasurements();
    bool IsVisible() const { return isVisible_; }
    bool isMeasuring() const { return isMeasuring_; }
    FpsGraphDisplayer& displayer() { return *displayer_; }
    FrameTimeBuffer& samples() { return *samples_; }
    const Configuration::FPSCounterSettings& settings() const { return settings_; }
    engine::Texture2D* texture() const { return displayer_ ? displayer_->texture() : nullptr; }

protected:
    void OnInitialize() override;
    void OnDeinitialize() override;

private:
    void Sample();
    void Redraw();

    std::unique_ptr<FrameTimeBuffer> samples_;
    std::unique_ptr<FpsGraphDisplayer> displayer_;
    Configuration::FPSCounterSettings settings_;
    bool isVisible_ = false;
    bool isMeasuring_ = false;
    HandlerId sampleStep_ = 0, redrawStep_ = 0, visibilityStep_ = 0, drawStep_ = 0;
};

class FpsCounterFoldout : public ITesterGUIFoldout {
public:
    std::string Name() const override { return "FPS Counter"; }
    void FillContent(IElementFactory& factory) override;
};

}  // namespace Velloran::TesterGUI::FpsCounter
