/*
 * Checks text helpers that work on UTF-8 held in plain strings: case mapping, counting, cutting,
 * trimming, decoding and encoding. Positions and lengths are in code points, not bytes. Malformed
 * input is not an error: case mapping and cutting keep the bad bytes, counting takes each as one
 * unit, and decoding puts U+FFFD in their place. Most tests walk a table of cases and print the
 * text on failure.
 */
#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CaseMapping {
    std::string lower;
    std::string upper;
};

TEST(Utf8Case, PortugueseLettersMapBothWays) {
    const CaseMapping cases[] = {
        {"pererê", "PERERÊ"},
        {"boitatá", "BOITATÁ"},
        {"papão", "PAPÃO"},
        {"teiniaguá", "TEINIAGUÁ"},
        {"ç", "Ç"},
        {"à é í ó ú â ô õ ü", "À É Í Ó Ú Â Ô Õ Ü"},
        {"vitória-régia 7!", "VITÓRIA-RÉGIA 7!"},
    };
    for (const CaseMapping& c : cases) {
        EXPECT_EQ(mv::utf8_upper(c.lower), c.upper);
        EXPECT_EQ(mv::utf8_lower(c.upper), c.lower);
    }
    EXPECT_EQ(mv::utf8_upper("Saci-Pererê"), "SACI-PERERÊ");
    EXPECT_EQ(mv::utf8_lower("Boitatá"), "boitatá");
    EXPECT_EQ(mv::utf8_upper("Bicho-papão"), "BICHO-PAPÃO");
    EXPECT_EQ(mv::utf8_upper("Teiniaguá"), "TEINIAGUÁ");
}

TEST(Utf8Case, LeavesCharactersWithoutASimplePairAlone) {
    // × and ÷ sit among the Latin-1 letters but have no case; ß has no one-letter upper form.
    EXPECT_EQ(mv::utf8_upper("× ÷ ß 9 €"), "× ÷ ß 9 €");
    EXPECT_EQ(mv::utf8_lower("× ÷ 9 €"), "× ÷ 9 €");
    // The pair crosses a block border: ÿ is U+00FF and Ÿ is U+0178, so a fixed offset between
    // upper and lower case would miss it.
    EXPECT_EQ(mv::utf8_upper("ÿ"), "Ÿ");
    EXPECT_EQ(mv::utf8_lower("Ÿ"), "ÿ");
}

TEST(Utf8Case, MalformedBytesPassThroughUnchanged) {
    // The literals are split because a hex escape takes in all hex digits that follow, and b is
    // one: "\xffb" would be read as a single escape.
    const std::string text =
        "a\xff"
        "b\xc3";  // a stray byte and a cut-off sequence
    EXPECT_EQ(mv::utf8_upper(text),
              "A\xff"
              "B\xc3");
    // 0xE9 would open a three-byte sequence, but T cannot continue it. The byte stays as it is,
    // and T is still lowered.
    EXPECT_EQ(mv::utf8_lower("\xe9T"), "\xe9t");  // a Latin-1 byte is not read as é
}

struct LengthCase {
    std::string text;
    std::size_t length;
    bool valid;
};

TEST(Utf8Length, CountsCodePointsAndEachMalformedByte) {
    const LengthCase cases[] = {
        {"", 0, true},
        {"cuca", 4, true},
        {"Pererê", 6, true},
        {"Teiniaguá meia transformação", 28, true},
        {"€𝄞", 2, true},
        {"\xff", 1, false},
        {"\xc3", 1, false},              // truncated two-byte sequence
        {"\xc0\xaf", 2, false},          // overlong '/'
        {"\xed\xa0\x80", 3, false},      // surrogate U+D800
        {"\xf4\x90\x80\x80", 4, false},  // past U+10FFFF
        {"\xe2\x82", 2, false},          // truncated three-byte sequence
        {"a\x80"
         "b",
         3, false},  // lone continuation byte
    };
    for (const LengthCase& c : cases) {
        // A sequence that breaks the rules counts once per byte: the overlong two bytes give 2 and
        // the surrogate's three give 3, while the valid four bytes of 𝄞 give 1.
        EXPECT_EQ(mv::utf8_length(c.text), c.length) << c.text;
        EXPECT_EQ(mv::utf8_valid(c.text), c.valid) << c.text;
    }
}

struct SubstrCase {
    std::string text;
    std::size_t start;
    std::size_t count;
    std::string expected;
};

TEST(Utf8Substr, CutsOnCodePoints) {
    const SubstrCase cases[] = {
        {"Boitatá", 0, 7, "Boitatá"},
        {"Boitatá", 6, 1, "á"},
        {"Boitatá", 4, 100, "atá"},
        {"Boitatá", 7, 3, ""},
        {"Boitatá", 20, 3, ""},
        {"papão", 2, 2, "pã"},
        {"€𝄞x", 1, 1, "𝄞"},
        {"a\xff"
         "é",
         1, 1, "\xff"},
        {"a\xff"
         "é",
         2, 1, "é"},
        {"", 0, 5, ""},
    };
    for (const SubstrCase& c : cases) {
        // A start at or past the end gives an empty string, and a count that is too large stops at
        // the end: 4 and 100 on "Boitatá" give "atá".
        EXPECT_EQ(mv::utf8_substr(c.text, c.start, c.count), c.expected)
            << c.text << " from " << c.start << " count " << c.count;
    }
    // Without a count the cut runs to the end of the text.
    EXPECT_EQ(mv::utf8_substr("Iara", 1), "ara");
}

TEST(Utf8Trim, StripsAsciiSpaceAndControlsOnly) {
    EXPECT_EQ(mv::trim("  \t Caipora \r\n"), "Caipora");
    // Spaces between words stay; just the two ends are trimmed.
    EXPECT_EQ(mv::trim(" Pai do Mato "), "Pai do Mato");
    EXPECT_EQ(mv::trim("\xc2\xa0"
                       "ç"),
              "\xc2\xa0"
              "ç");  // a no-break space is text, kept
    EXPECT_EQ(mv::trim(" \n\t "), "");
    EXPECT_EQ(mv::trim(""), "");
}

TEST(Utf8Codepoints, DecodesAndEncodesRoundTrip) {
    const std::string text = "Çé€𝄞";
    // The four characters take 2, 2, 3 and 4 bytes, so each multi-byte length is decoded and
    // encoded once.
    const std::vector<char32_t> expected = {0xC7, 0xE9, 0x20AC, 0x1D11E};
    EXPECT_EQ(mv::utf8_codepoints(text), expected);
    std::string rebuilt;
    for (const char32_t cp : expected) {
        mv::utf8_append(rebuilt, cp);
    }
    EXPECT_EQ(rebuilt, text);

    // Decoding a bad byte loses it, so the round trip holds for valid text only.
    EXPECT_EQ(mv::utf8_codepoints("a\xff"), (std::vector<char32_t>{U'a', 0xFFFD}));
    std::string bad;
    mv::utf8_append(bad, 0xD800);
    mv::utf8_append(bad, 0x110000);
    // A surrogate and a value past U+10FFFF have no valid encoding; each is written as U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(bad, "\xef\xbf\xbd\xef\xbf\xbd");
}

}  // namespace
