#include "GeneratorStore.h"

#include "DbConnection.h"
#include "Exception.h"

qint64 GeneratorStore::next(const QString& name, qint64 increment) {
    const QVariant value = m_db.selectValue(
        QStringLiteral("UPDATE SysGenerators SET GeneratorValue = GeneratorValue + ?"
                       " WHERE GeneratorName = ? RETURNING GeneratorValue"),
        {increment, name});
    if (value.isNull())
        throw Exception(QStringLiteral("Generator \"%1\" not found").arg(name));
    return value.toLongLong();
}
