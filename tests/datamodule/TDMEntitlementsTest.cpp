/*
 * Checks the data module's leave entitlements. A period's list and summary are built from the
 * employee's individual JOV_EMPYEAR rows, a grade with its history versions, and the grade's
 * service steps. The tests also cover how saving a grade or changing an employee's grade writes
 * history versions and frozen individual rows. SetUp creates grade 60, its history version 61 and
 * two service steps. Tests add individual rows with addEntitlement, edit the grade through
 * editGrade, and read the list or summary datasets, freeing each with Destroy_Dataset. Expected
 * values are worked out by hand in the comments above the tests.
 */
#include "DataModuleFixture.h"

#include "datamodule/TEntitlementReads.h"
#include "platform/data/Exception.h"
#include "platform/data/TField.h"

#include <gtest/gtest.h>

namespace {

// Takes day, month, year, the reverse of encodeDate's argument order.
TDateTime d(int day, int month, int year) {
    return TDateTime::encodeDate(year, month, day);
}

// Dates as the server stores them.
QString stored(int day, int month, int year) {
    return QDate(year, month, day).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000"));
}

// Start of the history version, early enough that the version reaches back before every period
// tested.
const QString kZeroDate = QStringLiteral("1899-12-30 00:00:00.000");

TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Field order matches the brace initialisers: days for annual, carry-forward, sick and service,
// then minute counts for annual, carry-forward and service.
struct Entitlement {
    double annual = 0;
    double carryForward = 0;
    double unsick = 0;
    double service = 0;
    int annualMinutes = 0;
    int carryForwardMinutes = 0;
    int serviceMinutes = 0;
};

// The grade the tests change: "Clerk" (60) since 1 July 2005, its history version (61) before.
// Its service steps: 2 days from 3 years, 5 days from 10 years.
constexpr int kGrade = 60;
constexpr int kHistory = 61;
constexpr int kEmployee = 2;
const Entitlement kHistoryValues{20, 4, 2, 0, 9000, 600, 0};
const Entitlement kCurrentValues{25, 5, 3, 0, 10800, 900, 0};

} // namespace

class TDMEntitlementsTest : public DataModuleTest {
protected:
    // The current grade has no end and no parent. The history version ends the day before the
    // grade starts and names it as its parent. Both service steps belong to the current grade
    // only.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        addGrade(kGrade, QStringLiteral("2005-07-01 00:00:00.000"), QVariant(), QVariant(),
                 kCurrentValues);
        addGrade(kHistory, kZeroDate, stored(30, 6, 2005), kGrade, kHistoryValues);
        db->exec(QStringLiteral("insert into JOV_GRDSERV (GRDSERV_CODE, GRADE_CODE, YEARS, "
                                "SERV_LEAVE) values (60, ?, 3, 2), (61, ?, 10, 5)"),
                 {kGrade, kGrade});
    }

    // UNSICKHRS is always stored as 0, the scheme as 1 and DAYS_SYSTEM as 'T', whatever e holds.
    void addGrade(int code, const QVariant& start, const QVariant& end, const QVariant& parent,
                  const Entitlement& e) {
        db->exec(QStringLiteral("insert into JOV_GRADES (GRADE_CODE, DESCRIPT, ABBREVIATE, "
                                "DAYS_SYSTEM, ANNUAL, CARRYFWD, UNSICK, SERV_DAYS, ANNUALHRS, "
                                "CFHRS, UNSICKHRS, SERV_HOURS, SCHEME_CODE, START_DATE, END_DATE, "
                                "PARENT_GRADE_CODE) values (?, 'Clerk', 'CLK', 'T', ?, ?, ?, ?, "
                                "?, ?, 0, ?, 1, ?, ?, ?)"),
                 {code, e.annual, e.carryForward, e.unsick, e.service, e.annualMinutes,
                  e.carryForwardMinutes, e.serviceMinutes, start, end, parent});
    }
    // The default values differ from both grade versions, so each row's source can be recognised
    // in the results.
    void addEntitlement(int code, const QString& start, const QString& end,
                        const Entitlement& e = {30, 8, 6, 1, 12000, 1200, 60}) {
        db->exec(QStringLiteral("insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, START_DATE, "
                                "END_DATE, DESCRIPT, ANNUAL, CARRYFWD, UNSICK, SERV_DAYS, "
                                "ANNUALHRS, CFHRS, UNSICKHRS, SERV_HOURS) values (?, ?, ?, ?, "
                                "'Agreement', ?, ?, ?, ?, ?, ?, 0, ?)"),
                 {code, kEmployee, start, end, e.annual, e.carryForward, e.unsick, e.service,
                  e.annualMinutes, e.carryForwardMinutes, e.serviceMinutes});
    }
    // Counts every audit row whose description ends with caption, including rows present before
    // the test.
    int newAuditRows(const QString& caption) const {
        return count(QStringLiteral("select count(*) from JOV_AUDIT where ADESC like ?"),
                     {QStringLiteral("%") + caption});
    }
    // The summary of the employee (started 15 May 2000) on the grade over a leave year.
    double summaryOf(int year, const char* column) {
        TClientDataSet* summary =
            dm->Get_Entitlement_Detail_Summary(kEmployee, kGrade, d(15, 5, 2000), d(1, 1, year),
                                               d(31, 12, year), d(1, 1, year), d(31, 12, year));
        const double value = field(*summary, column).AsFloat();
        dm->Destroy_Dataset(summary);
        return value;
    }
    // Opens the grade as the grades screen does and posts `edit` on it.
    void editGrade(const std::function<void(TClientDataSet&)>& edit) {
        ASSERT_TRUE(dm->Get_Grades_Detail(kGrade));
        dm->cDS_Grades_Detail.Edit();
        edit(dm->cDS_Grades_Detail);
        dm->cDS_Grades_Detail.Post();
    }
};

