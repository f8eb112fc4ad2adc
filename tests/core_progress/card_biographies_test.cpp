/*
 * Checks the table of card biographies against the card catalogue and against rules of form. The
 * table tests walk CardBiographies::ENTRIES directly, while the later ones go through
 * CardBiographies::entry(), the lookup by id. Two helpers cut a paragraph into lower-case words
 * and count its sentences, so the rules can be stated on words and sentences instead of raw bytes.
 */
#include "core/card_biographies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/utf8.h"

namespace {

using mirre::CardBiographies;

// Words (lower case) split at every ASCII character that is not a letter; UTF-8 letters stay in.
std::vector<std::string> words_of(const std::string& text) {
    // Bytes of 0x80 and up belong to multi-byte UTF-8 letters, so an accented word stays whole:
    // "Capturá-lo" gives "capturá" and "lo". Digits, hyphens and blanks end a word.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += c;
        } else if (!word.empty()) {
            // Lowering waits until the word is complete, because a multi-byte letter cannot be
            // lowered one byte at a time.
            words.push_back(mv::utf8_lower(word));
            word.clear();
        }
    }
    // A text that ends in a letter has no separator left to flush its last word.
    if (!word.empty())
        words.push_back(mv::utf8_lower(word));
    return words;
}

// Counts a mark only before a space or at the end of the text, so "..." and "?!" count once, by
// their last character.
int sentence_count(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '.' || c == '!' || c == '?') && (i + 1 == text.size() || text[i + 1] == ' '))
            ++count;
    }
    return count;
}

// Comparing whole sets catches both a card without a biography and a biography without a card.
TEST(CardBiographies, OneEntryForEachCatalogueCard) {
    std::set<std::string> catalogue;
    for (const auto& card : mirre::PrennaZaroRules::CATALOG_DATA)
        catalogue.insert(card.id);
    std::set<std::string> entries;
    for (const auto& [id, entry] : CardBiographies::ENTRIES)
        entries.insert(std::string(id));
    EXPECT_EQ(entries, catalogue);
}

// The paragraphs are prose about the legend: numbers, sides and rules belong to the card's rules
// text, never here.
TEST(CardBiographies, EveryParagraphKeepsItsForm) {
    const std::set<std::string> forbidden = {
        "lado",   "lados", "regra", "regras",   "número",  "números", "valor",    "valores",
        "pontos", "cima",  "baixo", "esquerda", "direita", "captura", "capturar", "sorte",
        "zero",   "dois",  "duas",  "três",     "quatro",  "cinco",   "seis",     "sete",
        "oito",   "nove",  "dez",   "cem",      "mil"};
    for (const auto& [id, entry] : CardBiographies::ENTRIES) {
        SCOPED_TRACE(std::string(id));
        const std::string& text = entry.biography;
        ASSERT_TRUE(mv::utf8_valid(text));
        // The limits are in characters; size() would count an accented letter as two bytes.
        const std::size_t length = mv::utf8_length(text);
        EXPECT_GE(length, 439u);
        EXPECT_LE(length, 522u);
        const int sentences = sentence_count(text);
        EXPECT_TRUE(sentences == 4 || sentences == 5) << sentences << " sentences";
        EXPECT_TRUE(text.back() == '.' || text.back() == '!' || text.back() == '?');
        EXPECT_EQ(text.find_first_of("0123456789\n"), std::string::npos)
            << "digits or a line break";
        EXPECT_EQ(text, mv::trim(text));
        EXPECT_EQ(text.find("  "), std::string::npos);
        // The list matches whole words only, so "sorte" is refused but a longer word that contains
        // it is not.
        for (const std::string& word : words_of(text)) {
            EXPECT_EQ(forbidden.count(word), 0u) << word;
            // Capturing is what the cards do on the board, in any of its forms ("capturá-lo").
            EXPECT_NE(word.rfind("captur", 0), 0u) << word;
        }
        EXPECT_TRUE(text.find("carta") != std::string::npos ||
                    text.find("jogo") != std::string::npos)
            << "a sentence on how the game reads the figure";
    }
}

// The sentence that calls a form the game's interpretation also says it is no legend of its own.
TEST(CardBiographies, FormsMadeForTheGameSaySo) {
    for (const char* id :
         {"caipora_passiva", "caipora", "caipora_enfurecida", "lobisomem", "lobisomem_transformado",
          "teiniagua_meia_transformacao", "teiniagua_transformada", "cavalo_marinho_macho",
          "cavalo_marinho_femea"}) {
        const std::string text = CardBiographies::entry(id).biography;
        const std::size_t at = text.find("interpretação do jogo");
        ASSERT_NE(at, std::string::npos) << id;
        // The sentence starts two characters after the last ". " before the phrase, past the full
        // stop and the space, or at 0 if the phrase is in the first sentence.
        const std::size_t end_of_previous = text.rfind(". ", at);
        const std::size_t start = end_of_previous == std::string::npos ? 0 : end_of_previous + 2;
        const std::string sentence = text.substr(start, text.find('.', at) - start);
        // Looking for "não" among whole words keeps a word such as "senão" from passing for it.
        const std::vector<std::string> words = words_of(sentence);
        EXPECT_TRUE(std::find(words.begin(), words.end(), "não") != words.end())
            << id << ": " << sentence;
    }
    EXPECT_NE(
        CardBiographies::entry("caipora_enfurecida").biography.find("história criada para o jogo"),
        std::string::npos);
}

TEST(CardBiographies, EntryIsACopyAndOnlyForFigureIds) {
    mirre::BiographyEntry cuca = CardBiographies::entry("cuca");
    ASSERT_FALSE(cuca.empty());
    cuca.biography = "changed";
    EXPECT_NE(CardBiographies::entry("cuca").biography, "changed");
    // Lookup is exact: an id with a hand prefix, another letter case or an empty id gives an empty
    // entry.
    for (const char* id : {"human_0__cuca", "ai_2__iara", "", "Cuca", "x"}) {
        EXPECT_TRUE(CardBiographies::entry(id).empty()) << id;
    }
}

}  // namespace
