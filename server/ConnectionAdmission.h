#pragma once

#include <QHash>
#include <QString>
#include <mutex>

class ServerSettings;

// Counts zrmbsrv's connections, from any thread: those from one client address, those that have
// not said "Hello" yet, and greeted sessions, each against its own limit. Only a greeted session
// takes one of the MaxSessions places, so connections that never greet lock nobody out.
class ConnectionAdmission {
public:
    explicit ConnectionAdmission(const ServerSettings& settings);
    ~ConnectionAdmission();

    // Counts a new connection from `address`; returns why it is refused, empty when it is let in.
    QString admit(const QString& address);
    // Moves an admitted connection into a session's place; false when every place is taken.
    bool greet();
    // Forgets a connection admitted before, greeted or not.
    void release(const QString& address, bool greeted);

    int sessions() const;

private:
    const int m_maxSessions;
    const int m_maxUngreeted;
    const int m_maxPerAddress;
    // A standard mutex, so that the thread checker sees the sessions' threads take it.
    mutable std::mutex m_mutex;
    int m_sessions = 0;
    int m_ungreeted = 0;
    QHash<QString, int> m_perAddress;
};
