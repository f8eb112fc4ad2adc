/*
 * Checks that a signal calls its handlers in connection order and stays consistent when they
 * change it. A connection ends through its id, through disconnect_all, or when the object given as
 * its owner dies. The later tests do such things inside a running emission, where a handler may
 * destroy the sender or a receiver, connect, disconnect or emit again. A log or counter captured
 * by reference shows what ran.
 */
#include "engine/base/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Receiver : mv::Object {};

struct Sender : mv::Object {
    mv::Signal<int> changed;
    mv::Signal<> pressed;
};

TEST(Signal, DeliversArgumentsInConnectionOrder) {
    mv::Signal<int, std::string> signal;
    std::vector<std::string> log;
    signal.connect([&](int n, std::string s) { log.push_back("a" + std::to_string(n) + s); });
    signal.connect([&](int n, std::string s) { log.push_back("b" + std::to_string(n) + s); });
    signal.emit(3, "x");
    EXPECT_EQ(log, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(Signal, DisconnectAndDisconnectAll) {
    mv::Signal<> signal;
    int a = 0, b = 0;
    const mv::ConnectionId ia = signal.connect([&] { ++a; });
    signal.connect([&] { ++b; });
    EXPECT_EQ(signal.connection_count(), 2u);
    EXPECT_TRUE(signal.disconnect(ia));
    // The id is spent after the first disconnect, and 0 is what a refused connect returns, so both
    // calls report false.
    EXPECT_FALSE(signal.disconnect(ia));
    EXPECT_FALSE(signal.disconnect(0));
    signal.emit();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    signal.disconnect_all();
    EXPECT_EQ(signal.connection_count(), 0u);
    signal.emit();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(signal.connect(nullptr), 0u) << "an empty handler is refused";
}

TEST(Signal, OwnerFreedEndsTheConnection) {
    mv::Signal<int> signal;
    auto receiver = std::make_unique<Receiver>();
    int calls = 0;
    signal.connect(receiver.get(), [&](int) { ++calls; });
    signal.connect([&](int) { ++calls; });
    signal.emit(1);
    EXPECT_EQ(calls, 2);
    receiver.reset();
    // The dead receiver's connection is gone before the next emission; the handler without an
    // owner stays and brings calls from 2 to 3.
    EXPECT_EQ(signal.connection_count(), 1u);
    signal.emit(1);
    EXPECT_EQ(calls, 3);
}

TEST(Signal, HandlerFreesTheSenderMidEmit) {
    auto sender = std::make_unique<Sender>();
    std::vector<int> log;
    sender->changed.connect([&](int n) {
        log.push_back(n);
        sender.reset();  // the sender (and its signal) die inside their own emission
    });
    sender->changed.connect([&](int n) { log.push_back(n * 10); });
    sender->changed.emit(4);
    EXPECT_EQ(sender, nullptr);
    // Handlers after the sender died are not called: their signal no longer exists.
    EXPECT_EQ(log, std::vector<int>{4});
}

TEST(Signal, HandlerFreesALaterReceiverMidEmit) {
    Sender sender;
    auto receiver = std::make_unique<Receiver>();
    int later_calls = 0;
    // Connected first, this handler runs first, so the receiver is already gone when its own
    // handler's turn comes in the same emission.
    sender.pressed.connect([&] { receiver.reset(); });
    sender.pressed.connect(receiver.get(), [&] { ++later_calls; });
    sender.pressed.emit();
    EXPECT_EQ(later_calls, 0);
    EXPECT_EQ(sender.pressed.connection_count(), 1u);
}

TEST(Signal, ReceiverFreesItselfInsideItsOwnHandler) {
    Sender sender;
    auto receiver = std::make_unique<Receiver>();
    int calls = 0;
    sender.pressed.connect(receiver.get(), [&] {
        ++calls;
        // The owner dies while its handler is still running, and the second emit must find no
        // connection to call.
        receiver.reset();
    });
    sender.pressed.emit();
    sender.pressed.emit();
    EXPECT_EQ(calls, 1);
}

TEST(Signal, ConnectAndDisconnectDuringEmit) {
    mv::Signal<> signal;
    std::vector<std::string> log;
    // Captured by reference, because the id is known only after the third connect but is needed by
    // the first handler during emit.
    mv::ConnectionId third = 0;
    signal.connect([&] {
        log.push_back("first");
        signal.connect([&] { log.push_back("added"); });
        signal.disconnect(third);
    });
    signal.connect([&] {
        log.push_back("second");
        signal.disconnect_all();
    });
    third = signal.connect([&] { log.push_back("third"); });
    signal.emit();
    // The first handler removes the third before its turn, and the one it adds is not called in
    // this emission. disconnect_all then removes that one too.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(signal.connection_count(), 0u);
}

TEST(Signal, NestedEmitAndConnectionAddedMidEmitRunsNextTime) {
    mv::Signal<int> signal;
    std::vector<int> log;
    bool added = false;
    signal.connect([&](int n) {
        log.push_back(n);
        if (n == 1) signal.emit(2);
        if (!added) {
            added = true;
            signal.connect([&](int m) { log.push_back(100 + m); });
        }
    });
    signal.emit(1);
    // emit(1) logs 1 and emits 2 inside itself; the inner call logs 2 and connects the second
    // handler, which neither running emission calls. The later emit(3) reaches both and logs 3 and
    // 103.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    log.clear();
    signal.emit(3);
    EXPECT_EQ(log, (std::vector<int>{3, 103}));
}

}  // namespace
