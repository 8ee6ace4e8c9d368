#pragma once

#include "DataModuleFixture.h"
#include "DataSetRows.h"

#include <gtest/gtest.h>

// The demo organisation, with the clock on 16 December 2026 at noon, and its absences taken out
// so that each test books its own. Kelly Sean (2) and O'Brien Aoife (3) are Finance staff of the
// days system, Gallagher Orla (10) in Administration keeps hours; Murphy Mary (1) manages
// Administration. Parameterised by the database engine.
class ReportFeederTest : public DataModuleTest,
                         public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
protected:
    static constexpr int kMurphy = 1;
    static constexpr int kKelly = 2;
    static constexpr int kOBrien = 3;
    static constexpr int kGallagher = 10;
    static constexpr int kAdministration = 1;
    static constexpr int kFinance = 2;
    // Absence types of the demo data.
    static constexpr int kAnnual = 1;
    static constexpr int kUncertifiedSick = 2;
    static constexpr int kCertifiedSick = 3;
    static constexpr int kTimeInLieu = 6;

    ServerTestDatabase::Engine engine() const override { return GetParam(); }

    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(QStringLiteral("delete from JOV_TRANSACT"));
    }

    struct Absence {
        int id;
        int employee;
        int type;
        TDateTime start;
        TDateTime end;
        double duration = 1;
        int minutes = 450;
        const char* taken = "Y";
        QVariant period = {};
    };
    void addAbsence(const Absence& a) {
        db->exec(
            QStringLiteral("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, PRD_CODE, "
                           "START_DATE, END_DATE, DURATION, HOURS, TAKEN) values (?, ?, ?, ?, "
                           "?, ?, ?, ?, ?)"),
            {a.id, a.employee, a.type, a.period, sqlDate(a.start), sqlDate(a.end), a.duration,
             a.minutes, a.taken ? QVariant(QString::fromLatin1(a.taken)) : QVariant()});
    }

    void leaves(int employee, TDateTime end) {
        db->exec(QStringLiteral("update JOV_EMPLOYEE set END_DATE = ? where EMP_HID = ?"),
                 {sqlDate(end), employee});
    }

    // The report row of the employee; fails the test when there is none.
    bool onRowOf(int employee) {
        const bool found = dm->cDS_Report.Locate(QStringLiteral("EMP_HID"), employee);
        EXPECT_TRUE(found) << "no row of employee " << employee;
        return found;
    }

    TDateTime today() const { return now(); }
};

#define JOV_REPORT_FEEDER_ENGINES(Suite)                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                       \
                             ::testing::Values(ServerTestDatabase::Engine::SQLite,                 \
                                               ServerTestDatabase::Engine::PostgreSQL),            \
                             [](const auto& info) { return std::string(engineName(info.param)); })
