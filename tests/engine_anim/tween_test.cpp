/*
 * Runs tweens and timers on a small scene tree stepped by hand, so elapsed time is exact and
 * nothing waits on a real clock. A test builds a tween, chains tweeners onto it, calls step()
 * through frames() or directly, then compares the sprite's alpha with the value worked out for
 * that time. Later tests end a tween early, by kill(), by freeing its node from outside or from
 * inside its own callback, and check which signals and state flags follow. Pausing and reparenting
 * come last.
 */
#include "engine/anim/anim_system.h"
#include "engine/scene/canvas_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The getter and setter are passed to tween_property as member pointers; alpha stays public so a
// test can change or read it without going through the tween.
struct Sprite : mv::Node2D {
    float alpha = 0;
    float get_alpha() const { return alpha; }
    void set_alpha(float a) { alpha = a; }
};

class TweenTest : public testing::Test {
protected:
    // Must stay declared above sprite, whose initializer already uses the tree.
    mv::SceneTree tree;
    // A plain pointer into the tree, which owns the node: after a test frees the sprite it dangles
    // and must not be read again.
    Sprite* sprite = tree.root()->make_child<Sprite>();
    void frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) tree.step(dt);
    }
};

TEST_F(TweenTest, PropertyTweenStartsNextFrameAndReadsItsStartWhenItStarts) {
    auto tween = mv::create_tween(*sprite);
    tween->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 0.4);
    sprite->alpha = 0.2f;  // changed after creation, before the first frame: the tween starts here
    int finished = 0;
    tween->finished.connect([&] { ++finished; });
    frames(1);
    EXPECT_NEAR(sprite->alpha, 0.4f, 1e-5);
    frames(3);
    EXPECT_NEAR(sprite->alpha, 1.0f, 1e-5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(tween->is_valid());
    // Frames after the end must not emit finished a second time.
    frames(2);
    EXPECT_EQ(finished, 1);
}

// Time left over when one step of the sequence ends is spent on the next within the same frame.
// The last call brings 0.2 s: 0.05 completes the 0.4 s move, 0.1 covers the interval, and the
// callback needs no time of its own, so it runs in that call too.
TEST_F(TweenTest, SequenceParallelIntervalCallbackAndCarriedTime) {
    std::vector<std::string> log;
    mv::Vec2 pos;
    auto tween = mv::create_tween(*sprite);
    tween->tween_method<float>([&](float a) { sprite->alpha = a; }, 0.0f, 1.0f, 0.2);
    tween->parallel().tween_method<mv::Vec2>([&](mv::Vec2 p) { pos = p; }, {0, 0}, {10, 0}, 0.4);
    tween->tween_interval(0.1);
    tween->tween_callback([&] { log.push_back("end"); });
    // Both parallel tweeners move in step one; the interval waits until the longer is done.
    tree.step(0.1);
    EXPECT_NEAR(sprite->alpha, 0.5f, 1e-5);
    EXPECT_NEAR(pos.x, 2.5f, 1e-5);
    tree.step(0.25);
    // The 0.2 s tweener ended partway through this 0.25 s step and must hold its end value rather
    // than overshoot, while the longer one is at 0.35 / 0.4 of its way.
    EXPECT_NEAR(sprite->alpha, 1.0f, 1e-5);
    EXPECT_NEAR(pos.x, 8.75f, 1e-5);
    EXPECT_TRUE(log.empty());
    // 0.05 s finishes step one; what remains covers the interval, then the callback fires.
    tree.step(0.2);
    EXPECT_NEAR(pos.x, 10.0f, 1e-5);
    EXPECT_EQ(log, std::vector<std::string>{"end"});
    EXPECT_TRUE(tween->has_finished());
}

// With as_relative the 2.0 is a distance, not a target, so the value runs from 1.0 to 3.0. During
// the delay even the from value is not written: alpha keeps its own 0.
TEST_F(TweenTest, EasingDelayRelativeAndFrom) {
    auto tween = mv::create_tween(*sprite);
    tween->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 2.0f, 1.0)
        .from(1.0f)
        .as_relative()
        .set_delay(0.5)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::In);
    frames(4);
    EXPECT_EQ(sprite->alpha, 0.0f) << "nothing moves during the delay";
    // Four frames used 0.4 s, so 0.1 s of this step finishes the delay and 0.5 s is carried into
    // the animation. Half way, cubic in gives 0.5 cubed, and 1.0 + 2.0 * 0.125 = 1.25.
    tree.step(0.6);  // 0.5 s into the animation: cubic in gives 0.125
    EXPECT_NEAR(sprite->alpha, 1.0f + 2.0f * 0.125f, 1e-5);
    frames(5);
    EXPECT_NEAR(sprite->alpha, 3.0f, 1e-5);
}

