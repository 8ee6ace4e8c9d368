// Filling a client dataset from a 100,000-row, 20-column data packet as it arrives on the wire,
// against stepping the same rows out of a SQLite file with the sqlite3 C API (the floor) and with
// QSqlQuery. Prints rows per second for each, bytes per row of the filled dataset against the raw
// size of the values, and the two ratios the targets are stated in (fill time within 3x of the
// floor, memory within 1.5x the raw size).
//   jov_dataset_bench [--benchmark_filter=...]

#include "SqliteFloor.h"
#include "SummaryReporter.h"
#include "platform/data/TClientDataSet.h"
#include "platform/wire/WireCodec.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

namespace {
constexpr int kRows = 100'000;

// The twenty column definitions are built once. Only the five ftString columns get a size (40);
// every other type gets 0.
const TFieldDefs& fieldDefs() {
    static const TFieldDefs defs = [] {
        TFieldDefs d;
        const TFieldType types[] = {ftInteger,  ftInteger, ftInteger,  ftInteger, ftLargeint,
                                    ftLargeint, ftFloat,   ftFloat,    ftFloat,   ftFloat,
                                    ftDateTime, ftDate,    ftDateTime, ftString,  ftString,
                                    ftString,   ftString,  ftString,   ftBoolean, ftMemo};
        for (int i = 0; i < 20; ++i)
            d.append({QStringLiteral("COL%1").arg(i), types[i], types[i] == ftString ? 40 : 0});
        return d;
    }();
    return defs;
}

// The word cycles by row + col and row % 97 is appended. For example, row 10, col 14 gives
// words[24 % 8 = 0] + "10" = "Smith10". "Zoë" makes the UTF-8 byte count differ from the character
// count.
QString textFor(int row, int col) {
    static const char* const words[] = {"Smith",      "Jones",    "Holiday",
                                        "Sick leave", "Approved", "Department of Works",
                                        "Manchester", "Zoë"};
    return QString::fromUtf8(words[(row + col) % 8]) + QString::number(row % 97);
}

// The value depends only on row and col, so the packet and the SQLite file, both built from these
// calls, hold the same values. Nulls fall where row % 50 == 7 and col % 5 == 3. For example, row 7
// has nulls in columns 3, 8, 13 and 18. The ftMemo column falls to the text default.
Variant valueFor(int row, int col) {
    if (row % 50 == 7 && col % 5 == 3)
        return Variant::null();
    switch (fieldDefs()[col].DataType) {
    case ftInteger:
        return row * 7 + col;
    case ftLargeint:
        return qint64(row) * 1'000'003 + col;
    case ftFloat:
        return row * 0.25 + col / 3.0;
    case ftDateTime:
        return TDateTime::fromDayAndMSecs(43'000 + row % 3000, (row * 997) % 86'400'000);
    case ftDate:
        return TDateTime(double(43'000 + row % 3000));
    case ftBoolean:
        return row % 3 == 0;
    default:
        return textFor(row, col);
    }
}

// frame is the encoded packet and rawBytes the sum of the bare value sizes. dir owns the folder
// that holds sqliteFile, so the file lasts as long as the static Data.
struct Data {
    QByteArray frame;
    size_t rawBytes = 0;
    QTemporaryDir dir;
    QString sqliteFile;
};

// The size of a value without any container: a null is 0, a boolean 1, a 32-bit value 4, text its
// UTF-8 byte count, and anything else 8. For example, "Zoë5" counts as 5 bytes.
size_t rawSize(const Variant& v, TFieldType type) {
    if (!v.hasValue())
        return 0;
    switch (storageKindOf(type)) {
    case TStorageKind::Boolean:
        return 1;
    case TStorageKind::Int32:
        return 4;
    case TStorageKind::Text:
        return size_t(v.toString().toUtf8().size());
    default:
        return 8;
    }
}

// Built once as a static. The same rows go both into the packet, which is encoded to the wire
// frame, and into table T of the SQLite file.
Data& data() {
    static Data d = [] {
        Data out;
        TDataPacket packet(fieldDefs());
        // Reserving all 100,000 records up front avoids regrowing the list while the rows are
        // appended.
        packet.records().reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            const int row = packet.appendRow();
            for (int c = 0; c < 20; ++c) {
                const Variant v = valueFor(r, c);
                packet.setValue(row, c, v);
                out.rawBytes += rawSize(v, fieldDefs()[c].DataType);
            }
        }
        out.frame = WireCodec::encode(packet);

        out.sqliteFile = out.dir.filePath("bench.db");
        sqlite3* db = nullptr;
        sqlite3_open(out.sqliteFile.toUtf8().constData(), &db);
        QString create = "create table T (";
        QString insert = "insert into T values (";
        for (int c = 0; c < 20; ++c) {
            create += QStringLiteral("%1COL%2").arg(c ? ", " : "").arg(c);
            insert += c ? ", ?" : "?";
        }
        // The columns have no declared types, so SQLite stores each bound value in its own storage
        // class.
        sqlite3_exec(db, (create + ")").toUtf8().constData(), nullptr, nullptr, nullptr);
        // One transaction covers all 100,000 inserts. Without it, each step would commit on its
        // own.
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, (insert + ")").toUtf8().constData(), -1, &stmt, nullptr);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 20; ++c) {
                const Variant v = valueFor(r, c);
                // Integers and booleans are bound as int64, doubles and date-times as double, and
                // everything else as UTF-8 text. Bind indexes are one-based, hence c + 1.
                if (!v.hasValue())
                    sqlite3_bind_null(stmt, c + 1);
                else if (v.type() == Variant::Type::Integer || v.type() == Variant::Type::Boolean)
                    sqlite3_bind_int64(stmt, c + 1, v.toInt64());
                else if (v.type() == Variant::Type::Double || v.type() == Variant::Type::DateTime)
                    sqlite3_bind_double(stmt, c + 1, v.toDouble());
                else {
                    const QByteArray utf8 = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite copy the bytes. This is needed because utf8 is
                    // destroyed at the end of this block, before sqlite3_step runs.
                    sqlite3_bind_text(stmt, c + 1, utf8.constData(), int(utf8.size()),
                                      SQLITE_TRANSIENT);
                }
            }
            sqlite3_step(stmt);
            // Resetting lets the one prepared statement be reused for the next row, whose binds
            // replace these.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return out;
    }();
    return d;
}

// Each iteration decodes the frame into a new dataset. bytes keeps the last iteration's memory,
// which is reported per row beside the raw and frame sizes; main turns these into the memory
// ratio.
void BM_FillDataSetFromPacket(benchmark::State& state) {
    Data& d = data();
    size_t bytes = 0;
    for (auto _ : state) {
        TClientDataSet ds;
        ds.setData(WireCodec::decodePacket(d.frame));
        benchmark::DoNotOptimize(ds.RecordCount());
        bytes = ds.memoryBytes();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["bytes_per_row"] = double(bytes) / kRows;
    state.counters["raw_bytes_per_row"] = double(d.rawBytes) / kRows;
    state.counters["frame_bytes_per_row"] = double(d.frame.size()) / kRows;
}

// The frame is decoded once before the loop, so only the cursor and the field reads are timed. sum
// keeps the reads from being optimized away.
void BM_WalkDataSet(benchmark::State& state) {
    TClientDataSet ds;
    ds.setData(WireCodec::decodePacket(data().frame));
    QList<TField*> fields;
    for (const auto& f : ds.Fields())
        fields << f.get();
    for (auto _ : state) {
        qint64 sum = 0;
        for (ds.First(); !ds.Eof(); ds.Next())
            for (TField* f : fields)
                sum += f->Value().hasValue();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_StepSqliteCApi(benchmark::State& state) {
    stepWithSqliteCApi(state, data().sqliteFile, "select * from T", kRows);
}

void BM_StepQSqlQuery(benchmark::State& state) {
    {
        // A named connection lets removeDatabase drop it afterwards. The inner block makes db and
        // every query go out of scope first, as Qt expects before a connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(data().sqliteFile);
        db.open();
        for (auto _ : state) {
            QSqlQuery q(db);
            // Forward-only keeps QSqlQuery from caching rows it has already passed.
            q.setForwardOnly(true);
            q.exec("select * from T");
            qint64 sum = 0;
            while (q.next())
                for (int c = 0; c < 20; ++c)
                    sum += q.value(c).isNull() ? 0 : 1;
            benchmark::DoNotOptimize(sum);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_FillDataSetFromPacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepSqliteCApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepQSqlQuery)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // built once, outside the measurements
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char* name) { return reporter.time(name); };
    const double fill = time("BM_FillDataSetFromPacket");
    const double floor = time("BM_StepSqliteCApi");
    const double qsql = time("BM_StepQSqlQuery");
    // The times are used as milliseconds, matching the benchmarks' unit, so rows/s is kRows / (ms
    // / 1e3). For example, 250 ms gives 400,000 rows/s. Nothing is printed unless both the fill
    // and the floor ran.
    if (fill > 0 && floor > 0) {
        std::printf("\nrows/s: fill %.0f, sqlite3 C API %.0f", kRows / (fill / 1e3),
                    kRows / (floor / 1e3));
        if (qsql > 0)
            std::printf(", QSqlQuery %.0f", kRows / (qsql / 1e3));
        std::printf("\nfill time / sqlite3 step time: %.2f (target below 3)\n", fill / floor);
    }
    // Printed only when the fill benchmark ran and recorded its counter. For example, 60 bytes
    // against 48 raw gives 1.25.
    if (reporter.hasCounter("bytes_per_row"))
        std::printf(
            "bytes per row: dataset %.1f, raw values %.1f, ratio %.2f (target within 1.5)\n",
            reporter.counter("bytes_per_row"), reporter.counter("raw_bytes_per_row"),
            reporter.counter("bytes_per_row") / reporter.counter("raw_bytes_per_row"));
    benchmark::Shutdown();
    return 0;
}
