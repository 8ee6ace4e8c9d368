#pragma once

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

// The tables a PostgreSQL result's columns come from, by the table ids the result carries. Qt's
// driver names them only for a result it holds whole, because it would look them up with a
// query on the connection that is still streaming; so this connection reads the names itself
// while the connection is free.
class PostgresTableNames {
public:
    // Per column of an executed query, the id of its table; 0 for a computed column.
    static QList<quint32> originsOf(const QSqlQuery& query);

    bool isLoaded() const { return !m_names.isEmpty(); }
    // Rows of (id, name), as pg_class holds them.
    void load(const QList<QVariantList>& rows);
    bool knowsAll(const QList<quint32>& origins) const;
    // Empty for a computed column and for a table not known.
    QStringList namesOf(const QList<quint32>& origins) const;

private:
    QHash<quint32, QString> m_names;
};
