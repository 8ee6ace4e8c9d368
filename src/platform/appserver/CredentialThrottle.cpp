/*
 * Keeps failure records per user key and per client address under one mutex, and a semaphore of
 * slots for the checks themselves. admit reads how long either record still holds, recordFailure
 * counts a failure and sets the hold, and recordSuccess drops the user's record only; address
 * records clear only by being forgotten. TDateTime day fractions are turned into seconds here.
 */
#include "platform/appserver/CredentialThrottle.h"

#include "platform/data/Exception.h"
#include "platform/os/Clock.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Beyond this many records the forgotten ones are swept out.
constexpr qsizetype kSweepAbove = 4096;

TDateTime plusSeconds(TDateTime t, double seconds) {
    return TDateTime(t.days() + seconds / kSecondsPerDay);
}

double secondsBetween(TDateTime from, TDateTime to) {
    return (to.days() - from.days()) * kSecondsPerDay;
}

// User ids are compared trimmed and lower-cased, so " Bob" and "bob" share one record; addresses
// are used as given.
QString userKey(const QString& userId) {
    return userId.trimmed().toLower();
}

} // namespace

// At least one slot, even for a count of zero or less.
CredentialThrottle::CredentialThrottle(int concurrentChecks)
    : m_concurrentChecks(std::max(1, concurrentChecks)), m_slots(m_concurrentChecks) {}

double CredentialThrottle::secondsHeld(const Records& records, const QString& key, TDateTime now) {
    const auto it = records.constFind(key);
    // The difference turns negative once the hold has passed, so it is clamped to zero.
    return it == records.cend() ? 0.0 : std::max(0.0, secondsBetween(now, it->heldUntil));
}

void CredentialThrottle::fail(Records& records, const QString& key, int failuresBeforeHold,
                              TDateTime now) {
    // The sweep runs only while the table has more than 4096 records, and drops each record whose
    // last failure is over an hour old.
    if (records.size() > kSweepAbove)
        records.removeIf([now](const Records::iterator& it) {
            return secondsBetween(it->lastFailure, now) > ForgetAfterSeconds;
        });
    Record& record = records[key];
    // A record whose last failure is over an hour old starts again from zero instead of adding to
    // old failures.
    if (record.failures > 0 && secondsBetween(record.lastFailure, now) > ForgetAfterSeconds)
        record = Record();
    ++record.failures;
    record.lastFailure = now;
    // The hold doubles with each failure past the limit: with 6 before the hold, the 6th failure
    // gives 1 s, the 7th 2 s, the 10th 16 s, and from the 15th (512 s) it is capped at 300 s. The
    // exponent is capped at 30 before ldexp.
    const int beyond = record.failures - failuresBeforeHold;
    if (beyond >= 0)
        record.heldUntil = plusSeconds(
            now, std::min<double>(std::ldexp(1.0, std::min(beyond, 30)), MaxHoldSeconds));
}

void CredentialThrottle::admit(const QString& userId, const QString& address) {
    const TDateTime now = Clock::instance().now();
    QMutexLocker lock(&m_mutex);
    double held = secondsHeld(m_users, userKey(userId), now);
    if (!address.isEmpty())
        held = std::max(held, secondsHeld(m_addresses, address, now));
    // The wait is rounded up to whole seconds: 1.2 s held reads "try again in 2 s".
    if (held > 0)
        throw Exception(QStringLiteral("Too many failed log-on attempts; try again in %1 s")
                            .arg(std::ceil(held)));
}

void CredentialThrottle::recordFailure(const QString& userId, const QString& address) {
    const TDateTime now = Clock::instance().now();
    QMutexLocker lock(&m_mutex);
    fail(m_users, userKey(userId), UserFailuresBeforeHold, now);
    if (!address.isEmpty())
        fail(m_addresses, address, AddressFailuresBeforeHold, now);
}

void CredentialThrottle::recordSuccess(const QString& userId) {
    QMutexLocker lock(&m_mutex);
    // Only the user's record is cleared; the address keeps its failures.
    m_users.remove(userKey(userId));
}
