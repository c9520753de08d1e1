/*
 * Runs actions after a delay, once or repeatedly, by the real-time clock. The static calls reach a
 * single host component, created on demand, and Add puts new entries in pending_. Each Update
 * moves those into active_, runs the ones that are due and drops the finished ones. Cancelling and
 * adding repeats only change an entry's repeatsLeft, which Update acts on.
 */
#include "foundation/scheduling/DelayedInvoker.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/diag/GuardedCall.h"
#include "engine/time/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER(DelayedInvoker, "DelayedInvoker", engine::MonoBehaviour) {}

namespace {

// Empty until GetInstance creates the host. The entries live in the component, so a new host
// starts with none.
engine::Ref<DelayedInvoker> host;

std::string NewUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1)
        throw std::runtime_error("DelayedInvoker: the system's random source failed");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    // 32 hexadecimal digits, 4 dashes and the closing null make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return text;
}

}  // namespace

DelayedInvoker* DelayedInvoker::GetInstance() {
    if (!host) {
        engine::GameObject* object = engine::GameObject::Create("_TessavalInvoker");
        host = object->AddComponent<DelayedInvoker>();
    }
    return host.get();
}

// The delay is both the wait before the first run and the interval between runs. At clock reading
// 12.0 a delay of 1.5 makes the entry due at 13.5. With repeats of 0 or less the action never
// runs, and the next Update drops the entry.
void DelayedInvoker::Add(Action action, float delay, std::string id, int32_t repeats) {
    DelayedInvoker* self = GetInstance();
    Entry entry;
    entry.action = std::move(action);
    entry.id = std::move(id);
    entry.interval = delay;
    entry.repeatsLeft = repeats;
    // Before the first frame has advanced the game clock the delay is taken as an absolute
    // reading of the real-time clock.
    entry.dueTime = engine::Time::time() == 0.0f ? static_cast<double>(delay)
                                                 : engine::Time::realtimeSinceStartupAsDouble() + delay;
    self->pending_.push_back(std::move(entry));
}

void DelayedInvoker::Schedule(Action action, float delaySeconds, std::string id) {
    Add(std::move(action), delaySeconds, std::move(id), 1);
}

void DelayedInvoker::ScheduleRepeating(Action action, float intervalSeconds, int32_t repeats,
                                       std::string id) {
    Add(std::move(action), intervalSeconds, std::move(id), repeats);
}

DelayedInvoker::Handle DelayedInvoker::ScheduleWithHandle(Action action, float intervalSeconds,
                                                          int32_t repeats) {
    // Handle and entry share this id, which is all that links them. If the random source fails,
    // the throw comes before anything is queued.
    Handle handle{NewUuid()};
    Add(std::move(action), intervalSeconds, handle.id, repeats);
    return handle;
}

bool DelayedInvoker::Cancel(std::string_view id) {
    bool matched = false;
    for (Entry& entry : GetInstance()->active_)
        if (entry.id == id) {
            // Marked, not erased, because an action may cancel while Update is walking active_;
            // erasing would shift the entries under it. Every active entry with this id is marked.
            entry.repeatsLeft = 0;
            matched = true;
        }
    return matched;
}

bool DelayedInvoker::IsScheduled(std::string_view id) {
    const auto& active = GetInstance()->active_;
    return std::any_of(active.begin(), active.end(), [&](const Entry& entry) { return entry.id == id; });
}

// An entry with 2 runs left and a count of 3 has 5 to go. An action may extend its own last run,
// since Update subtracts that run only after the action returns.
void DelayedInvoker::AddRepeats(std::string_view id, int32_t count) {
    for (Entry& entry : GetInstance()->active_)
        if (entry.id == id) entry.repeatsLeft += count;
}

void DelayedInvoker::CancelAll() {
    for (Entry& entry : GetInstance()->active_) entry.repeatsLeft = 0;
}

// The qualified name is needed: a plain Cancel here would find this member, not the static one
// that takes an id.
void DelayedInvoker::Handle::Cancel() const {
    DelayedInvoker::Cancel(id);
}
bool DelayedInvoker::Handle::IsScheduled() const {
    return DelayedInvoker::IsScheduled(id);
}
void DelayedInvoker::Handle::AddRepeats(int32_t count) const {
    DelayedInvoker::AddRepeats(id, count);
}

void DelayedInvoker::Start() {
    // Keeps the host, and the entries waiting in it, when another scene loads.
    engine::Object::DontDestroyOnLoad(gameObject());
}

void DelayedInvoker::Update() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Subtracted as doubles and only then narrowed, so the small difference stays exact enough
    // after a long run.
    realDeltaTime = static_cast<float>(now - lastRealTime);
    lastRealTime = now;

    // Entries an action adds during the walk wait here until the next Update, even with a delay of
    // 0.
    if (!pending_.empty()) {
        active_.insert(active_.end(), std::make_move_iterator(pending_.begin()),
                       std::make_move_iterator(pending_.end()));
        pending_.clear();
    }

    // Actions add only to pending_, so active_ keeps its size and places during the walk.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        // The clock is read again for each entry, so time spent in earlier actions can make a
        // later one due in the same pass.
        if (active_[i].dueTime > engine::Time::realtimeSinceStartupAsDouble()) continue;
        // A throwing action counts as a run: it is logged, the others go on, and a repeating
        // entry waits its interval as usual.
        if (active_[i].repeatsLeft >= 1 && active_[i].action)
            engine::GuardedCall(this, active_[i].action);
        Entry& entry = active_[i];
        entry.repeatsLeft -= 1;
        // The next run is timed from now, not from the old due time: with an interval of 1, a run
        // ending at 5.2 is next due at 6.2. After a long stall the entry runs once and does not
        // catch up on missed runs.
        if (entry.repeatsLeft >= 1)
            entry.dueTime = engine::Time::realtimeSinceStartupAsDouble() + entry.interval;
    }
    std::erase_if(active_, [](const Entry& entry) { return entry.repeatsLeft <= 0; });
}