// 2005 has 365 days. The employee has an individual entitlement from 1 October; the grade had its
// history version until 30 June (181 days) and its current one from 1 July (92 days to 30 Sep).
// 2005 - 2000 = 5 years of service: the 3-year step gives 2 days, expiring 36 months after the
// start. Worked out by hand:
//   ANNUAL     = (20 x 181 + 25 x 92 + 30 x 92) / 365         = 8680 / 365
//   UNSICK     = (2 x 181 + 3 x 92 + 6 x 92) / 365            = 1190 / 365
//   SERV_DAYS  = (2 x 181 + 2 x 92 + 1 x 92) / 365            = 638 / 365
//   ANNUALHRS  = (9000 x 181 + 10800 x 92 + 12000 x 92) / 365 = 3726600 / 365 (10209.86 minutes)
//   SERV_HOURS = (2 x 181 + 2 x 92 + 60 x 92) / 365           = 6066 / 365
//   CARRYFWD 8 and CFHRS 1200: the last row's, the individual one.
TEST_F(TDMEntitlementsTest, ListAndSummaryOfAYearTakeEachStretchFromItsSource) {
    // The individual row covers the last quarter. The grade fills the rest: its history version up
    // to the version change, its current version after it.
    addEntitlement(70, stored(1, 10, 2005), stored(31, 12, 2005));
    TClientDataSet* list = dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000),
                                                           d(1, 1, 2005), d(31, 12, 2005));
    struct Expected {
        int code;
        TDateTime start;
        TDateTime end;
        const char* descript;
        double annual;
        double service;
        TDateTime expires;
    };
    // Derived rows carry code -1 and a description naming the year, the months and the grade.
    // Their EXPIRE_DATE is three years after the employment start, when the 3-year step was
    // reached. The individual row has no expiry.
    const Expected rows[] = {
        {-1, d(1, 1, 2005), d(30, 6, 2005), "2005 (1 - 6) derived from Clerk", 20, 2,
         d(15, 5, 2003)},
        {-1, d(1, 7, 2005), d(30, 9, 2005), "2005 (7 - 9) derived from Clerk", 25, 2,
         d(15, 5, 2003)},
        {70, d(1, 10, 2005), d(31, 12, 2005), "Agreement", 30, 1, TDateTime()},
    };
    ASSERT_EQ(list->RecordCount(), 3);
    list->First();
    for (const Expected& row : rows) {
        SCOPED_TRACE(row.descript);
        EXPECT_EQ(field(*list, "EMPYEAR_CODE").AsInteger(), row.code);
        EXPECT_EQ(field(*list, "START_DATE").AsDateTime(), row.start);
        EXPECT_EQ(field(*list, "END_DATE").AsDateTime(), row.end);
        EXPECT_EQ(field(*list, "DESCRIPT").AsString(), QLatin1String(row.descript));
        EXPECT_EQ(field(*list, "ANNUAL").AsFloat(), row.annual);
        EXPECT_EQ(field(*list, "SERV_DAYS").AsFloat(), row.service);
        EXPECT_EQ(field(*list, "EXPIRE_DATE").AsDateTime(), row.expires);
        list->Next();
    }
    dm->Destroy_Dataset(list);

    TClientDataSet* summary =
        dm->Get_Entitlement_Detail_Summary(kEmployee, kGrade, d(15, 5, 2000), d(1, 1, 2005),
                                           d(31, 12, 2005), d(1, 1, 2005), d(31, 12, 2005));
    // The summary collapses the list into one row weighted by days, with no dates. Carry-forward
    // is not weighted but taken from the last row.
    ASSERT_EQ(summary->RecordCount(), 1);
    EXPECT_NEAR(field(*summary, "ANNUAL").AsFloat(), 8680.0 / 365, 1e-9);
    EXPECT_NEAR(field(*summary, "UNSICK").AsFloat(), 1190.0 / 365, 1e-9);
    EXPECT_NEAR(field(*summary, "SERV_DAYS").AsFloat(), 638.0 / 365, 1e-9);
    EXPECT_NEAR(field(*summary, "ANNUALHRS").AsFloat(), 3726600.0 / 365, 1e-6);
    EXPECT_NEAR(field(*summary, "SERV_HOURS").AsFloat(), 6066.0 / 365, 1e-9);
    EXPECT_EQ(field(*summary, "CARRYFWD").AsFloat(), 8);
    EXPECT_EQ(field(*summary, "CFHRS").AsInteger(), 1200);
    EXPECT_TRUE(field(*summary, "EXPIRE_DATE").IsNull());
    EXPECT_TRUE(field(*summary, "START_DATE").IsNull());
    dm->Destroy_Dataset(summary);
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

