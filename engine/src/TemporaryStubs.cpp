// Minimal working versions of runtime parts that are being built alongside (clocks, log, type
// registry, resources, coroutines, stored settings); this file goes once the real ones are in.
#include "TemporaryStubs.h"

#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

namespace engine {

// ---- Time ----
namespace {
// The static Time functions keep their whole state in this one object, so Reset can restore every
// default by assigning a fresh Clock.
struct Clock {
    // The defaults give 50 fixed steps per second (0.02 s each) and cap the real time fed into one
    // frame's scaled delta at a third of a second.
    float time = 0, delta = 0, unscaled = 0, unscaledDelta = 0, scale = 1, fixedDelta = 0.02f, fixedTime = 0,
          maxDelta = 1.0f / 3.0f;
    // Held as a double because it is a long running sum of small steps; a float total loses
    // fractions of a frame as it grows.
    double realtime = 0;
    int frames = 0, targetFps = -1;
    bool inFixed = false;
} clock_;
}  // namespace
float Time::time() {
    // While a fixed step runs, the fixed clock is reported, so code called from both kinds of
    // update can read the same function. deltaTime switches in the same way.
    return clock_.inFixed ? clock_.fixedTime : clock_.time;
}
float Time::deltaTime() {
    return clock_.inFixed ? clock_.fixedDelta : clock_.delta;
}
float Time::unscaledTime() {
    return clock_.unscaled;
}
float Time::unscaledDeltaTime() {
    return clock_.unscaledDelta;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(clock_.realtime);
}
double Time::realtimeSinceStartupAsDouble() {
    return clock_.realtime;
}
float Time::timeScale() {
    return clock_.scale;
}
void Time::set_timeScale(float s) {
    // A negative scale becomes 0: scaled time can stand still but is not made to run backwards.
    clock_.scale = s < 0 ? 0 : s;
}
float Time::fixedDeltaTime() {
    return clock_.fixedDelta;
}
void Time::set_fixedDeltaTime(float s) {
    clock_.fixedDelta = s;
}
float Time::fixedTime() {
    return clock_.fixedTime;
}
float Time::maximumDeltaTime() {
    return clock_.maxDelta;
}
void Time::set_maximumDeltaTime(float c) {
    clock_.maxDelta = c;
}
int Time::frameCount() {
    return clock_.frames;
}
float Time::smoothDeltaTime() {
    return clock_.delta;
}
int Time::targetFrameRate() {
    return clock_.targetFps;
}
void Time::set_targetFrameRate(int f) {
    clock_.targetFps = f;
}
bool Time::inFixedTimeStep() {
    return clock_.inFixed;
}
// Advances the clocks by one frame. The unscaled clocks take realDelta as it is; the scaled one
// takes it capped at maxDelta and then multiplied by scale. With the defaults a 0.5 s hitch adds
// 0.5 to unscaled time but about 0.333 to time; at scale 2 it adds about 0.667.
void Time::BeginFrame(float realDelta) {
    ++clock_.frames;
    clock_.realtime += realDelta;
    clock_.unscaledDelta = realDelta;
    clock_.unscaled += realDelta;
    float d = realDelta < clock_.maxDelta ? realDelta : clock_.maxDelta;
    clock_.delta = d * clock_.scale;
    clock_.time += clock_.delta;
}
// Fixed time moves before the step's code runs, so the first step after a Reset sees 0.02, not 0.
// Pair each call with EndFixedStep, or time() and deltaTime() go on reporting the fixed clock.
void Time::BeginFixedStep() {
    clock_.fixedTime += clock_.fixedDelta;
    clock_.inFixed = true;
}
void Time::EndFixedStep() {
    clock_.inFixed = false;
}
// Settings go back to their defaults too (time scale, fixed step, maximum delta, target frame
// rate), not just the elapsed times.
void Time::Reset() {
    clock_ = Clock{};
}

// ---- Debug ----
Event<const LogMessage&> Debug::onLogMessage;
namespace {
bool echo = true;
// The log calls and failed asserts all end here. The context's name is copied into the message, so
// a listener gets text and no pointer to the object; a null context gives an empty name.
void Emit(LogType t, std::string_view m, const Object* ctx) {
    LogMessage msg{t, std::string(m), ctx ? ctx->name() : std::string()};
    if (echo) std::cerr << msg.text << "\n";
    Debug::onLogMessage.Raise(msg);
}
}  // namespace
void Debug::Log(std::string_view m, const Object* c) {
    Emit(LogType::Log, m, c);
}
void Debug::LogWarning(std::string_view m, const Object* c) {
    Emit(LogType::Warning, m, c);
}
void Debug::LogError(std::string_view m, const Object* c) {
    Emit(LogType::Error, m, c);
}
void Debug::LogException(const std::exception& e, const Object* c) {
    Emit(LogType::Exception, e.what(), c);
}
void Debug::LogException(std::string_view w, const Object* c) {
    Emit(LogType::Exception, w, c);
}
void Debug::Assert(bool cond, std::string_view m) {
    if (!cond) Emit(LogType::Assert, m, nullptr);
}
void Debug::set_echoToStderr(bool on) {
    echo = on;
}
bool Debug::echoToStderr() {
    return echo;
}

// ---- TypeRegistry ----
namespace {
// Built on first use, so registrations made from static initialisers in other files find it in
// whatever order they run, and never deleted, so it outlives static destruction. The unique_ptr
// elements keep each TypeInfo at a fixed address while the vector grows, which the pointers handed
// out below rely on.
std::vector<std::unique_ptr<TypeInfo>>& Types() {
    static auto* v = new std::vector<std::unique_ptr<TypeInfo>>();
    return *v;
}
}  // namespace
Json ReferenceResolver::Write(const Object* obj) const {
    return obj ? Json(obj->name()) : Json();
}
// Appends without looking for an existing entry; if a name or C++ type is registered twice, Find
// returns the earlier one.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Types().push_back(std::make_unique<TypeInfo>(std::move(info)));
    return *Types().back();
}
const TypeInfo* TypeRegistry::Find(std::string_view name) {
    // Two passes, so a full name registered late still wins over a short name registered early.
    // Among equal short names the first registered wins.
    for (auto& t : Types())
        if (t->fullName == name) return t.get();
    for (auto& t : Types())
        if (t->shortName == name) return t.get();
    return nullptr;
}
const TypeInfo* TypeRegistry::Find(std::type_index type) {
    for (auto& t : Types())
        if (t->cppType == type) return t.get();
    return nullptr;
}
std::vector<const TypeInfo*> TypeRegistry::DerivedFrom(const TypeInfo& base) {
    std::vector<const TypeInfo*> out;
    // IsA holds for a type and itself, so base is part of its own result when it is registered.
    for (auto& t : Types())
        if (t->IsA(base)) out.push_back(t.get());
    return out;
}
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& t : Types()) out.push_back(t.get());
    return out;
}
const TypeInfo* TypeInfo::Base() const {
    // Bases are kept as names and looked up on each call, so a base may be registered after the
    // types derived from it. Names that are not registered are passed over.
    for (auto& b : bases)
        if (auto* t = TypeRegistry::Find(b)) return t;
    return nullptr;
}
bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, which works because each registration has one TypeInfo. The
    // search then recurses through all the bases, so the base names must not form a cycle.
    if (this == &other) return true;
    for (auto& b : bases)
        if (auto* t = TypeRegistry::Find(b); t && t->IsA(other)) return true;
    return false;
}
bool TypeInfo::IsA(std::string_view name) const {
    auto* t = TypeRegistry::Find(name);
    return t && IsA(*t);
}
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    // Inherited fields come first, gathered along Base(), so the first registered base is the one
    // that contributes. The pointers lead into each type's own fields and hold only while that
    // container is unchanged.
    if (auto* b = Base()) out = b->AllFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (auto* f : AllFields())
        if (f->name == name || (!f->alias.empty() && f->alias == name)) return f;
    return nullptr;
}
Json TypeRegistry::ToJson(const TypeInfo& type, const void* obj, const ReferenceResolver* refs) {
    Json j = Json::object();
    // Values are keyed by field name alone, so a derived field that repeats an inherited name
    // leaves its own value in the object.
    for (auto* f : type.AllFields())
        if (f->flags & kFieldSerialized) j[f->name] = f->toJson(obj, refs);
    return j;
}
void TypeRegistry::FromJson(const TypeInfo& type, void* obj, const Json& json,
                            const ReferenceResolver* refs) {
    for (auto* f : type.AllFields()) {
        // A key missing from the JSON leaves the field at the value it already has.
        if (!(f->flags & kFieldSerialized) || !json.contains(f->name)) continue;
        // Caught per field, so one value of the wrong kind is logged as type.field and the
        // remaining fields still load.
        try {
            f->fromJson(obj, json[f->name], refs);
        } catch (const std::exception& e) {
            Debug::LogError(type.fullName + "." + f->name + ": " + e.what());
        }
    }
}
void TypeRegistry::CopyFields(const TypeInfo& type, void* dst, const void* src, const ObjectRemap& remap) {
    // The field copies work on untyped pointers, so dst and src must both really be objects of
    // `type`.
    for (auto* f : type.AllFields())
        if (f->flags & kFieldSerialized) f->copy(dst, src, remap);
}

