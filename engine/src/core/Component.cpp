// Components, behaviours and the message table of a MonoBehaviour (SendMessage, Invoke).
#include "engine/core/Component.h"

#include <mutex>

#include "core/LifecycleDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER(Component, "Engine.Component", Object) {
    type.Abstract();
}
ENGINE_REGISTER(Behaviour, "Engine.Behaviour", Component) {
    type.Abstract();
}
ENGINE_REGISTER(MonoBehaviour, "Engine.MonoBehaviour", Behaviour) {
    type.Abstract();
}

// ---- component pools --------------------------------------------------------------------------
//
// Blocks of one size class are cut from cache-line aligned slabs and handed out in address order,
// so components made one after another sit side by side. Freed blocks are reused (never returned
// to the system); sizes above the largest class use the plain heap.

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer each component gets its own heap block, since a recycled pool block
// would hide a use after free from it.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
// Both the size step and the slab alignment: block sizes are multiples of 64 from an aligned
// start, so each block begins on a 64-byte boundary.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kLargestPooled = 2048;
constexpr std::size_t kBlocksPerSlab = 64;

// Lives inside the free block itself, so the list needs no memory of its own and a released
// component's first bytes are overwritten.
struct FreeBlock {
    FreeBlock* next;
};

struct ComponentPools {
    std::mutex lock;
    // One list per size class: 2048 / 64 gives 32, with index 0 for sizes up to 64 and index 31
    // for 1985 to 2048.
    FreeBlock* free[kLargestPooled / kGranule] = {};
};

ComponentPools& Pools() {
    static ComponentPools* pools = new ComponentPools();  // outlives every component
    return *pools;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!kPooled || size > kLargestPooled) return ::operator new(size);
    // Rounds up to a class: 64 bytes give 127 / 64 - 1 = 0, while 65 give 128 / 64 - 1 = 1 and so
    // a 128-byte block. operator delete must keep the same formula, or a block returns to the
    // wrong list.
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    const std::size_t bytes = (cls + 1) * kGranule;
    ComponentPools& pools = Pools();
    std::lock_guard guard(pools.lock);
    if (!pools.free[cls]) {
        auto* slab = static_cast<char*>(::operator new(bytes* kBlocksPerSlab, std::align_val_t(kGranule)));
        // Pushed from the last block to the first, so the lowest address ends on top of the list
        // and is handed out first.
        for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(slab + i * bytes);
            block->next = pools.free[cls];
            pools.free[cls] = block;
        }
    }
    FreeBlock* block = pools.free[cls];
    pools.free[cls] = block->next;
    return block;
}

// size must be the one operator new received, as it alone tells pool from heap and picks the list.
// Deleting through a base pointer therefore depends on a virtual destructor.
void Component::operator delete(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t cls = (size + kGranule - 1) / kGranule - 1;
    ComponentPools& pools = Pools();
    std::lock_guard guard(pools.lock);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pools.free[cls];
    pools.free[cls] = freed;
}

// ---- components ----------------------------------------------------------------------------------

