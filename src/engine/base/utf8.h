#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// UTF-8 helpers. Malformed input never fails: each byte that does not start a well-formed sequence
// counts as one code point of its own and is copied through unchanged, so nothing is lost.

// True when the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool utf8_valid(std::string_view text);

// Number of code points.
std::size_t utf8_length(std::string_view text);

// Up to `count` code points from code point `start`; never splits a sequence.
std::string utf8_substr(std::string_view text, std::size_t start,
                        std::size_t count = std::string_view::npos);

// Case mapping for ASCII, Latin-1 and Latin Extended-A, which covers Portuguese (á→Á, ç→Ç, ã→Ã,
// ê→Ê, õ→Õ ...). Other characters stay as they are; ß has no single upper-case letter and stays.
std::string utf8_upper(std::string_view text);
std::string utf8_lower(std::string_view text);

// Without leading and trailing ASCII white space and control characters.
std::string trim(std::string_view text);

// The code points of the text; a malformed byte gives U+FFFD.
std::vector<char32_t> utf8_codepoints(std::string_view text);

// Appends the UTF-8 form of `code_point` (U+FFFD for a surrogate or a value past U+10FFFF).
void utf8_append(std::string& out, char32_t code_point);

}  // namespace mv
