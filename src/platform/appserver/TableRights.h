#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Tables that only sessions holding a permission code change (administrators change them all),
// by every way a client changes a table: its statements, its applies and stored relations. Names
// and codes compare without regard to case.
class TableRights {
public:
    void require(const QString& table, const QString& permissionCode);
    // The code a change of the table needs; empty when it needs none.
    QString permissionFor(const QString& table) const;
    // Each table with its code, as required.
    const QList<QPair<QString, QString>>& tables() const { return m_tables; }

private:
    QList<QPair<QString, QString>> m_tables;
};
