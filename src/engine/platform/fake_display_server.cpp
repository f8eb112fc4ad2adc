/*
 * Stands in for a real window by queueing injected events and notices until poll hands them over.
 * Setters change the stored state at once, but a new size is announced only when poll recomputes
 * the scale.
 */
#include "engine/platform/fake_display_server.h"

#include "engine/image/image.h"

namespace mv {

void FakeDisplayServer::set_window_size(Vec2 size) {
    if (size == size_)
        return;
    size_ = size;
}

void FakeDisplayServer::set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) {
    CursorImage& slot = cursor_images[static_cast<int>(shape)];
    // Cleared first, so a null or empty image leaves the slot unset.
    slot = {};
    if (image && !image->empty())
        slot = {true, image->width(), image->height(), hot_spot};
}

bool FakeDisplayServer::warp_pointer(Vec2 canvas_position) {
    if (!can_warp)
        return false;
    // With no known position the motion is zero; from (100, 100) to (130, 90) it is (30, -10).
    const Vec2 from = pointer_.value_or(canvas_position);
    pointer_ = canvas_position;
    warps.push_back(canvas_position);
    input_.push_back(InputEvent::mouse_motion(canvas_position, canvas_position - from, 0));
    return true;
}

bool FakeDisplayServer::open_url(const std::string& url) {
    if (!is_openable_url(url))
        return false;
    opened_urls.push_back(url);
    return true;
}

void FakeDisplayServer::push_notice(WindowNotice::Type type, bool flag) {
    WindowNotice n;
    n.type = type;
    n.flag = flag;
    pending_.push_back(n);
}

void FakeDisplayServer::poll(std::vector<InputEvent>& input, std::vector<WindowNotice>& notices) {
    for (InputEvent& e : input_) {
        // Injected mouse events move the pointer only on delivery, and the last one in the queue
        // wins.
        if (e.is_mouse())
            pointer_ = e.global_position;
        input.push_back(std::move(e));
    }
    input_.clear();
    for (const WindowNotice& n : pending_) {
        if (n.type == WindowNotice::Type::CloseRequested)
            close_requested(notices);
        else
            notices.push_back(n);
    }
    pending_.clear();
    // Runs last, so a changed scale also replaces any SizeChanged notices just copied from the
    // queue.
    update_scale(notices);
}

}  // namespace mv
