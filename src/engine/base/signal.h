#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/object.h"

namespace mv {

using ConnectionId = std::uint64_t;

// Synchronous signal. Handlers run in connection order. A handler may free the sender, the
// receiver, or connect and disconnect: handlers connected during an emission wait for the next
// one, handlers disconnected during it are not called. Single-threaded, like the scene tree.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    ~Signal() { disconnect_all(); }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    ConnectionId connect(Handler handler) { return add(nullptr, std::move(handler)); }

    // Ends by itself when `owner` is freed.
    ConnectionId connect(const Object* owner, Handler handler) {
        return add(owner ? owner->life() : nullptr, std::move(handler), owner != nullptr);
    }

    bool disconnect(ConnectionId id) {
        for (auto& slot : state_->slots) {
            if (slot->id == id && slot->connected) {
                slot->connected = false;
                compact();
                return true;
            }
        }
        return false;
    }

    void disconnect_all() {
        for (auto& slot : state_->slots) slot->connected = false;
        compact();
    }

    std::size_t connection_count() const {
        std::size_t count = 0;
        for (const auto& slot : state_->slots)
            if (slot->live()) ++count;
        return count;
    }

    void emit(Args... args) {
        // Keeps the slot list alive even if a handler destroys this signal.
        std::shared_ptr<State> state = state_;
        const std::size_t end = state->slots.size();
        ++state->emitting;
        for (std::size_t i = 0; i < end && i < state->slots.size(); ++i) {
            std::shared_ptr<Slot> slot = state->slots[i];
            if (slot->live()) slot->handler(args...);
        }
        --state->emitting;
        if (state->emitting == 0) compact(*state);
    }

private:
    struct Slot {
        ConnectionId id = 0;
        Handler handler;
        std::shared_ptr<detail::ObjectLife> owner;
        bool owned = false;
        bool connected = true;
        bool live() const { return connected && (!owned || (owner && owner->object)); }
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        ConnectionId next_id = 1;
        int emitting = 0;
    };

    ConnectionId add(std::shared_ptr<detail::ObjectLife> owner, Handler handler, bool owned = false) {
        if (!handler) return 0;
        if (owned && !(owner && owner->object)) return 0;
        compact();
        auto slot = std::make_shared<Slot>();
        slot->id = state_->next_id++;
        slot->handler = std::move(handler);
        slot->owner = std::move(owner);
        slot->owned = owned;
        state_->slots.push_back(std::move(slot));
        return state_->slots.back()->id;
    }

    void compact() { compact(*state_); }
    static void compact(State& state) {
        // Removing entries while an emission walks them by index would skip handlers.
        if (state.emitting > 0) return;
        std::erase_if(state.slots, [](const std::shared_ptr<Slot>& slot) { return !slot->live(); });
    }

    std::shared_ptr<State> state_;
};

}  // namespace mv
