// Any bytes as the stored progress file: the store loads into a consistent state, keeps bytes it
// could not read beside it, and a second start from what it saved changes nothing.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/player_progress.h"
#include "engine/base/utf8.h"

namespace {

using mirre::PlayerProgress;

// The folder is made on the first call, and later calls return the same path. The entry point
// removes and recreates it under that name for each input.
std::filesystem::path fuzz_folder() {
    // A memory file system keeps the per-save flush cheap.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        // mkdtemp writes the real name over the trailing X's, so it needs a writable buffer, and
        // the folder's path is read from that buffer afterwards.
        std::string pattern = (base / "mv-fuzz-progress-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

void check_invariants(const PlayerProgress& p) {
    check(!p.decks.empty());
    check(p.next_deck_number >= 2);
    std::vector<std::string> ids;
    for (const mirre::Deck& deck : p.decks) {
        check(!deck.id.empty());
        check(std::find(ids.begin(), ids.end(), deck.id) == ids.end());
        ids.push_back(deck.id);
        // Sanitizing a held deck again must change nothing: loading has already applied the card
        // rules.
        check(PlayerProgress::_sanitize_card_ids(deck.cards) == deck.cards);
        check(mv::utf8_valid(deck.name) &&
              mv::utf8_length(deck.name) <= PlayerProgress::MAX_DECK_NAME_LENGTH);
    }
    // If any deck is valid, the active one has to be valid. If none is, the active id must still
    // lead to a deck that is not empty.
    check(p.has_valid_deck() ? p.active_deck_is_valid() : !p.get_deck(p.active_deck_id).empty());
    for (const auto* marks : {&p.new_cards, &p.new_editor_cards, &p.new_backs}) {
        for (const std::string& mark : *marks)
            check(std::count(marks->begin(), marks->end(), mark) == 1);
    }
    for (const auto& [level, count] : p.wins)
        check(count >= 0 && count <= PlayerProgress::MAX_COUNT);
    check(p.owns_card_back(p.selected_card_back));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = fuzz_folder();
    // Clears what the previous input left, such as a set-aside copy, so that a result depends on
    // this input alone.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path save = folder / PlayerProgress::SAVE_FILE_NAME;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(save, std::ios::binary) << input;

    // Stands in for the frame loop: calls the store defers gather here and are run by hand. It is
    // declared before both stores because their defer function refers to it.
    std::vector<std::function<void()>> frame;
    auto defer = [&frame](std::function<void()> call) { frame.push_back(std::move(call)); };
    std::string saved;
    {
        PlayerProgress progress({folder, defer});
        for (auto& call : frame)
            call();
        // Without this the loop after the second start would run these calls again, when the first
        // store no longer exists.
        frame.clear();
        check_invariants(progress);
        if (!progress.set_aside_path().empty())
            check(read_bytes(progress.set_aside_path()) == input);
        if (progress.saving_blocked())
            return 0;
        // Deck operations on whatever was loaded keep the store consistent too.
        const std::string created = progress.create_deck();
        progress.copy_deck(progress.decks.front().id);
        progress.delete_deck(created);
        progress.record_victory("facil", "fuzz");
        check_invariants(progress);
        // Read before the first store is destroyed, so a write made on its way out would also show
        // as a difference below.
        saved = read_bytes(save);
    }
    PlayerProgress again({folder, defer});
    for (auto& call : frame)
        call();
    // What the store wrote itself must load with nothing set aside, and loading it must leave the
    // file as it was.
    check(again.set_aside_path().empty());
    check(read_bytes(save) == saved);
    return 0;
}
