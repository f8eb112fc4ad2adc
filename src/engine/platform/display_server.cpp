/*
 * Holds the display logic that does not depend on a window system: the current server pointer,
 * close requests, scale changes and the address check. The pointer is stored without taking
 * ownership.
 */
#include "engine/platform/display_server.h"

#include <algorithm>

namespace mv {
namespace {
DisplayServer* g_display = nullptr;
}

DisplayServer* DisplayServer::get() { return g_display; }
void DisplayServer::set(DisplayServer* server) { g_display = server; }

void DisplayServer::close_requested(std::vector<WindowNotice>& notices) {
    if (auto_quit_) quit_requested_ = true;
    WindowNotice n;
    n.type = WindowNotice::Type::CloseRequested;
    notices.push_back(n);
}

void DisplayServer::set_touch_layout(bool on) {
    // Reported by the next poll, like a resize.
    touch_layout_ = on;
}

void DisplayServer::update_scale(std::vector<WindowNotice>& notices) {
    const ContentScale next = ContentScale::compute(window_size(), drawable_size(), touch_layout_);
    // Comparing pixels per canvas unit as well catches a change of pixel density at an unchanged
    // window size.
    const bool changed = next.canvas_size != scale_.canvas_size ||
                         next.canvas_to_pixels != scale_.canvas_to_pixels;
    scale_ = next;
    if (!changed) return;
    // Drops size notices already queued in this list, so that only the newest size remains.
    std::erase_if(notices, [](const WindowNotice& n) { return n.type == WindowNotice::Type::SizeChanged; });
    WindowNotice n;
    n.type = WindowNotice::Type::SizeChanged;
    n.size = scale_.canvas_size;
    notices.push_back(n);
}

bool is_openable_url(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() <= 8) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // Where char is signed, bytes of UTF-8 text above 0x7f would be negative and pass for
        // control characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f || ch == '"' || ch == '\'' || ch == '`' || ch == '\\';
    });
}

}  // namespace mv
