/*
 * Keeps a player's decks, campaign wins, card backs, new-item marks and tutorial flags in memory
 * and mirrors them to one config file. The constructor picks the paths and runs load, which
 * repairs and migrates what it finds; later changes edit the fields first and then call _save,
 * which rewrites the whole file. Ownership of cards and card backs isn't stored: it is worked out
 * from the wins, so load must read those before it judges decks, marks or the selected back. Decks
 * are addressed by id, and an id counts only while it is unique.
 */
#include "core/player_progress.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>
#include <system_error>
#include <utility>

#include "core/prenna_zaro_rules.h"
#include "engine/base/clock.h"
#include "engine/base/utf8.h"
#include "engine/base/value.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/user_data.h"

namespace mirre {

namespace {

using mv::Value;
using mv::ValueList;
using mv::ValueMap;

constexpr std::string_view DECK_ID_PREFIX = "deck_";
constexpr std::string_view FIRST_DECK_ID = "deck_1";
constexpr std::string_view STARTER_DECK_NAME = "Deck Inicial";

template <class List>
bool contains(const List& list, std::string_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::vector<std::string> starter_deck() {
    return {PrennaZaroRules::STARTER_DECK.begin(), PrennaZaroRules::STARTER_DECK.end()};
}

bool is_catalog_id(std::string_view id) {
    return std::any_of(PrennaZaroRules::CATALOG_DATA.begin(), PrennaZaroRules::CATALOG_DATA.end(),
                       [id](const CardDefinition& card) { return card.id == id; });
}

// The result points into the constant option table, so it stays valid; null means the path is not
// a known card back.
const CardBackOption* find_card_back(std::string_view path) {
    for (const CardBackOption& option : PlayerProgress::CARD_BACK_OPTIONS) {
        if (option.path == path)
            return &option;
    }
    return nullptr;
}

bool is_card_back(std::string_view path) {
    return find_card_back(path) != nullptr;
}

// The format must hold exactly one %lld, which is why the number is cast to long long. snprintf
// cuts the text at 63 characters; "deck_" or "Novo deck " with a 19-digit number fits well within
// that.
std::string format_number(std::string_view format, std::int64_t number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, std::string(format).c_str(),
                  static_cast<long long>(number));
    return buffer;
}

// The number of a "deck_N" id, or -1 for any other id (also one past the 64-bit range).
std::int64_t deck_number(std::string_view id) {
    if (id.substr(0, DECK_ID_PREFIX.size()) != DECK_ID_PREFIX)
        return -1;
    const std::string_view digits = id.substr(DECK_ID_PREFIX.size());
    // A leading zero is refused so that a number matches one spelling only: "deck_7" gives 7,
    // while "deck_07" and "deck_0" give -1. The sign check is needed because from_chars accepts a
    // minus by itself.
    if (digits.empty() || digits.front() == '0' || digits.front() == '-' || digits.front() == '+')
        return -1;
    std::int64_t number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first non-digit without an error, so the end pointer has to be
    // checked too: "deck_12x" would otherwise pass as 12.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
        return -1;
    return number;
}

// Malformed bytes become U+FFFD, as the file will store them. Trimmed again after the cut, so
// that a name never ends in a blank that the next load would drop.
std::string clean_deck_name(std::string_view name) {
    std::string repaired;
    if (!mv::utf8_valid(name)) {
        for (char32_t code_point : mv::utf8_codepoints(name))
            mv::utf8_append(repaired, code_point);
        // From here name views the local string, which lives until the function returns.
        name = repaired;
    }
    // The inner trim comes before the cut so that leading blanks don't use up the allowed length.
    // A name of blanks alone comes out empty, which rename_deck refuses.
    return mv::trim(mv::utf8_substr(mv::trim(name), 0, PlayerProgress::MAX_DECK_NAME_LENGTH));
}

// Typed reads of the stored file: a value of another kind counts as missing.
std::int64_t read_int(const mv::ConfigFile& file, std::string_view section, std::string_view key,
                      std::int64_t fallback, std::int64_t low, std::int64_t high) {
    const Value* value = file.find(section, key);
    if (!value || !value->is_int())
        return fallback;
    // An integer outside the range is pulled to the nearest bound, not replaced by the fallback:
    // with the range starting at 0, a stored -3 reads as 0.
    return std::clamp(value->as_int(), low, high);
}

bool read_bool(const mv::ConfigFile& file, std::string_view section, std::string_view key,
               bool fallback) {
    const Value* value = file.find(section, key);
    return value && value->is_bool() ? value->as_bool() : fallback;
}

std::string read_text(const mv::ConfigFile& file, std::string_view section, std::string_view key,
                      std::string_view fallback) {
    const Value* value = file.find(section, key);
    return value && value->is_text() ? value->as_text() : std::string(fallback);
}

// The pointer refers to a value inside file, so it may be used only while that file object lives
// and is unchanged. Null covers both a missing key and a value of another kind.
const Value* read_kind(const mv::ConfigFile& file, std::string_view section, std::string_view key,
                       Value::Kind kind) {
    const Value* value = file.find(section, key);
    return value && value->kind() == kind ? value : nullptr;
}

std::vector<std::string> texts_of(const Value& list) {
    std::vector<std::string> texts;
    for (const Value& item : list.as_list()) {
        if (item.is_text())
            texts.push_back(item.as_text());
    }
    return texts;
}

// Marks name each known item at most once; anything else in the file is dropped.
template <class Known>
std::vector<std::string> read_marks(const mv::ConfigFile& file, std::string_view key, Known known) {
    std::vector<std::string> marks;
    if (const Value* list = read_kind(file, "notifications", key, Value::Kind::List)) {
        for (const Value& item : list->as_list()) {
            if (item.is_text() && known(item.as_text()) && !contains(marks, item.as_text())) {
                marks.push_back(item.as_text());
            }
        }
    }
    return marks;
}

void append_missing(std::vector<std::string>& list, const std::string& item) {
    if (!contains(list, item))
        list.push_back(item);
}

Value text_list(const std::vector<std::string>& texts) {
    ValueList list;
    list.reserve(texts.size());
    for (const std::string& text : texts)
        list.emplace_back(text);
    return Value(std::move(list));
}

// A name beside the progress file that says what it is and never replaces an earlier one.
std::filesystem::path set_aside_name(const std::filesystem::path& path) {
    // The stamp is in UTC with a resolution of one second, so two files set aside within the same
    // second need the counter below to get different names.
    const std::time_t seconds = static_cast<std::time_t>(mv::wall_clock_usec() / 1'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string stem = path.stem().string() + ".unreadable-" + stamp;
    // The first try carries no number and the later ones run from -2 to -999. If all of these
    // names are taken the result is an empty path, which load treats as a failed move.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string name = stem;
        if (attempt > 1)
            name += "-" + std::to_string(attempt);
        const std::filesystem::path candidate =
            path.parent_path() / (name + path.extension().string());
        if (!mv::file_exists(candidate))
            return candidate;
    }
    return {};
}

}  // namespace

PlayerProgress::PlayerProgress() : PlayerProgress(Options{}) {}

// defer_ is set before the body runs because load may already use it. With no folder at all both
// paths stay empty: the object still works in memory, but _save returns false.
PlayerProgress::PlayerProgress(Options options) : defer_(std::move(options.defer)) {
    const std::filesystem::path folder =
        options.folder.empty() ? mv::user_data_dir() : options.folder;
    if (!folder.empty()) {
        save_path_ = folder / SAVE_FILE_NAME;
        backup_path_ = folder / BACKUP_FILE_NAME;
    }
    load();
}

// The order matters: wins come before anything that asks about ownership, decks before their
// migration, and the choice of the active deck last, since it depends on the final cards and ids.
// Most reads go through typed helpers with fallbacks, so a cleared file yields the defaults.
void PlayerProgress::load() {
    // An unreadable file is moved aside rather than overwritten by the fresh start.
    mv::ConfigFile file;
    bool file_read = false;
    mv::FileRead read = mv::read_file(save_path_, mv::ConfigFile::MAX_FILE_BYTES);
    // NotFound is the plain first start and moves nothing. A read error or a failed parse takes
    // the branch below, which keeps the existing file under another name.
    if (read.status == mv::ReadStatus::Ok && file.parse(read.bytes) == mv::ConfigFile::Status::Ok) {
        file_read = true;
    } else if (read.status != mv::ReadStatus::NotFound && !save_path_.empty()) {
        // Nothing from a failed parse may reach the reads below, so they all fall back to their
        // defaults.
        file.clear();
        set_aside_path_ = set_aside_name(save_path_);
        std::error_code error;
        if (set_aside_path_.empty()) {
            error = std::make_error_code(std::errc::file_exists);
        } else {
            std::filesystem::rename(save_path_, set_aside_path_, error);
        }
        if (error) {
            set_aside_path_.clear();
            // The unreadable file still sits at save_path_, so from now on _save refuses to write
            // and the file is not replaced.
            saving_blocked_ = true;
        }
    }

    // Card back: a known one now, checked for ownership once the wins are in.
    const std::string card_back = read_text(file, "collection", "card_back", BASIC_CARD_BACK);
    selected_card_back = is_card_back(card_back) ? card_back : std::string(BASIC_CARD_BACK);

    // Tutorial flags and decks come only from a file that was read.
    if (file_read) {
        tutorial_completed = read_bool(file, "onboarding", "tutorial_completed", false);
        tutorial_skip_count =
            static_cast<int>(read_int(file, "onboarding", "tutorial_skip_count", 0, 0, MAX_COUNT));
        read_decks(file);
    }

    // Wins, which decide everything owned below.
    wins.clear();
    if (const Value* stored = read_kind(file, "campaign", "wins", Value::Kind::Map)) {
        for (const auto& [level, count] : stored->as_map()) {
            // Levels that the plan doesn't know are dropped. The clamp runs in 64 bits before the
            // cast, so a huge stored count becomes MAX_COUNT and doesn't wrap in int.
            if (ProgressionPlan::level_index(level) >= 0 && count.is_int()) {
                wins[level] =
                    static_cast<int>(std::clamp<std::int64_t>(count.as_int(), 0, MAX_COUNT));
            }
        }
    }
    const std::vector<std::string> owned = ProgressionPlan::owned(wins);
    const std::vector<std::string> starters = starter_deck();

    // Marks. A file without editor marks predates them: every reward owned gets one.
    new_cards = read_marks(file, "cards", is_catalog_id);
    new_editor_cards = read_marks(file, "editor_cards", is_catalog_id);
    // read_marks returns an empty list both for a missing key and for a stored empty list. Only
    // the missing key may trigger the marking; otherwise cards already seen would be marked again
    // at each start.
    if (!read_kind(file, "notifications", "editor_cards", Value::Kind::List)) {
        for (const std::string& card : owned) {
            if (!contains(starters, card))
                append_missing(new_editor_cards, card);
        }
    }

    new_backs = read_marks(file, "backs", [](std::string_view path) {
        return is_card_back(path) && path != BASIC_CARD_BACK;
    });

    // Files from before marks existed: mark what was owned then, and save after this frame.
    bool deferred_save = false;
    // _save writes version 1, so this block stops running once a save has succeeded. The full
    // 64-bit range passed here leaves the stored version unclamped.
    if (read_int(file, "notifications", "version", 0, INT64_MIN, INT64_MAX) < 1) {
        for (const std::string& card : owned) {
            if (!contains(starters, card))
                append_missing(new_cards, card);
        }
        for (const CardBackOption& option : CARD_BACK_OPTIONS) {
            if (option.path != BASIC_CARD_BACK && owns_card_back(option.path)) {
                append_missing(new_backs, std::string(option.path));
            }
        }
        deferred_save = true;
    }

    bool back_migrated = false;
    // The path was known, but the wins may not cover it. The basic back then takes its place and
    // the change is saved further down.
    if (!owns_card_back(selected_card_back)) {
        selected_card_back = BASIC_CARD_BACK;
        back_migrated = true;
    }

    rewarded_matches.clear();
    if (const Value* stored = read_kind(file, "campaign", "rewarded_matches", Value::Kind::List)) {
        rewarded_matches = texts_of(*stored);
        if (rewarded_matches.size() > MAX_REWARDED_MATCHES) {
            // record_victory appends at the end, so the oldest ids are at the front: with three
            // entries too many, the first three go.
            rewarded_matches.erase(
                rewarded_matches.begin(),
                rewarded_matches.end() - static_cast<std::ptrdiff_t>(MAX_REWARDED_MATCHES));
        }
    }

    // Files from before the campaign: back the file up byte for byte, then keep only owned cards
    // and give the first deck the starter cards. Without the backup the migrated file must not
    // replace the only copy of the old one, so every save tries the backup again first.
    const bool campaign_migration =
        read_int(file, "campaign", "version", 0, INT64_MIN, INT64_MAX) < 1;
    if (campaign_migration) {
        // The bytes are those just read, not a new serialization, so the backup equals the old
        // file. They can be moved into pending_backup_ because nothing below reads them again.
        if (file_read && !mv::write_file_atomic(backup_path_, read.bytes)) {
            pending_backup_ = std::move(read.bytes);
        }
        for (Deck& deck : decks) {
            // owns_card uses the wins read above. Decks that lose cards here may end up short and
            // so not valid; they are kept for the player to refill.
            std::erase_if(deck.cards, [this](const std::string& card) { return !owns_card(card); });
        }
        if (!decks.empty()) {
            // This replaces whatever the first deck held, so at least one deck starts out with the
            // starter list.
            decks.front().cards = starters;
        }
    }

    // The starter deck of older builds under its old names.
    bool name_migrated = false;
    const std::vector<std::string> legacy(LEGACY_STARTER_DECK.begin(), LEGACY_STARTER_DECK.end());
    for (Deck& deck : decks) {
        // Both the id and the name must match, compared in lower case, so a first deck that the
        // player renamed to something else is left alone.
        const std::string lower = mv::utf8_lower(deck.name);
        if (deck.id != FIRST_DECK_ID || (lower != "meu primeiro deck" && lower != "deck inicial"))
            continue;
        // The comparison covers order as well as content, so a deck the player has edited keeps
        // its cards and has only its name brought up to date.
        if (deck.cards == legacy) {
            deck.cards = starters;
            name_migrated = true;
        }
        if (deck.name != STARTER_DECK_NAME) {
            deck.name = STARTER_DECK_NAME;
            name_migrated = true;
        }
    }

    // The next number also ends above every deck number in use, so new ids stay unique.
    if (file_read) {
        active_deck_id = read_text(file, "decks", "active_id", "");
        next_deck_number = read_int(file, "decks", "next_number", 2, 2, MAX_DECK_NUMBER);
    } else {
        active_deck_id.clear();
        next_deck_number = 2;
    }
    // With a stored number of 3 and a deck_7 in the list, the result is 8. The highest number is
    // capped before 1 is added, so an id close to the 64-bit limit can't overflow here.
    next_deck_number =
        std::max(next_deck_number, std::min(highest_deck_number(), MAX_DECK_NUMBER) + 1);

    // At least one deck, and an active deck that is valid when any is.
    if (decks.empty()) {
        decks.push_back(Deck{std::string(FIRST_DECK_ID), std::string(STARTER_DECK_NAME), starters,
                             false, false});
        active_deck_id = FIRST_DECK_ID;
        _save();
    } else if (decks.size() == 1 && decks.front().id == FIRST_DECK_ID &&
               (decks.front().name == "Meu primeiro deck" ||
                decks.front().name == STARTER_DECK_NAME) &&
               _sanitize_card_ids(decks.front().cards).empty()) {
        decks.front().name = STARTER_DECK_NAME;
        decks.front().cards = starters;
        active_deck_id = FIRST_DECK_ID;
        _save();
    } else {
        const Deck* active = _find_deck(active_deck_id);
        if (!active || !_is_valid_deck(*active)) {
            const std::string first_valid = _first_valid_deck_id();
            // When no deck is valid the first one becomes active anyway, so the active id still
            // names an existing deck.
            active_deck_id = first_valid.empty() ? decks.front().id : first_valid;
            _save();
        }
    }

    if (back_migrated || name_migrated || campaign_migration) {
        _save();
    }

    if (deferred_save) {
        if (defer_) {
            // The callback may run after this object is gone, so it holds a weak reference and
            // does nothing once that yields null. Without a defer function the save happens right
            // away.
            defer_([self = mv::WeakRef<PlayerProgress>(this)] {
                if (PlayerProgress* progress = self.get())
                    progress->_save();
            });
        } else {
            _save();
        }
    }
}

// Rebuilds the deck list from the file. Entries that are not maps or lack a non-empty text id are
// skipped, and a missing list leaves decks empty, which makes load create the starter deck.
void PlayerProgress::read_decks(const mv::ConfigFile& file) {
    decks.clear();
    const Value* items = read_kind(file, "decks", "items", Value::Kind::List);
    if (!items)
        return;
    for (const Value& item : items->as_list()) {
        if (!item.is_map())
            continue;
        const ValueMap& record = item.as_map();
        const Value& id = record.get("id");
        if (!id.is_text() || id.as_text().empty())
            continue;
        Deck deck;
        deck.id = id.as_text();
        const Value& name = record.get("name");
        // The default name applies only when the stored name is not text. A stored blank name
        // becomes an empty one, which copy_deck allows for.
        deck.name = clean_deck_name(name.is_text() ? std::string_view(name.as_text()) : "Meu deck");
        deck.cards = _sanitize_card_ids(texts_of(record.get("cards")));
        const Value& favorite = record.get("favorite");
        deck.favorite = favorite.as_bool();
        // Records whether the file had the flag at all, so that _save writes it back only for
        // decks that had one or were given one by set_deck_favorite.
        deck.favorite_stored = favorite.is_bool();
        decks.push_back(std::move(deck));
    }
    // Runs after the loop because fresh numbers must start above the highest one among all the
    // decks.
    make_deck_ids_unique();
}

// Decks are found by id, so a repeated id would hide every deck but the first; the later ones
// get fresh numbers.
void PlayerProgress::make_deck_ids_unique() {
    std::set<std::string, std::less<>> seen;
    // For deck_1, deck_1, deck_3 the highest is 3, so the second deck becomes deck_4. The cap
    // keeps the counter away from the 64-bit limit when an id carries a huge number.
    std::int64_t fresh = std::min(highest_deck_number(), MAX_DECK_NUMBER);
    for (Deck& deck : decks) {
        if (seen.insert(deck.id).second)
            continue;
        do {
            // Because of the cap, a fresh number can already belong to an earlier deck, so the
            // loop counts on until the id is new.
            deck.id = format_number("deck_%lld", ++fresh);
        } while (seen.count(deck.id) != 0);
        seen.insert(deck.id);
    }
}

// Ids that are not of the "deck_N" form count as -1 and never raise the result; with no numbered
// deck it is 0.
std::int64_t PlayerProgress::highest_deck_number() const {
    std::int64_t highest = 0;
    for (const Deck& deck : decks)
        highest = std::max(highest, deck_number(deck.id));
    return highest;
}

// create_deck and copy_deck skip numbers that a deck already uses. Loading keeps the number far
// below the 64-bit limit, so counting up cannot overflow.
std::string PlayerProgress::take_next_deck_id() {
    // The counter moves on for each number tried and is stored by the caller's _save, so the
    // number of a deleted deck is not handed out again.
    std::string id;
    do {
        id = format_number("deck_%lld", next_deck_number++);
    } while (_find_deck(id));
    return id;
}

// Keeps the first DECK_SIZE acceptable ids in their order and drops unknown ids and copies over
// the limit. For a card with a limit of 1, the list A, A, B becomes A, B. Ownership is not looked
// at here; _is_valid_deck and set_deck_cards check it themselves.
std::vector<std::string> PlayerProgress::_sanitize_card_ids(
    const std::vector<std::string>& card_ids) {
    std::vector<std::string> kept;
    for (const std::string& id : card_ids) {
        if (kept.size() >= DECK_SIZE)
            break;
        if (!is_catalog_id(id))
            continue;
        const auto copies = std::count(kept.begin(), kept.end(), id);
        if (copies < PrennaZaroRules::copy_limit(id))
            kept.push_back(id);
    }
    return kept;
}

// Valid means full after sanitizing and made of owned cards only. Counting the sanitized list
// matters: a list of the right length with one copy too many comes out short and fails.
bool PlayerProgress::_is_valid_deck(const Deck& deck) const {
    const std::vector<std::string> cards = _sanitize_card_ids(deck.cards);
    if (cards.size() != DECK_SIZE)
        return false;
    const std::vector<std::string> owned = ProgressionPlan::owned(wins);
    return std::all_of(cards.begin(), cards.end(),
                       [&owned](const std::string& card) { return contains(owned, card); });
}

// The pointer refers to an element of decks, so adding or erasing a deck invalidates it. Callers
// must copy what they need before they change the vector.
Deck* PlayerProgress::_find_deck(std::string_view deck_id) {
    auto it = std::find_if(decks.begin(), decks.end(),
                           [deck_id](const Deck& deck) { return deck.id == deck_id; });
    return it == decks.end() ? nullptr : &*it;
}

const Deck* PlayerProgress::_find_deck(std::string_view deck_id) const {
    // The cast only shares the search; the other overload changes nothing.
    return const_cast<PlayerProgress*>(this)->_find_deck(deck_id);
}

std::size_t PlayerProgress::_valid_deck_count() const {
    return static_cast<std::size_t>(std::count_if(
        decks.begin(), decks.end(), [this](const Deck& deck) { return _is_valid_deck(deck); }));
}

std::string PlayerProgress::_first_valid_deck_id() const {
    for (const Deck& deck : decks) {
        if (_is_valid_deck(deck))
            return deck.id;
    }
    return {};
}

// Writes the whole state from memory into a new config, so keys that are not set below do not
// survive a save. The callers here ignore the result: after a failure the change stays in memory
// and goes out with the next successful save.
bool PlayerProgress::_save() {
    if (saving_blocked_ || save_path_.empty())
        return false;
    // The old file is replaced only once its backup exists.
    if (pending_backup_) {
        // Stopping here leaves the old progress file untouched. The bytes stay in pending_backup_,
        // so the next save tries again.
        if (!mv::write_file_atomic(backup_path_, *pending_backup_))
            return false;
        pending_backup_.reset();
    }
    mv::ConfigFile file;
    // Together with the campaign version below, this tells the next load that the one-time marking
    // and the campaign migration are done.
    file.set_value("notifications", "version", 1);
    file.set_value("notifications", "cards", text_list(new_cards));
    file.set_value("notifications", "editor_cards", text_list(new_editor_cards));
    file.set_value("notifications", "backs", text_list(new_backs));
    file.set_value("campaign", "version", 1);
    ValueMap stored_wins;
    for (const auto& [level, count] : wins)
        stored_wins.set(level, count);
    file.set_value("campaign", "wins", std::move(stored_wins));
    file.set_value("campaign", "rewarded_matches", text_list(rewarded_matches));
    file.set_value("collection", "card_back", selected_card_back);
    file.set_value("onboarding", "tutorial_completed", tutorial_completed);
    file.set_value("onboarding", "tutorial_skip_count", tutorial_skip_count);
    ValueList items;
    items.reserve(decks.size());
    for (const Deck& deck : decks) {
        ValueMap record{{"id", deck.id}, {"name", deck.name}, {"cards", text_list(deck.cards)}};
        if (deck.favorite_stored)
            record.set("favorite", deck.favorite);
        items.emplace_back(std::move(record));
    }
    file.set_value("decks", "items", std::move(items));
    file.set_value("decks", "active_id", active_deck_id);
    file.set_value("decks", "next_number", next_deck_number);
    return file.save(save_path_);
}

// ---- Decks ----

std::vector<Deck> PlayerProgress::get_decks() const {
    return decks;
}

Deck PlayerProgress::get_deck(std::string_view deck_id) const {
    const Deck* deck = _find_deck(deck_id);
    // An unknown id gives a default-constructed Deck, not an error.
    return deck ? *deck : Deck{};
}

std::vector<std::string> PlayerProgress::get_active_deck_cards() const {
    const Deck* deck = _find_deck(active_deck_id);
    // The list is sanitized but not checked for length or ownership, so a caller that needs a
    // playable deck has to ask active_deck_is_valid as well.
    return deck ? _sanitize_card_ids(deck->cards) : std::vector<std::string>{};
}

bool PlayerProgress::has_valid_deck() const {
    return !_first_valid_deck_id().empty();
}

bool PlayerProgress::active_deck_is_valid() const {
    const Deck* deck = _find_deck(active_deck_id);
    return deck && _is_valid_deck(*deck);
}

bool PlayerProgress::set_active_deck(std::string_view deck_id) {
    const Deck* deck = _find_deck(deck_id);
    if (!deck || !_is_valid_deck(*deck))
        return false;
    // Takes the id from the deck itself, because deck_id is only a view of the caller's text.
    active_deck_id = deck->id;
    _save();
    return true;
}

bool PlayerProgress::set_deck_favorite(std::string_view deck_id, bool favorite) {
    Deck* deck = _find_deck(deck_id);
    if (!deck)
        return false;
    deck->favorite = favorite;
    // Without this a flag set for the first time would not be written, even when it is set to
    // false.
    deck->favorite_stored = true;
    _save();
    return true;
}

std::string PlayerProgress::create_deck() {
    Deck deck;
    deck.id = take_next_deck_id();
    // The name reuses the number in the id, so deck_5 is called "Novo deck 5". The deck starts
    // without cards and does not become active, as it isn't valid yet.
    deck.name = format_number("Novo deck %lld", deck_number(deck.id));
    decks.push_back(std::move(deck));
    _save();
    // The local deck has been moved from, so the id is read from the stored one.
    return decks.back().id;
}

std::string PlayerProgress::copy_deck(std::string_view deck_id) {
    const Deck* source = _find_deck(deck_id);
    if (!source)
        return {};
    Deck copy;
    // The base gives way to the suffix, so a copy of a long name still reads as a copy.
    constexpr std::string_view suffix = " · cópia";
    const std::string base = clean_deck_name(source->name.empty() ? "Deck" : source->name);
    // The room for the suffix is measured with utf8_length and not in bytes, since it holds two
    // characters that take two bytes each. Trimming after the cut avoids a double blank before the
    // suffix.
    copy.name = mv::trim(mv::utf8_substr(base, 0, MAX_DECK_NAME_LENGTH - mv::utf8_length(suffix))) +
                std::string(suffix);
    copy.cards = _sanitize_card_ids(source->cards);
    // The source pointer must not be used after the push_back below, which may move the decks in
    // memory. Its name and cards have been copied by now; the favorite flag is not carried over.
    copy.id = take_next_deck_id();
    decks.push_back(std::move(copy));
    _save();
    return decks.back().id;
}

bool PlayerProgress::rename_deck(std::string_view deck_id, std::string_view deck_name) {
    Deck* deck = _find_deck(deck_id);
    const std::string name = clean_deck_name(deck_name);
    if (!deck || name.empty())
        return false;
    deck->name = name;
    _save();
    return true;
}

bool PlayerProgress::set_deck_cards(std::string_view deck_id,
                                    const std::vector<std::string>& card_ids) {
    Deck* deck = _find_deck(deck_id);
    if (!deck)
        return false;
    // The list is accepted whole or refused whole. Sanitizing here serves to detect unknown ids,
    // surplus copies and overlong lists: if the result is shorter than the input, nothing is
    // stored.
    std::vector<std::string> cards = _sanitize_card_ids(card_ids);
    if (!std::all_of(cards.begin(), cards.end(),
                     [this](const std::string& card) { return owns_card(card); })) {
        return false;
    }
    if (cards.size() < card_ids.size())
        return false;
    // A short list is fine for a deck under construction, but not for the only valid deck, since
    // that would leave the player with nothing to play.
    if (cards.size() < DECK_SIZE && _is_valid_deck(*deck) && _valid_deck_count() == 1)
        return false;
    deck->cards = std::move(cards);
    // If the active deck was valid and is now short, the check above has made sure that another
    // valid deck exists to take over.
    if (deck->id == active_deck_id && !_is_valid_deck(*deck)) {
        active_deck_id = _first_valid_deck_id();
    }
    _save();
    return true;
}

bool PlayerProgress::delete_deck(std::string_view deck_id) {
    const Deck* deck = _find_deck(deck_id);
    // Keeping the last deck is also what lets decks.front() be used after the erase below.
    if (!deck || decks.size() == 1)
        return false;
    if (_is_valid_deck(*deck) && _valid_deck_count() == 1)
        return false;
    // Must be read before the erase, after which the pointer no longer refers to this deck.
    const bool was_active = deck->id == active_deck_id;
    decks.erase(decks.begin() + (deck - decks.data()));
    if (was_active) {
        const std::string first_valid = _first_valid_deck_id();
        active_deck_id = first_valid.empty() ? decks.front().id : first_valid;
    }
    _save();
    return true;
}

// ---- Campaign ----

bool PlayerProgress::owns_card(std::string_view id) const {
    // Recomputed from the wins on each call, so there is no second list to keep in step with them.
    return contains(ProgressionPlan::owned(wins), id);
}

bool PlayerProgress::difficulty_unlocked(std::string_view level) const {
    return ProgressionPlan::unlocked(level, wins);
}

// Counts a win and returns the cards it newly grants. It compares what is owned before and after
// the count goes up, so the snapshots must be taken first. A match id that is empty or already in
// the list, or a locked level, changes no progress and returns an empty list.
std::vector<std::string> PlayerProgress::record_victory(std::string_view level,
                                                        std::string_view match_id) {
    // Cleared before the checks, so after a refused call the field doesn't still show the unlock
    // of an earlier match.
    last_unlocked_difficulty.clear();
    if (match_id.empty() || contains(rewarded_matches, match_id) || !difficulty_unlocked(level)) {
        return {};
    }
    const std::vector<std::string> owned_before = ProgressionPlan::owned(wins);
    std::vector<bool> backs_before;
    // One entry per option in table order; the loop further down relies on the same index.
    for (const CardBackOption& option : CARD_BACK_OPTIONS)
        backs_before.push_back(owns_card_back(option.path));

    const int index = ProgressionPlan::level_index(level);
    const bool has_next = index + 1 < static_cast<int>(ProgressionPlan::LEVELS.size());
    const std::string_view next_level =
        has_next ? ProgressionPlan::LEVELS[static_cast<std::size_t>(index + 1)] : "";
    const bool next_was_unlocked = has_next && difficulty_unlocked(next_level);

    // A level without an entry is created at 0 here, so its first win gives 1. Further wins stop
    // at MAX_COUNT, the same cap that load applies.
    int& count = wins[std::string(level)];
    count = std::min(count + 1, MAX_COUNT);
    // Only the step from locked to unlocked is reported; more wins on the same level leave the
    // field empty, and so does the last level, which has no next one.
    if (has_next && !next_was_unlocked && difficulty_unlocked(next_level)) {
        last_unlocked_difficulty = next_level;
    }
    rewarded_matches.emplace_back(match_id);
    if (rewarded_matches.size() > MAX_REWARDED_MATCHES)
        rewarded_matches.erase(rewarded_matches.begin());

    std::vector<std::string> granted;
    for (const std::string& card : ProgressionPlan::owned(wins)) {
        if (contains(owned_before, card))
            continue;
        granted.push_back(card);
        append_missing(new_cards, card);
        // The two lists are cleared separately by mark_seen, so a card seen in one place stays
        // marked in the other.
        append_missing(new_editor_cards, card);
    }
    for (std::size_t i = 0; i < CARD_BACK_OPTIONS.size(); ++i) {
        const std::string path(CARD_BACK_OPTIONS[i].path);
        if (!backs_before[i] && owns_card_back(path))
            append_missing(new_backs, path);
    }
    _save();
    // Emitted after the save, when marks, wins and file have all been updated, so a listener reads
    // the finished state.
    notifications_changed.emit();
    return granted;
}

// ---- Card backs ----

bool PlayerProgress::owns_card_back(std::string_view path) const {
    const CardBackOption* option = find_card_back(path);
    if (!option)
        return false;
    // An option with no level is owned from the start. For one that needs 3 wins on a level, 2
    // wins give false and 3 give true.
    return option->level.empty() ||
           ProgressionPlan::wins_at(option->level, wins) >= option->wins_needed;
}

std::string PlayerProgress::card_back_hint(std::string_view path) {
    const CardBackOption* option = find_card_back(path);
    return option ? std::string(option->hint) : std::string();
}

bool PlayerProgress::set_card_back(std::string_view path) {
    if (!owns_card_back(path))
        return false;
    selected_card_back = path;
    _save();
    return true;
}

// ---- New-item marks ----

bool PlayerProgress::has_unseen(std::string_view category, std::string_view identifier) const {
    const std::vector<std::string>* list = nullptr;
    if (category == "editor")
        list = &new_editor_cards;
    else if (category == "cards")
        list = &new_cards;
    else if (category == "backs")
        list = &new_backs;
    // Without one of the three categories the question is whether any card or back is marked; the
    // editor marks are not part of that answer. With a category, an empty identifier asks for any
    // mark in its list.
    if (!list)
        return !new_cards.empty() || !new_backs.empty();
    return identifier.empty() ? !list->empty() : contains(*list, identifier);
}

void PlayerProgress::mark_seen(std::string_view category, std::string_view identifier) {
    std::vector<std::string>& list =
        category == "editor" ? new_editor_cards : (category == "cards" ? new_cards : new_backs);
    auto it = std::find(list.begin(), list.end(), identifier);
    // An item without a mark causes neither a write nor a signal, so calling this repeatedly for
    // the same item is cheap.
    if (it == list.end())
        return;
    list.erase(it);
    _save();
    notifications_changed.emit();
}

// ---- Tutorial ----

void PlayerProgress::request_tutorial_launch() {
    // The request lives in memory only and is not saved, so it doesn't outlast the program.
    tutorial_launch_requested_ = true;
}

bool PlayerProgress::consume_tutorial_launch() {
    // Reads and clears in one step: after one request the first call returns true and the next
    // returns false.
    return std::exchange(tutorial_launch_requested_, false);
}

void PlayerProgress::complete_tutorial() {
    // A launch still waiting is dropped, so the finished tutorial doesn't start again from an old
    // request.
    tutorial_launch_requested_ = false;
    tutorial_completed = true;
    _save();
}

void PlayerProgress::record_tutorial_skip() {
    // Stops at MAX_COUNT, which keeps the sum within int and within the range load accepts.
    tutorial_skip_count = std::min(tutorial_skip_count + 1, MAX_COUNT);
    _save();
}

}  // namespace mirre
