#include <gtest/gtest.h>

#include <limits>

#include "progress_fixture.h"

namespace {

using mirre::PlayerProgress;

std::vector<std::filesystem::path> set_aside_files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            found.push_back(entry.path());
    }
    return found;
}

TEST_F(ProgressTest, UnreadableFileIsSetAsideNotOverwritten) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"torn write", "[campaign]\nversion=1\nwins={\"facil\": 4"},
        {"bad byte", "[campaign]\nversion=1\nwins={\"facil\": 4}\n\xFF\n"},
        {"not ours", "\x89PNG\r\n\x1a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& old : set_aside_files(folder.path()))
            std::filesystem::remove(old);
        write_file(c.bytes);
        PlayerProgress& p = open_settled();
        ASSERT_EQ(set_aside_files(folder.path()).size(), 1u);
        EXPECT_EQ(p.set_aside_path(), set_aside_files(folder.path())[0]);
        EXPECT_EQ(read_bytes(p.set_aside_path()), c.bytes) << "the old bytes are kept as they were";
        EXPECT_EQ(p.set_aside_path().extension(), ".cfg");
        EXPECT_EQ(p.decks.size(), 1u);
        EXPECT_EQ(saved().get_value("decks", "active_id"), mv::Value("deck_1"))
            << "a fresh start is saved";
        EXPECT_FALSE(mv::file_exists(backup_path()));
    }
    // A second bad file on the same second gets a name of its own.
    write_file("[broken");
    const auto first = progress->set_aside_path();
    open();
    EXPECT_NE(progress->set_aside_path(), first);
    EXPECT_EQ(set_aside_files(folder.path()).size(), 2u);
}

TEST_F(ProgressTest, FailedBackupKeepsTheOnlyCopyOfTheOldFile) {
    const std::string old_file =
        "[decks]\nitems=[{\"id\": \"deck_1\", \"name\": \"Meu deck\", \"cards\": "
        "[\"iara\"]}]\nactive_id=\"deck_1\"\n";
    write_file(old_file);
    std::filesystem::create_directory(backup_path());  // nothing can be written there
    PlayerProgress& p = open();
    run_deferred();
    EXPECT_TRUE(p.saving_blocked());
    EXPECT_EQ(saved_text(), old_file);
    // The migrated state still serves the running game, it is just not written.
    EXPECT_EQ(p.decks[0].cards, STARTER);
    p.create_deck();
    EXPECT_EQ(saved_text(), old_file);

    std::filesystem::remove(backup_path());
    PlayerProgress& again = open();
    EXPECT_FALSE(again.saving_blocked());
    EXPECT_EQ(read_bytes(backup_path()), old_file);
    EXPECT_EQ(saved().get_value("campaign", "version"), mv::Value(1));
}

TEST_F(ProgressTest, ValuesOfTheWrongKindCountAsMissing) {
    write_file(
        "[notifications]\nversion=\"1\"\ncards={\"a\": 1}\neditor_cards=[]\nbacks=7\n\n"
        "[campaign]\nversion=1.0\nwins=[\"facil\", 3]\nrewarded_matches=\"12\"\n\n"
        "[collection]\ncard_back=[\"assets/ui/collection/backs/modal.png\"]\n\n"
        "[onboarding]\ntutorial_completed=1\ntutorial_skip_count=true\n\n"
        "[decks]\nitems={\"id\": \"deck_1\"}\nactive_id=3\nnext_number=\"9\"\n");
    PlayerProgress& p = open_settled();
    EXPECT_TRUE(p.wins.empty());
    EXPECT_TRUE(p.rewarded_matches.empty());
    EXPECT_TRUE(p.new_cards.empty());
    EXPECT_FALSE(p.tutorial_completed);
    EXPECT_EQ(p.tutorial_skip_count, 0);
    EXPECT_EQ(p.selected_card_back, PlayerProgress::BASIC_CARD_BACK);
    EXPECT_EQ(p.decks.size(), 1u);
    EXPECT_EQ(p.next_deck_number, 2);
    EXPECT_TRUE(mv::file_exists(backup_path())) << "campaign version 1.0 is not the integer 1";
    expect_invariants(p);
}

TEST_F(ProgressTest, NumbersAreClampedSoCountingCannotOverflow) {
    const std::string huge = std::to_string(std::numeric_limits<std::int64_t>::max());
    write_file(
        current_file("{\"facil\": " + huge + ", \"medio\": -5, \"zzz\": 3, \"dificil\": \"2\"}",
                     starter_items() + "active_id=\"deck_1\"\nnext_number=" + huge + "\n"));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.wins, (mirre::WinsMap{{"facil", PlayerProgress::MAX_COUNT}, {"medio", 0}}));
    EXPECT_EQ(p.next_deck_number, PlayerProgress::MAX_DECK_NUMBER);
    p.record_victory("facil", "1");
    EXPECT_EQ(p.wins.at("facil"), PlayerProgress::MAX_COUNT);
    EXPECT_EQ(p.rewarded_matches, (std::vector<std::string>{"1"}));
    const std::string id = p.create_deck();
    EXPECT_EQ(id, "deck_" + std::to_string(PlayerProgress::MAX_DECK_NUMBER));
    for (int i = 0; i < 3; ++i)
        p.create_deck();
    expect_invariants(p);
}

