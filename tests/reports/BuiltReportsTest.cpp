/*
 * Exercises the reports the reports screen builds in code: the planning report, with one column
 * per week from TPlanningWeeks, and the time-taken report, with one column per numbered absence
 * type. It also covers the monthly calendar and its rules. BuiltReports adds planningRows, which
 * fills dm->cDS_Report with a small planning result so a built report can be driven without the
 * feeder. Tests either call the screen's build methods and the detail band's before-print handler
 * directly, or preview whole pages through run. The monthly calendar's day lines, keys, rows and
 * filter text are checked as plain functions.
 */
#include "CatalogueFixture.h"
#include "ReportFixture.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "datamodule/TPlanningWeeks.h"
#include "framework/settings/zrGlobals.h"
#include "platform/report/TppGraphic.h"
#include "platform/report/TppReport.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/ListLookupCombo.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace JOV_frmReportsRules;

namespace {

// Adds a helper that replaces the report dataset's contents for the planning tests.
class BuiltReports : public CatalogueTest {
protected:
    // Report rows of the planning grid: name, days system and the weeks' values.
    void planningRows(int weeks, std::initializer_list<std::pair<const char*, double>> rows) {
        // Name fields and the days-system flag, followed by one float column per week, named by
        // TPlanningWeeks and in week order.
        QList<TFieldDef> defs = {
            {"FirstName", ftString, 20}, {"Surname", ftString, 20}, {"DAYS_SYSTEM", ftString, 1}};
        for (int w = 1; w <= weeks; ++w)
            defs.append({TPlanningWeeks::ColumnName(w), ftFloat});
        dm->cDS_Report.Close();
        dm->cDS_Report.setData(TDataPacket(defs));
        // Each pair becomes one row. The first value is the days-system flag, and the second goes
        // into the last week's column only, so all earlier weeks stay empty.
        for (const auto& [system, value] : rows) {
            dm->cDS_Report.Append();
            dm->cDS_Report.FieldByName("FirstName")->setAsString("Ann");
            dm->cDS_Report.FieldByName("DAYS_SYSTEM")->setAsString(QLatin1String(system));
            dm->cDS_Report.FieldByName(TPlanningWeeks::ColumnName(weeks))->setAsFloat(value);
            dm->cDS_Report.Post();
        }
        // Back to the first row, which is where the detail handler reads its values.
        dm->cDS_Report.First();
    }
};

} // namespace

// In a year starting on a Wednesday, week 1 runs Wednesday to Sunday and week 2 starts five days
// later, on the 6th. Counting the following Monday-based weeks to the end makes 53. The built
// report must have exactly 53 week columns, each bound to a field the feeder created.
TEST_F(BuiltReports, PlanningFromAWednesdayFirstOfAprilHasTheFeedersFiftyThreeWeeks) {
    const TDateTime start = TDateTime::encodeDate(2026, 4, 1); // a Wednesday
    const TDateTime end = TDateTime::encodeDate(2027, 3, 31);
    const TPlanningWeeks weeks(start, end);
    ASSERT_EQ(weeks.Count(), 53);
    // Fills cDS_Report the way the screen does, so each column's DataField can be checked against
    // the dataset.
    dm->Report_Weekly_Absences(-1, -1, start, end, screen->TodayDate, QString());
    TppReport* r = screen->BuildPlanningReport(&screen->ppPipeLine, weeks.Count(), start, end,
                                               QStringLiteral("JOV_DEPTHEAD.DEPT_DESC"));
    // Every built column reads a column the feeder filled, in the same order.
    for (int w = 1; w <= 53; ++w) {
        const QString column = TPlanningWeeks::ColumnName(w);
        TppDBText* text = TGlobals::FindReportDBText(*r, "ppDB_PL_REP_" + column);
        ASSERT_NE(text, nullptr) << w;
        EXPECT_NE(dm->cDS_Report.FindField(text->DataField), nullptr) << w;
    }
    EXPECT_EQ(TGlobals::FindReportDBText(*r, "ppDB_PL_REP_WEEK54"), nullptr);
    // The first column is headed by the year's own first day, the next by a Monday.
    EXPECT_EQ(r->FindComponent<TppLabel>("lblDay01")->Caption, "01");
    EXPECT_EQ(r->FindComponent<TppLabel>("lblDay02")->Caption, "06");
    EXPECT_EQ(r->FindComponent<TppLabel>("lblMonth01")->Caption, "Apr 2026");
    EXPECT_EQ(r->FindComponent<TppLabel>("lblMonth06")->Caption, "May 2026");
    EXPECT_EQ(r->FindComponent<TppLabel>("lblMonth02"), nullptr);
    // The landscape page's long side shares out the columns, at most 0.2 in each.
    const double w = TGlobals::FindReportDBText(*r, "ppDB_PL_REP_WEEK01")->Width + 0.02;
    EXPECT_NEAR(w, (11.69 - 2) / 53, 0.001);
}

