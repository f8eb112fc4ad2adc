/*
 * Keeps one pair of platform id and index per finger that is down; pressing an id already down
 * returns the index it has.
 */
#include "engine/scene/window_notice.h"

#include <algorithm>

namespace mv {

int FingerIndexMap::press(long long platform_id) {
    if (const int known = find(platform_id); known >= 0) return known;
    // Takes the lowest free index: with 0 and 2 held, the next finger gets 1.
    int index = 0;
    while (std::any_of(ids_.begin(), ids_.end(), [&](const auto& e) { return e.second == index; })) ++index;
    ids_.emplace_back(platform_id, index);
    return index;
}

int FingerIndexMap::find(long long platform_id) const {
    for (const auto& [id, index] : ids_)
        if (id == platform_id) return index;
    return -1;
}

int FingerIndexMap::release(long long platform_id) {
    const int index = find(platform_id);
    std::erase_if(ids_, [&](const auto& e) { return e.first == platform_id; });
    return index;
}

}  // namespace mv
