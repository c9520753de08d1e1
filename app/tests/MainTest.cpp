// The game program as a user runs it: a script plays to its end with exit code 0, a script
// that is missing or malformed, or an option that makes no sense, ends it at once with an exit
// code of its own, and the first start's consent is answered as the script or the command line
// says. Progress that cannot be saved (a save made with another key, a data folder in use or not
// writable) is said at the start and at the end, and the exit code tells it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    const std::string stepped = (dir.path() / "stepped.json").string();
    std::ofstream(stepped) << R"({"frameCount": 5, "step": 0.016666668, "events": []})";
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
        {{"--script", stepped, "--step", "0.1"}, 2},  // recorded at 1/60 s a frame
        {{"--frames", "1.5"}, 2},
        {{"--script"}, 2},
        {{"--script", ""}, 2},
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

TEST(GameProgram, AScriptPlaysAtItsOwnStepAndRefusesAnother) {
    engine::testing::TempDir dir;
    const std::string script = (dir.path() / "stepped.json").string();
    std::ofstream(script) << R"({"frameCount": 20, "step": 0.05, "events": []})";
    ChildProcess game(GAME_APP_PROGRAM, {"--script", script, "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(game.HasLine("ran 20 frames (1.00 s of game time)"));
    // The same step given again is fine; another one is refused with the reason.
    ChildProcess same(GAME_APP_PROGRAM, {"--script", script, "--step", "0.05", "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(same.Wait(), 0);
    ChildProcess other(GAME_APP_PROGRAM, {"--script", script, "--step", "0.1", "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(other.Wait(), 2);
    EXPECT_TRUE(other.lines().empty()) << "refused before the game starts";
}

// The recorded scripts keep the step to six decimals ("0.016667"): one recorded at 1/60 s plays at
// exactly 1/60 s, as in the host that recorded it; at the rounded step its moments drift.
TEST(GameProgram, AScriptRecordedAtTheDefaultStepPlaysAtItsExactValue) {
    engine::testing::TempDir dir;
    const std::string script = (dir.path() / "rounded.json").string();
    std::ofstream(script) << R"({"frameCount": 18000, "step": 0.016667, "events": []})";
    ChildProcess game(GAME_APP_PROGRAM, {"--script", script, "--fast", "--quiet"}, IsolatedHome(dir));
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(game.HasLine("ran 18000 frames (300.00 s of game time)"));
}

namespace fs = std::filesystem;

constexpr int kNotSaved = 6;
const std::string kKeyA = "KeyA0123456789abcdefghijklmnopqr";
const std::string kKeyB = "KeyB0123456789abcdefghijklmnopqr";

fs::path DataFolder(const engine::testing::TempDir& dir) {
    return dir.path() / "data" / "Velloran" / "Glimmora";
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Played {
    int exitCode = -1;
    std::vector<std::string> lines;
    bool Has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    std::string Last() const { return lines.empty() ? std::string() : lines.back(); }
};

// A few frames of play on the isolated home, with the given changes to the environment.
Played PlayBriefly(const engine::testing::TempDir& dir, std::vector<std::string> environment) {
    const std::string script = (dir.path() / "short.json").string();
    if (!fs::exists(script)) std::ofstream(script) << R"({"frameCount": 5, "events": []})";
    // The given entries win over the isolated home's.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (const std::string& entry : IsolatedHome(dir))
        if (std::none_of(environment.begin(), environment.end(),
                         [&](const std::string& given) { return nameOf(given) == nameOf(entry); }))
            env.push_back(entry);
    env.insert(env.end(), environment.begin(), environment.end());
    ChildProcess game(GAME_APP_PROGRAM, {"--script", script, "--fast", "--quiet"}, env);
    Played run;
    run.exitCode = game.Wait();
    run.lines = game.lines();
    return run;
}

// The right key reads the save and writes it; another key, or one that is not a key at all,
// finds values it cannot decrypt: the run says so first, plays without saving, leaves the file
// as it was and ends with "not saved" and an exit code of its own. The right key still reads it.
TEST(GameProgram, ASaveMadeWithAnotherKeyIsLeftUntouched) {
    engine::testing::TempDir dir;
    const Played first = PlayBriefly(dir, {"GAME_PREFS_KEY=" + kKeyA});
    ASSERT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.Last(), "[    5] saved");
    const fs::path file = DataFolder(dir) / "PlayerPrefs.sqlite";
    const std::string saved = Bytes(file);
    ASSERT_FALSE(saved.empty());

    for (const std::string& key : {kKeyB, std::string("Sh0rtKey")}) {
        SCOPED_TRACE(key);
        const Played other = PlayBriefly(dir, {"GAME_PREFS_KEY=" + key});
        EXPECT_EQ(other.exitCode, kNotSaved);
        EXPECT_TRUE(other.Has("] playing without saving: ")) << other.Last();
        EXPECT_TRUE(other.Has(key == kKeyB ? "cannot be decrypted with this preferences key (GAME_PREFS_KEY)"
                                           : "GAME_PREFS_KEY must be exactly 32 letters and digits"));
        EXPECT_EQ(other.Last().rfind("[    5] not saved: ", 0), 0u) << other.Last();
        EXPECT_FALSE(other.Has(key)) << "the key is never shown";
        EXPECT_TRUE(Bytes(file) == saved) << "the save was written";
    }
    const Played again = PlayBriefly(dir, {"GAME_PREFS_KEY=" + kKeyA});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_FALSE(again.Has("playing without saving"));
    EXPECT_EQ(again.Last(), "[    5] saved");
}

// While one run plays, a second run on the same data folder finds it in use: it plays without
// writing and says so; the first one saves when it ends.
TEST(GameProgram, ASecondRunOnTheSameDataFolderFindsItInUse) {
    engine::testing::TempDir dir;
    std::vector<std::string> env = IsolatedHome(dir);
    env.push_back("GAME_PREFS_KEY=" + kKeyA);
    ChildProcess first(GAME_APP_PROGRAM, {"--quiet"}, env);
    // The first run holds the folder from its start, before its first scene loads.
    ASSERT_EQ(first.WaitFor("[    0] island loaded"), "GrassLand") << "the first run never started";

    const Played second = PlayBriefly(dir, {"GAME_PREFS_KEY=" + kKeyA});
    EXPECT_EQ(second.exitCode, kNotSaved);
    EXPECT_TRUE(second.Has("] playing without saving: the data folder '" + DataFolder(dir).string() +
                           "' is in use by another run of the game"));
    EXPECT_EQ(second.Last().rfind("[    5] not saved: ", 0), 0u) << second.Last();

    EXPECT_EQ(first.Stop(), 0);
    const std::vector<std::string> lines = first.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().ends_with("] saved")) << lines.back();
}

// A save that can be read but not written is read, and the run plays without saving, saying so.
TEST(GameProgram, ASaveThatCannotBeWrittenIsReadAndLeftAsItWas) {
    engine::testing::TempDir dir;
    ASSERT_EQ(PlayBriefly(dir, {"GAME_PREFS_KEY=" + kKeyA}).exitCode, 0);
    const fs::path file = DataFolder(dir) / "PlayerPrefs.sqlite";
    const std::string saved = Bytes(file);
    // Its journal cannot be made (a read-only folder does the same for a user other than root).
    fs::create_directory(file.string() + "-wal");
    const Played run = PlayBriefly(dir, {"GAME_PREFS_KEY=" + kKeyA});
    EXPECT_EQ(run.exitCode, kNotSaved);
    EXPECT_TRUE(run.Has("] playing without saving: the settings file '" + file.string() + "' cannot be written"));
    EXPECT_EQ(run.Last().rfind("[    5] not saved: ", 0), 0u) << run.Last();
    EXPECT_TRUE(Bytes(file) == saved);
}

// Without HOME and XDG_DATA_HOME progress goes to the temporary folder, and the run says so once.
TEST(GameProgram, WithoutAHomeTheRunSaysWhereProgressGoes) {
    engine::testing::TempDir dir;
    const fs::path temporary = dir.path() / "tmp";
    fs::create_directories(temporary);
    const Played run = PlayBriefly(dir, {"HOME", "XDG_DATA_HOME", "TMPDIR=" + temporary.string(),
                                      "GAME_PREFS_KEY=" + kKeyA});
    EXPECT_EQ(run.exitCode, 0);
    const std::string line = "progress is kept in " + (temporary / "Velloran" / "Glimmora").string() +
                             ", a temporary folder: neither HOME nor XDG_DATA_HOME is set";
    EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1)
        << run.Last();
    EXPECT_TRUE(fs::exists(temporary / "Velloran" / "Glimmora" / "PlayerPrefs.sqlite"));
}

#if !GAME_BUILD_HAS_PREFS_KEY
// A build without a key of its own uses the user's key, made once in the user's configuration
// folder and readable by the owner only: every later run (of any build folder) reads the save.
TEST(GameProgram, ABuildWithoutAKeyUsesTheUsersOwnKey) {
    engine::testing::TempDir dir;
    for (int run = 0; run < 2; ++run) {
        const Played played = PlayBriefly(dir, {"GAME_PREFS_KEY"});
        EXPECT_EQ(played.exitCode, 0) << played.Last();
        EXPECT_FALSE(played.Has("playing without saving"));
    }
    const fs::path key = dir.path() / "config" / "Velloran" / "Glimmora" / "prefs-key";
    ASSERT_TRUE(fs::exists(key));
    EXPECT_EQ(fs::status(key).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}
#endif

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
