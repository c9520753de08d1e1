// Input scripts in JSON, and the recorder and replayer that produce and consume them.
#include "engine/input/InputScript.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "input/InputRuntime.h"
#include "engine/diag/Debug.h"
#include "engine/text/JsonText.h"

namespace engine {

namespace {

// One table serves both directions, writing through NameOf and reading in EventFromJson, so the
// two can't drift apart. Changing a name makes scripts saved with the old one fail to load.
struct TypeName {
    InputEventType type;
    const char* name;
};

constexpr TypeName kTypeNames[] = {
    {InputEventType::PointerDown, "PointerDown"},
    {InputEventType::PointerMove, "PointerMove"},
    {InputEventType::PointerUp, "PointerUp"},
    {InputEventType::TouchBegin, "TouchBegin"},
    {InputEventType::TouchMove, "TouchMove"},
    {InputEventType::TouchEnd, "TouchEnd"},
    {InputEventType::TouchCancel, "TouchCancel"},
    {InputEventType::KeyDown, "KeyDown"},
    {InputEventType::KeyUp, "KeyUp"},
    {InputEventType::Text, "Text"},
};

const char* NameOf(InputEventType type) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return t.name;
    return "";
}

bool IsPointer(InputEventType t) {
    return t == InputEventType::PointerDown || t == InputEventType::PointerMove ||
           t == InputEventType::PointerUp;
}

bool IsTouch(InputEventType t) {
    return t == InputEventType::TouchBegin || t == InputEventType::TouchMove ||
           t == InputEventType::TouchEnd || t == InputEventType::TouchCancel;
}

bool IsKey(InputEventType t) {
    return t == InputEventType::KeyDown || t == InputEventType::KeyUp;
}

// Writes only the fields that the event's type uses, and the conditions here have to match what
// EventFromJson demands. A PointerMove gets no button and a TouchCancel no position, which the
// reader accepts as optional.
Json EventToJson(int frame, const InputEvent& e) {
    Json j = Json::object();
    j["frame"] = frame;
    j["type"] = NameOf(e.type);
    if (IsPointer(e.type) && e.type != InputEventType::PointerMove) j["button"] = e.id;
    if (IsTouch(e.type)) j["finger"] = e.id;
    if (IsPointer(e.type) || (IsTouch(e.type) && e.type != InputEventType::TouchCancel)) {
        j["x"] = e.position.x;
        j["y"] = e.position.y;
    }
    if (IsKey(e.type)) j["key"] = std::string(KeyCodeName(e.key));
    if (e.type == InputEventType::Text) j["text"] = e.text;
    return j;
}

// A frame number of a script, 0 to kMaxFrames; throws std::runtime_error naming `what` otherwise.
int FrameNumber(const Json& value, const std::string& what) {
    // A number with a fraction part, even 3.0, is stored as floating point and refused here.
    if (!value.is_number_integer()) throw std::runtime_error(what + " is not a whole number");
    // The sign is looked at only for values not held as unsigned. Reading a huge unsigned value as
    // int64 could wrap it below zero and report the wrong reason.
    if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) throw std::runtime_error(what + " is negative");
    // Compared in 64 bits before the narrowing to int, as 4294967296 would otherwise turn into
    // frame 0.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(InputScript::kMaxFrames))
        throw std::runtime_error(what + " is past the last frame a script may have (" +
                                 std::to_string(InputScript::kMaxFrames) + ")");
    return value.get<int>();
}

