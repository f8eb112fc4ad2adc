#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/scene_timer.h"
#include "engine/anim/tween.h"
#include "engine/scene/scene_tree.h"

namespace mv {

// Timers, tweens and frame waits of one tree.
class AnimSystem : public TreeSystem {
public:
    explicit AnimSystem(SceneTree& tree) : tree_(tree) {}
    static AnimSystem& of(SceneTree& tree) { return tree.system<AnimSystem>(); }

    std::shared_ptr<SceneTimer> create_timer(double seconds, bool pausable = true);
    std::shared_ptr<Tween> create_tween(const Node* bound = nullptr);
    // Runs `fn` in the next frame's wait phase (also while paused) unless `owner` is gone.
    void on_next_frame(const Object* owner, std::function<void()> fn);

    std::size_t running_tweens() const { return tweens_.size(); }
    std::size_t running_timers() const { return timers_.size(); }

    void on_phase(FramePhase phase, double delta) override;

private:
    struct FrameWait {
        std::shared_ptr<detail::ObjectLife> owner;
        bool owned = false;
        std::function<void()> fn;
    };
    SceneTree& tree_;
    std::vector<std::shared_ptr<SceneTimer>> timers_;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<FrameWait> waits_;
};

// Shorthands for the tree a node lives in (or the current tree).
std::shared_ptr<Tween> create_tween(Node& bound);
std::shared_ptr<SceneTimer> create_timer(double seconds, bool pausable = true);

}  // namespace mv
