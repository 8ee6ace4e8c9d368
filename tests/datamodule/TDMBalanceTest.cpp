#include "DataModuleFixture.h"

#include "ZrmbsrvTransport.h"
#include "datamodule/TAbsencePlugin.h"
#include "platform/data/TField.h"

#include <QFile>
#include <gtest/gtest.h>

// Employee 900 started on 1 January 2003 on grade 90: 20 days (9000 minutes) a year, at most 5
// days (2250 minutes) carried. Absences of type 91 count calendar days, so a part of one has the
// same length whatever the work scheme.
//
// Expectations marked [entitlement] rely on a whole leave year of an employee without individual
// entitlements getting the grade's values as they stand.
class TDMBalanceTest : public DataModuleTest {
protected:
    static constexpr int kEmp = 900;

    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        globals->Allow_cached_ABS = false;
        db->exec(QStringLiteral(
            "insert into JOV_GRADES (GRADE_CODE, DESCRIPT, ANNUAL, CARRYFWD, UNSICK, SERV_DAYS, "
            "ANNUALHRS, CFHRS, UNSICKHRS, SERV_HOURS, START_DATE) values (90, 'Balance', 20, 5, "
            "0, 0, 9000, 2250, 0, 0, '1899-12-30 00:00:00.000')"));
        db->exec(QStringLiteral("delete from JOV_YEARS"));
        for (int year : {2003, 2004, 2005})
            db->exec(QStringLiteral("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, "
                                    "YEAR_END) values (?, ?, ?, ?)"),
                     {year, QString::number(year), stored(QStringLiteral("%1-01-01").arg(year)),
                      stored(QStringLiteral("%1-12-31").arg(year))});
        addEmployee(kEmp, "2003-01-01");
        addEmployee(kEmp + 1, "2003-01-01");
        db->exec(QStringLiteral("insert into JOV_TRANSCOD (TRANS_CODE, DESCRIPT, DEDUCTABLE, "
                                "WORKDAYS, LINKTO_PRINT_CODE) values (91, 'Calendar leave', 'D', "
                                "'F', 1), (92, 'Unlinked leave', 'D', 'F', NULL)"));
    }

    void addEmployee(int emp, const char* start) const {
        db->exec(QStringLiteral("insert into JOV_EMPLOYEE (EMP_HID, EMP_NUM, SURNAME, FIRSTNAME, "
                                "START_DATE, GRADE_CODE, LOC_CODE) values (?, ?, 'Balance', "
                                "'Test', ?, 90, 1)"),
                 {emp, QString::number(emp), stored(start)});
    }
    void addAbsence(int emp, const char* start, const char* end, double days, int minutes,
                    const char* taken = "Y", int type = 91) {
        db->exec(QStringLiteral("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, "
                                "START_DATE, END_DATE, DURATION, HOURS, TAKEN) values (?, ?, ?, "
                                "?, ?, ?, ?, ?)"),
                 {++m_lastAbsence, emp, type, stored(start), stored(end), days, minutes,
                  QString::fromLatin1(taken)});
    }
    // 10, 21 and 26 days taken in 2003, 2004 and 2005.
    void addChainAbsences() {
        addAbsence(kEmp, "2003-03-03", "2003-03-12", 10, 4500);
        addAbsence(kEmp, "2004-03-01", "2004-03-21", 21, 9450);
        addAbsence(kEmp, "2005-03-01", "2005-03-26", 26, 11700);
    }
    std::unique_ptr<TAbsenceSummary> full(TDateTime asOf, bool anniversary = false,
                                          TDateTime empStart = day(2003, 1, 1),
                                          TDateTime empEnd = TDateTime()) {
        return dm->Calculate_Absence_Full(kEmp, 90, empStart, empEnd, day(2005, 1, 1),
                                          day(2005, 12, 31), asOf, anniversary, false);
    }
    std::unique_ptr<TAbsenceSummary> year(int y, TDateTime asOf, TDateTime empEnd = TDateTime()) {
        return dm->Calculate_Absence(kEmp, 90, day(2003, 1, 1), empEnd, day(y, 1, 1),
                                     day(y, 12, 31), asOf);
    }
    void addCacheRow(int code, int emp, int y, const char* closed, const char* cached,
                     double carry) const {
        db->exec(QStringLiteral("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, "
                                "START_DATE, END_DATE, CARRYFWD, CLOSED, CACHED) values (?, ?, "
                                "?, ?, ?, ?, ?)"),
                 {code, emp, stored(QStringLiteral("%1-01-01").arg(y)),
                  stored(QStringLiteral("%1-12-31").arg(y)), carry, QString::fromLatin1(closed),
                  cached ? QVariant(QString::fromLatin1(cached)) : QVariant()});
    }
    int cacheRows(int emp = kEmp) const {
        return count(QStringLiteral("select count(*) from JOV_CLOSED_YEAR where EMP_HID = ?"),
                     {emp});
    }
    int auditRows() const { return count(QStringLiteral("select count(*) from JOV_AUDIT")); }
    QVariant rowValue(int y, const char* column) const {
        return db->value(
            QStringLiteral("select %1 from JOV_CLOSED_YEAR where EMP_HID = ? and "
                           "START_DATE >= ? and END_DATE <= ?")
                .arg(QLatin1String(column)),
            {kEmp, QStringLiteral("%1-01-01").arg(y), QStringLiteral("%1-12-31 23:59").arg(y)});
    }
    static TDateTime day(int y, int m, int d) { return TDateTime::encodeDate(y, m, d); }
    // The stored form of a day.
    static QString stored(const QString& date) { return date + QStringLiteral(" 00:00:00.000"); }
    static QString stored(const char* date) { return stored(QString::fromLatin1(date)); }

    int m_lastAbsence = 90000;
};

