// The tester panel's two small containers. Buffer<T>: a ring of fixed length read by position,
// oldest first once it has wrapped (the frame-time samples). LimitedList<T>: a list that, once
// it holds more than capacity + removeOverlap entries, drops the oldest removeOverlap at once
// (the console's messages; a deque, so dropping the oldest chunk costs that chunk only, and the
// dropped entries' storage is used again). Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <stdexcept>
#include <type_traits>
#include <string>
#include <vector>

namespace Velloran::TesterGUI::Output {

// Writes the "List cleared" line to the engine's log (the console captures it).
void LogListCleared();

template <class T>
class Buffer {
public:
    // A ring of `size` slots; a size below 1 is refused (std::invalid_argument).
    explicit Buffer(int32_t size) : length(size) {
        if (size < 1) throw std::invalid_argument("a ring buffer needs at least one slot");
        buffer.assign(static_cast<size_t>(size), T{});
    }
    virtual ~Buffer() = default;

    void Add(T value) {
        buffer[static_cast<size_t>(writeIndex)] = value;
        lastAddeValue = std::move(value);
        writeIndex = writeIndex + 1 == length ? 0 : writeIndex + 1;
        ++totalSamples;
    }
    // Any integer: taken modulo the length, counted from the oldest kept value once wrapped.
    const T& operator[](int64_t i) const {
        if (totalSamples > length) i += writeIndex;
        i %= length;
        if (i < 0) i += length;
        return buffer[static_cast<size_t>(i)];
    }
    // Writing by position is not offered.
    [[noreturn]] void Set(int64_t, const T&) { throw std::logic_error("a ring buffer is written with Add only"); }
    int32_t Count() const { return totalSamples < length ? totalSamples : length; }
    void Clear() {
        writeIndex = 0;
        totalSamples = 0;
    }
    bool IsReadOnly() const { return true; }
    bool IsFixedSize() const { return true; }

    // A walk over all `length` positions, oldest first (empty slots of a buffer not yet full too).
    class BufferEnumerator {
    public:
        explicit BufferEnumerator(const Buffer* b) : buffer_(b) {}
        bool MoveNext() { return ++index_ < buffer_->length; }
        const T& Current() const { return (*buffer_)[index_]; }
        void Reset() { index_ = -1; }

    private:
        const Buffer* buffer_;
        int32_t index_ = -1;
    };
    BufferEnumerator GetEnumerator() const { return BufferEnumerator(this); }

    int32_t length;
    std::vector<T> buffer;
    int32_t writeIndex = 0;
    int32_t totalSamples = 0;
    T lastAddeValue{};
};

// A list's storage blocks kept for its next ones: a deque of records takes and gives back a small
// block every few entries, which a list trimmed from the front and filled at the back does all the
// time. Blocks of the size last given back are kept (up to kKeptBlocks) and handed out again;
// copies of one allocator share what they keep. The deque's map (its array of block pointers) is
// allocated and freed as usual.

// The blocks a RecyclingAllocator and its copies keep.
struct SpareBlocks {
    static constexpr size_t kKept = 64;
    SpareBlocks() { blocks.reserve(kKept); }
    ~SpareBlocks() { Release(); }
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;
    void Release() noexcept {
        for (void* block : blocks) ::operator delete(block);
        blocks.clear();
    }
    size_t bytes = 0;
    std::vector<void*> blocks;
};

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from plain operator new");

    RecyclingAllocator() : spare_(std::make_shared<Spare>()) {}
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) noexcept : spare_(other.spare_) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (kKeeps && bytes == spare_->bytes && !spare_->blocks.empty()) {
            void* block = spare_->blocks.back();
            spare_->blocks.pop_back();
            return static_cast<T*>(block);
        }
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        const size_t bytes = n * sizeof(T);
        if (kKeeps && spare_->bytes == 0) spare_->bytes = bytes;
        if (kKeeps && bytes == spare_->bytes && spare_->blocks.size() < kKeptBlocks) {
            spare_->blocks.push_back(p);  // within the capacity reserved at the start: no allocation
            return;
        }
        ::operator delete(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>& other) const noexcept {
        return spare_ == other.spare_;
    }

private:
    template <class U>
    friend class RecyclingAllocator;
    static constexpr size_t kKeptBlocks = SpareBlocks::kKept;
    static constexpr bool kKeeps = !std::is_pointer_v<T>;  // the records' blocks, not the map
    using Spare = SpareBlocks;
    std::shared_ptr<Spare> spare_;
};

template <class T>
class LimitedList {
public:
    // capacity 0 or less: no limit. A positive capacity needs an overlap of at least 1
    // (std::invalid_argument otherwise).
    LimitedList(int32_t cap, int32_t overlap) : capacity(cap), removeOverlap(overlap) {
        if (capacity > 0 && removeOverlap < 1)
            throw std::invalid_argument("a limited list with a capacity needs an overlap of at least 1");
    }
    virtual ~LimitedList() = default;

    void Add(T item) {
        AddWith([&item](T& slot) { slot = std::move(item); });
    }
    // Appends an entry and lets `fill` write it in place. The entry reuses one the last trim
    // dropped when there is one (its storage: a full list of texts then takes new ones without
    // allocating); trims as Add does. Returns whether this addition trimmed the list.
    template <class Fill>
    bool AddWith(Fill&& fill) {
        if (spare.empty()) {
            list.emplace_back();
        } else {
            list.push_back(std::move(spare.back()));
            spare.pop_back();
        }
        fill(list.back());
        if (capacity <= 0 || static_cast<int64_t>(list.size()) <= static_cast<int64_t>(capacity) + removeOverlap)
            return false;
        spare.clear();
        spare.reserve(static_cast<size_t>(removeOverlap));
        const auto end = list.begin() + removeOverlap;
        for (auto it = list.begin(); it != end; ++it) spare.push_back(std::move(*it));
        list.erase(list.begin(), end);
        LogListCleared();
        return true;
    }
    void Clear() {
        list.clear();
        spare.clear();
    }
    int32_t Count() const { return static_cast<int32_t>(list.size()); }

    int32_t capacity;
    int32_t removeOverlap;
    std::deque<T, RecyclingAllocator<T>> list;
    std::vector<T> spare;  // the entries the last trim dropped (at most removeOverlap)
};

}  // namespace Velloran::TesterGUI::Output
