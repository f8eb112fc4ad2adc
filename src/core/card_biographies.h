#pragma once

#include <map>
#include <string>
#include <string_view>

namespace mirre {

struct BiographyEntry {
    std::string biography;

    bool empty() const { return biography.empty(); }
    friend bool operator==(const BiographyEntry&, const BiographyEntry&) = default;
};

// The card reader's "Biografia" page: a short paragraph on the legend behind each card.
class CardBiographies {
public:
    CardBiographies() = delete;

    // One entry per catalogue figure id. Defined in another translation unit: do not read it
    // during static initialisation.
    static const std::map<std::string_view, BiographyEntry, std::less<>> ENTRIES;

    // A copy of the entry for a figure id; the empty record for any other id, hand-card ids too.
    static BiographyEntry entry(std::string_view card_id);
};

}  // namespace mirre