// Rows read once for several years give each year, and each stretch of one, the list the server's
// own reads give: individual rows across year ends, the grade's change of version, and service
// steps reached on the way.
TEST_F(TDMEntitlementsTest, RowsReadOnceForSeveralYearsGiveEachPeriodTheSameList) {
    // Row 70 crosses a year end and row 71 lies inside one year, so different periods cut them
    // differently.
    addEntitlement(70, stored(1, 10, 2004), stored(28, 2, 2005));
    addEntitlement(71, stored(1, 12, 2006), stored(31, 12, 2006));
    // Turns a list into one line per record, with fields as name=value. It frees the dataset, so
    // each list can be used only once.
    const auto text = [this](TClientDataSet* list) {
        QStringList rows;
        for (list->First(); !list->Eof(); list->Next()) {
            QStringList values;
            for (const auto& column : list->Fields())
                values << column->FieldName() + u'=' + column->AsString();
            rows << values.join(u' ');
        }
        dm->Destroy_Dataset(list);
        return rows.join(u'\n');
    };
    // The read-ahead loads the rows for the whole span once. Each period is listed both through it
    // and through a reader that asks the server every time, and the two texts must match.
    TEntitlementReadAhead readAhead(*dm, d(1, 1, 2002), d(31, 12, 2007));
    TServerEntitlementReads server(*dm);
    const std::pair<TDateTime, TDateTime> periods[] = {
        {d(1, 1, 2002), d(31, 12, 2002)}, {d(1, 1, 2003), d(31, 12, 2003)},
        {d(1, 1, 2004), d(31, 12, 2004)}, {d(1, 1, 2005), d(31, 12, 2005)},
        {d(15, 3, 2005), d(20, 8, 2005)}, {d(1, 1, 2006), d(31, 12, 2006)},
        {d(1, 1, 2007), d(31, 12, 2007)}, {d(1, 6, 2007), d(30, 6, 2007)},
    };
    for (const auto& [from, to] : periods) {
        SCOPED_TRACE(from.toDate().toString(Qt::ISODate).toStdString());
        const QString expected = text(
            dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000), from, to, server));
        // An empty text would let the comparison below pass without testing anything.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(text(dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000), from, to,
                                                       readAhead)),
                  expected);
    }
    // Outside the span, or for another employee, the server is asked.
    EXPECT_EQ(text(dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000), d(1, 1, 2008),
                                                   d(31, 12, 2008), readAhead)),
              text(dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000), d(1, 1, 2008),
                                                   d(31, 12, 2008))));
}

