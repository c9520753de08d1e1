// The game program as a user runs it: a script plays to its end with exit code 0, a script
// that is missing or malformed, or an option that makes no sense, ends it at once with an exit
// code of its own, and the first start's consent is answered as the script or the command line
// says.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace {

std::vector<std::string> IsolatedHome(const engine::testing::TempDir& dir) {
    return {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir.path() / "data").string(),
            "XDG_CONFIG_HOME=" + (dir.path() / "config").string()};
}

TEST(GameProgram, RefusesWhatItCannotPlay) {
    engine::testing::TempDir dir;
    const std::string malformed = (dir.path() / "broken.json").string();
    std::ofstream(malformed) << R"({"frameCount": 10, "events": [{"frame": 5, "type": "KeyDown", "key": "Space"},
                                   {"frame": 2, "type": "KeyUp", "key": "Space"}]})";
    const std::string notJson = (dir.path() / "notjson.json").string();
    std::ofstream(notJson) << "frames: 10";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {{"--script", "no-such-script"}, 3},
        {{"--script", "../scripts/no-such-script"}, 3},
        {{"--script", malformed}, 4},  // events out of frame order
        {{"--script", notJson}, 4},
        {{"--step", "0"}, 2},
        {{"--frames", "1.5"}, 2},
        {{"--script"}, 2},
        {{"--bogus"}, 2},
        {{"--consent", "maybe"}, 2},
    };
    for (const Case& c : cases) {
        ChildProcess game(GAME_APP_PROGRAM, c.arguments, IsolatedHome(dir));
        EXPECT_EQ(game.Wait(), c.exitCode) << c.arguments.front() << " " << c.arguments.back();
    }
}

TEST(GameProgram, PlaysAScriptToItsEndAndSaves) {
    engine::testing::TempDir dir;
    const std::string script = (dir.path() / "short.json").string();
    std::ofstream(script) << R"({"frameCount": 5, "events": [{"frame": 1, "type": "KeyDown", "key": "Space"}]})";
    ChildProcess game(GAME_APP_PROGRAM, {"--script", script, "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(game.HasLine("script played to its end: 5 of 5 frames"));
    EXPECT_TRUE(game.HasLine("[    5] saved"));
}

// The first start asks for consent: the script's answer wins over the command line's default, and
// the next start on the same data asks no more.
TEST(GameProgram, AnswersTheFirstStartsConsentFromTheScriptOrTheCommandLine) {
    engine::testing::TempDir dir;
    const std::string script = (dir.path() / "refuse.json").string();
    std::ofstream(script) << R"({"frameCount": 3, "events": [], "consent": "refuse"})";
    ChildProcess first(GAME_APP_PROGRAM, {"--script", script, "--fast", "--quiet", "--consent", "accept"},
                       IsolatedHome(dir));
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_TRUE(first.HasLine("[    0] consent asked: privacy choices (first start)"));
    EXPECT_TRUE(first.HasLine("[    1] consent answered: refuse all"));
    EXPECT_TRUE(first.HasLine("[    1] consent applied: Legal (0 granted, 5 denied)"));

    ChildProcess second(GAME_APP_PROGRAM, {"--frames", "3", "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_FALSE(second.HasLine("[    0] consent asked: privacy choices (first start)"));
    EXPECT_TRUE(second.HasLine("[    1] consent applied: Legal (0 granted, 5 denied)"));
}

}  // namespace
