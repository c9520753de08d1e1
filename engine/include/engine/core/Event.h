// Event<Args...>: the static and member events of game code (the on<Something> fields).
// Handlers are called in subscription order on the raising thread (the main thread in this
// system). A handler may subscribe or unsubscribe any handler, itself included, while the event
// is being raised: removed handlers are not called again, added ones wait for the next raise.
// A handler subscribed with an owner object is skipped and dropped once that owner is destroyed,
// so an event never calls into a dead object. An exception from a handler propagates to the
// raiser (the remaining handlers of that raise are not called), as the game's language does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { raise_->alive = false; }

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), nullptr); }
    // The handler lives only as long as `owner` does.
    SubscriptionId Subscribe(const Object* owner, Handler handler) {
        return Add(std::move(handler), owner ? owner->anchor() : nullptr);
    }
    SubscriptionId operator+=(Handler handler) { return Subscribe(std::move(handler)); }
    void operator-=(SubscriptionId id) { Unsubscribe(id); }

    void Unsubscribe(SubscriptionId id) {
        for (auto& e : *entries_)
            if (e.id == id) e.removed = true;
        Compact();
    }
    void UnsubscribeAll(const Object* owner) {
        if (!owner) return;
        for (auto& e : *entries_)
            if (e.owner && e.owner == owner->anchor()) e.removed = true;
        Compact();
    }
    void Clear() {
        for (auto& e : *entries_) e.removed = true;
        Compact();
    }

    // Live handlers (owners still alive, not unsubscribed).
    size_t Count() const {
        size_t n = 0;
        for (auto& e : *entries_)
            if (Alive(e)) ++n;
        return n;
    }
    bool HasSubscribers() const { return Count() > 0; }

    void Raise(Args... args) const {
        // Keep the list alive even if the event object itself is destroyed by a handler.
        auto entries = entries_;
        const size_t n = entries->size();  // handlers added during the raise are not called
        ++raise_->depth;
        struct Guard {
            const Event* ev;
            std::shared_ptr<RaiseState> raise;
            ~Guard() {
                // A handler may have destroyed the event (its owner went): then nothing is left to tidy.
                if (--raise->depth == 0 && raise->alive) const_cast<Event*>(ev)->Compact();
            }
        } guard{this, raise_};
        for (size_t i = 0; i < n && i < entries->size(); ++i) {
            Handler h;
            {
                const Entry& e = (*entries)[i];
                if (!Alive(e)) continue;
                h = e.handler;  // copy: the entry may move if the list grows during the call
            }
            h(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        std::shared_ptr<detail::ObjectAnchor> owner;
        bool hasOwner;
        bool removed = false;
    };
    static bool Alive(const Entry& e) { return !e.removed && (!e.hasOwner || (e.owner && e.owner->target)); }

    SubscriptionId Add(Handler handler, std::shared_ptr<detail::ObjectAnchor> owner) {
        const SubscriptionId id = ++*nextId_;
        const bool hasOwner = owner != nullptr;
        entries_->push_back(Entry{id, std::move(handler), std::move(owner), hasOwner});
        return id;
    }
    void Compact() {
        if (raise_->depth == 0) std::erase_if(*entries_, [](const Entry& e) { return !Alive(e); });
    }
    struct RaiseState {
        int depth = 0;  // raises in progress (handlers may raise again)
        bool alive = true;
    };

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    std::shared_ptr<RaiseState> raise_ = std::make_shared<RaiseState>();
    std::shared_ptr<SubscriptionId> nextId_ = std::make_shared<SubscriptionId>(0);
};

}  // namespace engine
