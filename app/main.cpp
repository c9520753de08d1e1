// The game: starts the host and plays, headless or (--window) in a window on the desktop. With
// --script it plays a recorded input script at a fixed frame step, printing the game's events as
// they happen, and quits at its end (or, with --keep-running, plays on at the frame rate until
// Ctrl-C or the window is closed). Without a script it plays until stopped or for --frames frames;
// in a window the person plays with the mouse (touch), the wheel (pinch) and Escape (back).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/host/GameHost.h"
#include "engine/platform/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ScreenFrame.h"
#include "engine/storage/Resources.h"
#include "engine/text/JsonText.h"
#include "engine/ui/UIPainter.h"
#include "window/TtfTextRasterizer.h"
#include "window/WindowHost.h"

namespace {

namespace fs = std::filesystem;

std::atomic<bool> stopRequested{false};

// The run played, but its progress was not saved (the last line says why).
constexpr int kNotSaved = 6;

void OnSignal(int) {
    stopRequested = true;
}

struct Options {
    std::string script;       // a file, or a name under content/scripts
    float step = 1.0f / 60.0f;
    bool stepGiven = false;   // --step was given
    long frames = -1;         // without a script: -1 plays until stopped
    bool paced = true;        // wait between frames to keep the frame rate
    bool quiet = false;       // no engine log; the event lines still print
    bool keepRunning = false; // after the script, play on until stopped
    bool listScripts = false;
    std::string consent = "accept";  // the answer on the consent screen when the script gives none
    bool window = false;      // show the game in a window
    int width = 540;          // the window's size in pixels
    int height = 960;
};

void PrintUsage() {
    std::puts(
        "usage: game_app [options]\n"
        "  --script NAME    play an input script: a file, or a name under content/scripts\n"
        "                   (\"event-road-win\" or \"event-road-win.json\"); quits at its end\n"
        "  --step SECONDS   the fixed frame step (default 0.016667, 60 frames a second); a\n"
        "                   script plays at the step it was recorded at, and no other\n"
        "  --frames N       play N frames (after the script, with --keep-running: N more)\n"
        "  --fast           do not wait between frames (a script plays at once)\n"
        "  --quiet          no engine log; the game's event lines still print\n"
        "  --keep-running   after the script, play on at the frame rate until Ctrl-C\n"
        "  --list-scripts   list the scripts under content/scripts\n"
        "  --consent ANSWER the player's answer when the first start asks for consent: accept\n"
        "                   (default) or refuse; a script's own \"consent\" answer wins\n"
        "  --window         show the game in a window (needs a display); the mouse is the finger,\n"
        "                   the wheel pinches, Escape is back; closing the window saves and quits\n"
        "  --headless       no window (the default)\n"
        "  --size WxH       the window's size in pixels (default 540x960)\n"
        "  --help           this text\n"
        "A script always plays at its own fixed step; the same script gives the same events.\n"
        "The last line is \"saved\", or \"not saved: <reason>\" with exit code 6 when the\n"
        "progress did not reach the data folder (in use by another run, read-only, or saved with\n"
        "another preferences key, which is then left untouched).\n"
        "Environment: KORRIN_PROD_URL (and KORRIN_TEST_URL, KORRIN_DEV_URL) name the player\n"
        "platform; KORRIN_CA_FILE a PEM file of the authority it is trusted by.");
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && end != text && *end == '\0';
}

// 0: go on; otherwise the exit code.
int ParseArgs(int argc, char** argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        double number = 0;
        if (arg == "--script" && hasValue) {
            out.script = argv[++i];
            if (out.script.empty()) {
                std::fprintf(stderr, "game_app: --script needs the name of a script (see --list-scripts)\n");
                return 2;
            }
        } else if (arg == "--step" && hasValue) {
            if (!ParseNumber(argv[++i], number) || !(number > 0) || number > 1) {
                std::fprintf(stderr, "game_app: --step needs seconds above 0 and at most 1\n");
                return 2;
            }
            out.step = static_cast<float>(number);
            out.stepGiven = true;
        } else if (arg == "--frames" && hasValue) {
            if (!ParseNumber(argv[++i], number) || number < 0 || number != static_cast<double>(static_cast<long>(number))) {
                std::fprintf(stderr, "game_app: --frames needs a whole number >= 0\n");
                return 2;
            }
            out.frames = static_cast<long>(number);
        } else if (arg == "--consent" && hasValue) {
            out.consent = argv[++i];
            if (out.consent != "accept" && out.consent != "refuse") {
                std::fprintf(stderr, "game_app: --consent needs accept or refuse\n");
                return 2;
            }
        } else if (arg == "--fast") {
            out.paced = false;
        } else if (arg == "--quiet") {
            out.quiet = true;
        } else if (arg == "--keep-running") {
            out.keepRunning = true;
        } else if (arg == "--list-scripts") {
            out.listScripts = true;
        } else if (arg == "--window") {
            out.window = true;
        } else if (arg == "--headless") {
            out.window = false;
        } else if (arg == "--size" && hasValue) {
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(argv[++i], "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "game_app: --size needs WIDTHxHEIGHT, each 64 to 8192 pixels\n");
                return 2;
            }
            out.width = w;
            out.height = h;
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return -1;
        } else {
            std::fprintf(stderr, "game_app: unknown or incomplete argument '%s'\n", arg.c_str());
            PrintUsage();
            return 2;
        }
    }
    return 0;
}

