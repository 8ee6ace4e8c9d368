#include "AppServerFixture.h"

#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <QMutex>
#include <cmath>

namespace {

// What the server logs through Qt while it lives.
class LoggedLines {
public:
    LoggedLines() {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
        m_previous = qInstallMessageHandler(collect);
    }
    ~LoggedLines() { qInstallMessageHandler(m_previous); }

    QStringList lines() const {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    QStringList containing(const QString& text) const {
        return lines().filter(text, Qt::CaseInsensitive);
    }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& line) {
        QMutexLocker lock(&s_mutex);
        s_lines << line;
    }

    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

TDateTime at(int year, int month, int day, int hour, int minute, int msecs = 0) {
    return TDateTime::fromDayAndMSecs(TDateTime::encodeDate(year, month, day).dayNumber(),
                                      (hour * 60 + minute) * 60'000 + msecs);
}

// A table with a column of every kind the server converts to.
class AppServerValues : public AppServerTest {
protected:
    void SetUp() override {
        AppServerTest::SetUp();
        if (IsSkipped())
            return;
        const char* blob = GetParam() == Engine::SQLite ? "blob" : "bytea";
        m_db->exec(QStringLiteral(
                       "create table TYPED (ID integer not null primary key, I16 smallint,"
                       " I32 integer, I64 bigint, NUM numeric(6, 2), FLT double precision,"
                       " D date, T time, TS timestamp(3), B boolean, S varchar(5), M text, BIN %1)")
                       .arg(blob));
    }

    // A delta as a client that checks nothing could send: every field a variant.
    static TDataPacket delta(const QString& field) {
        return TDataPacket(TFieldDefs{TFieldDef{"ID", ftVariant, 0, false, false},
                                      TFieldDef{field, ftVariant, 0, false, false}});
    }
    ApplyResult apply(const TDataPacket& delta) {
        Variant ownerData = context("ID");
        const QString provider = requestProvider(*m_session, {}, "select * from TYPED",
                                                 "dbJOV_NCHD", lines({}), context("ID"));
        return m_session->applyUpdates(provider, delta, -1, ownerData);
    }
    qint64 rows(const QString& where) {
        return m_db->value("select count(*) from TYPED where " + where).toLongLong();
    }
    Variant fetched(int id, const QString& field) {
        auto ds = dataSet(QStringLiteral("select * from TYPED where ID = %1").arg(id), "ID");
        ds->Open();
        return ds->FieldByName(field)->Value();
    }
};

// Each good value is written as its column's type and reads back as `stored`; each bad one is
// its row's error, naming the field and not the value, while the rows around it are written.
TEST_P(AppServerValues, EachColumnTypeTakesGoodValuesAndRefusesBadOnesAsThatRowsError) {
    const QByteArray bytes("\x00\x01\xff", 3);
    const struct {
        const char* field;
        Variant good;
        Variant stored;
        Variant bad;
    } cases[] = {
        {"I16", 32767, 32767, 40000},
        {"I16", "-12", -12, "12abc"},
        {"I32", "42", 42, "abc"},
        {"I32", 2.0, 2, 2.5},
        {"I32", "", Variant::null(), qint64(3'000'000'000)}, // empty text is null here
        {"I64", qint64(9'007'199'254'740'993), qint64(9'007'199'254'740'993), 1e19},
        {"NUM", 1234.5, 1234.5, 12345.0},
        {"FLT", "1.25", 1.25, "one"},
        {"FLT", -3, -3.0, std::nan("")},
        {"D", at(2026, 5, 17, 10, 15), at(2026, 5, 17, 0, 0), "17/05/2026"},
        {"T", at(2026, 5, 17, 10, 15), TDateTime::encodeTime(10, 15), "noon"},
        {"TS", "2026-05-17 10:15:30.5", at(2026, 5, 17, 10, 15, 30'500), "soon"},
        {"TS", "", Variant::null(), "2026-02-30"},
        {"TS", at(9999, 12, 31, 23, 59), at(9999, 12, 31, 23, 59), TDateTime(3'000'000.0)},
        {"B", "T", true, "maybe"},
        {"B", false, false, 2.5},
        {"S", "abcde", "abcde", "abcdef"},
        {"S", "", "", QString::fromUtf16(u"a\u0000b", 3)}, // empty text stays empty text
        {"M", "", "", QByteArray("\xff\xfe")},
        {"BIN", bytes, bytes, 5},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.field) + " " + c.bad.debugText().toStdString();
        m_db->exec("delete from TYPED");
        TDataPacket inserts = delta(c.field);
        inserts.appendRow({1, c.good}, usInserted, 10);
        inserts.appendRow({2, c.bad}, usInserted, 20);
        inserts.appendRow({3, c.good}, usInserted, 30);
        const ApplyResult inserted = apply(inserts);
        EXPECT_TRUE(inserted.Committed) << what;
        ASSERT_EQ(inserted.Errors.size(), 1) << what;
        const TReconcileError& e = inserted.Errors.first();
        EXPECT_EQ(e.RowId, 20) << what;
        EXPECT_EQ(e.UpdateKind, ukInsert) << what;
        EXPECT_TRUE(e.Message.contains(c.field, Qt::CaseInsensitive)) << e.Message.toStdString();
        EXPECT_FALSE(e.Message.contains(c.bad.toString())) << e.Message.toStdString();
        EXPECT_EQ(rows("ID in (1, 3)"), 2) << what;
        EXPECT_EQ(rows("ID = 2"), 0) << what;
        EXPECT_EQ(fetched(1, c.field), c.stored) << what;

        // A change to a bad value is refused and leaves the row as it was.
        TDataPacket change = delta(c.field);
        change.appendRow({1, Variant()}, usUnmodified, 10);
        change.appendRow({Variant(), c.bad}, usModified, 10);
        const ApplyResult changed = apply(change);
        ASSERT_EQ(changed.Errors.size(), 1) << what;
        EXPECT_EQ(changed.Errors.first().UpdateKind, ukModify) << what;
        EXPECT_EQ(fetched(1, c.field), c.stored) << what;

        // The value read back, sent as a parameter of its field's type, finds its rows: the
        // parameter path converts as the apply path does.
        if (c.stored.isNull())
            continue;
        auto ds = dataSet(QStringLiteral("select ID from TYPED where %1 = :P").arg(c.field));
        auto full = dataSet("select * from TYPED where ID = 1", "ID");
        full->Open();
        ds->Params().CreateParam(full->FieldByName(c.field)->DataType(), "P").setValue(c.stored);
        ds->Open();
        EXPECT_EQ(ds->RecordCount(), 2) << what;
    }
}

// A parameter converts by its type: empty text is null for a parameter that is not text, text
// that is not of the type is refused naming the parameter, not the value.
TEST_P(AppServerValues, ParametersConvertByTheirType) {
    m_db->exec("insert into TYPED (ID, S, I32) values (1, '', null)");
    m_db->exec("insert into TYPED (ID, S, I32) values (2, 'x', 7)");
    const struct {
        TFieldType type;
        Variant value;
        const char* condition;
        int rows; // -1: refused
    } cases[] = {
        {ftString, "", "S = :P", 1},
        {ftInteger, "", "coalesce(I32, -1) = coalesce(:P, -1)", 1},
        {ftInteger, "7", "I32 = :P", 1},
        {ftInteger, "seven", "I32 = :P", -1},
        {ftInteger, 7.5, "I32 = :P", -1},
        {ftDateTime, "tomorrow", "TS = :P", -1},
        {ftFloat, "1.5x", "FLT = :P", -1},
    };
    for (const auto& c : cases) {
        const std::string what = c.condition + std::string(" ") + c.value.debugText().toStdString();
        auto ds = dataSet(QStringLiteral("select ID from TYPED where %1").arg(c.condition));
        ds->Params().CreateParam(c.type, "P").setValue(c.value);
        if (c.rows < 0) {
            try {
                ds->Open();
                ADD_FAILURE() << what << " was not refused";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.message().contains("parameter P")) << e.message().toStdString();
                EXPECT_FALSE(e.message().contains(c.value.toString())) << e.message().toStdString();
            }
            continue;
        }
        ds->Open();
        EXPECT_EQ(ds->RecordCount(), c.rows) << what;
    }
}

// Values the engine holds but the field type cannot (SQLite keeps any value in any column; a
// PostgreSQL timestamp can be infinite): those cells are null, every row still comes, and each
// such column is logged once, by table and column, never with the value.
TEST_P(AppServerValues, StoredValuesThatDoNotConvertAreNullAndLoggedOncePerColumn) {
    const struct {
        Engine engine;
        const char* column;
        const char* stored;
    } cases[] = {
        {Engine::SQLite, "START_DATE", "'Tuesday last week'"},
        {Engine::SQLite, "DURATION", "'lots'"},
        {Engine::SQLite, "HOURS", "'many'"},
        {Engine::SQLite, "APPROVER", "5000000000"},
        {Engine::PostgreSQL, "START_DATE", "'infinity'"},
        {Engine::PostgreSQL, "END_DATE", "'-infinity'"},
    };
    QStringList bad;
    for (const auto& c : cases) {
        if (c.engine != GetParam())
            continue;
        m_db->exec(QStringLiteral("update JOV_TRANSACT set %1 = %2 where TRANS_HID in (1, 2)")
                       .arg(c.column, c.stored));
        bad << c.column;
    }
    const LoggedLines log;
    // One row a packet: the bad rows come in fetches of their own over one result.
    auto ds = dataSet("select * from JOV_TRANSACT order by TRANS_HID", "TRANS_HID", 1);
    ds->Open();
    ds->FetchAll();
    const int all = m_db->value("select count(*) from JOV_TRANSACT").toInt();
    ASSERT_GE(all, 3);
    EXPECT_EQ(ds->RecordCount(), all);
    for (const QString& column : bad) {
        for (int id : {1, 2}) {
            ASSERT_TRUE(ds->Locate("TRANS_HID", id));
            EXPECT_TRUE(ds->FieldByName(column)->IsNull()) << column.toStdString() << " " << id;
        }
        const QStringList lines = log.containing(column);
        ASSERT_EQ(lines.size(), 1) << column.toStdString() << "\n"
                                   << log.lines().join('\n').toStdString();
        EXPECT_TRUE(lines.first().contains("JOV_TRANSACT", Qt::CaseInsensitive))
            << lines.first().toStdString();
    }
    for (const auto& c : cases) {
        const QString value = QString::fromLatin1(c.stored).remove('\'');
        EXPECT_TRUE(log.containing(value).isEmpty()) << log.lines().join('\n').toStdString();
    }
    ASSERT_TRUE(ds->Locate("TRANS_HID", 3));
    EXPECT_FALSE(ds->FieldByName("START_DATE")->IsNull());
}

// PostgreSQL sends every value as text: each type's text reads as its value, to the millisecond,
// and the extremes of each type keep their value.
TEST_P(AppServerValues, EveryPostgresTypeReadsItsTextAsItsValue) {
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the result texts of PostgreSQL";
    const struct {
        const char* expression;
        Variant expected;
    } cases[] = {
        {"cast(-32768 as smallint)", Variant(-32768)},
        {"cast(-2147483648 as integer)", Variant(qint64(-2147483648LL))},
        {"cast(9223372036854775807 as bigint)", Variant(std::numeric_limits<qint64>::max())},
        {"cast(0.1 as double precision)", Variant(0.1)},
        {"cast(1.5e300 as double precision)", Variant(1.5e300)},
        {"cast('-Infinity' as double precision)", Variant(-HUGE_VAL)},
        {"cast(2.5 as real)", Variant(2.5)},
        {"cast(12.34 as numeric(6, 2))", Variant(12.34)},
        {"true", Variant(true)},
        {"cast('a b' as char(4))", Variant(QStringLiteral("a b "))},
        {"cast('Gr\u00fc\u00dfe' as varchar(10))", Variant(QString::fromUtf8("Gr\u00fc\u00dfe"))},
        {"cast('' as text)", Variant(QString())},
        {"cast('\\x00ff41' as bytea)", Variant(QByteArray("\x00\xff"
                                                          "A",
                                                          3))},
        {"cast('2026-02-03' as date)", Variant(at(2026, 2, 3, 0, 0))},
        {"cast('0099-12-31 23:59:59.999' as timestamp(3))",
         Variant(at(99, 12, 31, 23, 59, 59'999))},
        {"cast('2026-02-03 04:05:06.7895' as timestamp)", Variant(at(2026, 2, 3, 4, 5, 6'790))},
        {"cast('04:05:06.5' as time)", Variant(TDateTime::encodeTime(4, 5, 6, 500))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        auto ds = dataSet(QStringLiteral("select %1 as V").arg(QString::fromUtf8(c.expression)));
        ds->Open();
        const Variant v = ds->FieldByName("V")->Value();
        if (c.expected.type() == Variant::Type::DateTime) {
            EXPECT_EQ(v.toDateTime().msecsOfDay(), c.expected.toDateTime().msecsOfDay());
        }
        EXPECT_TRUE(Variant::sameValue(v, c.expected))
            << v.toString().toStdString() << " for " << c.expected.toString().toStdString();
    }
    auto nan = dataSet("select cast('NaN' as double precision) as V");
    nan->Open();
    EXPECT_TRUE(std::isnan(nan->FieldByName("V")->AsFloat()));
}

JOV_INSTANTIATE_ENGINES(AppServerValues);

} // namespace