// ---- Resources ----
namespace {
std::string contentRoot_ = GAME_CONTENT_DIR;
// Keyed by the path exactly as injected. LoadText looks here before the disk, so an entry hides a
// file of the same path.
std::map<std::string, std::string> texts_;
// Owns the assets passed to Inject and ObjectRegistryAdopt until UnloadAll. The vector itself is
// never deleted, so leftover assets are not destroyed during static destruction.
std::vector<std::unique_ptr<ScriptableObject>>& Adopted() {
    static auto* v = new std::vector<std::unique_ptr<ScriptableObject>>();
    return *v;
}
}  // namespace
ScriptableObject* Resources::LoadAsset(std::string_view, const TypeInfo*) {
    return nullptr;
}
std::vector<ScriptableObject*> Resources::LoadAllAssets(std::string_view, const TypeInfo*) {
    return {};
}
std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto it = texts_.find(std::string(path));
    if (it != texts_.end()) return it->second;
    std::ifstream in(contentRoot_ + "/" + std::string(path));
    // nullopt means the file could not be opened; a file that is there but empty gives an empty
    // string.
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view) {
    return std::nullopt;
}
std::optional<std::string> Resources::Locate(std::string_view) {
    return std::nullopt;
}
void Resources::set_contentRoot(std::string dir) {
    contentRoot_ = std::move(dir);
}
const std::string& Resources::contentRoot() {
    return contentRoot_;
}
void Resources::Inject(std::string, std::unique_ptr<ScriptableObject> asset) {
    Adopted().push_back(std::move(asset));
}
void Resources::InjectText(std::string path, std::string text) {
    texts_[std::move(path)] = std::move(text);
}
// Destroys the adopted assets, so pointers returned by ObjectRegistryAdopt must not be used
// afterwards. The content root stays as it was.
void Resources::UnloadAll() {
    texts_.clear();
    Adopted().clear();
}
ScriptableObject* ObjectRegistryAdopt(std::unique_ptr<ScriptableObject> asset) {
    Adopted().push_back(std::move(asset));
    // The pointer is borrowed. Growth of the vector moves the unique_ptrs and not the assets, so
    // it stays good until UnloadAll.
    return Adopted().back().get();
}

