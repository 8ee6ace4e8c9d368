#pragma once

// The balance benchmark's data: the data module over a fresh demo database, set up as its tests
// set it up, with employees, five leave years and their absences added by plain SQL. The master
// report's benchmark prints the same employees. The module reaches the server in process, or over
// TCP to zrmbsrv over the same database, counting its calls.

#include "BenchZrmbsrv.h"
#include "CountingConnection.h"
#include "DataModuleStack.h"
#include "ServerLogon.h"

namespace BalanceBenchData {

constexpr int kFirstEmployee = 100'000;
constexpr int kGrade = 90;
constexpr int kFirstYear = 2022;
constexpr int kYears = 5;
constexpr int kAbsencesPerYear = 20;

inline TDateTime day(int y, int m, int d) {
    return TDateTime::encodeDate(y, m, d);
}

enum class Road { InProcess, Tcp };

// The data module over a fresh demo database, set up as its tests set it up, with the bench's
// employees, years and absences added by plain SQL.
class BalanceDatabase {
public:
    explicit BalanceDatabase(int employees, Road road = Road::InProcess) : m_employees(employees) {
        m_stack.open(day(2026, 12, 16) + 0.5);
        fill();
        if (road == Road::Tcp)
            m_stack.connect = [this] {
                ServerLogon::createAdministrator(location());
                auto server = std::make_shared<BenchZrmbsrv>(location());
                auto counted = std::make_unique<CountingConnection>(server->openLoggedOn());
                m_calls = counted.get();
                m_stack.transport = std::move(server);
                return counted;
            };
        m_stack.createModule();
    }
    BalanceDatabase(const BalanceDatabase&) = delete;
    BalanceDatabase& operator=(const BalanceDatabase&) = delete;

    // A benchmark may hold several databases: the one it measures is made the process's own.
    void activate() const { m_stack.makeCurrent(); }
    int employees() const { return m_employees; }
    TDM& dm() const { return *m_stack.dm; }
    TGlobals& globals() const { return *m_stack.globals; }
    const DatabaseLocation& location() const { return m_stack.db->location(); }
    int cacheRows() const {
        return m_stack.db->value(QStringLiteral("select count(*) from JOV_CLOSED_YEAR")).toInt();
    }
    int auditRows() const {
        return m_stack.db->value(QStringLiteral("select count(*) from JOV_AUDIT")).toInt();
    }
    // Empties the closed-year cache, as a new installation or a recalculation leaves it.
    void dropCache() const { m_stack.db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR")); }
    // The calls made over TCP; null in process.
    CountingConnection* calls() const { return m_calls; }

private:
    void fill() const {
        m_stack.db->exec(
            QStringLiteral("insert into JOV_GRADES (GRADE_CODE, DESCRIPT, ANNUAL, CARRYFWD, "
                           "UNSICK, SERV_DAYS, "
                           "ANNUALHRS, CFHRS, UNSICKHRS, SERV_HOURS, START_DATE) values (?, "
                           "'Bench', 25, 5, 0, "
                           "0, 11250, 2250, 0, 0, '1899-12-30 00:00:00.000')"),
            {kGrade});
        m_stack.db->exec(
            QStringLiteral("insert into JOV_TRANSCOD (TRANS_CODE, DESCRIPT, DEDUCTABLE, "
                           "WORKDAYS, LINKTO_PRINT_CODE) values (91, 'Bench leave', 'D', "
                           "'F', 1)"));
        m_stack.db->exec(QStringLiteral("delete from JOV_YEARS"));
        m_stack.db->exec(
            QStringLiteral("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) "
                           "with recursive y(y) as (select ? union all select y + 1 from y where "
                           "y < ?) select y, y, y || '-01-01 00:00:00.000', y || '-12-31 "
                           "00:00:00.000' from y"),
            {kFirstYear, kFirstYear + kYears - 1});
        m_stack.db->exec(
            QStringLiteral(
                "insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, "
                "START_DATE, GRADE_CODE, LOC_CODE, DEPT_CODE) with recursive e(i) as (select 1 "
                "union all select i + 1 from e where i < ?) select ? + i, 'B' || i, "
                "'Bench', 'Employee', ? || '-01-01 00:00:00.000', ?, 1, 1 from e"),
            {m_employees, kFirstEmployee, kFirstYear, kGrade});
        // One or two calendar days every 18 days, shifted a little per employee.
        m_stack.db->exec(
            QStringLiteral(
                "insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE, "
                "DURATION, HOURS, TAKEN) with recursive "
                "e(i) as (select 1 union all select i + 1 from e where i < ?), "
                "y(y) as (select ? union all select y + 1 from y where y < ?), "
                "k(k) as (select 0 union all select k + 1 from k where k < ?), "
                "a(i, y, k, first, len) as (select i, y, k, k * 18 + i % 7, 1 + (i + k) % 2 "
                "from e, y, k) "
                "select 1000000 + ((i * ? + y) * ?) + k, ? + i, 91, "
                "date(y || '-01-01', '+' || first || ' days') || ' 00:00:00.000', "
                "date(y || '-01-01', '+' || (first + len - 1) || ' days') || ' 00:00:00.000', "
                "len, len * 450, 'Y' from a"),
            {m_employees, kFirstYear, kFirstYear + kYears - 1, kAbsencesPerYear - 1, kYears,
             kAbsencesPerYear, kFirstEmployee});
    }

    int m_employees;
    CountingConnection* m_calls = nullptr;
    DataModuleStack m_stack;
};

// Every employee's balance of the last year; false when one could not be worked out.
inline bool balanceEveryone(const BalanceDatabase& d) {
    d.activate();
    const int lastYear = kFirstYear + kYears - 1;
    for (int i = 1; i <= d.employees(); ++i)
        if (!d.dm().Calculate_Absence_Full(kFirstEmployee + i, kGrade, day(kFirstYear, 1, 1),
                                           TDateTime(), day(lastYear, 1, 1), day(lastYear, 12, 31),
                                           day(2026, 12, 16), false, false))
            return false;
    return true;
}

} // namespace BalanceBenchData
