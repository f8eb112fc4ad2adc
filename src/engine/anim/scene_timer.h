#pragma once

#include "engine/base/object.h"
#include "engine/base/signal.h"

namespace mv {

// One-shot timer owned by the animation system. A pausable one stands still while the tree is
// paused; the other kind keeps counting (an exit sequence must finish under a pause menu).
class SceneTimer : public Object {
public:
    SceneTimer(double seconds, bool pausable) : time_left_(seconds > 0 ? seconds : 0), pausable_(pausable) {}

    double time_left() const { return time_left_; }
    void set_time_left(double s) { time_left_ = s > 0 ? s : 0; }
    bool is_pausable() const { return pausable_; }
    bool has_fired() const { return fired_; }
    bool is_stopped() const { return stopped_; }
    // Stops without firing.
    void stop() { stopped_ = true; }

    // False once the timer is done (fired or stopped).
    bool advance(double delta, bool tree_paused) {
        if (fired_ || stopped_) return false;
        if (pausable_ && tree_paused) return true;
        time_left_ -= delta;
        if (time_left_ > 0) return true;
        time_left_ = 0;
        fired_ = true;
        timeout.emit();
        return false;
    }

    Signal<> timeout;

private:
    double time_left_;
    bool pausable_;
    bool fired_ = false;
    bool stopped_ = false;
};

}  // namespace mv
