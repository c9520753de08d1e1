// The ad kit's own tester menu and frame-rate readout, in development builds only
// (GAME_TESTER_PANEL; release builds compile them out and nothing turns them on). TesterGUI is a
// grid of immediate-mode buttons (test ads, banner, analytics, remote configuration, a crash test,
// the frame-rate counter, the mediation SDK's checks, the games-service login), hidden until one
// continuous press or drag passes through the screen corners in the order of its sequence (a
// development setting), and shown or hidden again by the same gesture. LumkitFpsCounter draws a
// smoothed frames-per-second number as a button. Main thread.
#pragma once

#if GAME_TESTER_PANEL

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "framework/utility/MulticastEvent.h"

namespace Fernwick::Brisklite {

enum class TesterTapCorner : int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };

class TesterGUI : public engine::MonoBehaviour {
public:
    // The build's opening sequence (GAME_KIT_TESTER_SEQUENCE, overridden by the environment).
    static std::string DefaultSequence();
    static TesterGUI* Instance() { return instance.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    TesterTapCorner CornerOf(float x, float y) const;
    bool IsHidden() const { return Hidden; }
    const std::vector<std::string>& ExpectedCorners() const { return expected; }
    // The menu's buttons for one pass (drawn by the GUI pass while shown).
    void OnGUI();

    bool EnableGUI = true;
    std::string Sequence = DefaultSequence();
    float CornerSize = 0.2f;
    bool Hidden = true;

private:
    void ResetGesture();
    void CheckGesture();
    void Toggle(bool show);
    void Initialize();
    void ComputeCorners();
    static void CrashTest();

    static inline engine::Ref<TesterGUI> instance;
    float left_ = 0, right_ = 0, bottom_ = 0, top_ = 0;
    TesterTapCorner current = TesterTapCorner::None;
    std::vector<std::string> expected, entered;
    bool loggingSubscribed = false;
    bool portrait = true;
    int relayoutFrames = -1;
    std::string waterfallsSource;
    uint64_t guiPass_ = 0;
    std::vector<std::pair<Velloran::MulticastEvent<>*, Velloran::HandlerId>> logHandlers_;
};

class LumkitFpsCounter : public engine::MonoBehaviour {
public:
    void SetPosition(float x, float y) {
        positionX = x;
        positionY = y;
    }
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    int32_t DisplayedRate() const { return displayedRate; }

private:
    int32_t displayedRate = 0;
    float smoothing = 0.9f;
    float refreshInterval = 0.4f;
    float elapsed = 0;
    float smoothedRate = 1;
    float positionX = 0, positionY = 0;
    uint64_t guiPass_ = 0;
};

}  // namespace Fernwick::Brisklite

#endif  // GAME_TESTER_PANEL
