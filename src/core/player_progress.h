#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progression_plan.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"

namespace mv {
class ConfigFile;
}

namespace mirre {

// One saved deck of the player.
struct Deck {
    std::string id;  // "deck_" and a number
    std::string name;
    std::vector<std::string> cards;  // figure ids, at most five, within their copy limits
    bool favorite = false;
    // The deck made at first start is written without the favourite key until the player marks
    // it, as older builds did; every other deck has the key.
    bool favorite_stored = true;

    bool empty() const { return id.empty(); }
    friend bool operator==(const Deck&, const Deck&) = default;
};

struct CardBackOption {
    std::string_view path;
    std::string_view hint;
    std::string_view level;  // empty for the back that is always owned
    int wins_needed = 0;
};

// The global store of what the player has earned and built: decks, wins, counted matches, the
// chosen card back, new-item marks and tutorial flags. Loads its file when created and rewrites
// the whole file after every change.
class PlayerProgress : public mv::Object {
public:
    static constexpr std::string_view SAVE_FILE_NAME = "player_progress.cfg";
    static constexpr std::string_view BACKUP_FILE_NAME = "player_progress_before_campaign.cfg";
    static constexpr std::size_t DECK_SIZE = 5;
    static constexpr std::size_t MAX_DECK_NAME_LENGTH = 32;  // code points
    static constexpr std::array<std::string_view, 5> LEGACY_STARTER_DECK = {
        "mula_sem_cabeca", "saci_perere", "iara", "boitata", "caipora"};
    static constexpr std::string_view BASIC_CARD_BACK = "assets/ui/collection/backs/modal.png";
    static constexpr std::array<CardBackOption, 5> CARD_BACK_OPTIONS = {{
        {"assets/ui/collection/backs/fogo.png", "Vença 3 vezes no Fácil", "facil", 3},
        {"assets/ui/collection/backs/folha.png", "Vença 3 vezes no Médio", "medio", 3},
        {"assets/ui/collection/backs/modal_art.png", "Vença 3 vezes no Difícil", "dificil", 3},
        {BASIC_CARD_BACK, "Verso inicial", "", 0},
        {"assets/ui/collection/backs/premium.png", "Vença 4 vezes em Lenda", "lenda", 4},
    }};

    // Bounds on what a stored file can make us hold; far beyond real play.
    static constexpr int MAX_COUNT = 1'000'000;  // wins per level, tutorial skips
    // Far below the 64-bit limit, so counting up from it cannot overflow; no play reaches it, so
    // a stored number never comes back lower than it was written.
    static constexpr std::int64_t MAX_DECK_NUMBER = 4'000'000'000'000'000'000;
    static constexpr std::size_t MAX_REWARDED_MATCHES = 200'000;

    // Runs `call` at the end of the current frame (the scene tree's deferred calls).
    using Deferral = std::function<void(std::function<void()> call)>;

    struct Options {
        // Where the progress file and its backup live; empty means the user data folder.
        std::filesystem::path folder;
        // Without one, the save that loading schedules runs at the end of the constructor.
        Deferral defer;
    };

    PlayerProgress();
    explicit PlayerProgress(Options options);

    // Fields, read directly by the screens; changed only through the operations below.
    std::vector<Deck> decks;
    std::string active_deck_id;
    std::int64_t next_deck_number = 2;
    WinsMap wins;
    std::vector<std::string> rewarded_matches;
    std::string selected_card_back{BASIC_CARD_BACK};
    std::vector<std::string> new_cards;
    std::vector<std::string> new_editor_cards;
    std::vector<std::string> new_backs;
    bool tutorial_completed = false;
    int tutorial_skip_count = 0;
    std::string last_unlocked_difficulty;

    // After a counted victory and after a mark was removed, once the file is saved.
    mv::Signal<> notifications_changed;

    const std::filesystem::path& save_path() const { return save_path_; }
    const std::filesystem::path& backup_path() const { return backup_path_; }
    // Where an unreadable progress file was moved at start; empty when none was.
    const std::filesystem::path& set_aside_path() const { return set_aside_path_; }
    // True when saving was stopped to protect the only copy of a file (see load).
    bool saving_blocked() const { return saving_blocked_; }
    // True while the one-time backup of an old file is still to be written; each save tries it
    // first and writes nothing over the old file until it succeeds.
    bool backup_pending() const { return pending_backup_.has_value(); }

    // Decks.
    std::vector<Deck> get_decks() const;
    Deck get_deck(std::string_view deck_id) const;
    std::vector<std::string> get_active_deck_cards() const;
    bool has_valid_deck() const;
    bool active_deck_is_valid() const;
    bool set_active_deck(std::string_view deck_id);
    bool set_deck_favorite(std::string_view deck_id, bool favorite);
    std::string create_deck();
    std::string copy_deck(std::string_view deck_id);
    bool rename_deck(std::string_view deck_id, std::string_view deck_name);
    bool set_deck_cards(std::string_view deck_id, const std::vector<std::string>& card_ids);
    bool delete_deck(std::string_view deck_id);

    // Campaign.
    bool owns_card(std::string_view id) const;
    bool difficulty_unlocked(std::string_view level) const;
    std::vector<std::string> record_victory(std::string_view level, std::string_view match_id);

    // Card backs.
    bool owns_card_back(std::string_view path) const;
    static std::string card_back_hint(std::string_view path);
    bool set_card_back(std::string_view path);

    // New-item marks; categories "cards", "editor", "backs", or "all".
    bool has_unseen(std::string_view category = "all", std::string_view identifier = {}) const;
    void mark_seen(std::string_view category, std::string_view identifier);

    // Tutorial.
    void request_tutorial_launch();
    bool consume_tutorial_launch();
    void complete_tutorial();
    void record_tutorial_skip();

    // Cards kept by a deck: catalogue figure ids within their copy limits, at most DECK_SIZE.
    static std::vector<std::string> _sanitize_card_ids(const std::vector<std::string>& card_ids);

private:
    void load();
    void read_decks(const mv::ConfigFile& file);
    void make_deck_ids_unique();
    std::int64_t highest_deck_number() const;
    std::string take_next_deck_id();
    bool _is_valid_deck(const Deck& deck) const;
    Deck* _find_deck(std::string_view deck_id);
    const Deck* _find_deck(std::string_view deck_id) const;
    std::size_t _valid_deck_count() const;
    std::string _first_valid_deck_id() const;
    bool _save();

    std::filesystem::path save_path_;
    std::filesystem::path backup_path_;
    std::filesystem::path set_aside_path_;
    Deferral defer_;
    bool saving_blocked_ = false;
    std::optional<std::string> pending_backup_;  // the old file's bytes until backed up
    bool tutorial_launch_requested_ = false;
};

}  // namespace mirre