// For each row, the detail handler shows either a shaded box or the number for each week, week 53
// included. The last week's shading must end at the closing line.
TEST_F(BuiltReports, ThePlanningDetailTogglesEveryWeekTheFiftyThirdToo) {
    planningRows(53, {{"F", 1.5}, {"T", 2}});
    const TDateTime start = TDateTime::encodeDate(2026, 4, 1);
    TppReport* r = screen->BuildPlanningReport(&screen->ppPipeLine, 53, start,
                                               TDateTime::encodeDate(2027, 3, 31), QString());
    TppShape* shade = TGlobals::FindReportShape(*r, "ppSHAPE_WEEK53");
    TppDBText* text = TGlobals::FindReportDBText(*r, "ppDB_PL_REP_WEEK53");
    TppShape* empty = TGlobals::FindReportShape(*r, "ppSHAPE_WEEK01");
    // The first row has flag F and 1.5 in week 53, so that week's shade shows and its number stays
    // hidden. Week 1 is empty, so it is not shaded.
    screen->PlanningDetailBeforePrint(*r->DetailBand());
    EXPECT_TRUE(shade->Visible); // an hours employee's planned week is shaded
    EXPECT_FALSE(empty->Visible);
    EXPECT_FALSE(text->Visible);
    // The second row has flag T, so it prints its number and hides the shade.
    dm->cDS_Report.Next();
    screen->PlanningDetailBeforePrint(*r->DetailBand());
    EXPECT_FALSE(shade->Visible); // a days employee prints the number instead
    EXPECT_TRUE(text->Visible);
    // The last week's shading reaches the closing line, as every other week's reaches the next.
    double closing = 0;
    // The closing line is the rightmost line in the detail band.
    for (TppComponent* c : r->DetailBand()->Components())
        if (dynamic_cast<TppLine*>(c))
            closing = std::max(closing, c->Left);
    EXPECT_NEAR(shade->Left + shade->Width, closing, 0.001);
    TppShape* before = TGlobals::FindReportShape(*r, "ppSHAPE_WEEK52");
    // Week 52's shading reaches at least to where week 53's begins, so no gap shows between them.
    EXPECT_GE(before->Left + before->Width, shade->Left);
}

// Both built reports preview the demo data. The planning report is freed once its run ends, and
// the hours form of time taken prints at least one type total as a time with a colon.
TEST_F(BuiltReports, PlanningAndTimeTakenPreviewTheDemoData) {
    const TppPageListDevice planning = run("TS_Planning_Report", true, "PlanningReport");
    EXPECT_EQ(textsOf(planning, "lblTitle").value(0), "Planning Report");
    EXPECT_EQ(screen->PlanningReport, nullptr); // freed when its run ends
    const TppPageListDevice days = run("TS_Time_Taken", true, "TimeTakenReport_Days");
    EXPECT_EQ(textsOf(days, "lblTitle").value(0), "Time Taken");
    const TppPageListDevice hours = run("TS_Time_Taken", false, "TimeTakenReport_Hours");
    bool anyHours = false;
    for (const TppPage& p : hours.Pages())
        for (const TppDrawCommand& c : p.Commands)
            if (c.userName.startsWith("sumType_"))
                anyHours = anyHours || p.TextOf(c, hours.PageCount()).contains(':');
    EXPECT_TRUE(anyHours);
}

