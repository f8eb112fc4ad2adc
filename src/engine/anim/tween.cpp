/*
 * Advances a tween through its steps, one frame at a time. frame_step decides whether time may
 * pass, given the bound node, the pause flag and the pause mode, then hands the delta to
 * custom_step, which updates the current step's tweeners and moves on through steps and loops.
 * Both return false once the tween has ended, either through finish or through kill.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace mv {

Tween& Tween::bind_node(const Node* node) {
    has_bound_ = node != nullptr;
    // Holds the node's life record, not the node, so a freed node shows up as a null object.
    bound_ = node ? node->life() : nullptr;
    return *this;
}

bool Tween::bound_alive() const { return !has_bound_ || (bound_ && bound_->object); }

void Tween::kill() {
    if (!valid_) return;
    // Cleared before the signal, so a handler that calls kill() again returns at once.
    valid_ = false;
    killed.emit();
}

void Tween::finish() {
    valid_ = false;
    finished_ = true;
    finished.emit();
}

double Tween::step_total(std::size_t i) const {
    double total = 0;
    for (const auto& t : steps_[i]) total = std::max(total, t->total_time());
    return total;
}

bool Tween::frame_step(double delta) {
    if (!valid_) return false;
    if (!bound_alive()) {
        kill();
        return false;
    }
    if (paused_) return true;
    const Node* node = has_bound_ ? static_cast<const Node*>(bound_->object) : nullptr;
    switch (pause_mode_) {
        case TweenPauseMode::Bound:
            if (node) {
                // A bound tween waits while its node is outside the tree (e.g. between scenes).
                if (!node->is_inside_tree() || !node->can_process()) return true;
                break;
            }
            // With no bound node, Bound behaves like Stop and follows the tree's pause.
            [[fallthrough]];
        case TweenPauseMode::Stop:
            if (tree_ && tree_->is_paused()) return true;
            break;
        case TweenPauseMode::Process: break;
    }
    return custom_step(delta);
}

bool Tween::custom_step(double delta) {
    if (!valid_) return false;
    if (steps_.empty()) {
        finish();
        return false;
    }
    double remaining = delta * speed_;
    while (valid_) {
        const double total = step_total(current_);
        step_elapsed_ += remaining;
        for (std::size_t i = 0; i < steps_[current_].size(); ++i) {
            // The clamp keeps an overshooting frame from passing the step's end.
            if (!steps_[current_][i]->update(std::min(step_elapsed_, total))) {
                kill();
                return false;
            }
            if (!valid_ || !bound_alive()) {  // a callback killed the tween or freed its node
                if (valid_) kill();
                return false;
            }
        }
        if (step_elapsed_ < total) return true;
        // Leftover time carries over: with steps of 0.3 s and 0.5 s, a delta of 0.4 ends the first
        // and puts 0.1 into the second.
        remaining = step_elapsed_ - total;
        step_elapsed_ = 0;
        const int finished_step = static_cast<int>(current_);
        step_finished.emit(finished_step);
        if (!valid_) return false;
        if (++current_ < steps_.size()) continue;

        ++loops_done_;
        loop_finished.emit(loops_done_);
        if (!valid_) return false;
        if (loops_ != 0 && loops_done_ >= loops_) {
            finish();
            return false;
        }
        current_ = 0;
        // Clearing the started flags makes callbacks fire again and property tweeners re-read
        // their start, so a relative one without from() moves further each loop.
        for (auto& step : steps_)
            for (auto& t : step) t->reset();
        // A loop of zero length would spin forever inside one frame; it runs once per frame.
        double loop_length = 0;
        for (std::size_t i = 0; i < steps_.size(); ++i) loop_length += step_total(i);
        if (loop_length <= 0) return true;
    }
    return false;
}

}  // namespace mv
