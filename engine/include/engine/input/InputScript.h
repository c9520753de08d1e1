// Recorded input: an InputScript is the list of input events of a play session, each with the
// frame (counted from the start of the recording) at which it took effect. InputRecorder captures
// what the frame loop applies; InputReplayer feeds a script back frame by frame, so the same
// session replays identically. Both are owned by whoever starts them (the host, a test) and run
// on the main thread with the frame loop.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

struct InputScript {
    struct Entry {
        int frame = 0;
        InputEvent event;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    static constexpr int kMaxFrames = 10'000'000;                 // about 46 hours at 60 frames a second
    static constexpr std::size_t kMaxFileBytes = 16u << 20;       // what Load reads at most

    std::vector<Entry> events;  // in frame order
    int frameCount = 0;         // frames the recording lasted
    // Seconds of game time per frame it was recorded at; 0 when not stored. A script replays as
    // recorded only at that step.
    float step = 0;

    // The step of a run and a script's agree (to a microsecond, so a step written as text agrees).
    static bool SameStep(float a, float b) { return std::fabs(a - b) <= 1e-6f; }

    // {"frameCount": n, "step": 0.016667, "events": [{"frame": 0, "type": "PointerDown", "button": 0, "x": .., "y": ..},
    //  {"frame": 2, "type": "KeyDown", "key": "Space"}, {"type": "TouchBegin", "finger": 1, ...},
    //  {"type": "Text", "text": "abc"}]}
    Json ToJson() const;
    // nullopt (and the reason in `error`) for a document that is not such a script; events out
    // of frame order, and frames that are not whole numbers below kMaxFrames, are errors too,
    // since they could not replay as recorded. Load also refuses a file past kMaxFileBytes.
    static std::optional<InputScript> FromJson(const Json& json, std::string* error = nullptr);
    static std::optional<InputScript> Load(const std::string& path, std::string* error = nullptr);
    bool Save(const std::string& path, std::string* error = nullptr) const;

    friend bool operator==(const InputScript&, const InputScript&) = default;
};

// Feeds a script: its k-th frame start after Start injects the events of frame k, before the
// input state of that frame is built.
class InputReplayer : public EngineSystem {
public:
    explicit InputReplayer(InputScript script);
    ~InputReplayer() override;
    InputReplayer(const InputReplayer&) = delete;
    InputReplayer& operator=(const InputReplayer&) = delete;

    void Start();  // from the next frame on
    void Stop();
    bool playing() const { return playing_; }
    // Every frame of the script has been fed.
    bool finished() const;
    int frame() const { return frame_; }
    // Positions are fed multiplied by this (a script recorded on a screen of another size).
    void set_positionScale(Vector2 scale) { positionScale_ = scale; }

    int order() const override;
    void OnFrameStart() override;

private:
    InputScript script_;
    size_t next_ = 0;
    int frame_ = 0;
    bool playing_ = false;
    Vector2 positionScale_{1.0f, 1.0f};
};

// Captures every event the frame loop applies while recording, stamped with its frame.
class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Start();  // clears an earlier recording
    void Stop();
    bool recording() const { return recording_; }
    const InputScript& script() const { return script_; }

    // Called by the input runtime at each frame start with the events it applied.
    void OnFrameApplied(const std::vector<InputEvent>& applied);

private:
    InputScript script_;
    bool recording_ = false;
};

}  // namespace engine