// Three passes of 0.1 s need three frames; the two extra show that the count stops there.
// loop_finished is expected after the last pass as well, hence 3 and not 2.
TEST_F(TweenTest, LoopsCountAndZeroLengthInfiniteLoopRunsOncePerFrame) {
    int calls = 0, loops = 0;
    auto tween = mv::create_tween(*sprite);
    tween->set_loops(3).tween_interval(0.1);
    tween->loop_finished.connect([&](int) { ++loops; });
    frames(5);
    EXPECT_EQ(loops, 3);
    EXPECT_FALSE(tween->is_valid());

    auto spin = mv::create_tween(*sprite);
    // Without an argument set_loops repeats without end. As a callback takes no time, a pass uses
    // up nothing of the frame, and the loop has to be broken off until the next one.
    spin->set_loops().tween_callback([&] { ++calls; });
    frames(3);
    EXPECT_EQ(calls, 3) << "one pass per frame, not a hang";
    EXPECT_TRUE(spin->is_valid());
    spin->kill();
}

TEST_F(TweenTest, KillStopsWithoutFinishing) {
    auto tween = mv::create_tween(*sprite);
    tween->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 1.0);
    int finished = 0, killed = 0;
    tween->finished.connect([&] { ++finished; });
    tween->killed.connect([&] { ++killed; });
    frames(2);
    tween->kill();
    const float at_kill = sprite->alpha;
    // Two seconds, twice the tween's length, so a tween that still ran would have reached 1.0 by
    // now.
    frames(20);
    EXPECT_EQ(sprite->alpha, at_kill);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(mv::AnimSystem::of(tree).running_tweens(), 0u);
}

// Freeing the target ends a tween, but that does not count as finishing: is_valid turns false and
// has_finished stays false.
TEST_F(TweenTest, TweenOfAFreedNodeEndsWithoutTouchingIt) {
    auto tween = mv::create_tween(*sprite);
    tween->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 1.0);
    // A second tween bound elsewhere that animates the sprite: its target check must stop it.
    auto other = mv::create_tween(*tree.root());
    other->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 1.0);
    frames(1);
    sprite->queue_free();
    frames(2);  // ASan reports any write into the freed sprite
    EXPECT_FALSE(tween->is_valid());
    EXPECT_FALSE(other->is_valid());
    EXPECT_FALSE(tween->has_finished());
}

TEST_F(TweenTest, CallbackThatFreesTheBoundNodeEndsTheTween) {
    auto tween = mv::create_tween(*sprite);
    int after = 0;
    // remove_child hands back ownership and reset() destroys the node at once, unlike queue_free,
    // while the tween is still inside this callback. The second callback must then not run, though
    // it would otherwise be due without delay.
    tween->tween_callback([&] { tree.root()->remove_child(sprite).reset(); });
    tween->tween_callback([&] { ++after; });
    frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(tween->is_valid());
}

// The timers add 1 and 10, so the sum tells which fired and how often: 10 after the pause means
// the unpausable one alone, 11 at the end means each once.
TEST_F(TweenTest, PauseFreezesPausableTweensAndTimersOnly) {
    auto pausable = mv::create_tween(*sprite);
    pausable->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 1.0);
    float free_value = 0;
    auto runner = mv::AnimSystem::of(tree).create_tween();
    runner->set_pause_mode(mv::TweenPauseMode::Process).tween_method<float>([&](float v) { free_value = v; }, 0.f, 1.f, 1.0);
    // The flag selects whether the timer stops with the tree. 0.42 s lies between two 0.1 s
    // frames, so rounding of the summed steps cannot shift the frame it fires in.
    auto stops = mv::AnimSystem::of(tree).create_timer(0.42, true);
    auto runs = mv::AnimSystem::of(tree).create_timer(0.3, false);
    int fired = 0;
    stops->timeout.connect([&] { fired += 1; });
    runs->timeout.connect([&] { fired += 10; });
    tree.set_paused(true);
    frames(5);
    EXPECT_EQ(sprite->alpha, 0.0f);
    EXPECT_NEAR(free_value, 0.5f, 1e-5);
    EXPECT_EQ(fired, 10);
    EXPECT_NEAR(stops->time_left(), 0.42, 1e-9);
    tree.set_paused(false);
    // The half second spent paused is not made up: alpha reaches 0.5, which is these five frames
    // alone.
    frames(5);
    EXPECT_EQ(fired, 11);
    EXPECT_NEAR(sprite->alpha, 0.5f, 1e-5);
}

// Moving a node takes it out of one parent and into another, which must not look like its removal
// to the tween. One frame before the move and three after add up to the 0.4 s.
TEST_F(TweenTest, ReparentedNodeKeepsItsTween) {
    auto* other_parent = tree.root()->make_child<mv::Node2D>("scroll");
    auto tween = mv::create_tween(*sprite);
    tween->tween_property(sprite, &Sprite::get_alpha, &Sprite::set_alpha, 1.0f, 0.4);
    frames(1);
    ASSERT_TRUE(sprite->reparent(other_parent));
    frames(3);
    EXPECT_NEAR(sprite->alpha, 1.0f, 1e-5);
    EXPECT_TRUE(tween->has_finished());
}

}  // namespace
