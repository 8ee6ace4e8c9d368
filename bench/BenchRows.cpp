/*
 * Builds the benchmark table BenchRows, either in a SQLite file or in a PostgreSQL location, after
 * applying the product's schema and seed scripts to it. fill inserts Count rows one at a time
 * through a prepared statement inside a single transaction. fillPostgres generates count rows in
 * one INSERT ... SELECT over generate_series and then runs ANALYZE. Both paths use the same
 * per-row formulas, so the two databases hold the same values.
 */
#include "BenchRows.h"

#include "platform/appserver/DatabaseLocation.h"
#include "platform/appserver/SchemaLoader.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void applyProductScripts(const QSqlDatabase& db) {
    const SchemaLoader loader(db);
    const QDir scripts(QStringLiteral(JOV_DB_DIR));
    loader.applyFile(scripts.filePath("schema.sql"));
    loader.applyFile(scripts.filePath("seed.sql"));
}

const char* const CreateTable =
    "CREATE TABLE BenchRows (ID integer NOT NULL PRIMARY KEY, NAME varchar(40),"
    " CODE varchar(10), AMOUNT double precision, RATE double precision,"
    " STARTED timestamp(3), ENDED timestamp(3), QTY integer, FLAG char(1), NOTES text)";

} // namespace

namespace BenchRows {

void fill(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(file);
        db.open();
        applyProductScripts(db);
        QSqlQuery q(db);
        q.exec(CreateTable);
        // One transaction wraps the whole loop, so Count inserts commit once instead of each
        // committing on its own.
        db.transaction();
        q.prepare("INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // For i = 10 the row is: NAME "Employee name 10", CODE "C10", AMOUNT 2.6, RATE 1/(3+1) =
        // 0.25, STARTED 2026-11-11 08:30, ENDED set because 10 % 5 is 0, QTY 10, FLAG F, and a
        // null NOTES because 10 % 3 is 1.
        for (int i = 1; i <= Count; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Employee name %1").arg(i));
            q.addBindValue(QStringLiteral("C%1").arg(i % 1000));
            q.addBindValue(i * 0.25 + 0.1);
            q.addBindValue(1.0 / (i % 7 + 1));
            // Month and day are zero-padded to two digits, so the text keeps the fixed timestamp
            // form.
            q.addBindValue(QStringLiteral("2026-%1-%2 08:30:00.000")
                               .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            q.addBindValue(i % 5 ? QVariant()
                                 : QVariant(QStringLiteral("2026-12-31 17:00:00.000")));
            q.addBindValue(i % 40);
            q.addBindValue(i % 2 ? QStringLiteral("T") : QStringLiteral("F"));
            q.addBindValue(i % 3 ? QVariant()
                                 : QVariant(QStringLiteral("A note on row %1").arg(i)));
            q.exec();
        }
        db.commit();
        db.close();
    }
    // The connection is removed only after the scope above, once no QSqlDatabase handle on "fill"
    // is left.
    QSqlDatabase::removeDatabase("fill");
}

void fillPostgres(const DatabaseLocation& location, int count) {
    {
        QSqlDatabase db = location.open(QStringLiteral("fill"));
        applyProductScripts(db);
        QSqlQuery q(db);
        // The && chain runs each statement only if the one before it succeeded, so lastError
        // describes the statement that failed.
        const bool filled =
            q.exec(CreateTable) &&
            q.exec(QStringLiteral(
                       "INSERT INTO BenchRows SELECT i, 'Employee name ' || i, 'C' || (i % 1000),"
                       " i * 0.25 + 0.1, 1.0 / (i % 7 + 1),"
                       " make_timestamp(2026, i % 12 + 1, i % 28 + 1, 8, 30, 0),"
                       " CASE WHEN i % 5 = 0 THEN timestamp '2026-12-31 17:00:00' END, i % 40,"
                       " CASE WHEN i % 2 = 1 THEN 'T' ELSE 'F' END,"
                       " CASE WHEN i % 3 = 0 THEN 'A note on row ' || i END"
                       " FROM generate_series(1, %1) AS i")
                       .arg(count)) &&
            q.exec(QStringLiteral("ANALYZE BenchRows"));
        if (!filled)
            throw Exception(QStringLiteral("Cannot fill BenchRows: %1").arg(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase("fill");
}

} // namespace BenchRows
