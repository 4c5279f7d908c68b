#pragma once
// The initialisation counter of a contract unit: its registration decrements it and registers only
// when it was 0 before; its finalisation increments it. So a registration that runs again without
// a finalisation in between registers nothing.

namespace platform::soap {

class UnitInitCounter {
public:
    // True when the caller should register now.
    bool enter() noexcept { return counter_-- == 0; }
    void leave() noexcept { ++counter_; }
    int value() const noexcept { return counter_; }

private:
    int counter_ = 0;
};

}  // namespace platform::soap