// Throws std::runtime_error with the reason.
InputScript::Entry EventFromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("an event is not an object");
    InputScript::Entry entry;
    // Returns a pointer into j, valid as long as j is. It is null only for an absent optional
    // field; a missing required one throws, so the calls with `true` can be dereferenced at once.
    auto number = [&j](const char* key, bool required) -> const Json* {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) throw std::runtime_error(std::string("an event lacks '") + key + "'");
            return nullptr;
        }
        if (!it->is_number()) throw std::runtime_error(std::string("'") + key + "' is not a number");
        return &*it;
    };
    // Below the last frame: the frame count is one past the last event's frame.
    entry.frame = FrameNumber(*number("frame", true), "an event's 'frame'");
    // FrameNumber lets kMaxFrames itself through because it is a valid count, so an event's frame
    // needs this extra test.
    if (entry.frame == InputScript::kMaxFrames)
        throw std::runtime_error("an event's 'frame' is past the last frame a script may have (" +
                                 std::to_string(InputScript::kMaxFrames) + ")");
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) throw std::runtime_error("an event lacks its 'type'");
    const std::string typeName = type->get<std::string>();
    bool known = false;
    // Names are compared exactly, case included.
    for (const TypeName& t : kTypeNames)
        if (typeName == t.name) entry.event.type = t.type, known = true;
    if (!known) throw std::runtime_error("unknown event type '" + typeName + "'");
    InputEvent& e = entry.event;
    if (IsPointer(e.type) || IsTouch(e.type)) {
        // A cancelled touch may leave out x and y, but if they are there they must still be
        // numbers and are read.
        const bool positioned = e.type != InputEventType::TouchCancel;
        if (const Json* x = number("x", positioned)) e.position.x = x->get<float>();
        if (const Json* y = number("y", positioned)) e.position.y = y->get<float>();
    }
    // An absent button leaves the id that a default event has, which is how a recorded PointerMove
    // reads back.
    if (IsPointer(e.type))
        if (const Json* b = number("button", false)) e.id = b->get<int>();
    if (IsTouch(e.type)) e.id = number("finger", true)->get<int>();
    if (IsKey(e.type)) {
        auto key = j.find("key");
        if (key == j.end() || !key->is_string()) throw std::runtime_error("a key event lacks its 'key'");
        e.key = KeyCodeFromName(key->get<std::string>());
        // KeyCode::None doubles as the failed lookup, so a script can't hold a key event for None.
        if (e.key == KeyCode::None) throw std::runtime_error("unknown key '" + key->get<std::string>() + "'");
    }
    if (e.type == InputEventType::Text) {
        auto text = j.find("text");
        if (text == j.end() || !text->is_string()) throw std::runtime_error("a text event lacks its 'text'");
        e.text = text->get<std::string>();
    }
    return entry;
}

// Callers may pass null when they don't want the reason.
void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}

}  // namespace

// ---- InputScript ------------------------------------------------------------------------------

Json InputScript::ToJson() const {
    Json j = Json::object();
    j["frameCount"] = frameCount;
    // A step that isn't positive is left out, since FromJson refuses such a value but accepts a
    // missing one.
    if (step > 0) j["step"] = step;
    Json list = Json::array();
    for (const Entry& e : events) list.push_back(EventToJson(e.frame, e.event));
    j["events"] = std::move(list);
    return j;
}

// The helpers report problems by throwing, and so does the JSON library; the catch below turns
// both into nullopt and a message. No half-read script gets out.
std::optional<InputScript> InputScript::FromJson(const Json& json, std::string* error) {
    try {
        if (!json.is_object()) throw std::runtime_error("the document is not an object");
        InputScript script;
        auto events = json.find("events");
        if (events == json.end() || !events->is_array()) throw std::runtime_error("'events' is missing");
        for (const Json& e : *events) {
            Entry entry = EventFromJson(e);
            // InputReplayer walks the list with a single index, so frames must not go down.
            // Several events may share a frame: 3, 3, 5 passes, while 3, 2 is refused.
            if (!script.events.empty() && entry.frame < script.events.back().frame)
                throw std::runtime_error("events are out of frame order at frame " +
                                         std::to_string(entry.frame));
            script.events.push_back(std::move(entry));
        }
        auto count = json.find("frameCount");
        if (count != json.end()) {
            script.frameCount = FrameNumber(*count, "'frameCount'");
        }
        if (auto step = json.find("step"); step != json.end()) {
            // Written as !(x > 0) so that a NaN fails as well.
            if (!step->is_number() || !(step->get<double>() > 0) || step->get<double>() > 1)
                throw std::runtime_error("'step' is not a frame step in seconds (above 0, at most 1)");
            script.step = step->get<float>();
        }
        // The count always reaches past the last event: a stated 5 with the last event on frame 9
        // becomes 10. A larger stated count stays, which keeps idle frames at the end of a
        // recording.
        if (!script.events.empty())
            script.frameCount = std::max(script.frameCount, script.events.back().frame + 1);
        return script;
    } catch (const std::exception& ex) {
        SetError(error, ex.what());
        return std::nullopt;
    }
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SetError(error, "can't open " + path);
        return std::nullopt;
    }
    // The overload with an error code doesn't throw when the size can't be read. The limit is
    // checked here, before the whole file is pulled into memory.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError || size > kMaxFileBytes) {
        SetError(error, path + (sizeError ? " has no size that can be read"
                                          : " is " + std::to_string(size) + " bytes, more than a script may be (" +
                                                std::to_string(kMaxFileBytes) + ")"));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    Json json = ParseLimitedJson(text.str(), &why);
    // A failed parse comes back as a discarded value, not as an exception, so it has to be tested
    // before FromJson sees it.
    if (json.is_discarded()) {
        SetError(error, path + " is not JSON within the limits: " + why);
        return std::nullopt;
    }
    std::string reason;
    auto script = FromJson(json, &reason);
    if (!script) SetError(error, path + ": " + reason);
    return script;
}

