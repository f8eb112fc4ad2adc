#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/text_index.h"

namespace mv {

class Value;
using ValueList = std::vector<Value>;

// Text-keyed map that keeps its keys in insertion order, so files written from it are stable.
// Small maps are searched linearly; past INDEX_FROM keys a hash index keeps lookups constant, so
// a file with a huge map still loads in linear time. Keys must not be changed through iterators.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    ValueMap() = default;
    ValueMap(std::initializer_list<Entry> entries);
    ValueMap(const ValueMap& other);
    ValueMap& operator=(const ValueMap& other);
    ValueMap(ValueMap&&) noexcept = default;
    ValueMap& operator=(ValueMap&&) noexcept = default;
    ~ValueMap();

    // Replaces the value of an existing key in place (keeping its position) or appends the key.
    void set(std::string_view key, Value value);
    // The value under key, or a nil value when the key is missing.
    const Value& get(std::string_view key) const;
    Value* find(std::string_view key);
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const;
    bool erase(std::string_view key);
    void clear();

    std::size_t size() const;
    bool empty() const;
    const_iterator begin() const;
    const_iterator end() const;
    iterator begin();
    iterator end();

    bool operator==(const ValueMap& other) const;

    static constexpr std::size_t INDEX_FROM = 16;

private:
    void build_index();

    std::vector<Entry> entries_;
    // Key to position in entries_; none while the map is small, so a small map (and every Value
    // that holds one) stays small.
    std::unique_ptr<TextIndex> index_;
};

class Value {
public:
    enum class Kind { Nil, Bool, Int, Real, Text, List, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T value)
        : data_(static_cast<std::int64_t>(value)) {}
    Value(double value) : data_(value) {}
    Value(float value) : data_(static_cast<double>(value)) {}
    Value(const char* value) : data_(std::string(value ? value : "")) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(std::string_view value) : data_(std::string(value)) {}
    Value(ValueList value) : data_(std::move(value)) {}
    Value(ValueMap value) : data_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool is_nil() const { return kind() == Kind::Nil; }
    bool is_bool() const { return kind() == Kind::Bool; }
    bool is_int() const { return kind() == Kind::Int; }
    bool is_real() const { return kind() == Kind::Real; }
    bool is_number() const { return is_int() || is_real(); }
    bool is_text() const { return kind() == Kind::Text; }
    bool is_list() const { return kind() == Kind::List; }
    bool is_map() const { return kind() == Kind::Map; }

    // Each accessor answers the empty or zero value for a value of another kind; no conversions,
    // except as_number, which reads an Int or a Real as a double.
    bool as_bool() const;
    std::int64_t as_int() const;
    double as_real() const;
    double as_number() const;
    const std::string& as_text() const;
    const ValueList& as_list() const;
    const ValueMap& as_map() const;

    // Mutable access; a value of another kind is first replaced by an empty list or map.
    ValueList& list();
    ValueMap& map();

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, ValueList, ValueMap>
        data_;
};

const char* kind_name(Value::Kind kind);

}  // namespace mv
