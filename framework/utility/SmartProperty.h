// SmartProperty<T>: an observable value. Writing a different value stores it and raises
// ValueChanged(new), ValueChangedFrom(new, old) and SmartPropertyValueChanged(this), in that
// order; writing the same value raises nothing. Property trees hold their values in these.
// Main thread; owned by whoever holds it (shared).
#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "framework/utility/MulticastEvent.h"
#include "framework/utility/TextFormat.h"

namespace Velloran {

class ISmartProperty {
public:
    virtual ~ISmartProperty() = default;
    virtual std::any UntypedValue() const = 0;
    // Throws std::bad_any_cast when the value is not of the property's type.
    virtual void SetUntypedValue(const std::any& value) = 0;
    virtual HandlerId AddValueChanged(std::function<void(ISmartProperty&)> handler) = 0;
    virtual void RemoveValueChanged(HandlerId id) = 0;
};

template <class T>
class IReadonlySmartProperty {
public:
    virtual ~IReadonlySmartProperty() = default;
    virtual HandlerId AddValueChanged(std::function<void(const T&)> handler) = 0;
    virtual void RemoveValueChanged(HandlerId id) = 0;
    virtual const T& Value() const = 0;
};

template <class T>
class SmartProperty : public ISmartProperty, public IReadonlySmartProperty<T> {
public:
    SmartProperty() = default;
    explicit SmartProperty(T value) : storedValue_(std::move(value)) {}
    ~SmartProperty() override = default;

    const T& Value() const override { return storedValue_; }
    void SetValue(T value) {
        if (value == storedValue_) return;
        T old = std::exchange(storedValue_, std::move(value));
        SendUpdateEvent(old);
    }

    // Stores without raising anything; true when the value differed.
    bool Update(T value) {
        if (value == storedValue_) return false;
        storedValue_ = std::move(value);
        return true;
    }
    // Raises the change events for the stored value, `oldValue` being what it replaced.
    void SendUpdateEvent(const T& oldValue) {
        ValueChange();
        ValueChanged.Invoke(storedValue_);
        ValueChangedFrom.Invoke(storedValue_, oldValue);
        SmartPropertyValueChanged.Invoke(*this);
    }

    const T& ContentObject() const { return storedValue_; }
    std::string ToString() const {
        if constexpr (std::is_pointer_v<T>) {
            if (storedValue_ == nullptr) return "null";
        }
        return ToText(storedValue_);
    }

    // A missing property reads as the type's default value.
    static T ValueOf(const SmartProperty* property) { return property ? property->storedValue_ : T{}; }
    static T ValueOf(const std::shared_ptr<SmartProperty>& property) { return ValueOf(property.get()); }

    HandlerId AddValueChanged(std::function<void(const T&)> handler) override {
        return ValueChanged.Add(std::move(handler));
    }
    // Ids are unique across events, so one removal serves the typed and the untyped views.
    void RemoveValueChanged(HandlerId id) override {
        if (!ValueChanged.Remove(id)) SmartPropertyValueChanged.Remove(id);
    }

    // Untyped view.
    std::any UntypedValue() const override { return storedValue_; }
    void SetUntypedValue(const std::any& value) override { SetValue(std::any_cast<T>(value)); }
    HandlerId AddValueChanged(std::function<void(ISmartProperty&)> handler) override {
        return SmartPropertyValueChanged.Add(std::move(handler));
    }

    MulticastEvent<const T&> ValueChanged;
    MulticastEvent<const T&, const T&> ValueChangedFrom;  // (new, old)
    MulticastEvent<ISmartProperty&> SmartPropertyValueChanged;

protected:
    virtual void ValueChange() {}
    void OnValueChanged(const T& lastValue) { SendUpdateEvent(lastValue); }

private:
    T storedValue_{};
};

}  // namespace Velloran
