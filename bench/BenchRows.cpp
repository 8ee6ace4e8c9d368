#include "BenchRows.h"

#include "SchemaLoader.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace BenchRows {

void fill(const QString& file) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fill");
        db.setDatabaseName(file);
        db.open();
        const SchemaLoader loader(db);
        const QDir scripts(QStringLiteral(JOV_DB_DIR));
        loader.applyFile(scripts.filePath("schema.sql"));
        loader.applyFile(scripts.filePath("seed.sql"));
        QSqlQuery q(db);
        q.exec("CREATE TABLE BenchRows (ID integer NOT NULL PRIMARY KEY, NAME varchar(40),"
               " CODE varchar(10), AMOUNT double precision, RATE double precision,"
               " STARTED timestamp(3), ENDED timestamp(3), QTY integer, FLAG char(1), NOTES text)");
        db.transaction();
        q.prepare("INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 1; i <= Count; ++i) {
            q.addBindValue(i);
            q.addBindValue(QStringLiteral("Employee name %1").arg(i));
            q.addBindValue(QStringLiteral("C%1").arg(i % 1000));
            q.addBindValue(i * 0.25 + 0.1);
            q.addBindValue(1.0 / (i % 7 + 1));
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
    QSqlDatabase::removeDatabase("fill");
}

} // namespace BenchRows
