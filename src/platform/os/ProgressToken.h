#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

// A long run's progress and its user's wish to stop it, shared by the run and whatever shows it.
// The run says how far it is as often as it likes; the one watching is told at most every
// kTellEveryMs (and always when the run starts and ends), so reporting every record costs next
// to nothing and the watcher can let the event loop turn at a steady pace. The run asks
// Cancelled() where stopping leaves nothing half done.
class ProgressToken {
public:
    using Watcher = std::function<void(const ProgressToken& Token)>;
    static constexpr int kTellEveryMs = 50;

    // The run's side. Start begins a stretch of work counted in `Unit` ("pages", "employees"),
    // saying what it is about until something is in hand.
    void Start(const QString& Unit, int Total, const QString& What = {});
    void Step(int Done, int Total);
    // What is in hand: the page or the employee.
    void Say(const QString& What);
    // The stretch is done: Done reaches Total.
    void Finish();
    bool Cancelled() const { return m_cancelled; }

    // The user's side.
    void Cancel() { m_cancelled = true; }
    // One watcher at a time; an empty one stops watching.
    void Watch(Watcher Watcher) { m_watcher = std::move(Watcher); }

    int Done() const { return m_done; }
    int Total() const { return m_total; }
    const QString& Unit() const { return m_unit; }
    const QString& What() const { return m_what; }
    // "12 of 200 employees".
    QString Count() const;

private:
    void TellWhenDue();
    void Tell();

    Watcher m_watcher;
    QElapsedTimer m_sinceTold;
    QString m_unit;
    QString m_what;
    int m_done = 0;
    int m_total = 0;
    bool m_cancelled = false;
};
