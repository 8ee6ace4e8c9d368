/*
 * Hands out generator values by advancing a SysGenerators row in a single statement, after
 * checking that the increment is in range.
 */
#include "platform/appserver/GeneratorStore.h"

#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/wire/IAppServerCalls.h"

qint64 GeneratorStore::next(const QString& name, qint64 increment) {
    // A generator only moves forward: a step back would hand out keys already given.
    if (increment < 1)
        throw Exception(QStringLiteral("Generator \"%1\": the increment must be at least 1, not %2")
                            .arg(name)
                            .arg(increment));
    if (increment > IAppServerCalls::MaxIncrement)
        throw Exception(QStringLiteral("Generator \"%1\": the increment may be at most %2, not %3")
                            .arg(name)
                            .arg(IAppServerCalls::MaxIncrement)
                            .arg(increment));
    // The update and the read are one statement, so the returned value is this call's own. With a
    // stored value of 41 and an increment of 5, the call returns 46.
    const QVariant value = m_db.selectValue(
        QStringLiteral("UPDATE SysGenerators SET GeneratorValue = GeneratorValue + ?"
                       " WHERE GeneratorName = ? RETURNING GeneratorValue"),
        {increment, name});
    // No row matched the name, so nothing came back and nothing was changed.
    if (value.isNull())
        throw Exception(QStringLiteral("Generator \"%1\" not found").arg(name));
    return value.toLongLong();
}
