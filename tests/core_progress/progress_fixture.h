/*
 * Shared ground for the progress tests: it opens a PlayerProgress on a temporary folder, holds
 * back the calls the store puts off to the end of the frame, and counts writes to the progress
 * file. A test usually writes a file with write_file(), opens the store with open_settled() and
 * then reads the state in memory or the saved bytes. open() alone leaves the deferred calls
 * waiting until run_deferred(). expect_invariants() checks what must be true of a store after
 * loading even a damaged file.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/player_progress.h"
#include "engine/base/utf8.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "temp_folder.h"

// The cards of the first deck; starter_items() spells out the same list as file text, so the two
// must change together.
inline const std::vector<std::string> STARTER = {"caipora_passiva", "teiniagua_meia_transformacao",
                                                 "cuca", "corpo_seco", "boto_cor_de_rosa"};
inline const std::vector<std::string> LEGACY = {"mula_sem_cabeca", "saci_perere", "iara", "boitata",
                                                "caipora"};

// A progress store in a temporary folder, with a fake end-of-frame queue and a count of the
// writes that reach the progress file.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        // The path is compared so that writes to other files, such as the backup, do not count.
        mv::set_after_write_hook([this](const std::filesystem::path& path) {
            if (path == save_path())
                ++saves;
        });
    }
    // The hook holds a pointer to this fixture and would outlive it if it were not cleared.
    ~ProgressTest() override { mv::set_after_write_hook({}); }

    std::filesystem::path save_path() const { return folder / "player_progress.cfg"; }
    std::filesystem::path backup_path() const {
        return folder / "player_progress_before_campaign.cfg";
    }

    // Writes past the engine's file functions, so the hook does not run and saves stays as it is.
    // Binary mode keeps torn and invalid bytes exactly as given.
    void write_file(const std::string& text) const {
        std::ofstream(save_path(), std::ios::binary) << text;
    }
    // Gives an empty string if the file cannot be opened.
    static std::string read_bytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    std::string saved_text() const { return read_bytes(save_path()); }
    mv::ConfigFile saved() const {
        mv::ConfigFile file;
        // A fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(file.load(save_path()), mv::ConfigFile::Status::Ok);
        return file;
    }

    // Replaces the earlier store, so references from a previous open() become invalid.
    mirre::PlayerProgress& open() {
        progress = std::make_unique<mirre::PlayerProgress>(mirre::PlayerProgress::Options{
            folder.path(),
            [this](std::function<void()> call) { deferred.push_back(std::move(call)); }});
        return *progress;
    }
    void run_deferred() {
        // The queue is moved out first: a call that defers another one adds it to the new queue,
        // for the next run, and does not disturb this loop.
        auto calls = std::move(deferred);
        deferred.clear();
        for (auto& call : calls)
            call();
    }
    // Opens the store and settles the first frame, as the game does before the first screen.
    mirre::PlayerProgress& open_settled() {
        open();
        run_deferred();
        // Cleared last, so writes made while loading or settling are not counted in the test.
        saves = 0;
        return *progress;
    }

    // A current file (both versions 1) with the given wins and decks section body.
    static std::string current_file(
        const std::string& wins, const std::string& decks,
        const std::string& notifications = "cards=[]\neditor_cards=[]\nbacks=[]\n") {
        // The decks text comes last and may hold several lines, so callers can add active_id and
        // next_number after the items.
        return "[notifications]\nversion=1\n" + notifications +
               "\n[campaign]\nversion=1\nwins=" + wins +
               "\nrewarded_matches=[]\n\n[collection]\ncard_back=\"assets/ui/collection/backs/"
               "modal.png\"\n\n"
               "[onboarding]\ntutorial_completed=false\ntutorial_skip_count=0\n\n[decks]\n" +
               decks;
    }
    static std::string starter_items() {
        return "items=[{\"id\": \"deck_1\", \"name\": \"Deck Inicial\", \"cards\": "
               "[\"caipora_passiva\", "
               "\"teiniagua_meia_transformacao\", \"cuca\", \"corpo_seco\", "
               "\"boto_cor_de_rosa\"]}]\n";
    }

    // Declared first and so destroyed last, after the store that works in it.
    TempFolder folder;
    std::vector<std::function<void()>> deferred;
    std::unique_ptr<mirre::PlayerProgress> progress;
    int saves = 0;
};

// What must hold after any load and any operation, whatever the file held.
inline void expect_invariants(const mirre::PlayerProgress& p) {
    ASSERT_FALSE(p.decks.empty());
    EXPECT_GE(p.next_deck_number, 2);
    std::vector<std::string> ids;
    for (const mirre::Deck& deck : p.decks) {
        EXPECT_FALSE(deck.id.empty());
        EXPECT_EQ(std::count(ids.begin(), ids.end(), deck.id), 0) << "repeated deck id " << deck.id;
        ids.push_back(deck.id);
        // Picks ids of the form deck_<digits> with at most 14 digits, which std::stoll can always
        // hold. With deck_7 present the next number must be at least 8.
        if (deck.id.rfind("deck_", 0) == 0 && deck.id.size() < 20 &&
            deck.id.find_first_not_of("0123456789", 5) == std::string::npos && deck.id.size() > 5) {
            EXPECT_GT(p.next_deck_number, std::stoll(deck.id.substr(5))) << deck.id;
        }
        EXPECT_LE(deck.cards.size(), mirre::PlayerProgress::DECK_SIZE);
        // Stored cards must already be clean: cleaning them again changes nothing.
        EXPECT_EQ(mirre::PlayerProgress::_sanitize_card_ids(deck.cards), deck.cards);
        EXPECT_TRUE(mv::utf8_valid(deck.name));
        EXPECT_LE(mv::utf8_length(deck.name), mirre::PlayerProgress::MAX_DECK_NAME_LENGTH);
    }
    if (p.has_valid_deck()) {
        EXPECT_TRUE(p.active_deck_is_valid());
    } else {
        // Without a valid deck the active id may be empty, but it may not name a deck that does
        // not exist.
        EXPECT_TRUE(p.active_deck_id.empty() || !p.get_deck(p.active_deck_id).empty());
    }
    for (const auto* marks : {&p.new_cards, &p.new_editor_cards, &p.new_backs}) {
        for (const std::string& mark : *marks) {
            EXPECT_EQ(std::count(marks->begin(), marks->end(), mark), 1) << mark;
        }
    }
    for (const auto& [level, count] : p.wins) {
        EXPECT_GE(count, 0);
        EXPECT_LE(count, mirre::PlayerProgress::MAX_COUNT);
    }
    EXPECT_GE(p.tutorial_skip_count, 0);
    EXPECT_TRUE(p.owns_card_back(p.selected_card_back));
}
