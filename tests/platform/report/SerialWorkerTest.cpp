// The writing thread of the file devices: order, room, failures and giving up.
#include "platform/report/TppSerialWorker.h"

#include <QThread>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A piece that holds the worker until released.
struct Gate {
    std::promise<void> entered;
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::function<void()> Piece() {
        return [this] {
            entered.set_value();
            opened.wait();
        };
    }
};

} // namespace

TEST(SerialWorker, DoesEachPieceInTurnOnAThreadOfItsOwn) {
    std::vector<int> done;
    std::vector<QThread*> threads;
    {
        TppSerialWorker worker(2);
        for (int i = 0; i < 20; ++i)
            worker.Post([&, i] {
                done.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        worker.Finish();
        EXPECT_EQ(worker.Held(), 0);
    }
    ASSERT_EQ(done.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(done[size_t(i)], i);
        EXPECT_NE(threads[size_t(i)], QThread::currentThread());
    }
}

TEST(SerialWorker, HoldsNoMorePiecesThanItHasRoomFor) {
    TppSerialWorker worker(2);
    Gate gate;
    worker.Post(gate.Piece());
    gate.entered.get_future().wait();
    worker.Post([] {});
    worker.Post([] {});
    EXPECT_EQ(worker.Held(), 3); // two waiting, one under way
    std::atomic<bool> posted = false;
    std::thread caller([&] {
        worker.Post([] {});
        posted = true;
    });
    EXPECT_FALSE(posted); // it waits for room while the worker is held
    gate.open.set_value();
    caller.join();
    EXPECT_TRUE(posted);
    worker.Finish();
}

TEST(SerialWorker, RaisesTheFirstFailureInTheCallersThreadAndDropsWhatFollows) {
    TppSerialWorker worker(4);
    Gate gate;
    bool after = false;
    worker.Post(gate.Piece());
    worker.Post([] { throw std::runtime_error("the disk is full"); });
    worker.Post([] { throw std::runtime_error("a later failure"); });
    worker.Post([&] { after = true; });
    gate.open.set_value();
    try {
        worker.Finish();
        ADD_FAILURE() << "no failure raised";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the disk is full");
    }
    EXPECT_FALSE(after);
    // Raised once: the worker goes on with what comes next.
    worker.Post([&] { after = true; });
    worker.Finish();
    EXPECT_TRUE(after);
}

TEST(SerialWorker, GivingUpDropsWhatWaitsAndForgetsFailures) {
    TppSerialWorker worker(4);
    Gate gate;
    bool dropped = true;
    worker.Post(gate.Piece());
    gate.entered.get_future().wait();
    worker.Post([&] { dropped = false; });
    // Released once only the piece under way is left.
    std::thread opener([&] {
        while (worker.Held() != 1)
            std::this_thread::yield();
        gate.open.set_value();
    });
    worker.Abandon();
    opener.join();
    EXPECT_EQ(worker.Held(), 0);
    worker.Post([] { throw std::runtime_error("given up"); });
    worker.Abandon();
    worker.Finish(); // nothing raised
    EXPECT_TRUE(dropped);
}
