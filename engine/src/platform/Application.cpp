// Application, SystemInfo and Screen for the headless host. Facts come from Application::Facts
// (host and tests set them); folders are made on first use. Nothing here starts a process: an
// address to open is only recorded and handed to the host's handler. Main thread.
#include "engine/platform/Application.h"

#include <openssl/rand.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "engine/diag/Debug.h"
#include "engine/storage/Resources.h"
#include "core/EngineInternal.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

struct AppState {
    Application::Facts facts;
    std::vector<std::string> openedUrls;
    std::function<void(const std::string&)> openUrlHandler;
    std::string clipboard;
    bool quitRequested = false;
    bool focused = true;
    std::string deviceIdPath;  // the file the cached id was read from
    std::string deviceId;
};

AppState& app() {
    static AppState s;
    return s;
}

// An XDG base folder: the variable when it holds an absolute path, else the home fallback; none
// when neither is set.
std::optional<fs::path> UserBaseFolder(const char* variable, const char* underHome) {
    // Testing the first character also rules out an empty variable. With XDG_DATA_HOME set to data
    // and HOME set to /h, the relative value is passed over and the result is /h/.local/share.
    if (const char* v = std::getenv(variable); v && v[0] == '/') return fs::path(v);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / underHome;
    return std::nullopt;
}

// Puts the system's temporary folder in place of a missing base, so callers always have a folder
// to build on.
fs::path BaseFolder(const char* variable, const char* underHome) {
    return UserBaseFolder(variable, underHome).value_or(fs::temp_directory_path());
}

std::string Ensured(const fs::path& folder) {
    std::string path = folder.string();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return path;
    // The test above may leave an error in ec for a missing folder; this call resets it, so the
    // check below sees only a failure to create.
    fs::create_directories(folder, ec);
    // The path is returned even then, so a caller learns of the failure only when it uses the
    // folder.
    if (ec) Debug::LogError("Application: cannot create folder '" + path + "': " + ec.message());
    return path;
}

std::string AppFolder(const std::string& configured, const char* variable, const char* underHome) {
    // A configured folder is used as it stands, without the company and product names added below.
    if (!configured.empty()) return Ensured(configured);
    const auto& f = app().facts;
    return Ensured(BaseFolder(variable, underHome) / f.companyName / f.productName);
}

// Accepts exactly the form NewDeviceId writes: 16 bytes as 32 lower-case hex digits. Upper-case
// digits are refused.
bool IsDeviceId(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewDeviceId() {
    unsigned char bytes[16];
    // RAND_bytes returns 1 on success; on any other result the whole buffer is filled from
    // random_device.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : bytes) {
        // High half first, so the byte 0x3f becomes 3 and then f.
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id;
}

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 420.0f;
    std::optional<Rect> safeArea;  // unset: the whole screen
};

ScreenState& screen() {
    static ScreenState s;
    return s;
}

}  // namespace

Event<bool> Application::focusChanged;

// Gives out the live state for writing. The getters read it on each call, so a change shows at
// once.
Application::Facts& Application::facts() {
    return app().facts;
}

std::string Application::version() {
    return app().facts.version;
}
std::string Application::identifier() {
    return app().facts.identifier;
}
std::string Application::productName() {
    return app().facts.productName;
}
std::string Application::companyName() {
    return app().facts.companyName;
}
RuntimePlatform Application::platform() {
    return app().facts.platform;
}
bool Application::isEditor() {
    return false;
}
bool Application::isMobilePlatform() {
    return app().facts.mobile;
}