// With a department holding a single absence, its employee number and dates each print exactly
// once.
TEST_F(BuiltReports, TimeTakenForADepartmentOfOneAbsencePrintsItsNumberAndDates) {
    const TppPageListDevice pages =
        run("TS_Time_Taken", true, "TimeTakenReport_Sales", [](TJOV_frmReports::TReportPage& p) {
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is emitted by hand to run the page's handler.
            const int sales = p.department->findText("Sales");
            ASSERT_GE(sales, 0);
            p.department->setCurrentIndex(sales);
            emit p.department->activated(sales);
        });
    // Niamh O'Connor's one absence: its first line is its last, in both passes.
    EXPECT_EQ(textsOf(pages, "txtEMP_NUM"), QStringList{"0007"}) << qPrintable(pages.Dump());
    EXPECT_EQ(textsOf(pages, "txtSTART_DATE"), QStringList{"30/03/2026"});
    EXPECT_EQ(textsOf(pages, "txtEND_DATE"), QStringList{"03/04/2026"});
}

// Only fields with numeric names become type columns, labelled from their display labels in field
// order, so X1 gets none. Two rows for the same employee print the name only once and total 1 + 2
// = 3.
TEST_F(BuiltReports, TimeTakenHasAColumnPerNumberedTypeAndPrintsANameOncePerEmployee) {
    TClientDataSet& ds = dm->cDS_Report;
    ds.Close();
    ds.setData(TDataPacket({{"EMP_HID", ftInteger},
                            {"EMP_NUM", ftString, 10},
                            {"FirstName", ftString, 20},
                            {"Surname", ftString, 20},
                            {"7", ftFloat},
                            {"X1", ftFloat},
                            {"3", ftFloat}}));
    ds.FieldByName("7")->setDisplayLabel("Sick");
    ds.FieldByName("3")->setDisplayLabel("Annual");
    for (int i = 0; i < 2; ++i) {
        ds.Append();
        ds.FieldByName("EMP_HID")->setAsInteger(1);
        ds.FieldByName("FirstName")->setAsString("Ann");
        ds.FieldByName("Surname")->setAsString("Lee");
        ds.FieldByName("7")->setAsFloat(1 + i);
        ds.Post();
    }
    TppReport* r = screen->BuildTimeTakenReport(&screen->ppPipeLine, ds, false);
    auto* sick = r->FindComponent<TppLabel>("lblType_7");
    auto* annual = r->FindComponent<TppLabel>("lblType_3");
    ASSERT_TRUE(sick && annual);
    EXPECT_EQ(sick->Caption, "Sick");
    EXPECT_LT(sick->Left, annual->Left); // in field order
    EXPECT_EQ(r->FindComponent<TppLabel>("lblType_X1"), nullptr);
    TppPageListDevice pages;
    r->PrintToDevice(pages); // two passes: the second starts with the name again
    EXPECT_EQ(textsOf(pages, "varTimeTakenName"), QStringList({"Ann Lee", ""}));
    EXPECT_EQ(textsOf(pages, "sumType_7"), QStringList{"3"});

    // A dataset holding only an employee id and a first name, with no type columns, must still
    // print a single page.
    ds.Close();
    ds.setData(TDataPacket({{"EMP_HID", ftInteger}, {"FirstName", ftString, 20}}));
    ds.Append();
    ds.FieldByName("EMP_HID")->setAsInteger(1);
    ds.Post();
    TppPageListDevice bare;
    EXPECT_TRUE(screen->BuildTimeTakenReport(&screen->ppPipeLine, ds, true)->PrintToDevice(bare));
    EXPECT_EQ(bare.Pages().size(), 1);
}

