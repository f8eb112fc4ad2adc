/*
 * Checks object ids, the count of live objects, and weak references that turn null when their
 * target dies. The count is shared by the whole process, so it is compared with a value taken at
 * the start, not with zero. The last test has an object inspect references to itself in its own
 * destructor and report through pointers to locals that outlive it.
 */
#include "engine/base/object.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

struct Thing : mv::Object {
    int value = 7;
};
struct Derived : Thing {};

TEST(Object, IdsAreNonZeroAndNeverReused) {
    std::set<mv::ObjectId> seen;
    for (int i = 0; i < 100; ++i) {
        // Same storage is likely reused by the allocator; the id must not be.
        auto thing = std::make_unique<Thing>();
        EXPECT_NE(thing->object_id(), 0u);
        // insert reports false for an id already in the set, so a repeat among the 100 objects
        // fails here.
        EXPECT_TRUE(seen.insert(thing->object_id()).second);
    }
}

TEST(Object, LiveCountFollowsCreationAndDestruction) {
    const std::size_t before = mv::Object::live_count();
    {
        auto a = std::make_unique<Thing>();
        auto b = std::make_unique<Derived>();
        EXPECT_EQ(mv::Object::live_count(), before + 2);
        b.reset();
        EXPECT_EQ(mv::Object::live_count(), before + 1);
    }
    EXPECT_EQ(mv::Object::live_count(), before);
}

TEST(WeakRef, AnswersNullOnceTheObjectIsGone) {
    auto thing = std::make_unique<Derived>();
    mv::WeakRef<Derived> ref(thing.get());
    mv::WeakRef<Thing> base = ref;
    mv::WeakRef<Derived> copy = ref;
    ASSERT_TRUE(ref);
    EXPECT_EQ(base->value, 7);
    thing.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(base);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(mv::WeakRef<Thing>().get(), nullptr);
    EXPECT_EQ(mv::WeakRef<Thing>(nullptr).get(), nullptr);
}

// A node tears down its children in its destructor; references to it must already say "gone"
// then, and a reference taken during destruction must not come back alive.
struct SelfWatcher : mv::Object {
    mv::WeakRef<SelfWatcher>* ref = nullptr;
    bool* alive_in_dtor = nullptr;
    bool* retaken_alive = nullptr;
    ~SelfWatcher() override {
        // The base destructor runs only after this body, so the references are expired here by
        // hand, before the two reads below.
        expire_references();
        *alive_in_dtor = static_cast<bool>(*ref);
        *retaken_alive = static_cast<bool>(mv::WeakRef<SelfWatcher>(this));
    }
};

TEST(WeakRef, ExpiresBeforeTheDerivedDestructorRuns) {
    mv::WeakRef<SelfWatcher> ref;
    // Both flags start true, so the checks for false pass only if the destructor really wrote
    // them.
    bool alive_in_dtor = true;
    bool retaken_alive = true;
    {
        SelfWatcher watcher;
        ref = mv::WeakRef<SelfWatcher>(&watcher);
        watcher.ref = &ref;
        watcher.alive_in_dtor = &alive_in_dtor;
        watcher.retaken_alive = &retaken_alive;
        ASSERT_TRUE(ref);
    }
    EXPECT_FALSE(alive_in_dtor);
    EXPECT_FALSE(retaken_alive);
    EXPECT_FALSE(ref);
}

}  // namespace
