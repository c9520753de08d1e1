// ISlotView<T>: a view given one value. The owner sets it up with the value, then asks it to
// redraw; a view whose redraw waits on something (an image download) returns its awaitable as R.
#pragma once

template <typename T, typename R = void>
class ISlotView {
public:
    virtual ~ISlotView() = default;
    virtual void Setup(const T& value) = 0;
    virtual R Refresh() = 0;
};