// A stretch of the employment inside a longer leave year counts its share of the full year:
// 20 days over 183 of 366 days give 10.
TEST_F(TDMEntitlementsTest, ASummaryOfPartOfTheYearCountsItsShareOfTheFullYear) {
    db->exec(QStringLiteral("update JOV_GRADES set ANNUAL = 20 where GRADE_CODE = ?"), {kGrade});
    // The first date pair is the stretch and the second the leave year, so the share is taken of
    // the leave year's 366 days.
    TClientDataSet* summary =
        dm->Get_Entitlement_Detail_Summary(kEmployee, kGrade, d(15, 5, 2000), d(2, 7, 2008),
                                           d(31, 12, 2008), d(1, 1, 2008), d(31, 12, 2008));
    EXPECT_NEAR(field(*summary, "ANNUAL").AsFloat(), 10, 1e-12);
    dm->Destroy_Dataset(summary);
}

TEST_F(TDMEntitlementsTest, IndividualRowsCoveringThePeriodNeedNoGrade) {
    // Row 70 covers all of 2005, so that list needs no grade and is cut to the period. No row
    // covers 2007, so the grade is needed there.
    addEntitlement(70, stored(1, 12, 2004), stored(31, 1, 2006));
    constexpr int kNoSuchGrade = 99;
    TClientDataSet* list = dm->Get_Entitlement_Detail_List(kEmployee, kNoSuchGrade, d(15, 5, 2000),
                                                           d(1, 1, 2005), d(31, 12, 2005));
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(field(*list, "START_DATE").AsDateTime(), d(1, 1, 2005));
    EXPECT_EQ(field(*list, "END_DATE").AsDateTime(), d(31, 12, 2005));
    dm->Destroy_Dataset(list);

    // Reaching FAIL means no exception came. The list is freed first so the failed case leaks
    // nothing.
    try {
        list = dm->Get_Entitlement_Detail_List(kEmployee, kNoSuchGrade, d(15, 5, 2000),
                                               d(1, 1, 2007), d(31, 12, 2007));
        dm->Destroy_Dataset(list);
        FAIL() << "no error for a stretch without the grade";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("100030|Get_Entitlement_Detail_Summary - Grade wasn't founded!"));
    }
}

TEST_F(TDMEntitlementsTest, AnOverlappingIndividualRowIsCutAndShownAsAWarning) {
    // Rows 70 and 71 overlap for a month, and 72 lies inside 70. Each overlapping row is cut to
    // start at the first day not yet covered: 71 then starts a month later, and 72 keeps nothing.
    // Each cut raises its own warning naming that day.
    addEntitlement(70, stored(1, 1, 2006), stored(30, 6, 2006));
    addEntitlement(71, stored(1, 6, 2006), stored(31, 12, 2006));
    addEntitlement(72, stored(1, 2, 2006), stored(28, 2, 2006)); // nested in the first
    TClientDataSet* list = dm->Get_Entitlement_Detail_List(kEmployee, kGrade, d(15, 5, 2000),
                                                           d(1, 1, 2006), d(31, 12, 2006));
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(field(*list, "EMPYEAR_CODE").AsInteger(), 70);
    list->Last();
    EXPECT_EQ(field(*list, "EMPYEAR_CODE").AsInteger(), 71);
    EXPECT_EQ(field(*list, "START_DATE").AsDateTime(), d(1, 7, 2006));
    dm->Destroy_Dataset(list);

    ASSERT_EQ(dialogs().asked().size(), 2);
    const QString overlapped =
        QStringLiteral("Get_Entitlement_Detail_List has failed!\r\nAn Individual entitlement for "
                       "the user (2) is overlapped! (01/01/2006-31/12/2006) / %1");
    EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
    // Both are cut at the first day not covered yet; the nested one keeps nothing.
    EXPECT_EQ(dialogs().asked()[0].text, overlapped.arg(QStringLiteral("01/07/2006")));
    EXPECT_EQ(dialogs().asked()[1].text, overlapped.arg(QStringLiteral("01/07/2006")));
}

