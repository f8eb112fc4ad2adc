#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/base/math2d.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"

namespace mv {

class Node;
class SceneTree;

namespace detail {
template <class T>
T tween_lerp(const T& a, const T& b, double f) {
    if constexpr (std::is_same_v<T, Vec2>) {
        return {static_cast<float>(a.x + (b.x - a.x) * f), static_cast<float>(a.y + (b.y - a.y) * f)};
    } else if constexpr (std::is_same_v<T, Color>) {
        auto l = [f](float x, float y) { return static_cast<float>(x + (y - x) * f); };
        return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
    } else if constexpr (std::is_same_v<T, Rect2>) {
        return {tween_lerp(a.position, b.position, f), tween_lerp(a.size, b.size, f)};
    } else {
        return static_cast<T>(a + (b - a) * f);
    }
}
}  // namespace detail

// One animated piece of a tween step.
class Tweener {
public:
    virtual ~Tweener() = default;

    Tweener& set_delay(double seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return *this;
    }
    Tweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    Tweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    double total_time() const { return delay_ + duration_; }

protected:
    friend class Tween;
    // Returns false when its target is gone, which ends the whole tween.
    virtual bool update(double step_elapsed) = 0;
    virtual void reset() { started_ = false; }
    double local_fraction(double step_elapsed) const {
        const double local = step_elapsed - delay_;
        if (duration_ <= 0) return 1.0;
        return local >= duration_ ? 1.0 : local / duration_;
    }

    double delay_ = 0;
    double duration_ = 0;
    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
    bool started_ = false;
};

template <class T>
class PropertyTweener : public Tweener {
public:
    PropertyTweener(std::shared_ptr<detail::ObjectLife> target, std::function<T()> get, std::function<void(T)> set,
                    T final_value, double duration)
        : target_(std::move(target)), get_(std::move(get)), set_(std::move(set)), final_(final_value) {
        duration_ = duration > 0 ? duration : 0;
    }
    // Starts from this value instead of the one the property holds when the tweener starts.
    PropertyTweener& from(T value) {
        from_ = value;
        has_from_ = true;
        return *this;
    }
    PropertyTweener& as_relative() {
        relative_ = true;
        return *this;
    }
    PropertyTweener& set_delay(double s) { return static_cast<PropertyTweener&>(Tweener::set_delay(s)); }
    PropertyTweener& set_trans(Trans t) { return static_cast<PropertyTweener&>(Tweener::set_trans(t)); }
    PropertyTweener& set_ease(Ease e) { return static_cast<PropertyTweener&>(Tweener::set_ease(e)); }

protected:
    bool update(double step_elapsed) override {
        if (step_elapsed < delay_) return true;
        if (!alive()) return false;
        if (!started_) {
            started_ = true;
            start_ = has_from_ ? from_ : get_();
            end_ = relative_ ? static_cast<T>(start_ + final_) : final_;
        }
        set_(detail::tween_lerp(start_, end_, ease(local_fraction(step_elapsed), trans_, ease_)));
        return true;
    }
    bool alive() const { return !target_ || target_->object != nullptr; }

    std::shared_ptr<detail::ObjectLife> target_;
    std::function<T()> get_;
    std::function<void(T)> set_;
    T final_;
    T from_{};
    T start_{};
    T end_{};
    bool has_from_ = false;
    bool relative_ = false;
};

class CallbackTweener : public Tweener {
public:
    explicit CallbackTweener(std::function<void()> fn) : fn_(std::move(fn)) {}

protected:
    bool update(double step_elapsed) override {
        if (!started_ && step_elapsed >= delay_) {
            started_ = true;
            if (fn_) fn_();
        }
        return true;
    }
    std::function<void()> fn_;
};

class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double seconds) { duration_ = seconds > 0 ? seconds : 0; }

protected:
    bool update(double) override { return true; }
};

enum class TweenPauseMode { Bound, Stop, Process };

// A sequence of steps; each step runs its tweeners side by side and the next step starts when
// the longest of them ends. Runs from the next frame; bound to a node, it is killed when the
// node is freed and stands still while the node may not process.
class Tween : public Object {
public:
    explicit Tween(SceneTree* tree) : tree_(tree) {}

