#pragma once
// A flag a background loop tests before each pass; cancelling never interrupts a wait.

namespace bg {

class CancellationTokenSource {
public:
    void Cancel() { cancelled_ = true; }
    bool IsCancellationRequested() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

}  // namespace bg