// The step used has the largest YEARS not above the years of service; below the first step, both
// outputs are 0. The history version has no steps of its own, so even 40 years gives nothing.
TEST_F(TDMEntitlementsTest, TheServiceStepIsTheLargestNotAboveTheYears) {
    struct Case {
        int grade;
        int years;
        int stepYears;
        double leave;
    };
    const Case cases[] = {
        {kGrade, 0, 0, 0},   {kGrade, 2, 0, 0},   {kGrade, 3, 3, 2},    {kGrade, 9, 3, 2},
        {kGrade, 10, 10, 5}, {kGrade, 40, 10, 5}, {kHistory, 40, 0, 0}, // a history version's own
                                                                        // steps, none here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.years);
        // Outputs start at -1, so a call that leaves them unset fails the checks.
        int stepYears = -1;
        double leave = -1;
        dm->Get_Service_days(c.grade, c.years, stepYears, leave);
        EXPECT_EQ(stepYears, c.stepYears);
        EXPECT_EQ(leave, c.leave);
    }
}

// The grades screen holds an unsaved edit of its service years while a balance is worked out.
TEST_F(TDMEntitlementsTest, ReadingServiceStepsLeavesTheSharedServiceYearsAlone) {
    // Leaves an unsaved edit of 7 days on the first step and the cursor on the last row. The
    // summary must count the stored 2 days and leave the pending change, the position and the
    // edited value as they were.
    ASSERT_TRUE(dm->Get_ServiceYears(kGrade));
    TClientDataSet& years = dm->cDS_ServiceYears;
    years.First();
    years.Edit();
    field(years, "SERV_LEAVE").setAsFloat(7);
    years.Post();
    years.Last();

    EXPECT_NEAR(summaryOf(2005, "SERV_DAYS"), 2, 1e-12) << "the stored step counts";
    EXPECT_EQ(years.ChangeCount(), 1);
    EXPECT_EQ(years.RecNo(), 2);
    years.First();
    EXPECT_EQ(field(years, "SERV_LEAVE").AsFloat(), 7);
}

TEST_F(TDMEntitlementsTest, OnlyAChangedEntitlementMakesAHistoryVersion) {
    struct Case {
        const char* name;
        bool showingAllVersions;
        std::function<void(TClientDataSet&)> edit;
        bool history;
    };
    // Only a changed entitlement value makes a version, and only when not all versions are shown.
    // A rename, or setting the value the grade already has, makes none.
    const Case cases[] = {
        {"renamed", false,
         [](TClientDataSet& g) {
             field(g, "DESCRIPT").setAsString(QStringLiteral("Senior Clerk"));
             field(g, "ABBREVIATE").setAsString(QStringLiteral("SCL"));
         },
         false},
        {"given its own value", false, [](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(25); },
         false},
        {"a changed annual leave while all versions show", true,
         [](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(30); }, false},
        {"a changed annual leave", false,
         [](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(30); }, true},
        {"a cleared sick leave", false, [](TClientDataSet& g) { field(g, "UNSICK").Clear(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes any version the previous case made, keeping 61. The count of children is then 1
        // without a new version and 2 with one.
        db->exec(QStringLiteral("delete from JOV_GRADES where PARENT_GRADE_CODE = ? and "
                                "GRADE_CODE <> ?"),
                 {kGrade, kHistory});
        editGrade(c.edit);
        // Half a day is added to the change moment; the start moves to the date alone, as the
        // check below shows.
        EXPECT_TRUE(dm->Save_Grade_History(c.showingAllVersions, d(1, 7, 2026) + 0.5));
        EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_GRADES where "
                                       "PARENT_GRADE_CODE = ?"),
                        {kGrade}),
                  c.history ? 2 : 1);
        EXPECT_EQ(field(dm->cDS_Grades_Detail, "START_DATE").AsDateTime(),
                  c.history ? d(1, 7, 2026) : d(1, 7, 2005));
    }
}

