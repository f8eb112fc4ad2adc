/*
 * Drives a tree's timers, tweens and one-shot frame callbacks from its frame phases. Creation
 * functions add to lists that on_phase works through: callbacks in the FrameWaits phase, then
 * timers before tweens in the Advance phase. Finished entries are removed after each pass.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

namespace mv {

std::shared_ptr<SceneTimer> AnimSystem::create_timer(double seconds, bool pausable) {
    auto timer = std::make_shared<SceneTimer>(seconds, pausable);
    timers_.push_back(timer);
    return timer;
}

std::shared_ptr<Tween> AnimSystem::create_tween(const Node* bound) {
    auto tween = std::make_shared<Tween>(&tree_);
    if (bound) tween->bind_node(bound);
    tweens_.push_back(tween);
    return tween;
}

void AnimSystem::on_next_frame(const Object* owner, std::function<void()> fn) {
    if (!fn || (owner && !owner->is_alive())) return;
    // The owned flag separates a wait that never had an owner, which runs regardless, from one
    // whose owner has since gone, which is dropped.
    waits_.push_back({owner ? owner->life() : nullptr, owner != nullptr, std::move(fn)});
}

void AnimSystem::on_phase(FramePhase phase, double delta) {
    if (phase == FramePhase::FrameWaits) {
        // Waits added while these run belong to the next frame.
        std::vector<FrameWait> now;
        now.swap(waits_);
        // Ownership is tested just before each call, since an earlier callback in the same batch
        // may have destroyed a later one's owner.
        for (auto& w : now)
            if (!w.owned || (w.owner && w.owner->object)) w.fn();
        return;
    }
    if (phase != FramePhase::Advance) return;

    const bool paused = tree_.is_paused();
    // Snapshots: callbacks may create timers and tweens, which start counting next frame.
    std::vector<std::shared_ptr<SceneTimer>> timers = timers_;
    for (auto& t : timers)
        if (!t->advance(delta, paused)) t.reset();
    // Erasing waits until the loop is over, and reads timers_ itself so that timers added by
    // callbacks are kept.
    std::erase_if(timers_, [](const auto& t) { return t->has_fired() || t->is_stopped(); });

    std::vector<std::shared_ptr<Tween>> tweens = tweens_;
    for (auto& t : tweens) t->frame_step(delta);
    std::erase_if(tweens_, [](const auto& t) { return !t->is_valid(); });
}

std::shared_ptr<Tween> create_tween(Node& bound) {
    SceneTree* tree = bound.tree() ? bound.tree() : SceneTree::current();
    if (!tree) return std::make_shared<Tween>(nullptr);  // never advanced: there is no frame
    return AnimSystem::of(*tree).create_tween(&bound);
}

std::shared_ptr<SceneTimer> create_timer(double seconds, bool pausable) {
    SceneTree* tree = SceneTree::current();
    // Without a current tree the timer is returned unregistered, so no AnimSystem advances it.
    if (!tree) return std::make_shared<SceneTimer>(seconds, pausable);
    return AnimSystem::of(*tree).create_timer(seconds, pausable);
}

}  // namespace mv