// Opening truncates, so the former content of the file is gone before the new text is written.
bool InputScript::Save(const std::string& path, std::string* error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << ToJson().dump(2) << '\n';
    if (!out) {
        SetError(error, "can't write " + path);
        return false;
    }
    return true;
}

// ---- InputReplayer ----------------------------------------------------------------------------

InputReplayer::InputReplayer(InputScript script) : script_(std::move(script)) {}

// The engine is given a plain pointer in Start, so it must be taken back before the object goes,
// also when Stop was never called.
InputReplayer::~InputReplayer() {
    Engine::RemoveSystem(this);
}

// Ahead of kInputOrder, so events injected at a frame's start are queued before the input system
// builds that same frame.
int InputReplayer::order() const {
    return input::kReplayOrder;
}

// Rewinds first, so a replayer can be started again and plays the script from frame 0.
void InputReplayer::Start() {
    next_ = 0;
    frame_ = 0;
    playing_ = true;
    input::EnsureInstalled();
    Engine::AddSystem(this);
}

// Keeps next_ and frame_, so finished() still tells how far the replay got.
void InputReplayer::Stop() {
    playing_ = false;
    Engine::RemoveSystem(this);
}

// Running out of events is not enough, as frames without input may follow. With the last event on
// frame 9 and a frameCount of 12, this turns true after the twelfth OnFrameStart. It doesn't end
// the replay: the system stays registered until Stop or destruction.
bool InputReplayer::finished() const {
    return next_ >= script_.events.size() && frame_ >= script_.frameCount;
}

void InputReplayer::OnFrameStart() {
    if (!playing_) return;
    // Takes all events due by now, several per frame if need be. With <= an event whose frame has
    // already passed still goes out instead of blocking those behind it.
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame_) {
        InputEvent event = script_.events[next_++].event;
        // The scale is applied to a copy, so the script keeps its own coordinates and a second
        // replay doesn't scale them twice.
        event.position = Vector2(event.position.x * positionScale_.x, event.position.y * positionScale_.y);
        InputInjector::Inject(event);
    }
    // Counted after the injection, so events of frame 0 go out in the first call.
    ++frame_;
}

// ---- InputRecorder ----------------------------------------------------------------------------

InputRecorder::~InputRecorder() {
    input::RemoveRecorder(this);
}

// Throws away the previous recording, so the script must be taken before starting again.
void InputRecorder::Start() {
    script_ = InputScript();
    recording_ = true;
    input::AddRecorder(this);
}

// The recorded script stays in place after stopping.
void InputRecorder::Stop() {
    recording_ = false;
    input::RemoveRecorder(this);
}

// Stamps the events with the current count and then raises it, once per call even if nothing was
// applied. Calls with 1, 0 and 2 events give the frames 0, 2, 2 and a frameCount of 3. The frames
// therefore never go down, as FromJson requires.
void InputRecorder::OnFrameApplied(const std::vector<InputEvent>& applied) {
    if (!recording_) return;
    for (const InputEvent& e : applied) script_.events.push_back({script_.frameCount, e});
    ++script_.frameCount;
}

}  // namespace engine