// 2026 has 365 days; the change on 1 July 2026 splits it at 181 days: 25 x 181/365 + 30 x 184/365.
TEST_F(TDMEntitlementsTest, AHistoryVersionEndsTheDayBeforeTheChangeAndKeepsTheSteps) {
    editGrade([](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(30); });
    ASSERT_TRUE(dm->Save_Grade_History(false, d(1, 7, 2026) + 0.5));
    // Returns 0 when the grade's own edit is saved; the refused save in the next test returns
    // more.
    ASSERT_EQ(dm->Audit_ApplyUpdates(&dm->cDS_Grades_Detail, 0, QStringLiteral("Grade")), 0);

    const int version = 5; // the generator's next key
    // The new version keeps the grade's old start and its 25 days and ends the day before the
    // change. The grade itself now starts on the change with 30.
    EXPECT_EQ(db->value(QStringLiteral("select PARENT_GRADE_CODE || ' ' || START_DATE || ' ' || "
                                       "END_DATE || ' ' || ANNUAL from JOV_GRADES where "
                                       "GRADE_CODE = ?"),
                        {version})
                  .toString(),
              QStringLiteral("60 2005-07-01 00:00:00.000 2026-06-30 00:00:00.000 25.0"));
    EXPECT_EQ(db->value(QStringLiteral("select START_DATE || ' ' || ANNUAL from JOV_GRADES where "
                                       "GRADE_CODE = ?"),
                        {kGrade})
                  .toString(),
              QStringLiteral("2026-07-01 00:00:00.000 30.0"));
    // The steps are copied to the new version as stored, while the grade keeps its own two.
    EXPECT_EQ(db->value(QStringLiteral("select group_concat(YEARS || ':' || SERV_LEAVE, ' ') from "
                                       "(select YEARS, SERV_LEAVE from JOV_GRDSERV where "
                                       "GRADE_CODE = ? order by YEARS)"),
                        {version})
                  .toString(),
              QStringLiteral("3:2.0 10:5.0"));
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from JOV_GRDSERV where GRADE_CODE = ?"), {kGrade}), 2)
        << "the grade keeps its own";
    EXPECT_GT(newAuditRows(QStringLiteral(" added grades history")), 0);
    EXPECT_GT(newAuditRows(QStringLiteral("copy service year")), 0);

    EXPECT_NEAR(summaryOf(2026, "ANNUAL"), 25.0 * 181 / 365 + 30.0 * 184 / 365, 1e-9);
}

// The screen's save of the grade itself is refused after the history version was stored: the
// grade still starts in 2005 with 25 days, and the history version covers the same days up to the
// change. 2026 must count 25 days, not the 25 x 181/365 more of both versions together.
TEST_F(TDMEntitlementsTest, ARefusedSaveOfTheGradeAfterItsHistoryCountsNoDayTwice) {
    editGrade([](TClientDataSet& g) {
        field(g, "ANNUAL").setAsFloat(30);
        field(g, "DAYS_SYSTEM").Clear(); // the server refuses a null here
    });
    // The history version is stored before the grade's save is refused, so two children exist
    // while the grade row itself keeps its old start and value.
    ASSERT_TRUE(dm->Save_Grade_History(false, d(1, 7, 2026) + 0.5));
    EXPECT_GT(dm->Audit_ApplyUpdates(&dm->cDS_Grades_Detail, 0, QStringLiteral("Grade")), 0);
    ASSERT_EQ(count(QStringLiteral("select count(*) from JOV_GRADES where PARENT_GRADE_CODE = ?"),
                    {kGrade}),
              2);
    EXPECT_NEAR(summaryOf(2026, "ANNUAL"), 25, 1e-9);
}

TEST_F(TDMEntitlementsTest, AHistoryVersionWithoutAKeyIsNotStoredAndTheEditStaysPending) {
    // Without the generator row no key can be drawn. Save_Grade_History then returns false, stores
    // nothing and leaves the screen's edit pending.
    db->exec(QStringLiteral("delete from SysGenerators where GeneratorName = "
                            "'JOV_GRADES_G_NEW_REC'"));
    editGrade([](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(30); });
    EXPECT_FALSE(dm->Save_Grade_History(false, d(1, 7, 2026) + 0.5));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOV_GRADES where PARENT_GRADE_CODE = ?"),
                    {kGrade}),
              1);
    EXPECT_EQ(field(dm->cDS_Grades_Detail, "START_DATE").AsDateTime(), d(1, 7, 2005))
        << "no start without a history version before it";
    EXPECT_EQ(field(dm->cDS_Grades_Detail, "ANNUAL").AsFloat(), 30);
    EXPECT_EQ(dm->cDS_Grades_Detail.ChangeCount(), 1);
}

