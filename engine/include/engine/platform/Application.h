// Application and Screen: facts about the running app and device, settable by the host and by
// tests, and the app-level actions (open an address, the clipboard, quit).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsEditor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class SystemLanguage {
    English,
    German,
    French,
    Spanish,
    Italian,
    Portuguese,
    Russian,
    Japanese,
    Korean,
    ChineseSimplified,
    Turkish,
    Unknown
};

class Application {
public:
    static std::string version();
    static std::string identifier();
    static std::string productName();
    static std::string companyName();
    static RuntimePlatform platform();
    static bool isEditor();  // always false
    static bool isMobilePlatform();
    static bool isDebugBuild();  // true in development builds
    static SystemLanguage systemLanguage();
    static std::string persistentDataPath();
    // Whether persistentDataPath() fell back to the temporary folder: none was configured and
    // neither XDG_DATA_HOME (an absolute path) nor HOME is set.
    static bool persistentDataPathIsTemporary();
    // The user's configuration folder of the app ($XDG_CONFIG_HOME or ~/.config, then
    // <company>/<product>); "" when neither variable is set. Not created here.
    static std::string userConfigPath();
    static std::string temporaryCachePath();
    static std::string streamingAssetsPath();
    static NetworkReachability internetReachability();
    static bool isFocused();
    // Engine-internal (the host's focus changes): raises focusChanged when the value changes.
    static void set_isFocused(bool focused);
    static bool isPlaying();

    // Opens an address with the system: recorded and handed to the handler; never run by a shell.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void set_openUrlHandler(std::function<void(const std::string&)> handler);

    static std::string clipboard();
    static void set_clipboard(std::string text);

    // Asks the host to stop after this frame (OnApplicationQuit is raised first).
    static void Quit();
    static bool quitRequested();

    static Event<bool> focusChanged;

    // Set by the host and tests.
    struct Facts {
        std::string version = "1.0.0";
        std::string identifier = "com.velloran.glimmora";
        std::string productName = "Glimmora";
        std::string companyName = "Velloran";
        RuntimePlatform platform = RuntimePlatform::Android;
        bool mobile = true;
        SystemLanguage language = SystemLanguage::English;
        std::string persistentDataPath;  // default: $XDG_DATA_HOME or ~/.local/share/<company>/<product>
        std::string temporaryCachePath;
        std::string streamingAssetsPath;  // default: the content folder
        NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        std::string deviceModel = "Headless";
        std::string graphicsDeviceName = "Software Rasterizer";  // the engine's own renderer
        int systemMemorySize = 4096;                             // MB
    };
    static Facts& facts();
    // Host and tests: default facts, no opened addresses, empty clipboard, no quit request, focused.
    static void Reset();
};

struct SystemInfo {
    static std::string deviceModel();
    static std::string deviceUniqueIdentifier();
    static int systemMemorySize();
    static std::string graphicsDeviceName();
    static std::string operatingSystem();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static void SetResolution(int width, int height);  // host and tests
    static void set_dpi(float dpi);
    static void set_safeArea(const Rect& area);
    static void Reset();  // host and tests: the default screen
};

}  // namespace engine
