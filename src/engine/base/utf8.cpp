/*
 * Reads, slices, case-maps and writes UTF-8 held in plain byte strings, with no state kept between
 * calls. Apart from trimming, which looks at single bytes, the readers step through the text with
 * decode, which gives one code point and the number of bytes to advance. That number is at least 1
 * even for malformed input, so the loops end on any text. Case mapping decodes each character,
 * maps it and writes it back with utf8_append.
 */
#include "engine/base/utf8.h"

#include <cstdint>

namespace mv {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

struct Decoded {
    char32_t code_point;
    std::size_t length;  // bytes taken; 1 for a malformed byte
    bool valid;
};

// Needs pos < text.size(), since the lead byte is read unchecked. For the bytes C3 A1 the lead
// gives 0x03, and (0x03 << 6) | 0x21 makes U+00E1, length 2.
Decoded decode(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // Smallest code point that needs this length; a lower result is an overlong form, such as E0
    // 80 80, which would decode to 0.
    char32_t min = 0;
    // C0 and C1 could only begin overlong ASCII, and F5 upwards would pass U+10FFFF, so none of
    // them counts as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        min = 0x10000;
    } else {
        return {REPLACEMENT, 1, false};
    }
    // Must come before the loop, which would otherwise read past the end of a sequence cut short.
    if (pos + length > text.size()) {
        return {REPLACEMENT, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(i);
        if ((b & 0xC0u) != 0x80u) {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded again
            // on its own: C3 41 gives one malformed byte and then 'A'.
            return {REPLACEMENT, 1, false};
        }
        cp = (cp << 6u) | (b & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {REPLACEMENT, 1, false};
    }
    return {cp, length, true};
}

// Latin Extended-A keeps upper and lower case side by side; İ and ı (U+0130, U+0131) do not pair.
bool in_even_odd_pairs(char32_t c) {
    // Each range starts on an even code point (upper case) and ends on an odd one (lower case), so
    // changing the lowest bit never leaves the range.
    return (c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
}

char32_t to_upper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    // U+00F7 is the division sign, which has no case although it sits among the letters.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    // The upper case of ÿ lies outside Latin-1, so the fixed offset of 0x20 does not apply.
    if (c == 0xFF) {
        return 0x178;
    }
    if (in_even_odd_pairs(c)) {
        return c & ~char32_t{1};
    }
    // In these two ranges the parity is reversed: odd is upper case, so U+013A becomes U+0139.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c % 2 == 0) ? c - 1 : c;
    }
    return c;
}

char32_t to_lower(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    // U+00D7 is the multiplication sign and must not turn into U+00F7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (in_even_odd_pairs(c)) {
        return c | 1u;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return (c % 2 == 1) ? c + 1 : c;
    }
    return c;
}

template <class Map>
std::string map_case(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        if (d.valid) {
            utf8_append(out, map(d.code_point));
        } else {
            // Copies the original byte; appending the decoded U+FFFD instead would lose it and
            // write three bytes.
            out.push_back(text[pos]);
        }
        pos += d.length;
    }
    return out;
}

// The cast matters where char is signed: bytes from 0x80 up would be negative, compare below 0x20
// and be cut off the ends of multi-byte characters.
bool is_trimmed(char c) {
    return static_cast<std::uint8_t>(c) <= 0x20 || c == 0x7F;
}

}  // namespace

bool utf8_valid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        if (!d.valid) {
            return false;
        }
        pos += d.length;
    }
    return true;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += decode(text, pos).length) {
        ++count;
    }
    return count;
}

// Walks from the front, so the cost grows with start + count. A start past the end gives an empty
// string. For "açb" with start 1 and count 1, pos is 1 and end is 3, which takes both bytes of ç.
std::string utf8_substr(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t skipped = 0; skipped < start && pos < text.size(); ++skipped) {
        pos += decode(text, pos).length;
    }
    std::size_t end = pos;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
        end += decode(text, end).length;
    }
    return std::string(text.substr(pos, end - pos));
}

std::string utf8_upper(std::string_view text) {
    return map_case(text, to_upper);
}

std::string utf8_lower(std::string_view text) {
    return map_case(text, to_lower);
}

std::string trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_trimmed(text[begin])) {
        ++begin;
    }
    while (end > begin && is_trimmed(text[end - 1])) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

std::vector<char32_t> utf8_codepoints(std::string_view text) {
    std::vector<char32_t> out;
    // The byte count is an upper bound on the number of code points, so the vector does not grow
    // again.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = decode(text, pos);
        out.push_back(d.code_point);
        pos += d.length;
    }
    return out;
}

// Puts the top bits in the lead byte and six bits in each following byte: U+20AC becomes E2 82 AC.
void utf8_append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = REPLACEMENT;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace mv