const std::string& Component::tag() const {
    // Static because a reference to it is returned.
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

const std::string& Component::name() const {
    return gameObject_ ? gameObject_->name() : Object::name();
}

void Component::set_name(std::string name) {
    if (gameObject_)
        gameObject_->set_name(std::move(name));
    else
        Object::set_name(std::move(name));
}

void Component::SendMessage(std::string_view method, const MessageArg& arg) const {
    if (gameObject_) gameObject_->SendMessage(method, arg);
}

void Behaviour::set_enabled(bool value) {
    if (enabled_ == value) return;
    // Written before Reconcile, so the driver finds the new state; an unchanged value does not get
    // that far.
    enabled_ = value;
    LifecycleDriver::Reconcile(this);
}

// This base body is reached when a class has no override, and reports that to the driver for the
// phase. Update and LateUpdate do the same.
void MonoBehaviour::FixedUpdate() {
    LifecycleDriver::NotOverridden(this, LifecycleDriver::kFixedUpdatePhase);
}
void MonoBehaviour::Update() {
    LifecycleDriver::NotOverridden(this, LifecycleDriver::kUpdatePhase);
}
void MonoBehaviour::LateUpdate() {
    LifecycleDriver::NotOverridden(this, LifecycleDriver::kLateUpdatePhase);
}

namespace detail {

// Open addressing over a power-of-two table, doubled (and refilled) when a class finds no free
// slot within its probes; past the largest size a class is left out and looked up the long way.
struct Overflow {
    std::vector<const std::type_info*> type;
    std::vector<uint8_t> isT;
};

namespace {

constexpr size_t kOverflowFirst = 256;
constexpr size_t kOverflowLargest = size_t{1} << 14;

size_t OverflowHome(const std::type_info* type, size_t size) {
    // Drops four low bits, which alignment makes much alike, and masks the rest, which needs a
    // power-of-two size: address 0x1230 in a table of 256 gives 0x123 & 0xFF = 35.
    return (reinterpret_cast<uintptr_t>(type) >> 4) & (size - 1);
}

bool Place(Overflow& table, const std::type_info* type, bool isT) {
    const size_t size = table.type.size();
    size_t slot = OverflowHome(type, size);
    for (size_t probe = 0; probe < ComponentKinds::kProbes; ++probe, slot = (slot + 1) & (size - 1)) {
        // A type met again is overwritten in its slot, so it does not take a second one.
        if (!table.type[slot] || table.type[slot] == type) {
            table.type[slot] = type;
            table.isT[slot] = isT;
            return true;
        }
    }
    return false;
}

// The tables of every thread and kind, freed when the program ends.
std::mutex& OverflowsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::unique_ptr<Overflow>>& Overflows() {
    static std::vector<std::unique_ptr<Overflow>> tables;
    return tables;
}

}  // namespace

// Returns 1 or 0 for a remembered class and -1 for an unknown one. kinds.overflow must already be
// set, which RememberKind does.
int KnownKind(const ComponentKinds& kinds, const std::type_info* type) {
    const Overflow& table = *kinds.overflow;
    const size_t size = table.type.size();
    size_t slot = OverflowHome(type, size);
    for (size_t probe = 0; probe < ComponentKinds::kProbes; ++probe, slot = (slot + 1) & (size - 1)) {
        if (table.type[slot] == type) return table.isT[slot];
        // Entries are not removed one by one, so Place would have used this empty slot for the
        // type; the search can end here.
        if (!table.type[slot]) return -1;
    }
    return -1;
}

void RememberKind(ComponentKinds& kinds, const std::type_info* type, bool isT) {
    if (!kinds.overflow) {
        auto table = std::make_unique<Overflow>();
        table->type.assign(kOverflowFirst, nullptr);
        table->isT.assign(kOverflowFirst, 0);
        // This raw pointer stays good: moving the unique_ptr into the list does not move the
        // table, and growing assigns into the same Overflow object.
        kinds.overflow = table.get();
        // Guards only the shared list of owners. The table itself is used without a lock, so a
        // ComponentKinds has to stay with one thread.
        std::lock_guard<std::mutex> hold(OverflowsLock());
        Overflows().push_back(std::move(table));
    }
    Overflow& table = *kinds.overflow;
    // Doubling from 256 ends at 16384; if the probed slots are still taken there, the class stays
    // out and KnownKind keeps answering -1.
    while (!Place(table, type, isT) && table.type.size() < kOverflowLargest) {
        Overflow grown;
        grown.type.assign(table.type.size() * 2, nullptr);
        grown.isT.assign(table.type.size() * 2, 0);
        for (size_t i = 0; i < table.type.size(); ++i)
            if (table.type[i]) Place(grown, table.type[i], table.isT[i] != 0);  // one left out is asked again
        table = std::move(grown);
    }
}

}  // namespace detail

void MonoBehaviour::OnTriggerEnter(Collider*) {
    // The base body notes that no handler exists. Each contact message has its own bit, so the
    // others stay unaffected.
    noContactHandler_ |= kTriggerEnterMessage;
}
void MonoBehaviour::OnTriggerStay(Collider*) {
    noContactHandler_ |= kTriggerStayMessage;
}
void MonoBehaviour::OnTriggerExit(Collider*) {
    noContactHandler_ |= kTriggerExitMessage;
}
void MonoBehaviour::OnCollisionEnter(const Collision&) {
    noContactHandler_ |= kCollisionEnterMessage;
}
void MonoBehaviour::OnCollisionExit(const Collision&) {
    noContactHandler_ |= kCollisionExitMessage;
}

void MonoBehaviour::RegisterMessage(std::string name, MessageHandler handler) {
    // Registering a name again replaces its earlier handler.
    messages_[std::move(name)] = std::move(handler);
}

void MonoBehaviour::RegisterMessage(std::string name, std::function<void()> handler) {
    // Wrapped so that the table holds one signature; the message's argument is dropped.
    messages_[std::move(name)] = [h = std::move(handler)](const MessageArg&) { h(); };
}

bool MonoBehaviour::ReceiveMessage(std::string_view method, const MessageArg& arg) {
    auto it = messages_.find(std::string(method));
    if (it == messages_.end()) return false;
    MessageHandler handler = it->second;  // the handler may re-register itself
    handler(arg);
    return true;
}

}  // namespace engine
