// TesterGUIConfigNode: every setting of the tester panel, read from the framework configuration
// under "TesterGUIConfigNode" (Config::GetConfigNode) by the panel service, the launcher, the
// console and the frame-time counter. Six records: general switches, the launcher gesture,
// display resources, the console, the frame-time counter and the excluded sections. The
// launcher's corner sequence is a development setting, never part of the source: it comes from
// the configuration document, or else from the build (GAME_TESTER_SEQUENCE) or the environment
// variable of the same name; without one the launcher stays off. Main thread; the node is shared
// by the configuration's cache and its readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathJson.h"
#include "framework/config/ConfigNode.h"
#include "framework/utility/JsonRecord.h"

namespace Velloran::TesterGUI::Configuration {

enum class ScreenCorner { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };
NLOHMANN_JSON_SERIALIZE_ENUM(ScreenCorner, {{ScreenCorner::None, "None"},
                                            {ScreenCorner::TopLeft, "TopLeft"},
                                            {ScreenCorner::BottomLeft, "BottomLeft"},
                                            {ScreenCorner::TopRight, "TopRight"},
                                            {ScreenCorner::BottomRight, "BottomRight"}})

// An 8-bit colour as the configuration writes it: {"r":0,"g":255,"b":0,"a":255}.
struct Color8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    engine::Color32 ToColor32() const { return {r, g, b, a}; }
};
VELLORAN_JSON_RECORD(Color8, r, g, b, a)

struct GeneralConfiguration {
    bool disableTesterGUI = false;
    bool showOnStartup = false;
    bool rememberStateBetweenSessions = true;
};
VELLORAN_JSON_RECORD(GeneralConfiguration, disableTesterGUI, showOnStartup, rememberStateBetweenSessions)

struct LauncherConfiguration {
    LauncherConfiguration();  // the sequence of the build's development setting
    std::vector<ScreenCorner> sequence;
    float cornerSize = 0.2f;
};
VELLORAN_JSON_RECORD(LauncherConfiguration, sequence, cornerSize)

// The corners of the development setting (GAME_TESTER_SEQUENCE: corner names joined by commas);
// empty when none is set or it names anything else.
std::vector<ScreenCorner> DevelopmentLauncherSequence();
std::vector<ScreenCorner> ParseCornerSequence(const std::string& text);

struct DisplayConfiguration {
    float sortingOrder = 100;
    std::string panelSettingsFileName = "TesterGUI_PanelSettings";
    std::string layoutFileName = "TesterGUI_Layout";
    bool showAutoScrollOnMain = true;
};
VELLORAN_JSON_RECORD(DisplayConfiguration, sortingOrder, panelSettingsFileName, layoutFileName, showAutoScrollOnMain)

struct ColorFilterConfiguration {
    std::string filterString = "LumkitSelector";
    engine::Color color{0, 1, 0, 1};
    bool enabled = true;
};
VELLORAN_JSON_RECORD(ColorFilterConfiguration, filterString, color, enabled)

// How the engine writes its own name in its log lines.
inline constexpr const char* kEngineLogName = "Engine";

struct ConsoleConfiguration {
    ConsoleConfiguration();
    int32_t bufferLength = 3000;
    int32_t bufferRemoveChunk = 100;
    int32_t maxMessageLen = 300;
    std::vector<ColorFilterConfiguration> colorFilters;
    std::vector<std::string> predefinedFilters;
};
VELLORAN_JSON_RECORD(ConsoleConfiguration, bufferLength, bufferRemoveChunk, maxMessageLen, colorFilters,
                     predefinedFilters)

struct NormalizedRect {
    float x = 0.01f, y = 0.01f, width = 0.98f, height = 0.2f;
};
VELLORAN_JSON_RECORD(NormalizedRect, x, y, width, height)

struct FPSCounterSettings {
    bool captureInTheBackground = true;
    int32_t sampleCount = 240;
    int32_t textureHeight = 40;
    Color8 plotColor{0, 255, 0, 255};
    Color8 guidesColor{51, 178, 178, 128};
    Color8 bgColor{31, 102, 76, 153};
    Color8 bgColorAlt{102, 128, 128, 153};
    Color8 markerColor{230, 51, 51, 255};
    NormalizedRect initialRectNormalized;
    int32_t fontSize = 20;
    float opacity = 0.6f;
    float textureRefreshInterval = 0.1f;
};
VELLORAN_JSON_RECORD(FPSCounterSettings, captureInTheBackground, sampleCount, textureHeight, plotColor, guidesColor,
                     bgColor, bgColorAlt, markerColor, initialRectNormalized, fontSize, opacity,
                     textureRefreshInterval)

struct ExclusionConfiguration {
    std::vector<std::string> excludedFoldouts;
};
VELLORAN_JSON_RECORD(ExclusionConfiguration, excludedFoldouts)

class IConfigProvider {
public:
    virtual ~IConfigProvider() = default;
    virtual const Configuration::DisplayConfiguration& DisplayConfiguration() const = 0;
    virtual const Configuration::FPSCounterSettings& FPSCounterSettings() const = 0;
    virtual const Configuration::GeneralConfiguration& GeneralConfiguration() const = 0;
    virtual const Configuration::LauncherConfiguration& LauncherConfiguration() const = 0;
    virtual const Configuration::ConsoleConfiguration& ConsoleConfiguration() const = 0;
    virtual const Configuration::ExclusionConfiguration& ExclusionConfiguration() const = 0;
    virtual const Configuration::FPSCounterSettings& FpsCounterSettings() const = 0;
};

class TesterGUIConfigNode : public ConfigNode, public IConfigProvider {
public:
    static constexpr const char* ConfigKey = "TesterGUIConfigNode";
    static constexpr const char* VisibilityPrefsKey = "TesterGUIVisibilityKey";
    static constexpr const char* DefaultNodeFileName = "Tester GUI Config Node";
    std::string Key() const override { return ConfigKey; }

    Configuration::GeneralConfiguration generalConfiguration;
    Configuration::LauncherConfiguration launcherConfiguration;
    Configuration::DisplayConfiguration displayConfiguration;
    Configuration::ConsoleConfiguration console;
    Configuration::FPSCounterSettings fpsCounterSettings;
    Configuration::ExclusionConfiguration exclusionConfiguration;

    const Configuration::DisplayConfiguration& DisplayConfiguration() const override { return displayConfiguration; }
    const Configuration::FPSCounterSettings& FPSCounterSettings() const override { return fpsCounterSettings; }
    const Configuration::GeneralConfiguration& GeneralConfiguration() const override { return generalConfiguration; }
    const Configuration::LauncherConfiguration& LauncherConfiguration() const override {
        return launcherConfiguration;
    }
    const Configuration::ConsoleConfiguration& ConsoleConfiguration() const override { return console; }
    const Configuration::ExclusionConfiguration& ExclusionConfiguration() const override {
        return exclusionConfiguration;
    }
    const Configuration::FPSCounterSettings& FpsCounterSettings() const override { return fpsCounterSettings; }

    // Whether the panel opens by itself at start: the stored open/closed state when there is one
    // (and the state is kept between sessions), else showOnStartup.
    bool ShouldShowOnStart() const;

    // The node from the framework configuration (its defaults when the core has none).
    static std::shared_ptr<TesterGUIConfigNode> Get();
};

}  // namespace Velloran::TesterGUI::Configuration