// [entitlement] 20 - 10 = 10, carry 5; 5 + 20 - 21 = 4, carry 4; 4 + 20 - 26 = -2.
TEST_F(TDMBalanceTest, TheLastYearOfTheChainCarriesWhatRemainedUpToTheMaximum) {
    addChainAbsences();
    const auto s = full(day(2005, 12, 31));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->START_DATE, day(2005, 1, 1).days());
    EXPECT_DOUBLE_EQ(s->CARRYFWD, 4);
    EXPECT_DOUBLE_EQ(s->OTHERNEG, 26);
    EXPECT_DOUBLE_EQ(s->REMAINING, -2);
    // Minutes: 9000 - 4500, carry 2250; 2250 + 9000 - 9450 = 1800; 1800 + 9000 - 11700.
    EXPECT_DOUBLE_EQ(s->CFHRS, 1800);
    EXPECT_DOUBLE_EQ(s->REMAINING_HRS, -900);
    EXPECT_EQ(cacheRows(), 0) << "caching is off";
}

// [entitlement] 2004 keeps its 7: 7 + 20 - 21 = 6, carry 5; 5 + 20 - 26 = -1.
TEST_F(TDMBalanceTest, AClosedYearKeepsItsCarryForward) {
    addChainAbsences();
    addCacheRow(1, kEmp, 2004, "T", nullptr, 7);
    const auto s = full(day(2005, 12, 31));
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->CARRYFWD, 5);
    EXPECT_DOUBLE_EQ(s->REMAINING, -1);
    EXPECT_FALSE(s->CLOSED);
}

// [entitlement] As the chain above, on 1 June 2005; 2005 then holds 4 + 20 - 26 = -2.
TEST_F(TDMBalanceTest, CachingWritesEachYearOnceAndReadsPastYearsBack) {
    globals->Allow_cached_ABS = true;
    addChainAbsences();
    const TDateTime asOf = day(2005, 6, 1) + 0.5;
    ASSERT_TRUE(full(asOf));
    EXPECT_EQ(cacheRows(), 3);
    EXPECT_EQ(rowValue(2005, "CARRYFWD").toDouble(), 4);
    EXPECT_EQ(rowValue(2005, "CACHED").toString(), "T");
    EXPECT_NE(rowValue(2005, "CLOSED").toString(), "T");
    const int audited = auditRows();
    EXPECT_GT(audited, 0);

    // Nothing changed: the chain writes no row again.
    const auto again =
        dm->Calculate_Absence_Full(kEmp, 90, day(2003, 1, 1), TDateTime(), day(2006, 1, 1),
                                   day(2006, 12, 31), asOf, false, false);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->REMAINING, -2);
    EXPECT_EQ(auditRows(), audited);
    EXPECT_EQ(cacheRows(), 3);

    // A past year comes from its row while caching is allowed.
    db->exec(QStringLiteral("update JOV_CLOSED_YEAR set ANNUAL = 99 where EMP_HID = ? and "
                            "substr(START_DATE, 1, 4) = '2004'"),
             {kEmp});
    const auto cached = year(2004, asOf);
    EXPECT_TRUE(cached->CACHED);
    EXPECT_DOUBLE_EQ(cached->ANNUAL, 99);
    globals->Allow_cached_ABS = false;
    const auto worked = year(2004, asOf);
    EXPECT_FALSE(worked->CACHED);
    EXPECT_DOUBLE_EQ(worked->ANNUAL, 20);
}