namespace {

// An absence in month 7 of the test year by default, for the given first name with surname Smith
// and fixed type and period abbreviations. periodCode is left at its default.
TMonthlyAbsence absence(const char* first, int fromDay, int toDay, int month = 7) {
    TMonthlyAbsence a;
    a.firstName = QLatin1String(first);
    a.surname = QStringLiteral("Smith");
    a.start = TDateTime::encodeDate(2026, month, fromDay);
    a.end = TDateTime::encodeDate(2026, month, toDay);
    a.typeAbbreviation = QStringLiteral("AL");
    a.periodAbbreviation = QStringLiteral("AM");
    return a;
}

} // namespace

// A day holds twelve lines. Twelve people fit, but a thirteenth turns the list into eleven names
// followed by the overflow marker.
TEST(MonthlyCalendarRules, ADayShowsTwelveNamesOrElevenAndTheOverflowSign) {
    const TDateTime first = TDateTime::encodeDate(2026, 7, 1);
    const TDateTime last = TDateTime::encodeDate(2026, 7, 31);
    QList<TMonthlyAbsence> staff;
    for (int i = 0; i < 12; ++i)
        staff << absence(qPrintable(QStringLiteral("N%1").arg(i)), 15, 15);
    // With weekends included and abbreviations off, each line is the bare full name.
    auto lines = MonthlyDayLines(staff, first, last, true, false);
    EXPECT_EQ(lines["20260715"].size(), 12);
    EXPECT_EQ(lines["20260715"].last(), "N11 Smith");
    staff << absence("N12", 15, 15);
    lines = MonthlyDayLines(staff, first, last, true, false);
    ASSERT_EQ(lines["20260715"].size(), 12);
    EXPECT_EQ(lines["20260715"][10], "N10 Smith");
    EXPECT_EQ(lines["20260715"][11], "#MORE#");
}

// Weekends are off and abbreviations on here. The full name is cut to 20 characters before the
// type abbreviation is added, so the 27-character long name keeps its first 20. periodCode 2 also
// adds the period abbreviation. Absences are clipped to the month, so only days 1, 3, 6, 30 and 31
// get lines.
TEST(MonthlyCalendarRules, NamesAbbreviationsWeekendsAndTheMonthsEdges) {
    const TDateTime first = TDateTime::encodeDate(2026, 7, 1);
    const TDateTime last = TDateTime::encodeDate(2026, 7, 31);
    TMonthlyAbsence longName = absence("Bartholomew-Alexander", 3, 6); // Friday to Monday
    TMonthlyAbsence halfDay = absence("Ann", 1, 1);
    halfDay.periodCode = 2;
    TMonthlyAbsence crossing = absence("Cy", 29, 30, 6); // June only
    TMonthlyAbsence intoAugust = absence("Di", 30, 31);
    intoAugust.end = TDateTime::encodeDate(2026, 8, 4);
    const auto lines =
        MonthlyDayLines({longName, halfDay, crossing, intoAugust}, first, last, false, true);
    EXPECT_EQ(lines.at("20260703"), QStringList{"Bartholomew-Alexande(AL)"});
    EXPECT_EQ(lines.count("20260704"), 0u); // Saturday, weekends left out
    EXPECT_EQ(lines.count("20260705"), 0u);
    EXPECT_EQ(lines.at("20260706").size(), 1);
    EXPECT_EQ(lines.at("20260701"), QStringList{"Ann Smith(AL,AM)"});
    EXPECT_EQ(lines.at("20260731"), QStringList{"Di Smith(AL)"});
    EXPECT_EQ(lines.count("20260801"), 0u);
    EXPECT_EQ(lines.size(), 5u); // 1, 3, 6, 30, 31
}

