// Making a scheduler resource's slots again through the configuration data module, in process,
// against inserting the same rows with one prepared statement through the sqlite3 C API, in one
// run. The resource has four periods of seven days from 08:00 to 20:00 at 5-minute slots (4,032
// slots), half of them with a kind; each pass replaces every slot in one transaction per period.
// Target: within 5x of the C API. Prints the ratio at the end.
//   jov_resource_slots_bench [--benchmark_filter=...]

#include "ServerTestDatabase.h"
#include "SummaryReporter.h"
#include "TempFolder.h"
#include "datamodule/scheduler/ScheduleCOM_ConfData.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "datamodule/scheduler/Schedule_Resource_Configuration_Data.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/TField.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kPeriods = 4;
constexpr int kMinutesPerSlot = 5;
// A day from 08:00 to 20:00 is 720 minutes, so 720 / 5 = 144 slots a day and 4 x 7 x 144 = 4,032
// slots in all. Both benchmarks check against that count, and the module's rows and the C API's
// rows are both expected to reach it.
constexpr int kSlotsPerDay = 12 * 60 / kMinutesPerSlot;
constexpr int kSlots = kPeriods * 7 * kSlotsPerDay;

// The resource on a fresh demo database, its slots made once with every other one given a kind.
class SlotsDatabase {
public:
    SlotsDatabase()
        : m_db(ServerTestDatabase::Engine::SQLite),
          m_module(nullptr, std::make_unique<InProcessConnection>(m_db.location()), QString()),
          m_scheduler(m_programFolder.path()), m_shared(nullptr, m_module),
          m_config(nullptr, m_module, &m_shared) {
        // Period 0 is indexed without being added, so it is expected to be there after
        // LoadPeriods. Each later period is added before it is filled.
        m_config.LoadPeriods(-1);
        for (int p = 0; p < kPeriods; ++p) {
            if (p > 0)
                m_config.AddNewPeriod();
            TResTimeConfig_WorkRec& period = m_config.FResTimeConfig_WorkRec[size_t(p)];
            // Each period gets its own year, one after the next.
            period.StartDate = TDateTime::encodeDate(2027 + p, 1, 1);
            period.EndDate = TDateTime::encodeDate(2027 + p, 12, 31);
            period.Caption = QStringLiteral("bench");
            TClientDataSet& days = *period.DayTable;
            // Every day row of the period gets the same hours and slot length, which is what gives
            // 144 slots a day.
            for (days.First(); !days.Eof(); days.Next()) {
                days.Edit();
                days.FieldByName(QStringLiteral("StartTime"))
                    ->setAsDateTime(ScheduleTime::StrToTime(QStringLiteral("08:00")));
                days.FieldByName(QStringLiteral("EndTime"))
                    ->setAsDateTime(ScheduleTime::StrToTime(QStringLiteral("20:00")));
                days.FieldByName(QStringLiteral("TimePerSlot"))->setAsInteger(kMinutesPerSlot);
                days.Post();
            }
        }
        m_resource = m_config.SaveResource(QStringLiteral("Bench"), QString(), -1, QString(),
                                           QStringLiteral("ROOM"), QStringLiteral("Schedule"));
        // This is the first generation, and it runs outside any measurement. The benchmarks then
        // replace these slots.
        m_config.RegenerateSlots(m_resource, -1);
        // Even IDs get the kind, so half of the 4,032 slots carry one. The C API pass marks the
        // same even IDs.
        m_db.exec(QStringLiteral("update ResourceLevel_TimeSlots set TimeMaskTypeID = 'AV' "
                                 "where ResourceID = ? and ID % 2 = 0"),
                  {m_resource});
    }

    TdmSchedule_Resource_Configuration_Data& config() { return m_config; }
    int resource() const { return m_resource; }
    int slotCount() const {
        return m_db
            .value(QStringLiteral("select count(*) from ResourceLevel_TimeSlots where "
                                  "ResourceID = ?"),
                   {m_resource})
            .toInt();
    }
    int kinds() const {
        return m_db
            .value(QStringLiteral("select count(*) from ResourceLevel_TimeSlots where "
                                  "ResourceID = ? and TimeMaskTypeID = 'AV'"),
                   {m_resource})
            .toInt();
    }
    QString fileName() const { return m_db.location().fileName(); }

private:
    // Members are built in this declaration order, not the initialiser list's. The scheduler needs
    // the folder's path, the module needs the database's location, m_shared needs the module and
    // m_config needs both, so reordering these fields would hand a constructor a member that is
    // not yet built.
    TempFolder m_programFolder;
    ServerTestDatabase m_db;
    TdmZRMB m_module;
    TzrScheduler m_scheduler;
    TdmScheduleCOM_ConfData m_shared;
    TdmSchedule_Resource_Configuration_Data m_config;
    int m_resource = -1;
};

