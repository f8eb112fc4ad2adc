#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mirre {

// The four sides of a card, in the order in which records list them.
enum class Direction : std::uint8_t { top, right, bottom, left };

inline constexpr std::array<Direction, 4> DIRECTIONS = {Direction::top, Direction::right,
                                                        Direction::bottom, Direction::left};

constexpr std::string_view direction_name(Direction d) {
    constexpr std::array<std::string_view, 4> names = {"top", "right", "bottom", "left"};
    return names[static_cast<std::size_t>(d)];
}

constexpr Direction opposite(Direction d) {
    return static_cast<Direction>((static_cast<int>(d) + 2) % 4);
}

// One side's value: a number, or "?" for a lucky side that takes its value on first contact.
class SideValue {
public:
    static constexpr int LUCKY_POWER = 5;

    constexpr SideValue() = default;
    // Implicit, so that tables and tests can write plain numbers.
    constexpr SideValue(int number) : number_(number) {}
    static constexpr SideValue lucky() {
        SideValue v;
        v.lucky_ = true;
        return v;
    }

    constexpr bool is_lucky() const { return lucky_; }
    // The number; 0 for a lucky side.
    constexpr int number() const { return lucky_ ? 0 : number_; }
    // What the side is worth to the rival's sums: 5 for a lucky side, else the number within 1..9.
    constexpr int expected_power() const {
        if (lucky_) {
            return LUCKY_POWER;
        }
        return number_ < 1 ? 1 : (number_ > 9 ? 9 : number_);
    }
    // "?" or the decimal number, as a card face shows it.
    std::string text() const { return lucky_ ? std::string("?") : std::to_string(number_); }

    friend constexpr bool operator==(SideValue a, SideValue b) {
        return a.lucky_ == b.lucky_ && a.number() == b.number();
    }

private:
    int number_ = 0;
    bool lucky_ = false;
};

// The four side values of a card, addressable by direction.
struct SideValues {
    SideValue top;
    SideValue right;
    SideValue bottom;
    SideValue left;

    constexpr SideValue& operator[](Direction d) {
        switch (d) {
            case Direction::top:
                return top;
            case Direction::right:
                return right;
            case Direction::bottom:
                return bottom;
            case Direction::left:
                break;
        }
        return left;
    }
    constexpr const SideValue& operator[](Direction d) const {
        return const_cast<SideValues&>(*this)[d];
    }
    friend constexpr bool operator==(const SideValues&, const SideValues&) = default;
};

// One catalogue card. Hand-card entries of a match are copies of their figure's entry, so `id`
// is always the figure id.
struct CardDefinition {
    std::string id;
    std::string name;
    SideValue top;
    SideValue right;
    SideValue bottom;
    SideValue left;
    std::string special_rule;  // empty when the card has none
    std::string finish;        // "prismatic" or empty
    bool complete_card_art = false;

    constexpr SideValues sides() const { return {top, right, bottom, left}; }
    constexpr SideValue side(Direction d) const { return sides()[d]; }

    friend bool operator==(const CardDefinition&, const CardDefinition&) = default;
};

}  // namespace mirre