// [entitlement] The row holds carry 4 and -2 remaining; 2 more days give 4 + 20 - 28 = -4.
TEST_F(TDMBalanceTest, AnAbsenceEndingAfterTheCurrentYearWasCachedKeepsItsCarryForward) {
    globals->Allow_cached_ABS = true;
    addChainAbsences();
    ASSERT_TRUE(full(day(2005, 6, 1) + 0.5));
    addAbsence(kEmp, "2005-06-01", "2005-06-02", 2, 900);
    const auto s = full(day(2005, 6, 3) + 0.5);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->CACHED) << "written back";
    EXPECT_DOUBLE_EQ(s->CARRYFWD, 4);
    EXPECT_DOUBLE_EQ(s->REMAINING, -4);
    EXPECT_EQ(rowValue(2005, "CARRYFWD").toDouble(), 4);
    EXPECT_EQ(rowValue(2005, "OTHERNEG").toDouble(), 28);
    EXPECT_EQ(rowValue(2005, "CREATED").toString(), "2005-06-03 12:00:00.000");
}

// Reading a cache row back gives the values that were stored, on either engine, in process and
// over TCP.
class TDMBalanceCacheTest : public TDMBalanceTest,
                            public ::testing::WithParamInterface<ServerRoad> {
protected:
    ServerTestDatabase::Engine engine() const override { return GetParam().engine; }
    bool createInSetUp() const override { return false; }
    void SetUp() override {
        TDMBalanceTest::SetUp();
        if (IsSkipped())
            return;
        connectBy(*this, GetParam().transport);
        createModule();
        globals->Allow_cached_ABS = false;
        dm->Current_FullName = QStringLiteral("Murphy Mary");
    }
    QVariant generator(const char* name) const {
        return db->value(
            QStringLiteral("select GeneratorValue from SysGenerators where GeneratorName = ?"),
            {QString::fromLatin1(name)});
    }
};

