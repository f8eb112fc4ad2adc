#pragma once

#include <optional>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/scene/input_event.h"

namespace mv {

struct WindowNotice {
    enum class Type {
        SizeChanged,
        CloseRequested,
        FocusIn,
        FocusOut,
        AppPaused,
        AppResumed,
        VisibilityChanged,
        OrientationChanged,
        PointerLeft
    };
    Type type = Type::SizeChanged;
    Vec2 size;          // SizeChanged: the new canvas size
    bool flag = false;  // VisibilityChanged: visible
    int orientation = 0;
};

// What the platform layer implements to feed a frame: events already in canvas units.
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void poll(std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) = 0;
    // Where the pointer is now in canvas units, when the source can tell without an event (the
    // tree asks until the first mouse event arrives).
    virtual std::optional<Vec2> current_pointer_position() const { return std::nullopt; }
};

// Platform finger ids are arbitrary 64-bit numbers; screens want 0 for the first finger down,
// 1 for the second, and an index freed on release to be reused by the next finger.
class FingerIndexMap {
public:
    int press(long long platform_id);
    int find(long long platform_id) const;  // -1 when not down
    int release(long long platform_id);     // the index it had, -1 when unknown
    void clear() { ids_.clear(); }

private:
    std::vector<std::pair<long long, int>> ids_;
};

}  // namespace mv