// ---- Application (only what the loop uses) ----
Event<bool> Application::focusChanged;
Application::Facts& Application::facts() {
    static Facts f;
    return f;
}
std::string Application::persistentDataPath() {
    return facts().persistentDataPath;
}

// ---- Coroutines ----
void CoroutineScheduler::RunFixed() {}
void CoroutineScheduler::RunUpdate() {}
void CoroutineScheduler::RunEndOfFrame() {}
void CoroutineScheduler::StopAllFor(MonoBehaviour*) {}
void CoroutineScheduler::Clear() {}
// The routine is not resumed here, and the caller gets a null handle.
CoroutineHandle MonoBehaviour::StartCoroutine(Routine) {
    return nullptr;
}
void MonoBehaviour::StopCoroutine(const CoroutineHandle&) {}
void MonoBehaviour::StopAllCoroutines() {}
void MonoBehaviour::Invoke(std::string_view, float) {}
void MonoBehaviour::InvokeRepeating(std::string_view, float, float) {}
void MonoBehaviour::CancelInvoke() {}
void MonoBehaviour::CancelInvoke(std::string_view) {}
bool MonoBehaviour::IsInvoking(std::string_view) const {
    return false;
}
void Routine::Resume() {
    // The coroutine must be suspended and not yet finished; resuming one at its final suspend
    // point is undefined behaviour.
    handle_.resume();
}

}  // namespace engine