// A first balance stores every year of the chain with the audit rows of one save per year: an
// "Inserted" row for each column that holds a value, in the columns' order and with the value
// stored, the save's incident number taken just before its rows' keys.
TEST_P(TDMBalanceCacheTest, AFirstBalanceStoresEachYearWithTheAuditRowsOfItsOwnSave) {
    globals->Allow_cached_ABS = true;
    addChainAbsences();
    const qint64 before = generator("JOV_AUDIT_G_NEW_REC").toLongLong();
    ASSERT_TRUE(full(day(2005, 6, 1) + 0.5));
    ASSERT_EQ(cacheRows(), 3);
    const QStringList columns = {
        "CLOSED_YEAR_CODE", "EMP_HID",         "START_DATE",     "END_DATE",
        "MCARRYFWD",        "MCARRYFWD_HRS",   "CARRYFWD",       "CFHRS",
        "ANNUAL",           "ANNUALHRS",       "PLANNED",        "PLANNED_HRS",
        "SERV_DAYS",        "SERV_HOURS",      "OTHERPOS",       "OTHERPOS_HRS",
        "OTHERNEG",         "OTHERNEG_HRS",    "UNSICK",         "UNSICKHRS",
        "UNSICK_TAKEN",     "UNSICKHRS_TAKEN", "CERTSICK",       "CERTSICKHRS",
        "EXAM_STUDY",       "EXAM_STUDY_HRS",  "OTHER_PLANABLE", "OTHER_PLANABLE_HRS",
        "CACHED",           "CREATED"};
    const int perYear = int(columns.size());
    EXPECT_EQ(generator("JOV_AUDIT_G_NEW_REC").toLongLong(), before + 3 * (1 + perYear))
        << "an incident number and a key per row, and no key taken in vain";
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(2003 + y);
        const qint64 incident = before + 1 + y * (1 + perYear);
        const QList<QVariantList> rows = [&] {
            QList<QVariantList> found;
            for (int i = 0; i < perYear; ++i)
                found << QVariantList{
                    db->value("select AUDITID from JOV_AUDIT where AINCIDENT = ? order by "
                              "AUDITID limit 1 offset ?",
                              {incident, i}),
                    db->value("select upper(ACOL_NAME) || '|' || AACTION || '|' || ADESC || '|' "
                              "|| AUSER || '|' || coalesce(ASOURCE, '') || '|' || "
                              "coalesce(AOLD_VALUE, '~') from JOV_AUDIT where AINCIDENT = ? "
                              "order by AUDITID limit 1 offset ?",
                              {incident, i}),
                    db->value("select ANEW_VALUE from JOV_AUDIT where AINCIDENT = ? order by "
                              "AUDITID limit 1 offset ?",
                              {incident, i})};
            return found;
        }();
        ASSERT_EQ(count("select count(*) from JOV_AUDIT where AINCIDENT = ?", {incident}), perYear);
        // The save's moment on the server's clock: the test's own in process.
        EXPECT_EQ(count("select count(*) from (select distinct ADATE, ATIME from JOV_AUDIT "
                        "where AINCIDENT = ?) as moments",
                        {incident}),
                  1);
        if (GetParam().transport == Transport::InProcess) {
            const auto stamp = [&](const char* column) {
                const QVariant value = db->value(
                    QStringLiteral("select %1 from JOV_AUDIT where AINCIDENT = ?").arg(column),
                    {incident});
                return value.typeId() == QMetaType::QString
                           ? value.toString()
                           : value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
            };
            EXPECT_EQ(stamp("ADATE"), "2026-12-16 00:00:00.000");
            EXPECT_EQ(stamp("ATIME"), "1899-12-30 12:00:00.000");
        }
        const QString code = rows[0][2].toString();
        for (int i = 0; i < perYear; ++i) {
            SCOPED_TRACE(columns[i].toStdString());
            EXPECT_EQ(rows[i][0].toLongLong(), incident + 1 + i);
            EXPECT_EQ(rows[i][1].toString(),
                      columns[i] + "|Inserted|Insert - Close year|Murphy Mary||~");
            // The value as the row's dataset gave it: the stored one, as text.
            const QVariant stored = db->value(
                QStringLiteral("select %1 from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = ?")
                    .arg(columns[i]),
                {code});
            if (columns[i].endsWith("DATE") || columns[i] == "CREATED")
                EXPECT_FALSE(rows[i][2].toString().isEmpty()); // in the locale's format
            else
                EXPECT_EQ(rows[i][2].toString(), stored.toString());
        }
        EXPECT_EQ(rowValue(2003 + y, "CLOSED_YEAR_CODE").toString(), code);
    }
}

// A save of an absence drops the cache rows from its year on and runs the chain again on a later
// day: the rows of the years before it are read back unchanged and are neither written nor given
// a new CREATED.
TEST_P(TDMBalanceCacheTest, ALaterRunWritesOnlyTheYearsWhoseBalanceChanged) {
    globals->Allow_cached_ABS = true;
    addChainAbsences();
    ASSERT_TRUE(full(day(2005, 6, 1) + 0.5));
    const int audited = auditRows();
    const int lastAudit = count(QStringLiteral("select max(AUDITID) from JOV_AUDIT"));
    const auto created = [this] {
        return QVariantList{rowValue(2003, "CREATED"), rowValue(2004, "CREATED"),
                            rowValue(2005, "CREATED")};
    };
    const QVariantList first = created();

    // The next year is not cached, so the whole chain runs.
    ASSERT_TRUE(dm->Calculate_Absence_Full(kEmp, 90, day(2003, 1, 1), TDateTime(), day(2006, 1, 1),
                                           day(2006, 12, 31), day(2005, 9, 1) + 0.5, false, false));
    EXPECT_EQ(auditRows(), audited) << "a later day alone changes no balance";
    EXPECT_EQ(created(), first);

    addAbsence(kEmp, "2005-09-05", "2005-09-06", 2, 900);
    dm->Delete_Closed_Year(kEmp, day(2005, 1, 1));
    ASSERT_TRUE(full(day(2005, 9, 10) + 0.5));
    const QVariantList after = created();
    EXPECT_EQ(after.mid(0, 2), first.mid(0, 2));
    EXPECT_NE(after[2], first[2]);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_AUDIT where AUDITID > ? and "
                                   "upper(ACOL_NAME) = 'CREATED'"),
                    {lastAudit}),
              1)
        << "the new row of 2005 alone";
    EXPECT_EQ(rowValue(2005, "OTHERNEG").toDouble(), 28);
}

