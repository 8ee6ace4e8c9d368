#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Table columns that hold password hashes: a value written to one is hashed first, a read returns
// it as null, and rows are never matched on it. Names compare without regard to case.
class PasswordColumns {
public:
    void add(const QString& table, const QString& column);
    bool contains(const QString& table, const QString& column) const;
    bool hasTable(const QString& table) const;

private:
    QList<QPair<QString, QString>> m_columns; // lower case
};