// The grades screen posts its service-year edits, then runs the history, then saves those edits.
TEST_F(TDMEntitlementsTest, AHistoryVersionCopiesTheStoredStepsAndKeepsTheScreensEdits) {
    ASSERT_TRUE(dm->Get_ServiceYears(kGrade));
    dm->cDS_ServiceYears.First();
    dm->cDS_ServiceYears.Edit();
    field(dm->cDS_ServiceYears, "SERV_LEAVE").setAsFloat(3);
    dm->cDS_ServiceYears.Post();
    editGrade([](TClientDataSet& g) { field(g, "ANNUAL").setAsFloat(30); });
    // The new version copies the stored 2 days, not the pending 3. Applying the service years
    // afterwards gives the grade its 3.
    ASSERT_TRUE(dm->Save_Grade_History(false, d(1, 7, 2026)));
    ASSERT_EQ(dm->Audit_ApplyUpdates(&dm->cDS_ServiceYears, 0, QStringLiteral("Service Years")), 0);

    EXPECT_EQ(count(QStringLiteral("select SERV_LEAVE from JOV_GRDSERV where GRADE_CODE = ? and "
                                   "YEARS = 3"),
                    {kGrade}),
              3);
    // Key 5 is the new version, the generator's next key as in the test above.
    EXPECT_EQ(count(QStringLiteral("select SERV_LEAVE from JOV_GRDSERV where GRADE_CODE = 5 and "
                                   "YEARS = 3")),
              2)
        << "the history version has the steps as they were";
}

// A grade change freezes the old grade's values into a new individual row. The row runs from the
// period start, or from after the last individual row, to the day before the change. An individual
// row running over the change stops the save with a warning. With a single day left, no row is
// made and false is returned without a dialog.
TEST_F(TDMEntitlementsTest, AGradeChangeFreezesTheOldGradeUpToTheDayBefore) {
    struct Case {
        const char* name;
        QList<std::pair<QString, QString>> individual;
        TDateTime from;
        TDateTime change;
        bool saved;
        QString frozen; // start and end of the new row; empty: none
        QString warning;
    };
    const Case cases[] = {
        {"no individual row",
         {},
         d(1, 1, 2026),
         d(1, 7, 2026),
         true,
         QStringLiteral("2026-01-01 00:00:00.000 2026-06-30 00:00:00.000"),
         {}},
        {"after an individual row",
         {{stored(1, 1, 2026), stored(31, 3, 2026)}},
         d(1, 1, 2026),
         d(1, 7, 2026),
         true,
         QStringLiteral("2026-04-01 00:00:00.000 2026-06-30 00:00:00.000"),
         {}},
        {"an individual row running over the change",
         {{stored(1, 1, 2026), stored(31, 12, 2026)}},
         d(1, 1, 2026),
         d(1, 7, 2026),
         false,
         {},
         QStringLiteral("Employee has got an individual entitlement for period (01/01/2026 - "
                        "31/12/2026).\r\nA new grade entitlement will take an effect after "
                        "31/12/2026.")},
        {"a single day left", {}, d(30, 6, 2026), d(1, 7, 2026), false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no individual rows and no dialogs. Added rows take codes from 70,
        // so the frozen row is found as the one below 70.
        db->exec(QStringLiteral("delete from JOV_EMPYEAR where EMP_HID = ?"), {kEmployee});
        dialogs().clear();
        int code = 70;
        for (const auto& [start, end] : c.individual)
            addEntitlement(code++, start, end);
        EXPECT_EQ(dm->Safe_Save_Grade_Employee(kEmployee, kGrade, c.from, c.change), c.saved);
        const QString frozen =
            db->value(QStringLiteral("select START_DATE || ' ' || END_DATE || ' ' || DESCRIPT || "
                                     "' ' || ANNUAL || ' ' || CARRYFWD || ' ' || ANNUALHRS from "
                                     "JOV_EMPYEAR where EMP_HID = ? and EMPYEAR_CODE < 70"),
                      {kEmployee})
                .toString();
        // The frozen row holds the grade's current values: Clerk, 25 days, 5 carried forward and
        // 10800 minutes.
        EXPECT_EQ(frozen, c.frozen.isEmpty() ? QString() : c.frozen + " Clerk 25.0 5.0 10800");
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(dialogs().asked().isEmpty());
        } else {
            ASSERT_EQ(dialogs().asked().size(), 1);
            EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
            EXPECT_EQ(dialogs().asked()[0].text, c.warning);
        }
    }
    // Checked once after all cases: at least one grade-change audit row exists.
    EXPECT_GT(newAuditRows(QStringLiteral(" Changed grade = new entitlement")), 0);
}
