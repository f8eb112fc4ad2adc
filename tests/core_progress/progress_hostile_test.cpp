/*
 * Feeds the progress store files that are torn, of the wrong type, out of range or inconsistent,
 * and checks that it starts in a usable state without losing the player's data. A file that cannot
 * be read is moved aside under a new name, while an older format is backed up before the first
 * save replaces it. Several tests open the store two or three times on the same folder to act out
 * a restart. Values needed after such a restart are copied first, because opening destroys the
 * previous store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>

#include "progress_fixture.h"

namespace {

using mirre::PlayerProgress;

// Recognises the files by the mark in their name, since the rest of the name differs from one to
// the next.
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
    // The first lacks its closing brace, the second holds a byte that never occurs in UTF-8, and
    // the third is not a config file at all.
    const Case cases[] = {
        {"torn write", "[campaign]\nversion=1\nwins={\"facil\": 4"},
        {"bad byte", "[campaign]\nversion=1\nwins={\"facil\": 4}\n\xFF\n"},
        {"not ours", "\x89PNG\r\n\x1a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files left by the previous case are removed, so the single one found below belongs to
        // this case.
        for (const auto& old : set_aside_files(folder.path()))
            std::filesystem::remove(old);
        write_file(c.bytes);
        PlayerProgress& p = open_settled();
        // Fatal on purpose: the next line takes element 0.
        ASSERT_EQ(set_aside_files(folder.path()).size(), 1u);
        EXPECT_EQ(p.set_aside_path(), set_aside_files(folder.path())[0]);
        EXPECT_EQ(read_bytes(p.set_aside_path()), c.bytes) << "the old bytes are kept as they were";
        EXPECT_EQ(p.set_aside_path().extension(), ".cfg");
        EXPECT_EQ(p.decks.size(), 1u);
        EXPECT_EQ(saved().get_value("decks", "active_id"), mv::Value("deck_1"))
            << "a fresh start is saved";
        // The backup is for files that could be read and were migrated, so an unreadable one
        // leaves none.
        EXPECT_FALSE(mv::file_exists(backup_path()));
    }
    // A second bad file on the same second gets a name of its own.
    write_file("[broken");
    // A copy of the path, since the store that holds it is destroyed by the next open.
    const auto first = progress->set_aside_path();
    // Opening is enough, without the deferred calls: the file is already moved aside while the
    // store loads. The file from the last case is still there, which makes two.
    open();
    EXPECT_NE(progress->set_aside_path(), first);
    EXPECT_EQ(set_aside_files(folder.path()).size(), 2u);
}

TEST_F(ProgressTest, FailedBackupKeepsTheOnlyCopyOfTheOldFile) {
    // There is no campaign section, which marks the file as older than the campaign and makes the
    // store migrate it after a backup.
    const std::string old_file =
        "[decks]\nitems=[{\"id\": \"deck_1\", \"name\": \"Meu deck\", \"cards\": "
        "[\"iara\"]}]\nactive_id=\"deck_1\"\n";
    write_file(old_file);
    // A directory with the backup's name makes writing that file fail.
    std::filesystem::create_directory(backup_path());  // nothing can be written there
    PlayerProgress& p = open();
    // Runs the save that was put off during loading; with the backup still missing, it must leave
    // the old file alone.
    run_deferred();
    EXPECT_TRUE(p.backup_pending());
    EXPECT_EQ(saved_text(), old_file);
    // The migrated state still serves the running game; it is not written over the only copy.
    EXPECT_EQ(p.decks[0].cards, STARTER);
    // A later change asks for another save, which is held back for the same reason.
    p.create_deck();
    EXPECT_EQ(saved_text(), old_file);

    // Each save tries the backup again: once it can be written, the same run saves.
    std::filesystem::remove(backup_path());
    const std::string made = p.create_deck();
    EXPECT_FALSE(p.backup_pending());
    // The backup holds the old bytes and not the migrated state, so it was taken before the save
    // replaced the file.
    EXPECT_EQ(read_bytes(backup_path()), old_file);
    EXPECT_EQ(saved().get_value("campaign", "version"), mv::Value(1));

    PlayerProgress& again = open_settled();
    EXPECT_FALSE(again.backup_pending());
    EXPECT_FALSE(again.get_deck(made).empty()) << "what the run changed is there after a restart";
    // A second start finds a current file and leaves the existing backup as it was.
    EXPECT_EQ(read_bytes(backup_path()), old_file);
}

TEST_F(ProgressTest, ValuesOfTheWrongKindCountAsMissing) {
    // Each value could be taken for the right one by a loose reader: a number in quotes, 1 for
    // true, true for 1, or a single deck where a list belongs.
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
    // The quoted "9" is ignored, so the counter follows from the only deck, deck_1.
    EXPECT_EQ(p.next_deck_number, 2);
    EXPECT_TRUE(mv::file_exists(backup_path())) << "campaign version 1.0 is not the integer 1";
    expect_invariants(p);
}

TEST_F(ProgressTest, NumbersAreClampedSoCountingCannotOverflow) {
    // The largest 64-bit value, which would overflow on the first increment if it were kept.
    const std::string huge = std::to_string(std::numeric_limits<std::int64_t>::max());
    write_file(
        current_file("{\"facil\": " + huge + ", \"medio\": -5, \"zzz\": 3, \"dificil\": \"2\"}",
                     starter_items() + "active_id=\"deck_1\"\nnext_number=" + huge + "\n"));
    PlayerProgress& p = open_settled();
    // A negative count becomes 0, while the unknown level and the count stored as text are
    // dropped.
    EXPECT_EQ(p.wins, (mirre::WinsMap{{"facil", PlayerProgress::MAX_COUNT}, {"medio", 0}}));
    EXPECT_EQ(p.next_deck_number, PlayerProgress::MAX_DECK_NUMBER);
    p.record_victory("facil", "1");
    EXPECT_EQ(p.wins.at("facil"), PlayerProgress::MAX_COUNT);
    // The match is still recorded although the count can rise no further, so the same match cannot
    // be rewarded later.
    EXPECT_EQ(p.rewarded_matches, (std::vector<std::string>{"1"}));
    const std::string id = p.create_deck();
    EXPECT_EQ(id, "deck_" + std::to_string(PlayerProgress::MAX_DECK_NUMBER));
    // With the counter at its limit, new decks must still get ids that differ, which the
    // invariants check.
    for (int i = 0; i < 3; ++i)
        p.create_deck();
    expect_invariants(p);
}

// Numbers the game writes past the old 15-digit ids must read back: the next deck is named by
// its number, and a restart never takes the counter down or rewrites the file differently.
TEST_F(ProgressTest, DeckNumbersPastFifteenDigitsReadBack) {
    // The counter starts at the last number with 15 digits, so the first new deck uses it and the
    // second needs 16.
    write_file(current_file(
        "{}", starter_items() + "active_id=\"deck_1\"\nnext_number=999999999999999\n"));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.get_deck(p.create_deck()).name, "Novo deck 999999999999999");
    const std::string past = p.create_deck();
    EXPECT_EQ(past, "deck_1000000000000000");
    EXPECT_EQ(p.get_deck(past).name, "Novo deck 1000000000000000");
    // Number and text are copied here because the next open destroys the store behind p.
    const std::int64_t next = p.next_deck_number;
    const std::string written = saved_text();

    PlayerProgress& again = open_settled();
    EXPECT_EQ(again.next_deck_number, next);
    EXPECT_EQ(saves, 0) << "a clean file is not rewritten at start";
    EXPECT_EQ(saved_text(), written);
    again.delete_deck(past);
    PlayerProgress& third = open_settled();
    // The remaining decks have lower numbers, so the counter has to come from the file and not
    // from the highest deck left.
    EXPECT_EQ(third.next_deck_number, next) << "a deleted deck's number is not handed out again";
    expect_invariants(third);
}

TEST_F(ProgressTest, DeckIdsAtTheTopOfTheRangeDoNotOverflow) {
    const std::string top = std::to_string(std::numeric_limits<std::int64_t>::max());
    // Two decks share the highest id that fits in 64 bits. One of them must be renamed, and
    // counting on from that number would overflow.
    write_file(current_file("{}",
                            "items=[{\"id\": \"deck_1\", \"name\": \"Deck inicial\", \"cards\": "
                            "[\"caipora_passiva\", \"teiniagua_meia_transformacao\", \"cuca\", "
                            "\"corpo_seco\", \"boto_cor_de_rosa\"]}, {\"id\": \"deck_" +
                                top + "\", \"name\": \"a\", \"cards\": []}, {\"id\": \"deck_" +
                                top +
                                "\", \"name\": \"b\", \"cards\": []}]\nactive_id=\"deck_1\"\n"));
    PlayerProgress& p = open_settled();
    // Stops the test if a deck was lost, before the lines below index the list.
    ASSERT_EQ(p.decks.size(), 3u);
    EXPECT_NE(p.decks[1].id, p.decks[2].id);
    // The counter may stand one past the limit, after the last regular number has been used.
    EXPECT_LE(p.next_deck_number, PlayerProgress::MAX_DECK_NUMBER + 1);
    const std::string made = p.create_deck();
    EXPECT_TRUE(made.rfind("deck_", 0) == 0);
    expect_invariants(p);
}

// The store never refuses a new deck, so a restart must keep every deck a save wrote.
TEST_F(ProgressTest, EveryDeckTheGameWroteSurvivesARestart) {
    constexpr int count = 10'004;
    std::string items = "items=[";
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            items += ", ";
        // Only deck_1 gets cards, so the file has one valid deck and the rest are empty, as
        // freshly created decks are.
        items += "{\"id\": \"deck_" + std::to_string(i) + "\", \"name\": \"D\", \"cards\": " +
                 (i == 1 ? std::string("[\"caipora_passiva\", \"teiniagua_meia_transformacao\", "
                                       "\"cuca\", \"corpo_seco\", \"boto_cor_de_rosa\"]")
                         : std::string("[]")) +
                 "}";
    }
    // The counter matches the deck list, so loading has nothing to correct in this file.
    items += "]\nactive_id=\"deck_1\"\nnext_number=" + std::to_string(count + 1) + "\n";
    write_file(current_file("{}", items));
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.decks.size(), static_cast<std::size_t>(count));
    EXPECT_FALSE(p.get_deck("deck_10004").empty());
    EXPECT_EQ(saves, 0);
}

// Opening a FIFO for reading waits for a writer; the start must not hang on one.
TEST_F(ProgressTest, AFifoAtThePathIsUnreadableNotAHang) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
    // A named pipe takes the place of the progress file. Nobody writes to it, so a plain open for
    // reading would block.
    ASSERT_EQ(::mkfifo(save_path().c_str(), 0644), 0);
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.decks.size(), 1u);
    EXPECT_FALSE(p.set_aside_path().empty()) << "set aside like any unreadable file";
    // The pipe itself was moved and not its contents copied, since copying would have meant
    // reading from it.
    EXPECT_TRUE(std::filesystem::is_fifo(p.set_aside_path()));
    EXPECT_TRUE(std::filesystem::is_regular_file(save_path())) << "the fresh start is saved";
}

TEST_F(ProgressTest, TutorialSkipsAreClamped) {
    std::string text = current_file("{}", starter_items() + "active_id=\"deck_1\"\n");
    const std::string zero = "tutorial_skip_count=0";
    // The helper has no parameter for this value, so its fixed text is replaced by the largest
    // 64-bit number.
    text.replace(text.find(zero), zero.size(), "tutorial_skip_count=9223372036854775807");
    write_file(text);
    PlayerProgress& p = open_settled();
    EXPECT_EQ(p.tutorial_skip_count, PlayerProgress::MAX_COUNT);
    // One more skip at the limit must leave the count there and not pass it.
    p.record_tutorial_skip();
    EXPECT_EQ(p.tutorial_skip_count, PlayerProgress::MAX_COUNT);
}

TEST_F(ProgressTest, DeckIdsAndNumbersAreMadeConsistent) {
    // The counter says 3 although deck_7 exists, and the ids deck_1 and custom both occur twice.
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
    // The first deck with an id keeps it and a later one gets a new number. The counter first
    // rises above deck_7 to 8, so the second deck_1 becomes deck_8 and the second custom becomes
    // deck_9. Names and order stay as they were.
    EXPECT_EQ(ids, (std::vector<std::string>{"deck_1 a", "deck_7 b", "deck_8 c", "custom d",
                                             "deck_9 e"}));
    // Follows from 8 and 9 having been handed out during loading.
    EXPECT_EQ(p.next_deck_number, 10);
    EXPECT_EQ(p.create_deck(), "deck_10");
    expect_invariants(p);
}

TEST_F(ProgressTest, MarksNameKnownItemsOnce) {
    // The lists mix repeated entries, unknown names, a hand-card id, a number and a path that is
    // no card back.
    write_file(current_file(
        "{\"facil\": 1}", starter_items() + "active_id=\"deck_1\"\n",
        "cards=[\"iara\", \"iara\", \"dragao\", \"human_0__cuca\", 4, \"cuca\"]\n"
        "editor_cards=[\"x\", \"mula_sem_cabeca\", \"mula_sem_cabeca\"]\n"
        "backs=[\"assets/ui/collection/backs/fogo.png\", \"assets/ui/collection/backs/fogo.png\", "
        "\"assets/ui/collection/backs/modal.png\", \"/etc/passwd\"]\n"));
    PlayerProgress& p = open_settled();
    // One win does not grant iara, yet her mark is kept: marks are checked against the known cards
    // and not against the owned ones.
    EXPECT_EQ(p.new_cards, (std::vector<std::string>{"iara", "cuca"}));
    EXPECT_EQ(p.new_editor_cards, (std::vector<std::string>{"mula_sem_cabeca"}));
    EXPECT_EQ(p.new_backs, (std::vector<std::string>{"assets/ui/collection/backs/fogo.png"}));
}

TEST_F(ProgressTest, LongStoredNamesAreCut) {
    // The name has blanks at both ends and more than 32 characters between them, many of them two
    // bytes long.
    write_file(
        current_file("{}", "items=[{\"id\": \"deck_1\", \"name\": \"  " + std::string(20, 'x') +
                               "ãããããããããããããããããããã \", \"cards\": []}]\nactive_id=\"deck_1\"\n"));
    PlayerProgress& p = open_settled();
    // The leading blanks do not use up the limit: 20 letters x and 12 letters ã make 32. A cut by
    // bytes would keep fewer and could split a letter.
    EXPECT_EQ(p.decks[0].name, std::string(20, 'x') + "ãããããããããããã");
}

// Any prefix of a good file (a torn write) loads into a consistent store, and the bytes that did
// not load are kept beside it.
TEST_F(ProgressTest, EveryTruncationOfAValidFileLoadsSafely) {
    // The accented deck name matters here, because some cuts fall inside a two-byte letter and
    // leave invalid UTF-8.
    write_file(current_file(
        "{\"facil\": 3, \"medio\": 1}",
        "items=[{\"id\": \"deck_1\", \"name\": \"Deck Inicial\", \"cards\": [\"cuca\", \"iara\"]}, "
        "{\"id\": \"deck_2\", \"name\": \"Ação\", \"cards\": [\"cuca\", \"cuca\", \"iara\", "
        "\"saci_perere\", \"corpo_seco\"], \"favorite\": "
        "true}]\nactive_id=\"deck_2\"\nnext_number=3\n",
        "cards=[\"iara\"]\neditor_cards=[\"iara\"]\nbacks=[\"assets/ui/collection/backs/"
        "fogo.png\"]\n"));
    // Read back before the first open, while it is still exactly what was written.
    const std::string whole = saved_text();
    // Runs from the empty file up to one byte short of the whole.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("first " + std::to_string(length) + " bytes");
        // What the last round set aside or backed up is removed, so it cannot affect this one.
        for (const auto& old : set_aside_files(folder.path()))
            std::filesystem::remove(old);
        std::filesystem::remove(backup_path());
        write_file(whole.substr(0, length));
        PlayerProgress& p = open();
        run_deferred();
        expect_invariants(p);
        // Not every cut is unreadable: one that falls between two lines can leave a shorter file
        // that still parses, and then nothing is set aside.
        if (!p.set_aside_path().empty()) {
            EXPECT_EQ(read_bytes(p.set_aside_path()), whole.substr(0, length));
        }
        // Stops at the first bad length, since the neighbouring ones would likely fail in the same
        // way and bury it.
        if (HasFailure())
            break;
    }
}

}  // namespace
