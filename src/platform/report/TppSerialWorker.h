#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Work done in the order given on a thread of its own, so that the caller goes on meanwhile. At
// most `capacity` pieces wait: a caller that is faster waits for room. The first failure of a
// piece is raised in the caller's thread by the next Post or by Finish, and the pieces after it
// are dropped.
class TppSerialWorker {
public:
    explicit TppSerialWorker(int capacity);
    // Drops what waits and waits for the piece under way.
    ~TppSerialWorker();
    TppSerialWorker(const TppSerialWorker&) = delete;
    TppSerialWorker& operator=(const TppSerialWorker&) = delete;

    void Post(std::function<void()> piece);
    // Waits until every piece is done; raises the first failure.
    void Finish();
    // Drops what waits, waits for the piece under way and forgets any failure.
    void Abandon();
    // The pieces waiting or under way.
    int Held() const;

private:
    void Run();
    void Stop();
    void RaiseFailure();

    const int m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_waiting;
    bool m_busy = false;
    bool m_stopping = false;
    std::exception_ptr m_failure;
    // A standard thread, whose join the thread checker sees.
    std::thread m_thread;
};
