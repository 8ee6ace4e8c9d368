/*
 * Tests the free functions of JOV_frmReportsRules on hand-built inputs, without a screen. They
 * cover the sort sequence's ORDER BY text, sort criterion and break field, and how empty or "All"
 * choices become -1 or 0. They also cover the leaver test against today's time, the hours-text
 * formatting, the rows check on a data source, and ApplyGrouping on bare designs. Most tests run a
 * table of cases through the functions.
 */
#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"
#include "platform/report/TppGroup.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppText.h"
#include "reports/JOV_frmReports_Rules.h"

#include <gtest/gtest.h>

using namespace JOV_frmReportsRules;

TEST(ReportsRules, TheSequenceGivesAFixedOrderItsSortCriterionAndBreakField) {
    struct Case {
        int index;
        const char* order;
        const char* criterion;
        const char* breakField;
    };
    const char* byDept = "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.EMP_NUM";
    // Indexes 6 and -1 lie outside the sequence and expect the same order as index 0.
    for (const Case& c :
         {Case{0, byDept, "2", "DEPT_DESC"},
          {1, "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME", "2",
           "DEPT_DESC"},
          {2, "JOV_DEPTHEAD.DEPT_DESC,JOV_EMPLOYEE.START_DATE,JOV_EMPLOYEE.EMP_NUM", "2",
           "DEPT_DESC"},
          {3, "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.EMP_NUM", "1", "DESCRIPT"},
          {4, "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.SURNAME,JOV_EMPLOYEE.FIRSTNAME", "1", "DESCRIPT"},
          {5, "JOV_GRADES.DESCRIPT,JOV_EMPLOYEE.START_DATE,JOV_EMPLOYEE.EMP_NUM", "1", "DESCRIPT"},
          {6, byDept, "2", "DEPT_DESC"},
          {-1, byDept, "2", "DEPT_DESC"}}) {
        const QString order = OrderByText(c.index);
        EXPECT_EQ(order, c.order) << c.index;
        const QStringList entries = OrderByEntries();
        // Follows the same fallback: outside the entries' range, the first entry's text is used.
        const QString text =
            c.index >= 0 && c.index < entries.size() ? entries[c.index] : entries[0];
        EXPECT_EQ(SortCriteria(text), c.criterion) << c.index;
        EXPECT_EQ(BreakField(order), c.breakField) << c.index;
    }
    // SortCriteria goes by the entry's text: "grade / x" gives "1", like the grade orders, and
    // "Grad" gives "2".
    EXPECT_EQ(SortCriteria("grade / x"), "1");
    EXPECT_EQ(SortCriteria("Grad"), "2");
}

TEST(ReportsRules, ALookupLeftEmptyOrAllMeansEveryCode) {
    struct Case {
        bool empty;
        bool all;
        Variant code;
        int expected;
    };
    // Either flag gives -1; only a chosen, non-null code comes back as it is, and a null code
    // gives -1 even when neither flag is set.
    for (const Case& c : {Case{true, false, 7, -1},
                          {true, true, 7, -1},
                          {false, true, 7, -1},
                          {false, false, 7, 7},
                          {false, false, Variant::null(), -1}})
        EXPECT_EQ(CodeOrAll(c.empty, c.all, c.code), c.expected) << c.empty << c.all;
}

TEST(ReportsRules, AnEmployeeOrConsultantLeftUnchosenOrAllIsZero) {
    EXPECT_EQ(IdOrAll(true, Variant(7)), 0); // "All NCHD", whatever the drop-down shows
    EXPECT_EQ(IdOrAll(false, Variant(7)), 7);
    EXPECT_EQ(IdOrAll(false, Variant::null()), 0);
}