TEST_F(ProgressTest, TutorialSkipsAreClamped) {
    std::string text = current_file("{}", starter_items() + "active_id=\"deck_1\"\n");
    const std::string zero = "tutorial_skip_count=0";
    text.replace(text.find(zero), zero.size(), "tutorial_skip_count=9223372036854775807");
    write_file(text);
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.tutorial_skip_count, PlayerProgress::MAX_COUNT);
    p.record_tutorial_skip();
    EXPECT_EQ(p.tutorial_skip_count, PlayerProgress::MAX_COUNT);
}

TEST_F(ProgressTest, DeckIdsAndNumbersAreMadeConsistent) {
    write_file(current_file(
        "{}",
        "items=[{\"id\": \"deck_1\", \"name\": \"a\"}, {\"id\": \"deck_7\", \"name\": \"b\"}, "
        "{\"id\": \"deck_1\", \"name\": \"c\"}, {\"id\": \"custom\", \"name\": \"d\"}, {\"id\": "
        "\"custom\", \"name\": \"e\"}]\n"
        "active_id=\"deck_1\"\nnext_number=3\n"));
    PlayerProgress& p = open_settled();
    std::vector<std::string> ids;
    for (const auto& deck : p.decks)
        ids.push_back(deck.id + " " + deck.name);
    EXPECT_EQ(ids, (std::vector<std::string>{"deck_1 a", "deck_7 b", "deck_8 c", "custom d",
                                             "deck_9 e"}));
    EXPECT_EQ(p.next_deck_number, 10);
    EXPECT_EQ(p.create_deck(), "deck_10");
    expect_invariants(p);
}

TEST_F(ProgressTest, MarksNameKnownItemsOnce) {
    write_file(current_file(
        "{\"facil\": 1}", starter_items() + "active_id=\"deck_1\"\n",
        "cards=[\"iara\", \"iara\", \"dragao\", \"human_0__cuca\", 4, \"cuca\"]\n"
        "editor_cards=[\"x\", \"mula_sem_cabeca\", \"mula_sem_cabeca\"]\n"
        "backs=[\"assets/ui/collection/backs/fogo.png\", \"assets/ui/collection/backs/fogo.png\", "
        "\"assets/ui/collection/backs/modal.png\", \"/etc/passwd\"]\n"));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.new_cards, (std::vector<std::string>{"iara", "cuca"}));
    EXPECT_EQ(p.new_editor_cards, (std::vector<std::string>{"mula_sem_cabeca"}));
    EXPECT_EQ(p.new_backs, (std::vector<std::string>{"assets/ui/collection/backs/fogo.png"}));
}

TEST_F(ProgressTest, LongStoredNamesAreCut) {
    write_file(
        current_file("{}", "items=[{\"id\": \"deck_1\", \"name\": \"  " + std::string(20, 'x') +
                               "ãããããããããããããããããããã \", \"cards\": []}]\nactive_id=\"deck_1\"\n"));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.decks[0].name, std::string(20, 'x') + "ãããããããããããã");
}

// Any prefix of a good file (a torn write) loads into a consistent store, and the bytes that did
// not load are kept beside it.
TEST_F(ProgressTest, EveryTruncationOfAValidFileLoadsSafely) {
    write_file(current_file(
        "{\"facil\": 3, \"medio\": 1}",
        "items=[{\"id\": \"deck_1\", \"name\": \"Deck Inicial\", \"cards\": [\"cuca\", \"iara\"]}, "
        "{\"id\": \"deck_2\", \"name\": \"Ação\", \"cards\": [\"cuca\", \"cuca\", \"iara\", "
        "\"saci_perere\", \"corpo_seco\"], \"favorite\": "
        "true}]\nactive_id=\"deck_2\"\nnext_number=3\n",
        "cards=[\"iara\"]\neditor_cards=[\"iara\"]\nbacks=[\"assets/ui/collection/backs/"
        "fogo.png\"]\n"));
    const std::string whole = saved_text();
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        for (const auto& old : set_aside_files(folder.path()))
            std::filesystem::remove(old);
        std::filesystem::remove(backup_path());
        write_file(whole.substr(0, length));
        PlayerProgress& p = open();
        run_deferred();
        expect_invariants(p);
        if (!p.set_aside_path().empty()) {
            EXPECT_EQ(read_bytes(p.set_aside_path()), whole.substr(0, length));
        }
        if (HasFailure())
            break;
    }
}

}  // namespace
