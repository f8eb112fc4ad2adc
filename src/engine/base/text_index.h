#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace mv {

// Finds the position of a text key in a vector that keeps its own order (the keys stay in the
// vector; the index holds only hashes and positions, so it costs no copy of a key). Open
// addressing with linear probing, kept at most half full. `key_of(position)` gives the key the
// vector holds at a position.
class TextIndex {
public:
    static constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);

    bool empty() const { return slots_.empty(); }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

    template <class KeyOf>
    std::size_t find(std::string_view key, const KeyOf& key_of) const {
        if (slots_.empty())
            return NOT_FOUND;
        const std::size_t hash = hash_of(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position == EMPTY)
                return NOT_FOUND;
            if (slot.hash == hash && key_of(slot.position) == key)
                return slot.position;
        }
    }

    // Adds a key that is not in the index yet.
    template <class KeyOf>
    void insert(std::string_view key, std::size_t position, const KeyOf& key_of) {
        if ((count_ + 1) * 2 > slots_.size()) {
            rebuild(count_, key_of, (count_ + 1) * 4);
        }
        place(hash_of(key), position);
        ++count_;
    }

    // Indexes positions 0 .. count - 1 afresh.
    template <class KeyOf>
    void rebuild(std::size_t count, const KeyOf& key_of, std::size_t room = 0) {
        std::size_t size = 16;
        while (size < room || size < count * 2)
            size *= 2;
        slots_.assign(size, Slot{});
        for (std::size_t position = 0; position < count; ++position)
            place(hash_of(key_of(position)), position);
        count_ = count;
    }

private:
    static constexpr std::size_t EMPTY = static_cast<std::size_t>(-1);
    struct Slot {
        std::size_t hash = 0;
        std::size_t position = EMPTY;
    };

    static std::size_t hash_of(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void place(std::size_t hash, std::size_t position) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].position != EMPTY)
            i = (i + 1) & mask;
        slots_[i] = Slot{hash, position};
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace mv
