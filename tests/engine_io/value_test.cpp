/*
 * Checks the Value variant and the insertion-ordered ValueMap. Value tests go from construction
 * through reading and comparing to in-place change; the map tests compare lookups and order with a
 * plain vector of keys.
 */
#include "engine/base/value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using mv::Value;
using mv::ValueList;
using mv::ValueMap;

TEST(Value, ConstructorsPickTheExpectedKind) {
    struct Case {
        Value value;
        Value::Kind kind;
    };
    const Case cases[] = {
        {Value(), Value::Kind::Nil},
        {Value(true), Value::Kind::Bool},
        {Value(7), Value::Kind::Int},
        {Value(std::size_t{7}), Value::Kind::Int},
        {Value(std::numeric_limits<std::int64_t>::min()), Value::Kind::Int},
        {Value(0.5), Value::Kind::Real},
        {Value("literal"), Value::Kind::Text},  // must not decay to bool
        {Value(std::string("text")), Value::Kind::Text},
        {Value(ValueList{1, "a"}), Value::Kind::List},
        {Value(ValueMap{{"k", 1}}), Value::Kind::Map},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind) << mv::kind_name(c.kind);
    }
}

// Reading as another kind neither converts nor fails: the text "12" gives 0 as an int. The
// exception is as_number, which turns an Int into a real, whereas as_real gives 0.0 for it.
TEST(Value, WrongKindAccessGivesEmptyValues) {
    const Value text("12");
    EXPECT_EQ(text.as_int(), 0);
    EXPECT_FALSE(text.as_bool());
    EXPECT_EQ(text.as_real(), 0.0);
    EXPECT_TRUE(text.as_list().empty());
    EXPECT_TRUE(text.as_map().empty());
    EXPECT_EQ(Value(3).as_text(), "");
    EXPECT_EQ(Value(3).as_real(), 0.0);
    EXPECT_EQ(Value(3).as_number(), 3.0);
    EXPECT_EQ(Value(2.5).as_int(), 0);
}

TEST(Value, EqualityIsStrictAboutKinds) {
    EXPECT_EQ(Value(ValueList{1, "x", ValueMap{{"a", true}}}),
              Value(ValueList{1, "x", ValueMap{{"a", true}}}));
    // Strict kinds let the file tests tell 1 from 1.0 after a round trip.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(0), Value(false));
    EXPECT_NE(Value(), Value(""));
    // Map equality follows insertion order, as the order is what files keep.
    EXPECT_NE(Value(ValueMap{{"a", 1}, {"b", 2}}), Value(ValueMap{{"b", 2}, {"a", 1}}));
}

TEST(ValueMap, KeepsInsertionOrderAndReplacesInPlace) {
    ValueMap map;
    map.set("zeta", 1);
    map.set("alpha", 2);
    map.set("zeta", "again");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, "zeta");
    EXPECT_EQ(map.get("zeta").as_text(), "again");
    EXPECT_TRUE(map.get("missing").is_nil());
    EXPECT_TRUE(map.erase("zeta"));
    EXPECT_FALSE(map.erase("zeta"));
    EXPECT_EQ(map.begin()->first, "alpha");
}

// Large maps switch to a hash index: lookups, replacement, erasure and order must agree with the
// plain scan on both sides of the switch.
TEST(ValueMap, LargeMapsFindEveryKeyAndKeepTheirOrder) {
    // The sizes lie closely around 16, with one far below and one far above.
    for (const int size : {3, 15, 16, 17, 200}) {
        SCOPED_TRACE(size);
        ValueMap map;
        std::vector<std::string> order;
        for (int i = 0; i < size; ++i) {
            // 7919 and 1000 share no factor, so the keys are distinct for i below 1000, and they
            // come unsorted: k0, k919, k838. Sorted keys could hide a map that lost its insertion
            // order.
            order.push_back("k" + std::to_string((i * 7919) % 1000));
            map.set(order.back(), i);
        }
        map.set(order.front(), "replaced");  // in place, not appended
        ASSERT_EQ(map.size(), order.size());
        for (int i = 0; i < size; ++i) {
            ASSERT_TRUE(map.contains(order[i])) << order[i];
            EXPECT_EQ(map.get(order[i]), i == 0 ? Value("replaced") : Value(i));
        }
        EXPECT_FALSE(map.contains("absent"));
        // Erasing from the middle and the front moves the later keys; they stay found.
        ASSERT_TRUE(map.erase(order[size / 2]));
        // The map loses the middle key and then the first. The vector below follows the same
        // order, since removing the front first would shift the middle index by one.
        ASSERT_TRUE(map.erase(order[0]));
        EXPECT_FALSE(map.erase(order[0]));
        order.erase(order.begin() + size / 2);
        order.erase(order.begin());
        std::vector<std::string> keys;
        for (const auto& [key, value] : map)
            keys.push_back(key);
        EXPECT_EQ(keys, order);
        for (const std::string& key : order)
            EXPECT_TRUE(map.contains(key)) << key;
        map.set("added", true);
        EXPECT_EQ(map.get("added"), Value(true));
        // The copy must answer lookups by itself, index included.
        const ValueMap copy = map;
        EXPECT_EQ(copy, map);
        EXPECT_EQ(copy.get("added"), Value(true));
        map.clear();
        EXPECT_FALSE(map.contains("added"));
        // Filling the map again after clear shows that no stale index entry survives.
        map.set("again", 1);
        EXPECT_EQ(map.size(), 1u);
        EXPECT_EQ(map.get("again"), Value(1));
    }
}

TEST(Value, MutableAccessReplacesOtherKinds) {
    // Asking for mutable access to another kind discards the old value and starts from an empty
    // container: 5 becomes a list, then the list becomes a map.
    Value value(5);
    value.list().push_back("x");
    EXPECT_EQ(value, Value(ValueList{"x"}));
    value.map().set("k", 1);
    EXPECT_EQ(value, Value(ValueMap{{"k", 1}}));
}

}  // namespace
