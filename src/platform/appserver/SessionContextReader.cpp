/*
 * Reads a user's context through the table policy's queries: first the user's employee, then the
 * groups that employee approves, widened breadth first to every group below them. A missing query
 * or a user with no employee ends the read early, returning what was found so far.
 */
#include "platform/appserver/SessionContextReader.h"

#include "platform/appserver/DbConnection.h"

#include <QHash>
#include <algorithm>

SessionState::Context SessionContextReader::read(const QString& userId) {
    SessionState::Context context;
    // Set before any query runs, so a context cut short still counts as read.
    context.loaded = true;
    if (m_queries.employee.isEmpty())
        return context;
    const QVariant employee = m_db.selectValue(m_queries.employee, {userId});
    if (employee.isNull())
        return context;
    context.employee = employee.toInt();
    if (m_queries.approves.isEmpty() || m_queries.groups.isEmpty())
        return context;
    // Maps a parent group (column 1) to its children (column 0); rows with a null parent are
    // skipped.
    QMultiHash<int, int> children;
    for (const QVariantList& row : m_db.select(m_queries.groups))
        if (!row.value(1).isNull())
            children.insert(row.value(1).toInt(), row.value(0).toInt());
    QList<int> queue;
    for (const QVariantList& row : m_db.select(m_queries.approves, {*context.employee}))
        if (!row.value(0).isNull() && !queue.contains(row.value(0).toInt()))
            queue << row.value(0).toInt();
    // Breadth first, as the program walks it; a group reached twice is listed once.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        QList<int> below = children.values(queue.at(next));
        // Sorting fixes the order within one level, e.g. children 7 and 3 of a group are queued as
        // 3, then 7.
        std::sort(below.begin(), below.end());
        for (int group : below)
            if (!queue.contains(group))
                queue << group;
    }
    context.scopeGroups = queue;
    return context;
}
