/*
 * Runs posted functions one at a time on a thread of its own. Post queues a function under the
 * mutex and waits while the queue is full. Run takes the front function, marks the worker busy and
 * runs the function outside the lock. The first exception is kept and the queue is cleared. Finish
 * waits for idle and rethrows; Abandon clears the queue and forgets the failure. The destructor
 * abandons, then stops and joins.
 */
#include "platform/report/TppSerialWorker.h"

#include <utility>

TppSerialWorker::TppSerialWorker(int capacity)
    : m_capacity(capacity), m_thread([this] { Run(); }) {}

TppSerialWorker::~TppSerialWorker() {
    Abandon();
    Stop();
}

void TppSerialWorker::Run() {
    for (;;) {
        std::function<void()> piece;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
            // A stop with work still queued runs that work; the thread ends only once the queue is
            // empty.
            if (m_waiting.empty())
                return;
            piece = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
        }
        // Wakes a Post that waits for room.
        m_changed.notify_all();
        std::exception_ptr failure;
        try {
            piece();
        } catch (...) {
            failure = std::current_exception();
        }
        // Nothing of a piece outlives its end: what it holds goes before Finish returns, and the
        // failure changes hands under the lock.
        piece = nullptr;
        {
            const std::lock_guard lock(m_mutex);
            m_busy = false;
            // Only the first failure is kept, and the pieces queued after it are dropped.
            if (failure && !m_failure) {
                m_failure = std::move(failure);
                m_waiting.clear();
            }
            failure = nullptr;
        }
        m_changed.notify_all();
    }
}

void TppSerialWorker::RaiseFailure() {
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
}

void TppSerialWorker::Post(std::function<void()> piece) {
    std::unique_lock lock(m_mutex);
    // A stored failure also wakes a waiting Post, which raises it instead of queueing.
    m_changed.wait(lock, [this] { return m_failure || int(m_waiting.size()) < m_capacity; });
    RaiseFailure();
    m_waiting.push_back(std::move(piece));
    lock.unlock();
    m_changed.notify_all();
}

void TppSerialWorker::Finish() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_busy; });
    RaiseFailure();
}

void TppSerialWorker::Abandon() {
    std::unique_lock lock(m_mutex);
    m_waiting.clear();
    // The failure is cleared after the running piece ends, so a failure from that piece is
    // forgotten too.
    m_changed.wait(lock, [this] { return !m_busy; });
    m_failure = nullptr;
}

int TppSerialWorker::Held() const {
    const std::lock_guard lock(m_mutex);
    return int(m_waiting.size()) + (m_busy ? 1 : 0);
}

void TppSerialWorker::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}
