/*
 * Records, per result, which columns have already logged an unconvertible value, so that only the
 * first such value of each column is logged, without the value itself.
 */
#include "platform/appserver/UnconvertedValues.h"

#include "platform/appserver/AppServerLog.h"
#include "platform/appserver/SqlColumnType.h"

void UnconvertedValues::note(int column) {
    // The flags grow on demand up to the highest column noted, so no size is needed up front.
    if (m_logged.size() <= size_t(column))
        m_logged.resize(size_t(column) + 1);
    if (m_logged[size_t(column)])
        return;
    m_logged[size_t(column)] = true;
    const ResultColumn& c = m_columns[column];
    // The log names the column's origin table and column when known, otherwise its result name.
    const QString name = c.originColumn.isEmpty() ? c.name : c.originColumn;
    const QString where = c.originTable.isEmpty()
                              ? QStringLiteral("column %1").arg(name)
                              : QStringLiteral("table %1, column %2").arg(c.originTable, name);
    qCWarning(lcAppServer).noquote()
        << QStringLiteral("%1 holds a value that is not %2; it is read as null")
               .arg(where, SqlColumnType::fromFieldType(c.type).description());
}