// DateKey and DateFromKey convert between a day and its yyyymmdd key, and MondayDayOfWeek numbers
// the days from Monday 1 to Sunday 7.
TEST(MonthlyCalendarRules, KeysWeekdaysRowsAndTheFilterText) {
    const TDateTime day = TDateTime::encodeDate(2026, 2, 9);
    EXPECT_EQ(DateKey(day), "20260209");
    EXPECT_EQ(DateFromKey("20260209"), day);
    EXPECT_EQ(MondayDayOfWeek(day), 1);
    EXPECT_EQ(MondayDayOfWeek(TDateTime::encodeDate(2026, 2, 15)), 7);
    struct Row {
        int year, month, day, row;
    };
    // CalendarRow counts rows from the month's first day and starts a new row each Monday.
    // Example: a month starting on a Sunday has that day alone in row 0, so its 31st falls in row
    // 5, the sixth row.
    const Row rows[] = {
        {2026, 6, 1, 0},  // a month starting on a Monday
        {2026, 6, 30, 4}, // five rows
        {2026, 3, 1, 0},  // starting on a Sunday
        {2026, 3, 2, 1},  // its first Monday is the second row
        {2026, 3, 31, 5}, // six rows
    };
    for (const Row& r : rows)
        EXPECT_EQ(CalendarRow(TDateTime::encodeDate(r.year, r.month, 1),
                              TDateTime::encodeDate(r.year, r.month, r.day)),
                  r.row)
            << r.month << "/" << r.day;
    struct Filter {
        const char* department;
        const char* grade;
        const char* text;
        QStringList lines;
    };
    // MonthlyFilterText quotes each non-empty part and joins the parts with commas.
    // MonthlyFilterLines takes the text back apart, keeping commas that sit inside quotes. An
    // empty text gives no lines.
    const Filter filters[] = {
        {"Nursing, Ward 3",
         "",
         "\"Department is : Nursing, Ward 3\"",
         {"Department is : Nursing, Ward 3"}},
        {"", "Clerk", "\"Grade is : Clerk\"", {"Grade is : Clerk"}},
        {"Stores",
         "Clerk",
         "\"Department is : Stores\",\"Grade is : Clerk\"",
         {"Department is : Stores", "Grade is : Clerk"}},
        {"", "", "", {}},
    };
    for (const Filter& f : filters) {
        const QString text = MonthlyFilterText(f.department, f.grade);
        EXPECT_EQ(text, f.text);
        EXPECT_EQ(MonthlyFilterLines(text), f.lines);
    }
}

// A six-row month with weekends off must still print its last row, and show a holiday with no
// location in its day's memo, all on one page. It must also set the print job's document name.
TEST_F(BuiltReports, TheMonthlyCalendarPrintsEveryRowOfASixRowMonthAndItsHolidays) {
    // A holiday with a NULL location, inserted before the run so the calendar's query picks it up.
    db->exec("insert into JOV_HOLIDAY (HOL_CODE, HOL_DESC, HOL_DATE, LOC_CODE) "
             "values (9001, 'St Patrick''s Day', '2026-03-17 00:00:00.000', NULL)");
    const TppPageListDevice pages =
        run("TS_Monthly_Absences", true, "MonthlyReport", [](TJOV_frmReports::TReportPage& p) {
            p.month->setText("March 2026");
            p.includeWeekends->setChecked(false);
        });
    ASSERT_EQ(pages.Pages().size(), 1);
    EXPECT_EQ(textsOf(pages, "lblTitle"), QStringList{"Monthly Absences Report: March 2026"});
    EXPECT_EQ(textsOf(pages, "lblDayNo31").size(), 1); // the sixth row is on the page
    EXPECT_EQ(textsOf(pages, "lnRow6").size(), 1);
    EXPECT_EQ(textsOf(pages, "memHoliday17"), QStringList{"St Patrick's Day"});
    EXPECT_EQ(screen->MonthlyReport->PrinterSetup.DocumentName,
              "Monthly Absence Sheet for March 2026");
}
