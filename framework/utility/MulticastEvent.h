// MulticastEvent: the framework's events (callback lists). Subscribing and unsubscribing swap the
// whole list with a compare-and-swap loop, so native SDK threads may subscribe while the main
// thread raises; a raise calls the list as it was when the raise began. An event that never had a
// handler holds no list (events sit in every property and tree, most never subscribed). Owned by
// whoever declares it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velloran {

using HandlerId = uint64_t;

namespace detail {
inline std::atomic<HandlerId> nextHandlerId{0};
}

template <class... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    MulticastEvent() = default;
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;

    // Returns the id that removes this handler again.
    HandlerId Add(Handler handler) {
        if (!handler) return 0;
        const HandlerId id = ++detail::nextHandlerId;
        auto shared = std::make_shared<const Handler>(std::move(handler));
        auto current = list_.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(Entry{id, shared});
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return id;
        }
    }

    // True when the handler was subscribed.
    bool Remove(HandlerId id) {
        auto current = list_.load();
        for (;;) {
            if (!current) return false;
            auto next = std::make_shared<List>();
            bool found = false;
            for (const auto& e : *current) {
                if (e.id == id)
                    found = true;
                else
                    next->push_back(e);
            }
            if (!found) return false;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
                return true;
        }
    }

    void Clear() { list_.store(nullptr); }

    bool HasHandlers() const {
        const auto list = list_.load();
        return list && !list->empty();
    }
    size_t Count() const {
        const auto list = list_.load();
        return list ? list->size() : 0;
    }

    void Invoke(Args... args) const {
        const auto snapshot = list_.load();
        if (!snapshot) return;
        for (const auto& e : *snapshot) (*e.handler)(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        HandlerId id;
        std::shared_ptr<const Handler> handler;
    };
    using List = std::vector<Entry>;
    std::atomic<std::shared_ptr<const List>> list_;  // none until the first handler
};

}  // namespace Velloran
