/*
 * Implements a value that holds one of seven kinds and a text-keyed map of such values. The map's
 * entries live in a vector, and lookups scan it or, once it is large enough, ask a hash index that
 * stores positions in that vector. Whatever moves entries must therefore rebuild or drop the
 * index. Reads of a missing key or of another kind return shared empty values instead of failing.
 */
#include "engine/base/value.h"

#include <algorithm>

namespace mv {

namespace {

// The key stored at a position, for the index.
auto key_of(const std::vector<ValueMap::Entry>& entries) {
    // The lambda refers to the vector and copies nothing, so it must not outlive it; here it is
    // passed straight into index calls.
    return [&entries](std::size_t position) -> std::string_view { return entries[position].first; };
}

const Value& nil_value() {
    static const Value nil;
    return nil;
}

}  // namespace

// Goes through set, so a repeated key keeps its first position and takes the last value: a=1, b=2,
// a=3 gives a=3, b=2.
ValueMap::ValueMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        set(entry.first, entry.second);
    }
}

// The index is held by unique_ptr and cannot be copied along, so it is rebuilt over the copied
// entries.
ValueMap::ValueMap(const ValueMap& other) : entries_(other.entries_) {
    if (other.index_)
        build_index();
}

ValueMap& ValueMap::operator=(const ValueMap& other) {
    // On self-assignment the reset below would also clear other.index_, and a large map would lose
    // its index.
    if (this != &other) {
        entries_ = other.entries_;
        index_.reset();
        if (other.index_)
            build_index();
    }
    return *this;
}

// Defined here because Value is still incomplete where the class is declared, and destroying the
// entries needs its full definition.
ValueMap::~ValueMap() = default;

// Appending may reallocate the vector, which invalidates pointers, references and iterators
// obtained earlier.
void ValueMap::set(std::string_view key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
    if (index_) {
        // The search above has shown the key to be absent, which insert requires; its position is
        // that of the entry just appended.
        index_->insert(entries_.back().first, entries_.size() - 1, key_of(entries_));
    } else if (entries_.size() >= INDEX_FROM) {
        // Reached when the sixteenth key is added; rebuild then makes 32 slots, exactly half full.
        build_index();
    }
}

void ValueMap::build_index() {
    if (!index_)
        index_ = std::make_unique<TextIndex>();
    index_->rebuild(entries_.size(), key_of(entries_));
}

const Value& ValueMap::get(std::string_view key) const {
    const Value* found = find(key);
    return found ? *found : nil_value();
}

Value* ValueMap::find(std::string_view key) {
    if (index_) {
        const std::size_t found = index_->find(key, key_of(entries_));
        return found == TextIndex::NOT_FOUND ? nullptr : &entries_[found].second;
    }
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& entry) { return entry.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

const Value* ValueMap::find(std::string_view key) const {
    // The cast is sound because the other overload only reads the map; the result is const again.
    return const_cast<ValueMap*>(this)->find(key);
}

bool ValueMap::contains(std::string_view key) const {
    return find(key) != nullptr;
}

// Scans linearly even with an index, as removal has to shift the later entries anyway. Those
// shifts make stored positions stale, so the index is rebuilt, or dropped when the map falls from
// 16 entries to 15.
bool ValueMap::erase(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [key](const Entry& entry) { return entry.first == key; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    if (index_) {
        if (entries_.size() >= INDEX_FROM) {
            build_index();
        } else {
            index_.reset();
        }
    }
    return true;
}

void ValueMap::clear() {
    entries_.clear();
    index_.reset();
}
std::size_t ValueMap::size() const {
    return entries_.size();
}
bool ValueMap::empty() const {
    return entries_.empty();
}
ValueMap::const_iterator ValueMap::begin() const {
    return entries_.begin();
}
ValueMap::const_iterator ValueMap::end() const {
    return entries_.end();
}
ValueMap::iterator ValueMap::begin() {
    return entries_.begin();
}
ValueMap::iterator ValueMap::end() {
    return entries_.end();
}

// Order counts: the same pairs inserted in a different order compare unequal. The index takes no
// part.
bool ValueMap::operator==(const ValueMap& other) const {
    return entries_ == other.entries_;
}

// get_if yields null for another kind instead of throwing, so an Int 1 reads as false here.
bool Value::as_bool() const {
    const bool* value = std::get_if<bool>(&data_);
    return value ? *value : false;
}

std::int64_t Value::as_int() const {
    const std::int64_t* value = std::get_if<std::int64_t>(&data_);
    return value ? *value : 0;
}

double Value::as_real() const {
    const double* value = std::get_if<double>(&data_);
    return value ? *value : 0.0;
}

// Integers beyond 2^53 in magnitude may be rounded, since a double cannot hold them all exactly.
double Value::as_number() const {
    if (const std::int64_t* value = std::get_if<std::int64_t>(&data_)) {
        return static_cast<double>(*value);
    }
    return as_real();
}

const std::string& Value::as_text() const {
    // Static because a reference is returned; a local string would be gone by the time the caller
    // used it.
    static const std::string empty;
    const std::string* value = std::get_if<std::string>(&data_);
    return value ? *value : empty;
}

const ValueList& Value::as_list() const {
    static const ValueList empty;
    const ValueList* value = std::get_if<ValueList>(&data_);
    return value ? *value : empty;
}

const ValueMap& Value::as_map() const {
    static const ValueMap empty;
    const ValueMap* value = std::get_if<ValueMap>(&data_);
    return value ? *value : empty;
}

// Lets a caller fill a nil value directly, but discards whatever a value of another kind held. The
// reference dies when the value changes kind.
ValueList& Value::list() {
    if (!is_list()) {
        data_ = ValueList{};
    }
    return std::get<ValueList>(data_);
}

ValueMap& Value::map() {
    if (!is_map()) {
        data_ = ValueMap{};
    }
    return std::get<ValueMap>(data_);
}

const char* kind_name(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Nil:
            return "nil";
        case Value::Kind::Bool:
            return "bool";
        case Value::Kind::Int:
            return "int";
        case Value::Kind::Real:
            return "real";
        case Value::Kind::Text:
            return "text";
        case Value::Kind::List:
            return "list";
        case Value::Kind::Map:
            return "map";
    }
    // Reached only for a number outside the enum, for example one made by a cast.
    return "nil";
}

}  // namespace mv
