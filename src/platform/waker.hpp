#pragma once
// Wakes the UI thread's event loop from any thread. Kept free of the windowing library so that the
// network thread can hold one without knowing how the loop is built.

namespace kemu::platform {

class Waker {
public:
    virtual ~Waker() = default;
    // Posts one wake event to the loop; safe from any thread. After the loop has ended the wake is lost.
    virtual void wake() = 0;
};

}  // namespace kemu::platform