bool Application::isDebugBuild() {
#ifdef GAME_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

SystemLanguage Application::systemLanguage() {
    return app().facts.language;
}

std::string Application::persistentDataPath() {
    return AppFolder(app().facts.persistentDataPath, "XDG_DATA_HOME", ".local/share");
}

bool Application::persistentDataPathIsTemporary() {
    // Must use the same variable and fallback as persistentDataPath, or the two would disagree. A
    // configured path counts as lasting wherever it points.
    return app().facts.persistentDataPath.empty() && !UserBaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string Application::userConfigPath() {
    const auto base = UserBaseFolder("XDG_CONFIG_HOME", ".config");
    // Without a base folder the result is empty; there is no temporary fallback as in AppFolder.
    // The folder isn't created here either.
    if (!base) return {};
    return (*base / app().facts.companyName / app().facts.productName).string();
}

std::string Application::temporaryCachePath() {
    return AppFolder(app().facts.temporaryCachePath, "XDG_CACHE_HOME", ".cache");
}

std::string Application::streamingAssetsPath() {
    const auto& configured = app().facts.streamingAssetsPath;
    return configured.empty() ? Resources::contentRoot() : configured;
}

NetworkReachability Application::internetReachability() {
    return app().facts.reachability;
}
bool Application::isFocused() {
    return app().focused;
}

void Application::set_isFocused(bool focused) {
    if (app().focused == focused) return;
    // Stored before the event is raised, so a listener that asks isFocused() sees the new value.
    // Setting the same value again raises nothing.
    app().focused = focused;
    focusChanged.Raise(focused);
}

bool Application::isPlaying() {
    return true;
}

void Application::OpenURL(const std::string& url) {
    // The address is listed even when no handler is set or the handler throws.
    app().openedUrls.push_back(url);
    // Works on a copy, so the handler can replace itself or call Reset without destroying the
    // function that is running.
    auto handler = app().openUrlHandler;
    if (!handler) return;
    try {
        handler(url);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

const std::vector<std::string>& Application::openedUrls() {
    return app().openedUrls;
}
void Application::set_openUrlHandler(std::function<void(const std::string&)> handler) {
    app().openUrlHandler = std::move(handler);
}

std::string Application::clipboard() {
    return app().clipboard;
}
void Application::set_clipboard(std::string text) {
    app().clipboard = std::move(text);
}

void Application::Quit() {
    // Only sets a flag that quitRequested() reports; the process isn't ended here.
    app().quitRequested = true;
}
bool Application::quitRequested() {
    return app().quitRequested;
}

void Application::Reset() {
    // The fields are reset one by one, so a new field in AppState needs its own line here. Focus
    // is written directly and raises no focusChanged.
    AppState& s = app();
    s.facts = Facts{};
    s.openedUrls.clear();
    s.openUrlHandler = nullptr;
    s.clipboard.clear();
    s.quitRequested = false;
    s.focused = true;
    // Only the cached id is dropped. Its file stays, so the next request in the same folder reads
    // the same id again.
    s.deviceIdPath.clear();
    s.deviceId.clear();
}

std::string SystemInfo::deviceModel() {
    return app().facts.deviceModel;
}

std::string SystemInfo::deviceUniqueIdentifier() {
    AppState& s = app();
    // persistentDataPath() also creates the folder, which has to exist before the file can be
    // written.
    const fs::path file = fs::path(Application::persistentDataPath()) / "device-id";
    // The cache holds only for the file it came from, so once the data folder changes the id is
    // looked up in the new place.
    if (s.deviceIdPath == file.string() && !s.deviceId.empty()) return s.deviceId;

    std::string id;
    if (std::ifstream in(file); in) in >> id;
    // A missing file leaves id empty, so it fails this test just as damaged content does, and a
    // new id overwrites the file.
    if (!IsDeviceId(id)) {
        id = NewDeviceId();
        std::ofstream out(file, std::ios::trunc);
        out << id << '\n';
        // A failed open or write leaves the stream in a failed state, so this one check covers
        // both. The id is still cached below and stays the same until Reset or a change of folder.
        if (!out.flush()) Debug::LogError("SystemInfo: cannot keep the device id in '" + file.string() + "'");
    }
    s.deviceIdPath = file.string();
    s.deviceId = id;
    return id;
}

int SystemInfo::systemMemorySize() {
    return app().facts.systemMemorySize;
}
std::string SystemInfo::graphicsDeviceName() {
    return app().facts.graphicsDeviceName;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

int Screen::width() {
    return screen().width;
}
int Screen::height() {
    return screen().height;
}
float Screen::dpi() {
    return screen().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = screen();
    // Without a set area the result follows the current size: 1080 by 1920 gives Rect(0, 0, 1080,
    // 1920). An area that was set stays as it is when SetResolution changes the size.
    return s.safeArea ? *s.safeArea : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}

void Screen::SetResolution(int width, int height) {
    // One bad side rejects the pair, so 0 by 1920 changes neither width nor height.
    if (width <= 0 || height <= 0) {
        Debug::LogError("Screen.SetResolution: " + std::to_string(width) + "x" + std::to_string(height) +
                        " is not a screen size; ignored");
        return;
    }
    screen().width = width;
    screen().height = height;
}

void Screen::set_dpi(float dpi) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(dpi > 0.0f)) {
        Debug::LogError("Screen.dpi must be more than zero; ignored");
        return;
    }
    screen().dpi = dpi;
}

void Screen::set_safeArea(const Rect& area) {
    screen().safeArea = area;
}
void Screen::Reset() {
    // A fresh ScreenState brings back the defaults of all its fields, including the unset safe
    // area.
    screen() = ScreenState{};
}

namespace {
// Each run starts on the device as a new process sees it: its facts, no opened addresses, the
// default screen.
ENGINE_RUN_RESET([] {
    Application::Reset();
    Screen::Reset();
});
}  // namespace

}  // namespace engine
