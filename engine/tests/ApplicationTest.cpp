/*
 * Exercises the static state behind Application, SystemInfo and Screen through their public calls
 * alone. That state outlives a single test, so the fixture resets it before and after each one.
 * Tests put values in through facts() or the setters, then read them back through the getters. A
 * Reset() in the middle of a test stands for a new run of the app, so what survives it must have
 * come from disk.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempDir.h"

namespace {

using namespace engine;
using engine::testing::LogCapture;
using engine::testing::TempDir;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv runs, because the pointer from getenv may stop being
    // valid once the environment changes. A null value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Held as a bare pointer, so the name must outlive the guard; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        Screen::Reset();
    }
    void TearDown() override {
        Application::Reset();
        Screen::Reset();
    }
    TempDir tmp_;
    // Initialised from tmp_, so it must stay declared after it.
    const fs::path dir_ = tmp_.path();
    LogCapture log_;
};

TEST_F(ApplicationTest, OpenUrlIsRecordedAndHandedOverNeverRun) {
    // This file would appear if a shell ran the link, which tries a semicolon, &&, $() and
    // backticks.
    const fs::path marker = dir_ / "ran";
    const std::string hostile = "https://x.test/?q=1;touch " + marker.string() + " && $(touch " +
                                marker.string() + ") `touch " + marker.string() + "`";
    Application::OpenURL("https://example.test/a");
    std::vector<std::string> handed;
    Application::set_openUrlHandler([&](const std::string& url) { handed.push_back(url); });
    Application::OpenURL(hostile);
    EXPECT_EQ(Application::openedUrls(), (std::vector<std::string>{"https://example.test/a", hostile}));
    EXPECT_EQ(handed, (std::vector<std::string>{hostile}));
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(ApplicationTest, DataFoldersFollowXdgOrHomeAndAreCreated) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str());
        const fs::path expected = dir_ / "xdg" / "Velloran" / "Glimmora";
        EXPECT_EQ(Application::persistentDataPath(), expected.string());
        EXPECT_TRUE(fs::is_directory(expected));
    }
    {
        // A relative XDG path is passed over in favour of HOME/.local/share. With the cache
        // variable unset, the cache goes to HOME/.cache.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", (dir_ / "home").c_str());
        ScopedEnv cache("XDG_CACHE_HOME", nullptr);
        // The new name must show in both paths, so a path kept from the first block would fail
        // here.
        Application::facts().productName = "Other";
        EXPECT_EQ(Application::persistentDataPath(), (dir_ / "home/.local/share/Velloran/Other").string());
        EXPECT_EQ(Application::temporaryCachePath(), (dir_ / "home/.cache/Velloran/Other").string());
        EXPECT_TRUE(fs::is_directory(dir_ / "home/.cache/Velloran/Other"));
    }
    // A path set in the facts wins over the environment and is used as it stands, with no folders
    // appended.
    Application::facts().persistentDataPath = (dir_ / "set" / "here").string();
    EXPECT_EQ(Application::persistentDataPath(), (dir_ / "set" / "here").string());
    EXPECT_TRUE(fs::is_directory(dir_ / "set" / "here"));
    EXPECT_EQ(log_.messages().size(), 0u);
}

TEST_F(ApplicationTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    Application::facts().persistentDataPath = (dir_ / "a").string();
    const std::string id = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    Application::Reset();  // as a new run of the app
    // Reset cleared the folder too, so it is set again before the saved id can be found.
    Application::facts().persistentDataPath = (dir_ / "a").string();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), id);

    // There is no Reset here: an id held in memory must not follow the app into another folder.
    Application::facts().persistentDataPath = (dir_ / "b").string();
    const std::string other = SystemInfo::deviceUniqueIdentifier();
    EXPECT_NE(other, id);

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // id is read. Content that is not a valid id is replaced by a new one.
    std::ofstream(dir_ / "b" / "device-id") << "not an id";
    Application::Reset();
    Application::facts().persistentDataPath = (dir_ / "b").string();
    const std::string replaced = SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, other);
}

TEST_F(ApplicationTest, FactsFocusClipboardAndQuit) {
    EXPECT_EQ(Application::productName(), "Glimmora");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_FALSE(Application::isEditor());
#ifdef NDEBUG
    EXPECT_FALSE(Application::isDebugBuild());
#else
    EXPECT_TRUE(Application::isDebugBuild());
#endif
    std::vector<bool> seen;
    auto id = Application::focusChanged.Subscribe([&](bool f) { seen.push_back(f); });
    // Focus starts as true, so this call changes nothing. Only the first false and the last true
    // are changes, which gives {false, true}.
    Application::set_isFocused(true);
    Application::set_isFocused(false);
    Application::set_isFocused(false);
    Application::set_isFocused(true);
    // The callback refers to the local vector while focusChanged is static, so it must be removed
    // before the test returns.
    Application::focusChanged.Unsubscribe(id);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    Application::set_clipboard("copied");
    EXPECT_EQ(Application::clipboard(), "copied");
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());

    Application::facts().deviceModel = "Pixel 7";
    Application::facts().systemMemorySize = 8192;
    Application::facts().graphicsDeviceName = "PowerVR Rogue GE8320";
    Application::facts().reachability = NetworkReachability::NotReachable;
    EXPECT_EQ(SystemInfo::deviceModel(), "Pixel 7");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 8192);
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "PowerVR Rogue GE8320");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::Reset();  // what a new run of the app sees
    EXPECT_EQ(SystemInfo::deviceModel(), "Headless");
    EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Software Rasterizer");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_EQ(Application::clipboard(), "");
}

TEST_F(ApplicationTest, ScreenSafeAreaIsTheWholeScreenUntilSet) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 1920));
    Screen::SetResolution(720, 1280);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 720, 1280));
    // Once set, the area stops following the resolution and is not scaled: it stays 720 by 1200 on
    // a 1440 by 2560 screen.
    Screen::set_safeArea(Rect(0, 40, 720, 1200));
    Screen::SetResolution(1440, 2560);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 40, 720, 1200));
    // A zero width and a negative dpi are refused with an error each, leaving 1440 and 420 in
    // place.
    Screen::SetResolution(0, 100);
    Screen::set_dpi(-1);
    EXPECT_EQ(Screen::width(), 1440);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    EXPECT_EQ(log_.Count(LogType::Error), 2u);
}

}  // namespace
