#pragma once

#include "platform/data/TDateTime.h"

#include <QHash>
#include <QMutex>
#include <QSemaphore>
#include <QString>

// The password checks of all sessions of a server. A check costs an Argon2id run (64 MiB), so only
// a few run at once and the others wait for a free slot. After some failures in a row for a user
// id, or from a client address, further checks for it are refused for a while: one second after
// the failure that reaches the limit, doubling with each further failure up to five minutes. A
// refused check runs no hash and counts as no failure. A passed check clears its user id's record;
// failures are forgotten an hour after the last one. Times come from the Clock. Safe to use from
// every session's thread.
class CredentialThrottle {
public:
    // Three mistyped log-ons: the connection module checks the administrators' application
    // first, so a wrong password fails twice.
    static constexpr int UserFailuresBeforeHold = 6;
    // An address may be a whole office behind one router.
    static constexpr int AddressFailuresBeforeHold = 30;
    static constexpr int MaxHoldSeconds = 300;
    static constexpr int ForgetAfterSeconds = 3600;

    explicit CredentialThrottle(int concurrentChecks);

    int concurrentChecks() const { return m_concurrentChecks; }
    // Throws Exception while checks for the user id or from the address (empty: none) are held.
    void admit(const QString& userId, const QString& address);
    void recordFailure(const QString& userId, const QString& address);
    void recordSuccess(const QString& userId);
    // Runs one password check in a free slot, waiting for one while all are taken.
    template <typename Check> auto run(Check&& check) {
        m_slots.acquire();
        const QSemaphoreReleaser release(m_slots);
        return check();
    }

private:
    struct Record {
        int failures = 0;
        TDateTime heldUntil;
        TDateTime lastFailure;
    };
    using Records = QHash<QString, Record>;

    static double secondsHeld(const Records& records, const QString& key, TDateTime now);
    static void fail(Records& records, const QString& key, int failuresBeforeHold, TDateTime now);

    const int m_concurrentChecks;
    QSemaphore m_slots;
    QMutex m_mutex;
    Records m_users;
    Records m_addresses;
};
