#include "engine/platform/fake_display_server.h"

#include "engine/image/image.h"

namespace mv {

void FakeDisplayServer::set_window_size(Vec2 size) {
    if (size == size_) return;
    size_ = size;
    pending_.push_back(WindowNotice::SizeChanged);
}

void FakeDisplayServer::set_cursor_image(CursorShape shape, const Image* image, Vec2 hot_spot) {
    CursorImage& slot = cursor_images[static_cast<int>(shape)];
    slot = {};
    if (image && !image->empty()) slot = {true, image->width(), image->height(), hot_spot};
}

void FakeDisplayServer::warp_pointer(Vec2 position) {
    pointer_ = position;
    warps.push_back(position);
}

bool FakeDisplayServer::open_url(const std::string& url) {
    if (!is_openable_url(url)) return false;
    opened_urls.push_back(url);
    return true;
}

void FakeDisplayServer::process_events() {
    const auto pending = std::move(pending_);
    pending_.clear();
    for (WindowNotice n : pending) {
        if (n == WindowNotice::SizeChanged) note_size_changed();
        else deliver(n);
    }
    flush_size_notice();
}

}  // namespace mv