INSTANTIATE_TEST_SUITE_P(Servers, TDMBalanceCacheTest, everyServerRoad(), serverRoadName);

TEST_F(TDMBalanceTest, CloseYearWritesTheCarryForwardOfRowsNotClosedAndNeverReopens) {
    struct Case {
        const char* what;
        const char* existing; // CLOSED of the row there before; none when null
        bool close;
        double carry;
        const char* closedAfter;
    };
    const Case cases[] = {
        {"no row", nullptr, false, 3, "F"}, {"no row, closing", nullptr, true, 3, "T"},
        {"closed row", "T", false, 7, "T"}, {"closed row, closing", "T", true, 7, "T"},
        {"open row", "F", false, 3, "F"},   {"open row, closing", "F", true, 3, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR"));
        if (c.existing)
            addCacheRow(1, kEmp, 2004, c.existing, nullptr, 7);
        TAbsenceSummary s(day(2004, 1, 1), day(2004, 12, 31), day(2005, 2, 1) + 0.25);
        s.CARRYFWD = 3;
        s.ANNUAL = 20;
        s.Calculate();
        EXPECT_TRUE(dm->Close_Year(kEmp, s, c.close));
        EXPECT_EQ(cacheRows(), 1);
        EXPECT_EQ(rowValue(2004, "CARRYFWD").toDouble(), c.carry);
        EXPECT_EQ(rowValue(2004, "ANNUAL").toDouble(), 20);
        EXPECT_EQ(rowValue(2004, "CLOSED").toString(), c.closedAfter);
        EXPECT_EQ(rowValue(2004, "CACHED").toString(), "T");
        EXPECT_EQ(rowValue(2004, "CREATED").toString(), "2005-02-01 06:00:00.000");
        EXPECT_TRUE(s.CACHED);
        EXPECT_EQ(s.CLOSED, QByteArray(c.closedAfter) == "T");
    }
}

TEST_F(TDMBalanceTest, AnUnchangedBalanceWritesNothing) {
    TAbsenceSummary s(day(2004, 1, 1), day(2004, 12, 31), day(2005, 2, 1));
    s.ANNUAL = 20;
    s.Calculate();
    ASSERT_TRUE(dm->Close_Year(kEmp, s, false));
    const int audited = auditRows();
    EXPECT_FALSE(dm->Close_Year(kEmp, s, false));
    EXPECT_EQ(auditRows(), audited);
    EXPECT_TRUE(s.CACHED);
    s.OTHERNEG = 1;
    EXPECT_TRUE(dm->Close_Year(kEmp, s, false));
    EXPECT_GT(auditRows(), audited);
}

// Each employee has open and closed rows for 2004 and 2005, all cached.
TEST_F(TDMBalanceTest, InvalidationDropsOpenRowsAndUncachesClosedOnes) {
    struct Case {
        const char* what;
        std::function<void(TDM&)> run;
        QStringList left; // "employee year CLOSED CACHED" of the rows left, by code
    };
    const Case cases[] = {
        {"an employee from a date",
         [](TDM& dm) { EXPECT_TRUE(dm.Delete_Closed_Year(kEmp, day(2005, 1, 1) + 0.6)); },
         {"900 2004 F T", "900 2004 T T", "900 2005 T -", "901 2004 F T", "901 2004 T T",
          "901 2005 F T", "901 2005 T T"}},
        {"an employee",
         [](TDM& dm) { dm.Delete_Closed_Year(kEmp); },
         {"900 2004 T -", "900 2005 T -", "901 2004 F T", "901 2004 T T", "901 2005 F T",
          "901 2005 T T"}},
        {"everyone",
         [](TDM& dm) { EXPECT_TRUE(dm.Delete_Closed_Year()); },
         {"900 2004 T T", "900 2005 T T", "901 2004 T T", "901 2005 T T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("delete from JOV_CLOSED_YEAR"));
        int code = 0;
        for (int emp : {kEmp, kEmp + 1})
            for (int y : {2004, 2005})
                for (const char* closed : {"F", "T"})
                    addCacheRow(++code, emp, y, closed, "T", 0);
        c.run(*dm);
        QStringList left;
        for (int i = 1; i <= code; ++i) {
            const QString sql = QStringLiteral(
                "select EMP_HID || ' ' || substr(START_DATE, 1, 4) || ' ' || CLOSED || ' ' || "
                "coalesce(CACHED, '-') from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = ?");
            const QVariant row = db->value(sql, {i});
            if (row.isValid() && !row.isNull())
                left << row.toString();
        }
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(TDMBalanceTest, ClosedYearDetailHoldsTheRowWithinThePeriodOrEveryRowOfTheEmployee) {
    addCacheRow(1, kEmp, 2004, "F", "T", 0);
    addCacheRow(2, kEmp, 2005, "T", "T", 0);
    addCacheRow(3, kEmp + 1, 2005, "F", "T", 0);
    struct Case {
        const char* what;
        std::function<bool(TDM&)> load;
        QList<int> codes;
    };
    const Case cases[] = {
        {"a year",
         [](TDM& dm) {
             return dm.Get_Closed_Year_Detail(kEmp, day(2005, 1, 1), day(2005, 12, 31));
         },
         {2}},
        {"a longer period",
         [](TDM& dm) {
             return dm.Get_Closed_Year_Detail(kEmp, day(2004, 6, 1), day(2006, 12, 31));
         },
         {2}},
        {"a year without a row",
         [](TDM& dm) {
             return dm.Get_Closed_Year_Detail(kEmp, day(2006, 1, 1), day(2006, 12, 31));
         },
         {}},
        {"the employee", [](TDM& dm) { return dm.Get_Closed_Year_Detail(kEmp); }, {1, 2}},
        {"an employee without rows",
         [](TDM& dm) { return dm.Get_Closed_Year_Detail(kEmp + 2); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.load(*dm), !c.codes.isEmpty());
        QList<int> codes;
        TClientDataSet& rows = dm->cDS_Closed_Year_Detail;
        for (rows.First(); !rows.Eof(); rows.Next())
            codes << rows.FieldByName(QStringLiteral("CLOSED_YEAR_CODE"))->AsInteger();
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(TDMBalanceTest, AnAbsenceOfAnyStatusEndingInTheRangeIsATransactionBetween) {
    addAbsence(kEmp, "2005-03-01", "2005-03-10", 8, 3600, "R");
    addAbsence(kEmp + 1, "2005-04-01", "2005-04-01", 1, 450);
    struct Case {
        TDateTime from;
        TDateTime to;
        bool expected;
    };
    const Case cases[] = {
        {day(2005, 3, 10), day(2005, 3, 10), true},
        {day(2005, 3, 2), day(2005, 3, 20), true},
        {day(2005, 3, 1), day(2005, 3, 9), false},
        {day(2005, 3, 11), day(2005, 4, 30), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm->Is_Transaction_Between(kEmp, c.from, c.to), c.expected)
            << c.from.toDate().toString().toStdString();
}

// Counted in 2005: 2 days inside (900 minutes), and of the one over New Year its 1 and 2 January
// (2 calendar days, 960 minutes). Not counted: refused, a type without a category row, another
// employee's, one from 2004 only.
TEST_F(TDMBalanceTest, AYearCountsItsOwnAbsencesAndTheirPartsInside) {
    addAbsence(kEmp, "2005-05-02", "2005-05-03", 2, 900);
    addAbsence(kEmp, "2004-12-30", "2005-01-02", 4, 1920);
    addAbsence(kEmp, "2005-06-06", "2005-06-06", 1, 450, "R");
    addAbsence(kEmp, "2005-07-04", "2005-07-08", 5, 2250, "Y", 92);
    addAbsence(kEmp + 1, "2005-08-01", "2005-08-05", 5, 2250);
    addAbsence(kEmp, "2004-11-01", "2004-11-02", 2, 900);
    const auto s = year(2005, day(2005, 12, 31));
    EXPECT_DOUBLE_EQ(s->OTHERNEG, 4);
    EXPECT_DOUBLE_EQ(s->OTHERNEG_HRS, 1860);
    const auto before = year(2004, day(2005, 12, 31));
    // 30 and 31 December, and the two November days.
    EXPECT_DOUBLE_EQ(before->OTHERNEG, 4);
    EXPECT_DOUBLE_EQ(before->OTHERNEG_HRS, 1860);
}

// The year 2005 begins after the last day: it is empty and so is the result. In 2004 an absence
// over the last day counts up to it: 28 to 30 June.
TEST_F(TDMBalanceTest, AnEmployeeWhoLeftHasNoLaterBalance) {
    addAbsence(kEmp, "2004-06-28", "2004-07-02", 5, 2250);
    EXPECT_FALSE(full(day(2005, 6, 1), false, day(2003, 1, 1), day(2004, 6, 30)));
    const auto s = year(2004, day(2005, 6, 1), day(2004, 6, 30));
    EXPECT_DOUBLE_EQ(s->OTHERNEG, 3);
    EXPECT_DOUBLE_EQ(s->OTHERNEG_HRS, 1440);
}

// The last year that starts on a day before AsOf.
TEST_F(TDMBalanceTest, AnniversaryEmployeesGetTheLastYearStartedBeforeAsOf) {
    struct Case {
        const char* what;
        TDateTime empStart;
        TDateTime asOf;
        TDateTime start;
        TDateTime end;
    };
    const Case cases[] = {
        {"third year", day(2003, 3, 15), day(2005, 6, 1), day(2005, 3, 15), day(2006, 3, 14)},
        {"on the anniversary", day(2003, 3, 15), day(2005, 3, 15), day(2004, 3, 15),
         day(2005, 3, 14)},
        {"on the anniversary, at noon", day(2003, 3, 15), day(2005, 3, 15) + 0.5, day(2004, 3, 15),
         day(2005, 3, 14)},
        {"the day after", day(2003, 3, 15), day(2005, 3, 16), day(2005, 3, 15), day(2006, 3, 14)},
        {"the day before", day(2003, 3, 15), day(2005, 3, 14) + 0.9, day(2004, 3, 15),
         day(2005, 3, 14)},
        {"from 29 February", day(2004, 2, 29), day(2005, 6, 1), day(2005, 2, 28), day(2006, 2, 27)},
        {"the first of 29 February", day(2004, 2, 29), day(2005, 2, 27), day(2004, 2, 29),
         day(2005, 2, 27)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto s = full(c.asOf, true, c.empStart);
        ASSERT_TRUE(s);
        EXPECT_EQ(TDateTime(s->START_DATE), c.start);
        EXPECT_EQ(TDateTime(s->END_DATE), c.end);
    }
    // [entitlement] Nothing taken: each later year starts with the 5 carried.
    EXPECT_DOUBLE_EQ(full(day(2005, 6, 1), true, day(2003, 3, 15))->CARRYFWD, 5);
}

TEST_F(TDMBalanceTest, AnActivePlugInModuleWorksOutTheBalance) {
    ASSERT_TRUE(QFile::copy(
        QStringLiteral(JOV_ABSENCE_PLUGIN),
        programFolder.file(
            QStringLiteral("lib%1.so").arg(QLatin1String(TAbsencePlugin::LibraryName)))));
    globals->PluginActiveModule = 0;
    globals->Allow_cached_ABS = true;
    db->exec(QStringLiteral("update JOV_GRADES set ANNUAL = 25 where GRADE_CODE = 90"));
    createModule();
    ASSERT_TRUE(dm->AbsencePlugin().IsReady());
    const auto s =
        dm->Calculate_Absence_Full(kEmp, 90, day(2003, 1, 1), TDateTime(), day(2026, 1, 1),
                                   day(2026, 12, 31), day(2026, 6, 15), false, true);
    ASSERT_TRUE(s);
    // The module's own rule: 20 days a year whatever the grade.
    EXPECT_DOUBLE_EQ(s->ANNUAL, 20);
    EXPECT_EQ(cacheRows(), 0);
}

// The demo database as it ships: one leave year, 2026, and no cache rows.
class TDMDemoBalanceTest : public DataModuleTest {
protected:
    std::unique_ptr<TAbsenceSummary> balance2026(int emp, int grade, TDateTime empStart) {
        const TDateTime yearStart = TDateTime::encodeDate(2026, 1, 1);
        const TDateTime yearEnd = TDateTime::encodeDate(2026, 12, 31);
        return dm->Calculate_Absence_Full(emp, grade, empStart, TDateTime(), yearStart, yearEnd,
                                          dm->Get_DatabaseDateTime(), false, false);
    }
};

// Sean Kelly (2), grade 1, started 3 September 2018, as of 16 December 2026 at noon.
// Grade 1 is valid from 1 January 2026: 21 days, at most 5 carried, 3 uncertified sick days; its
// history version 4 ends on 31 December 2025, so the whole year is grade 1.
// Service: 2026 - 2018 = 8 years, step 5 gives 1 day (step 10 not reached), in days and hours.
// 2026 is the first year of the list, so nothing is carried in.
// Absences: 10 to 21 August annual leave, taken: 10 days, 4500 minutes, taken.
//           16 February uncertified sick, not deducted: 1 day, 450 minutes sick taken.
//           21 to 24 December annual leave, awaiting approval, after AsOf: 4 days, 1800 planned.
// Remaining: 0 + 21 + 1 - 10 - 4 = 8 days; 0 + 0 + 1 - 4500 - 1800 = -6299 minutes.
// Uncertified sick remaining: 3 - 1 = 2 days; 0 - 450 minutes.
TEST_F(TDMDemoBalanceTest, AStaffMembersBalanceIsTheSumWorkedOutByHand) {
    const auto s = balance2026(2, 1, TDateTime::encodeDate(2018, 9, 3));
    ASSERT_TRUE(s);
    EXPECT_EQ(TDateTime(s->START_DATE), TDateTime::encodeDate(2026, 1, 1));
    EXPECT_EQ(TDateTime(s->END_DATE), TDateTime::encodeDate(2026, 12, 31));
    EXPECT_DOUBLE_EQ(s->ANNUAL, 21);
    EXPECT_DOUBLE_EQ(s->MCARRYFWD, 5);
    EXPECT_DOUBLE_EQ(s->SERV_DAYS, 1);
    EXPECT_DOUBLE_EQ(s->CARRYFWD, 0);
    EXPECT_DOUBLE_EQ(s->OTHERPOS, 0);
    EXPECT_DOUBLE_EQ(s->OTHERNEG, 10);
    EXPECT_DOUBLE_EQ(s->PLANNED, 4);
    EXPECT_DOUBLE_EQ(s->TOTPOS, 22);
    EXPECT_DOUBLE_EQ(s->TOTNEG, 14);
    EXPECT_DOUBLE_EQ(s->REMAINING, 8);
    EXPECT_DOUBLE_EQ(s->OTHERNEG_HRS, 4500);
    EXPECT_DOUBLE_EQ(s->PLANNED_HRS, 1800);
    EXPECT_DOUBLE_EQ(s->REMAINING_HRS, -6299);
    EXPECT_DOUBLE_EQ(s->UNSICK, 3);
    EXPECT_DOUBLE_EQ(s->UNSICK_TAKEN, 1);
    EXPECT_DOUBLE_EQ(s->UNSICKHRS_TAKEN, 450);
    EXPECT_DOUBLE_EQ(s->UNSICK_REMAINING, 2);
    EXPECT_DOUBLE_EQ(s->CERTSICK, 0);
}

// Orla Gallagher (10), grade 2 in hours, started 2 October 2017, as of 16 December 2026 at noon.
// Grade 2 has a single version: 9000 minutes, at most 1800 carried, 1440 uncertified sick.
// Service: 2026 - 2017 = 9 years, step 5 gives 450, stored in days and in hours alike.
// Absences: 6 to 9 July annual leave, taken: 4 days, 2160 minutes.
//           16 November time in lieu, added: 1 day, 540 minutes.
// Remaining: 0 + 9000 + 540 + 450 - 2160 = 7830 minutes; sick 1440 - 0 = 1440.
TEST_F(TDMDemoBalanceTest, AnHoursBasedBalanceIsTheSumWorkedOutByHand) {
    const auto s = balance2026(10, 2, TDateTime::encodeDate(2017, 10, 2));
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->ANNUALHRS, 9000);
    EXPECT_DOUBLE_EQ(s->MCARRYFWD_HRS, 1800);
    EXPECT_DOUBLE_EQ(s->CFHRS, 0);
    EXPECT_DOUBLE_EQ(s->SERV_HOURS, 450);
    EXPECT_DOUBLE_EQ(s->SERV_DAYS, 450);
    EXPECT_DOUBLE_EQ(s->OTHERPOS_HRS, 540);
    EXPECT_DOUBLE_EQ(s->OTHERNEG_HRS, 2160);
    EXPECT_DOUBLE_EQ(s->PLANNED_HRS, 0);
    EXPECT_DOUBLE_EQ(s->TOTPOS_HRS, 9990);
    EXPECT_DOUBLE_EQ(s->TOTNEG_HRS, 2160);
    EXPECT_DOUBLE_EQ(s->REMAINING_HRS, 7830);
    EXPECT_DOUBLE_EQ(s->UNSICKHRS, 1440);
    EXPECT_DOUBLE_EQ(s->UNSICKHRS_REMAINING, 1440);
    EXPECT_DOUBLE_EQ(s->ANNUAL, 0);
    EXPECT_DOUBLE_EQ(s->OTHERNEG, 4);
}