fs::path ScriptsFolder() {
    return fs::path(engine::Resources::contentRoot()) / "scripts";
}

std::vector<std::string> ScriptNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(ScriptsFolder(), error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A file as given, else a name under content/scripts (with or without ".json").
std::string ResolveScript(const std::string& script) {
    std::error_code error;
    if (fs::is_regular_file(script, error)) return script;
    // Only a plain name reaches into the scripts folder.
    if (script.find('/') != std::string::npos || script.find("..") != std::string::npos) return {};
    for (const std::string& candidate : {script, script + ".json"}) {
        const fs::path path = ScriptsFolder() / candidate;
        if (fs::is_regular_file(path, error)) return path.string();
    }
    return {};
}

// The window, when the game shows one: between frames it shows the last one and reads what the
// person did for the next; closing it stops the game as Ctrl-C does. Play that keeps the frame
// rate and fell behind it (a frame drawn at a large screen can take longer than a frame step)
// plays the next frame undrawn, at least every kMaxUndrawnFrames-th one drawn: game time keeps to
// real time and the window shows as many of the frames as the machine draws.
struct Display {
    static constexpr int kMaxUndrawnFrames = 8;
    engine::window::WindowHost* window = nullptr;
    int undrawn = 0;
    void BetweenFrames(bool behind = false) {
        if (!window) return;
        // An undrawn frame leaves the picture before it in the window.
        if (engine::ScreenFrame::enabled()) window->Present();
        if (!window->PumpEvents()) stopRequested = true;
        const bool draw = !behind || ++undrawn >= kMaxUndrawnFrames;
        if (draw) undrawn = 0;
        engine::ScreenFrame::SetEnabled(draw);
    }
};

// Plays frames at the frame rate (or as fast as possible) until stopped, the game quits or
// `frames` have run (-1: no limit).
void PlayOn(GameHost& host, long frames, bool paced, Display& display) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(host.step()));
    auto next = clock::now();
    bool behind = false;
    for (long i = 0; (frames < 0 || i < frames) && !stopRequested && !engine::Application::quitRequested(); ++i) {
        display.BetweenFrames(behind);
        if (stopRequested) break;
        host.Step();
        if (paced) {
            next += period;
            // A frame that took longer than its period does not make the next ones hurry.
            const auto now = clock::now();
            behind = next < now;
            if (behind) next = now;
            std::this_thread::sleep_until(next);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int code = ParseArgs(argc, argv, options); code != 0) return code < 0 ? 0 : code;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    if (options.listScripts) {
        for (const std::string& name : ScriptNames()) std::puts(name.c_str());
        return 0;
    }

    engine::InputScript script;
    if (!options.script.empty()) {
        const std::string path = ResolveScript(options.script);
        if (path.empty()) {
            std::fprintf(stderr, "game_app: no script '%s' (see --list-scripts)\n", options.script.c_str());
            return 3;
        }
        std::string error;
        auto loaded = engine::InputScript::Load(path, &error);
        if (!loaded) {
            std::fprintf(stderr, "game_app: the script '%s' cannot be played: %s\n", path.c_str(), error.c_str());
            return 4;
        }
        script = std::move(*loaded);
        // The same input at another step lands at other moments and plays another road.
        if (script.step > 0) {
            if (options.stepGiven && !engine::InputScript::SameStep(script.step, options.step)) {
                std::fprintf(stderr,
                             "game_app: the script '%s' was recorded at a frame step of %g s and plays only at it; "
                             "leave out --step %g\n",
                             options.script.c_str(), static_cast<double>(script.step), static_cast<double>(options.step));
                return 2;
            }
            // The file keeps the step to six decimals: a script recorded at the step given (or the
            // default 1/60 s) plays at that exact step, not at its rounded form, whose small
            // difference adds up over the frames and moves the game's moments.
            if (!engine::InputScript::SameStep(script.step, options.step)) options.step = script.step;
        }
        // A script may carry the player's consent answer beside its input.
        // (The file was read within the script's limits just above.)
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const engine::Json document = engine::ParseLimitedJson(text);
        if (document.is_object() && document.contains("consent")) {
            const engine::Json& answer = document["consent"];
            if (answer == "accept" || answer == "refuse") {
                options.consent = answer.get<std::string>();
            } else {
                std::fprintf(stderr, "game_app: the script's \"consent\" must be \"accept\" or \"refuse\"\n");
                return 4;
            }
        }
    }

    // The window opens before the engine starts, so the first frame already has its size.
    std::unique_ptr<engine::window::WindowHost> window;
    std::unique_ptr<engine::window::TtfTextRasterizer> fonts;
    if (options.window) {
        engine::window::WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        window = std::make_unique<engine::window::WindowHost>(windowOptions);
        std::string error;
        if (!window->Open(&error)) {
            std::fprintf(stderr, "game_app: %s (play headless without --window)\n", error.c_str());
            return 6;
        }
        fonts = std::make_unique<engine::window::TtfTextRasterizer>();
        engine::UIPainter::SetTextRasterizer(fonts.get());
        // A script plays on the screen it was recorded on, as it does headless (a stick's reach
        // and the game's other measures in screen pixels would play another road on the window's
        // size); the window shows that screen scaled to its own size.
        if (!options.script.empty()) window->PinScreen(GameHost::kScriptScreenWidth, GameHost::kScriptScreenHeight);
    }
    Display display{window.get()};

    GameHostOptions hostOptions;
    hostOptions.persistentPrefs = true;
    hostOptions.step = options.step;
    hostOptions.echoEngineLog = !options.quiet;
    hostOptions.acceptConsent = options.consent == "accept";
    hostOptions.drawScreen = options.window;
    if (window) {
        hostOptions.screenWidth = window->screenWidth();
        hostOptions.screenHeight = window->screenHeight();
    }
    GameHost host(hostOptions);
    std::printf("%s %s %s\n", engine::Application::productName().c_str(), engine::Application::version().c_str(),
                window ? "in a window" : "on the headless engine");
    std::fflush(stdout);
    if (!host.Start()) return 5;

    int exitCode = 0;
    if (!options.script.empty()) {
        // The script plays at its own pace: paced, a frame takes a frame step of real time too.
        const auto started = std::chrono::steady_clock::now();
        const long ran = host.RunScript(script, [&] {
            if (options.paced) {
                const auto due = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(static_cast<double>(host.frame()) * host.step()));
                // More than a frame late: the script keeps its pace by leaving the next picture out.
                const bool behind = std::chrono::steady_clock::now() > due + std::chrono::duration<double>(host.step());
                display.BetweenFrames(behind);
                std::this_thread::sleep_until(due);
            } else {
                display.BetweenFrames();
            }
            return stopRequested.load();
        });
        const bool complete = ran >= script.frameCount;
        std::printf("script %s: %ld of %d frames\n", complete ? "played to its end" : "stopped", ran, script.frameCount);
        if (!complete) exitCode = 1;
        if (options.keepRunning && !stopRequested) {
            // The person plays on: the screen follows the window again.
            if (window) window->PinScreen(0, 0);
            PlayOn(host, options.frames, true, display);
        }
    } else {
        PlayOn(host, options.frames, options.paced, display);
    }
    std::printf("ran %ld frames (%.2f s of game time)\n", host.frame(), static_cast<double>(host.frame()) * host.step());
    host.Shutdown();
    // Progress that did not reach the file ends the run with an exit code of its own.
    if (!host.saved() && exitCode == 0) exitCode = kNotSaved;
    engine::UIPainter::SetTextRasterizer(nullptr);
    return exitCode;
}
