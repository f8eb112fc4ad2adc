#include "engine/platform/display_server.h"

#include <algorithm>

namespace mv {
namespace {
DisplayServer* g_display = nullptr;
}

DisplayServer* DisplayServer::get() { return g_display; }
void DisplayServer::set(DisplayServer* server) { g_display = server; }

std::uint64_t DisplayServer::add_notice_listener(NoticeListener listener) {
    listeners_.push_back({next_listener_, std::move(listener)});
    return next_listener_++;
}

void DisplayServer::remove_notice_listener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DisplayServer::deliver(WindowNotice notice) {
    if (notice == WindowNotice::CloseRequest && auto_quit_) quit_requested_ = true;
    // A copy: listeners may add or remove listeners while being told.
    const auto listeners = listeners_;
    for (const Listener& l : listeners) {
        const bool still_there = std::any_of(listeners_.begin(), listeners_.end(),
                                             [&](const Listener& x) { return x.id == l.id; });
        if (still_there && l.fn) l.fn(notice);
    }
}

void DisplayServer::flush_size_notice() {
    if (!size_changed_) return;
    size_changed_ = false;
    deliver(WindowNotice::SizeChanged);
}

bool is_openable_url(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() <= 8) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f || ch == '"' || ch == '\'' || ch == '`' || ch == '\\';
    });
}

}  // namespace mv