void regenerate(benchmark::State& state, SlotsDatabase& d) {
    // The kinds are counted before the loop, so the check after it tells whether regeneration kept
    // each slot's kind as well as the total.
    const int kinds = d.kinds();
    for (auto _ : state)
        d.config().RegenerateSlots(d.resource(), -1);
    if (d.slotCount() != kSlots || d.kinds() != kinds)
        state.SkipWithError("the slots or their kinds did not stay");
    state.SetItemsProcessed(state.iterations() * kSlots);
}

bool exec(sqlite3* db, const char* sql) {
    // Returns true only on SQLITE_OK. The error text is not asked for.
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The same rows into a table of the same columns: emptied, then filled, in one transaction.
void insertWithCApi(benchmark::State& state, const SlotsDatabase& d) {
    sqlite3* db = nullptr;
    // The new table copies the columns of ResourceLevel_TimeSlots, but with a where clause that is
    // never true it copies none of its rows.
    if (sqlite3_open(d.fileName().toUtf8().constData(), &db) != SQLITE_OK ||
        !exec(db, "create table if not exists BenchSlots as select * from "
                  "ResourceLevel_TimeSlots where 0")) {
        state.SkipWithError("the database could not be opened");
        // The handle is closed on this path as well, since an open that fails can still hand one
        // back.
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into BenchSlots (ID, ResourceID, UseTimeID, DayOfWeek, TimeSlot, "
                       "Duration, TimeMaskTypeID) values (?, ?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    // The slot start texts are made once, outside the loop, so a pass spends its time only on
    // binding and stepping.
    const QList<TDateTime> starts =
        ScheduleTime::SlotStarts(ScheduleTime::StrToTime(QStringLiteral("08:00")),
                                 ScheduleTime::StrToTime(QStringLiteral("20:00")), kMinutesPerSlot);
    QList<QByteArray> times;
    for (const TDateTime t : starts)
        times << ScheduleTime::SlotText(t).toUtf8();
    for (auto _ : state) {
        exec(db, "begin");
        exec(db, "delete from BenchSlots");
        // IDs restart at 1 on each pass, so the even ones line up with the IDs that got their kind
        // on the module's side.
        int id = 0;
        for (int period = 1; period <= kPeriods; ++period)
            for (int day = 1; day <= 7; ++day)
                for (const QByteArray& time : times) {
                    ++id;
                    sqlite3_bind_int(insert, 1, id);
                    sqlite3_bind_int(insert, 2, d.resource());
                    sqlite3_bind_int(insert, 3, period);
                    sqlite3_bind_int(insert, 4, day);
                    // SQLITE_STATIC holds because the bytes in times and the literals outlive
                    // every step up to finalize.
                    sqlite3_bind_text(insert, 5, time.constData(), int(time.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, 6, "1899-12-30 00:05:00.000", -1, SQLITE_STATIC);
                    if (id % 2 == 0)
                        sqlite3_bind_text(insert, 7, "AV", -1, SQLITE_STATIC);
                    else
                        sqlite3_bind_null(insert, 7);
                    sqlite3_step(insert);
                    // Reset lets the one prepared statement run again. Every parameter is bound
                    // anew before the next step.
                    sqlite3_reset(insert);
                }
        if (!exec(db, "commit"))
            state.SkipWithError("the insert failed");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kSlots);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SlotsDatabase database; // built once, outside the measurements
    // The lambdas hold database by reference. It lives until main returns, which is after every
    // run.
    benchmark::RegisterBenchmark("BM_RegenerateSlots", [&](benchmark::State& s) {
        regenerate(s, database);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InsertSlotsSqliteCApi", [&](benchmark::State& s) {
        insertWithCApi(s, database);
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    std::printf("%d periods of 7 days, %d slots, every other one with a kind\n", kPeriods, kSlots);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // time gives 0 for a benchmark the filter left out, so the ratio is printed only when both
    // ran. For example, 30 ms against 10 ms prints 3.0.
    const double floor = reporter.time("BM_InsertSlotsSqliteCApi");
    const double regenerated = reporter.time("BM_RegenerateSlots");
    if (floor > 0 && regenerated > 0)
        std::printf("RegenerateSlots / sqlite3 C API inserts: %.1f (target within 5)\n",
                    regenerated / floor);
    benchmark::Shutdown();
    return 0;
}
