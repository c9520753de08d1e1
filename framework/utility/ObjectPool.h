// Object pools: BaseObjectPool keeps released elements on a stack for reuse (up to
// MaximumInactiveElements, 0 meaning no limit) and destroys the rest; ObjectPool builds, resets
// and destroys its elements through optional functions. Main thread; owned by its user.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <stack>
#include <vector>

namespace Velloran {

template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual int Count() const = 0;
    virtual int Active() const = 0;
    virtual int Inactive() const = 0;
    virtual uint32_t MaximumInactiveElements() const = 0;
    virtual void set_MaximumInactiveElements(uint32_t value) = 0;
    virtual T Get() = 0;
    virtual void Release(T element) = 0;
    virtual void Clear() = 0;
    virtual void Populate(int size) = 0;
};

template <class T>
class BaseObjectPool : public IObjectPool<T> {
public:
    int Count() const override { return count_; }
    // Derived from the totals and not from objectsInUse_: a count_ of 5 with 2 on the stack gives
    // 3.
    int Active() const override { return count_ - Inactive(); }
    int Inactive() const override { return static_cast<int>(stack_.size()); }
    uint32_t MaximumInactiveElements() const override { return maximumInactive_; }
    // A lower limit doesn't trim elements already waiting; it is next consulted when one is
    // released.
    void set_MaximumInactiveElements(uint32_t value) override { maximumInactive_ = value; }

    // The most recently stacked element goes out first. Missing ones are dropped on the way: with
    // a live element under a missing one, the loop lowers count_ from 2 to 1 and hands out the
    // live one. An empty stack ends the loop by creating an element.
    T Get() override {
        for (;;) {
            if (stack_.empty()) {
                T element = CreateElement();
                ++count_;
                return Take(std::move(element));
            }
            T element = std::move(stack_.top());
            stack_.pop();
            if (IsMissing(element)) {
                --count_;  // destroyed while it waited in the pool
                continue;
            }
            return Take(std::move(element));
        }
    }

    // The element is found by ==, so T must support it. One that isn't recorded as in use is
    // ignored, which keeps a second release of the same element from stacking it twice.
    void Release(T element) override {
        auto it = std::find(objectsInUse_.begin(), objectsInUse_.end(), element);
        if (it == objectsInUse_.end()) return;
        objectsInUse_.erase(it);
        // Tested before the push: with a limit of 2, a third idle element fails 2 < 2 and is
        // destroyed.
        const bool room = maximumInactive_ == 0 || stack_.size() < maximumInactive_;
        if (room && !IsMissing(element)) {
            stack_.push(element);
            OnObjectReturned(element);
            return;
        }
        // The hook runs before destruction, so it still receives an element that hasn't been
        // through DestroyElement.
        OnObjectReturned(element);
        DestroyElement(element);
    }

    // The size is a target for idle elements, not a number to add: with 3 waiting, 5 creates two,
    // while 3, 0 or a negative size creates none. The inactive limit isn't applied here.
    void Populate(int size) override {
        while (static_cast<int>(stack_.size()) < size) {
            stack_.push(CreateElement());
            ++count_;
        }
    }

    // Destroys only the waiting elements; those handed out stay in objectsInUse_ and can still be
    // released.
    void Clear() override {
        while (!stack_.empty()) {
            T element = std::move(stack_.top());
            stack_.pop();
            DestroyElement(element);
        }
        count_ = 0;
    }

protected:
    virtual T CreateElement() = 0;
    virtual void DestroyElement(T& element) = 0;
    virtual void OnObjectTaken(T& /*element*/) {}
    virtual void OnObjectReturned(T& /*element*/) {}

private:
    // A value equal to T{} counts as missing, so in a pool of integers a stacked 0 would be
    // discarded. Types that can't be default-constructed are never missing, and the discarded
    // branch lets them compile.
    static bool IsMissing(const T& element) {
        if constexpr (std::equality_comparable<T> && std::default_initializable<T>)
            return element == T{};
        else
            return false;
    }
    // Both new and reused elements pass through here, because Release accepts only what this list
    // records.
    T Take(T element) {
        objectsInUse_.push_back(element);
        OnObjectTaken(objectsInUse_.back());
        return element;
    }

    std::stack<T> stack_;
    std::vector<T> objectsInUse_;
    int count_ = 0;
    uint32_t maximumInactive_ = 0;
};

template <class T>
class ObjectPool : public BaseObjectPool<T> {
public:
    using Creator = std::function<T()>;
    using Action = std::function<void(T&)>;

    ObjectPool() = default;
    ObjectPool(Creator creator, Action destructor)
        : creator_(std::move(creator)), destructor_(std::move(destructor)) {}
    ObjectPool(Creator creator, Action destructor, Action resetter)
        : creator_(std::move(creator)), destructor_(std::move(destructor)), resetter_(std::move(resetter)) {}
    // Delegating first stores the creator before Populate calls CreateElement. The call resolves
    // to this class's version even when a subclass overrides it, since the subclass isn't
    // constructed yet.
    ObjectPool(Creator creator, Action destructor, int initialSize)
        : ObjectPool(std::move(creator), std::move(destructor)) {
        this->Populate(initialSize);
    }
    ObjectPool(Creator creator, Action destructor, Action resetter, int initialSize)
        : ObjectPool(std::move(creator), std::move(destructor), std::move(resetter)) {
        this->Populate(initialSize);
    }

protected:
    // Without a creator, a pointer type yields null, which IsMissing later treats as missing.
    T CreateElement() override {
        if (creator_) return creator_();
        return T{};
    }
    void DestroyElement(T& element) override {
        if (destructor_) destructor_(element);
    }
    // The resetter runs on release, so freshly created or populated elements reach their first
    // user without it.
    void OnObjectReturned(T& element) override {
        BaseObjectPool<T>::OnObjectReturned(element);
        if (resetter_) resetter_(element);
    }

private:
    Creator creator_;
    Action destructor_;
    Action resetter_;
};

}  // namespace Velloran
