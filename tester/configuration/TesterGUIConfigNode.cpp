// Development builds only (GAME_TESTER_PANEL).
#if GAME_TESTER_PANEL
#include "tester/configuration/TesterGUIConfigNode.h"

#include <cstdlib>
#include <sstream>

#include "engine/storage/PlayerPrefs.h"
#include "framework/config/Config.h"
#include "framework/core/Core.h"
#include "framework/utility/ReflectionUtility.h"

#ifndef GAME_TESTER_SEQUENCE
// Registers the fields of the configuration node, fills in the defaults that need more than a
// member initializer, and answers whether the panel opens at start. A LauncherConfiguration gets
// its corners by parsing comma-joined names when it is constructed. Get hands every caller the
// node of the framework configuration, or one shared default node while there is no configuration.
#define GAME_TESTER_SEQUENCE ""
#endif

namespace Velloran::TesterGUI::Configuration {

VELLORAN_REGISTER(TesterGUIConfigNode, "Velloran.TesterGUI.Configuration.TesterGUIConfigNode", ConfigNode) {
    type.Field("generalConfiguration", &TesterGUIConfigNode::generalConfiguration)
        .Field("launcherConfiguration", &TesterGUIConfigNode::launcherConfiguration)
        .Field("displayConfiguration", &TesterGUIConfigNode::displayConfiguration)
        .Field("console", &TesterGUIConfigNode::console)
        .Field("fpsCounterSettings", &TesterGUIConfigNode::fpsCounterSettings)
        .Field("exclusionConfiguration", &TesterGUIConfigNode::exclusionConfiguration);
}

// One bad part rejects the whole text, so a misspelt name never leaves a shorter sequence behind.
// "TopLeft, BottomRight" gives two corners, since blanks around a name are cut;
// "TopLeft,,BottomRight" and "topleft" give none.
std::vector<ScreenCorner> ParseCornerSequence(const std::string& text) {
    std::vector<ScreenCorner> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        if (a == std::string::npos) return {};
        const std::string name = part.substr(a, b - a + 1);
        if (name == "TopLeft") out.push_back(ScreenCorner::TopLeft);
        else if (name == "BottomLeft") out.push_back(ScreenCorner::BottomLeft);
        else if (name == "TopRight") out.push_back(ScreenCorner::TopRight);
        else if (name == "BottomRight") out.push_back(ScreenCorner::BottomRight);
        else return {};
    }
    return out;
}

std::vector<ScreenCorner> DevelopmentLauncherSequence() {
    // A non-empty environment variable wins over the build's value, even when it does not parse:
    // the result is then empty and the build's value is not tried.
    if (const char* fromEnvironment = std::getenv("GAME_TESTER_SEQUENCE"); fromEnvironment && *fromEnvironment)
        return ParseCornerSequence(fromEnvironment);
    return ParseCornerSequence(GAME_TESTER_SEQUENCE);
}

LauncherConfiguration::LauncherConfiguration() : sequence(DevelopmentLauncherSequence()) {}

// These colour filters start switched off, while a ColorFilterConfiguration made by default is
// switched on.
ConsoleConfiguration::ConsoleConfiguration()
    : colorFilters{{"LumkitSelector", {0.2f, 0.7f, 0.2f, 1}, false},
                   {"Advertisements", {0.6f, 0.4f, 0.8f, 1}, false},
                   {kEngineLogName, {0.8f, 0.2f, 0.7f, 1}, false},
                   {"CrossPromotion", {0.6f, 0.4f, 0.4f, 1}, false},
                   {"the", {0.6f, 0.7f, 0.4f, 1}, false}},
      predefinedFilters{"LumkitSelector", "Advertisements", "CrossPromotion", kEngineLogName, "error"} {}

bool TesterGUIConfigNode::ShouldShowOnStart() const {
    // While the state is remembered, a stored 0 keeps the panel closed even if showOnStartup is
    // set.
    if (engine::PlayerPrefs::HasKey(VisibilityPrefsKey))
        return engine::PlayerPrefs::GetInt(VisibilityPrefsKey, 0) == 1 && generalConfiguration.rememberStateBetweenSessions;
    return generalConfiguration.showOnStartup;
}

std::shared_ptr<TesterGUIConfigNode> TesterGUIConfigNode::Get() {
    if (auto config = Core::Config()) return config->GetConfigNode<TesterGUIConfigNode>(ConfigKey);
    // Made on the first call without a configuration and shared by later ones. A caller that keeps
    // this pointer stays with the defaults even if a configuration appears afterwards.
    static std::shared_ptr<TesterGUIConfigNode> fallback = std::make_shared<TesterGUIConfigNode>();
    return fallback;
}

}  // namespace Velloran::TesterGUI::Configuration

#endif  // GAME_TESTER_PANEL