    // Property tweens read the start value when they start (after their delay).
    template <class T>
    PropertyTweener<T>& tween_property(const Object* target, std::function<T()> get, std::function<void(T)> set,
                                       T final_value, double duration) {
        auto t = std::make_unique<PropertyTweener<T>>(target ? target->life() : nullptr, std::move(get),
                                                      std::move(set), final_value, duration);
        return add(std::move(t));
    }
    // Getter and setter members of the target (or of a base class of it).
    template <class O, class C, class T, class S>
        requires std::derived_from<O, C> && (std::is_same_v<S, T> || std::is_same_v<S, const T&>)
    PropertyTweener<T>& tween_property(O* target, T (C::*getter)() const, void (C::*setter)(S),
                                       std::type_identity_t<T> final_value, double duration) {
        C* object = target;
        return tween_property<T>(
            target, [object, getter] { return (object->*getter)(); },
            [object, setter](T v) { (object->*setter)(v); }, final_value, duration);
    }
    template <class T>
    PropertyTweener<T>& tween_method(std::function<void(T)> method, T from, T to, double duration,
                                     const Object* owner = nullptr) {
        auto& t = tween_property<T>(owner, [from] { return from; }, std::move(method), to, duration);
        return t.from(from);
    }
    Tweener& tween_interval(double seconds) { return add(std::make_unique<IntervalTweener>(seconds)); }
    Tweener& tween_callback(std::function<void()> fn) { return add(std::make_unique<CallbackTweener>(std::move(fn))); }

    // Every tweener added from now on joins the current step.
    Tween& set_parallel(bool parallel = true) {
        parallel_ = parallel;
        return *this;
    }
    // Only the next tweener joins the current step.
    Tween& parallel() {
        join_next_ = true;
        return *this;
    }
    // The next tweener starts a new step even in parallel mode.
    Tween& chain() {
        chain_next_ = true;
        return *this;
    }
    // 0 loops forever; 1 (the default) runs once.
    Tween& set_loops(int loops = 0) {
        loops_ = loops < 0 ? 0 : loops;
        return *this;
    }
    Tween& set_trans(Trans t) {
        default_trans_ = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        default_ease_ = e;
        return *this;
    }
    Tween& set_speed_scale(double s) {
        speed_ = s >= 0 ? s : 0;
        return *this;
    }
    Tween& set_pause_mode(TweenPauseMode m) {
        pause_mode_ = m;
        return *this;
    }
    Tween& bind_node(const Node* node);

    void kill();
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    bool is_running() const { return valid_ && !paused_; }
    // False once finished or killed.
    bool is_valid() const { return valid_; }
    bool has_finished() const { return finished_; }
    int loops_done() const { return loops_done_; }

    // Advances by delta whatever the pause state; false once the tween has ended.
    bool custom_step(double delta);
    // One frame of the animation system, honouring pause and the bound node.
    bool frame_step(double delta);

    Signal<> finished;
    Signal<> killed;
    Signal<int> step_finished;
    Signal<int> loop_finished;

private:
    template <class T>
    T& add(std::unique_ptr<T> t) {
        t->set_trans(default_trans_);
        t->set_ease(default_ease_);
        T& ref = *t;
        const bool join = !steps_.empty() && !chain_next_ && (parallel_ || join_next_);
        if (!join) steps_.emplace_back();
        steps_.back().push_back(std::move(t));
        join_next_ = chain_next_ = false;
        return ref;
    }
    bool bound_alive() const;
    void finish();
    double step_total(std::size_t i) const;

    SceneTree* tree_;
    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    std::shared_ptr<detail::ObjectLife> bound_;
    bool has_bound_ = false;
    std::size_t current_ = 0;
    double step_elapsed_ = 0;
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_ = 1.0;
    Trans default_trans_ = Trans::Linear;
    Ease default_ease_ = Ease::InOut;
    TweenPauseMode pause_mode_ = TweenPauseMode::Bound;
    bool parallel_ = false;
    bool join_next_ = false;
    bool chain_next_ = false;
    bool valid_ = true;
    bool paused_ = false;
    bool finished_ = false;
};

}  // namespace mv