TEST(ReportsRules, LeaversAreThoseWhoseEndDateIsBeforeTodayAtItsTime) {
    // Today is 10:30 on 16 December, 10.5/24 of a day past midnight. An end date of the 16th at
    // midnight is already past, so that employee is a leaver, while the 17th is not.
    const TDateTime today = TDateTime::encodeDate(2026, 12, 16) + 10.5 / 24;
    struct Case {
        Variant end;
        bool leaver;
        bool listedWithout;
    };
    // With leavers excluded, only a null end date is listed, even when the end date is still
    // ahead; with them included, every case is listed.
    for (const Case& c : {Case{Variant::null(), false, true},
                          {TDateTime::encodeDate(2026, 12, 15), true, false},
                          {TDateTime::encodeDate(2026, 12, 16), true, false},
                          {TDateTime::encodeDate(2026, 12, 17), false, false}}) {
        EXPECT_EQ(IsLeaver(c.end, today), c.leaver) << c.end.debugText().toStdString();
        EXPECT_EQ(IsListed(c.end, false), c.listedWithout);
        EXPECT_TRUE(IsListed(c.end, true));
    }
}

TEST(ReportsRules, HoursTextsPassMinutesAsHoursOnlyInHoursMode) {
    struct Case {
        const char* text;
        bool days;
        const char* zero;
        const char* null;
    };
    // In days mode the text passes unchanged. In hours mode minutes become hh:mm: 90 gives 01:30,
    // and 3185 gives 53:05, since 53 × 60 + 5 = 3185. Empty text gives "00:00" in the blank-zero
    // form and "" in the blank-null form.
    for (const Case& c : {Case{"", true, "", ""},
                          {"2.50", true, "2.50", "2.50"},
                          {"", false, "00:00", ""},
                          {"90", false, "01:30", "01:30"},
                          {"3185", false, "53:05", "53:05"}}) {
        EXPECT_EQ(HoursTextBlankZero(c.text, c.days), c.zero) << c.text << c.days;
        EXPECT_EQ(HoursTextBlankNull(c.text, c.days), c.null) << c.text << c.days;
    }
}

TEST(ReportsRules, OnlyAnOpenDatasetWithRowsRuns) {
    // A null source, a source with no dataset, a closed dataset and an empty one all count as
    // having no rows.
    EXPECT_FALSE(HasRows(nullptr));
    TDataSource source(nullptr, "ds", nullptr);
    EXPECT_FALSE(HasRows(&source));
    TClientDataSet ds;
    source.setDataSet(&ds);
    EXPECT_FALSE(HasRows(&source)); // closed
    ds.setData(TDataPacket({{"EMP_HID", ftInteger}}));
    EXPECT_FALSE(HasRows(&source)); // empty
    ds.Append();
    ds.FieldByName("EMP_HID")->setAsInteger(1);
    ds.Post();
    EXPECT_TRUE(HasRows(&source));
    // Disabling the source turns the answer back to false, even though the dataset still has its
    // row.
    source.setEnabled(false);
    EXPECT_FALSE(HasRows(&source));
}

TEST(ReportsRules, GroupingSetsTheHiddenSortTextOrTheEmployeeListsVariable) {
    TppReport design;
    // A DBText named VARSORTCRITERIA gets the break field as its DataField and the criterion as
    // its Caption; index 3 gives DESCRIPT and "1".
    auto* hidden = design.HeaderBand()->Make<TppDBText>();
    hidden->UserName = "VARSORTCRITERIA";
    EXPECT_TRUE(ApplyGrouping(design, OrderByText(3), "Grade / Employee Number"));
    EXPECT_EQ(hidden->DataField, "DESCRIPT");
    EXPECT_EQ(hidden->Caption, "1");

    TppReport list;
    auto* variable = list.HeaderBand()->Make<TppVariable>();
    // Here the name is a TppVariable spelled VarSortCriteria, and only its Caption is checked.
    variable->UserName = "VarSortCriteria";
    EXPECT_TRUE(ApplyGrouping(list, OrderByText(0), "Department / Employee Number"));
    EXPECT_EQ(variable->Caption, "2");

    TppReport none;
    // A design with neither component makes ApplyGrouping return false.
    EXPECT_FALSE(ApplyGrouping(none, OrderByText(0), "x"));
}
