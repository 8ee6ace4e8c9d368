/*
 * Drives the reports screen through the CatalogueTest fixture's run helper and checks what the
 * stored report designs print. run takes a page, the choice between the days and hours forms and a
 * picture name, and can take a callback that sets the page's controls before printing. It returns
 * the printed pages as a TppPageListDevice, from which textsOf pulls the texts drawn for one
 * component. Other tests measure drawn boxes and captions with TppTextMetrics, print the same
 * design to PDF, or call the rules in JOV_frmReportsRules, such as DateRangeText, directly.
 */
#include "CatalogueFixture.h"
#include "ReportFixture.h"
#include "Screenshot.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "platform/report/TppPdfDevice.h"
#include "platform/report/TppReport.h"
#include "platform/report/TppSubReport.h"
#include "platform/report/TppText.h"
#include "platform/report/TppTextMetrics.h"
#include "platform/report/preview/TppPrintPreview.h"
#include "platform/report/preview/TppViewer.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/Grid.h"
#include "reports/JOV_frmReports_Rules.h"
#include "reports/JOV_frmReports_Unit.h"
#include "reports/zrReportPreview_Plugin.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace JOV_frmReportsRules;

namespace {

// Text dump of every page, streamed into failure messages.
QString dump(const TppPageListDevice& pages) {
    return pages.Dump();
}

} // namespace

// Each case opens its page, prints through run and checks the first text of a component that shows
// the report's own data. It then prints the same design to PDF and checks that the page counts
// match.
TEST_F(CatalogueTest, EveryStoredAbsenceDesignPrintsItsDataToThePreviewAndToPdf) {
    // page names the screen's tab and design the stored design. days picks the days form over
    // hours, and picture is passed to run and also names the PDF file.
    struct Case {
        const char* page;
        const char* design;
        bool days;
        const char* picture;
        // A component whose first text shows the report's own data.
        const char* component;
        const char* firstText;
        // Data the demo lacks for the report.
        const char* sql = nullptr;
    };
    const Case cases[] = {
        {"TS_Employee_List", "ppReport_Employee_List", true, "ppReport_Employee_List", "lblTitle",
         "Employee List"},
        {"TS_Holidays", "ppReport_Holidays", false, "ppReport_Holidays_Hours", "varTitle",
         "Holiday Report for Year 2026"},
        {"TS_Holidays", "ppReport_Holidays", true, "ppReport_Holidays", "varTitle",
         "Holiday Report for Year 2026"},
        {"TS_Non_Attendance", "ppReport_Non_Attendance", true, "ppReport_Non_Attendance",
         "lblTitle", "Non Attendance"},
        {"TS_Departmental_Analysis", "ppReport_Departmental_Analysis", true,
         "ppReport_Departmental_Analysis", "DateRange", "01 Jan 2026 to 31 Dec 2026"},
        {"TS_Departmental_Activity", "ppReport_Departmental_Activity", true,
         "ppReport_Departmental_Activity", "DateRange", "01 Jan 2026 to 31 Dec 2026"},
        {"TS_User_Activity", "ppReport_User_Activity", true, "ppReport_User_Activity", "lblTitle",
         "User activity"},
        {"TS_FTE_Detail", "ppReport_FTE", true, "ppReport_FTE", "lblTitle", "F.T.E. Detail",
         "update JOV_TRANSCOD set DEDUCTABLE = 'I' where TRANS_CODE in "
         "(select TRANS_CODE from JOV_TRANSACT where TRANS_HID = 3)"},
        {"TS_Attendance_Report", "ppReport_Attendance_Report", true, "ppReport_Attendance_Report",
         "lblTitle", "Attendance Report"},
        {"TS_Attendance_Sheets", "ppReport_Attendance_Sheets", true, "ppReport_Attendance_Sheets",
         "lblTitle", "Attendance Sheet"},
        {"TS_Holiday_Summary", "ppReport_Holiday_Summary_Days", true,
         "ppReport_Holiday_Summary_Days", "lblCol0", "Days C/F"},
        {"TS_Holiday_Summary", "ppReport_Holiday_Summary_Hours", false,
         "ppReport_Holiday_Summary_Hours", "lblCol0", "Hours C/F"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Cases with sql change the shared database before their run, and the change stays in
        // place for the cases after them.
        if (c.sql)
            db->exec(QLatin1String(c.sql));
        const TppPageListDevice pages = run(QLatin1String(c.page), c.days, c.picture);
        // When there are no pages, the first message the screen asked to show is printed to
        // explain why.
        ASSERT_FALSE(pages.Pages().isEmpty())
            << (dialogs().asked().isEmpty() ? "" : qPrintable(dialogs().asked()[0].text));
        const QStringList texts = textsOf(pages, QLatin1String(c.component));
        ASSERT_FALSE(texts.isEmpty()) << qPrintable(dump(pages));
        EXPECT_EQ(texts.first(), c.firstText);
        // The same run written to PDF: one PDF page per report page.
        TppReport* design = screen->Design(QLatin1String(c.design));
        const QString file = dir.file(QStringLiteral("%1.pdf").arg(c.picture));
        TppPdfDevice pdf(file);
        ASSERT_TRUE(design->PrintToDevice(pdf));
        const QByteArray bytes = dir.read(QStringLiteral("%1.pdf").arg(c.picture));
        ASSERT_TRUE(bytes.startsWith("%PDF"));
        // Each page object is written as /Type /Page followed by a line end. Requiring the line
        // end keeps /Type /Pages, the page tree node, out of the count, and both line endings are
        // accepted.
        EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"),
                  pages.Pages().size());
    }
}

// The same design object serves both forms. An hours run binds txtLeave to HOURSLEFT with no
// format and prints times with a colon. A days run afterwards rebinds it to DAYSLEFT with a
// two-decimal format, so the second run must not inherit the first run's settings.
TEST_F(CatalogueTest, HolidaysInHoursThenDaysPrintsEachFormWithItsOwnFieldsAndFormats) {
    TppReport* design = screen->Design("ppReport_Holidays");
    auto* leave = design->FindComponent<TppDBText>(QStringLiteral("txtLeave"));
    auto* sum = design->FindComponent<TppDBCalc>(QStringLiteral("sumTaken"));
    const TppPageListDevice hours = run("TS_Holidays", false, "ppReport_Holidays_HoursFirst");
    EXPECT_EQ(leave->DataField, "HOURSLEFT");
    EXPECT_TRUE(leave->DisplayFormat.isEmpty());
    for (const QString& t : textsOf(hours, "txtLeave") + textsOf(hours, "sumTaken"))
        EXPECT_TRUE(t.isEmpty() || t.contains(':')) << t.toStdString();
    const TppPageListDevice days = run("TS_Holidays", true, "ppReport_Holidays_DaysAfter");
    EXPECT_EQ(leave->DataField, "DAYSLEFT");
    EXPECT_EQ(sum->DisplayFormat, "#0.00;-#0.00");
    for (const QString& t : textsOf(days, "txtLeave") + textsOf(days, "sumTaken"))
        EXPECT_TRUE(QRegularExpression("^-?\\d+\\.\\d\\d$").match(t).hasMatch()) << t.toStdString();
}

// A type list with no selection as the page opens counts as every type, both for the attendance
// report and for the monthly calendar.
TEST_F(CatalogueTest, AnAbsenceTypeListLeftUntouchedMeansEveryType) {
    // The year's Attendance Report as the page opens: the sick, study and compassionate days too.
    const TppPageListDevice attendance =
        run("TS_Attendance_Report", true, "ppReport_Attendance_Report_EveryType",
            [](TJOV_frmReports::TReportPage& p) {
                EXPECT_TRUE(p.types->view()->selectionModel()->selectedRows().isEmpty());
            });
    const QStringList types = textsOf(attendance, "txtType");
    for (const char* type : {"Annual Leave", "Uncertified Sick Leave", "Certified Sick Leave",
                             "Exam/Study Leave", "Compassionate Leave"})
        EXPECT_TRUE(types.contains(type)) << type << " not in " << qPrintable(types.join('|'));
    // November has no annual leave: its calendar shows the sick employee.
    const TppPageListDevice november = run(
        "TS_Monthly_Absences", true, "MonthlyReport_November", [](TJOV_frmReports::TReportPage& p) {
            EXPECT_TRUE(p.types->view()->selectionModel()->selectedRows().isEmpty());
            // Selecting the month text first makes the typed month replace it instead of being
            // added to it.
            p.month->selectAll();
            QTest::keyClicks(p.month, "November 2026");
        });
    ASSERT_FALSE(november.Pages().isEmpty())
        << (dialogs().asked().isEmpty() ? "" : qPrintable(dialogs().asked()[0].text));
    // The expected name belongs to an employee whose only absence that month is sick leave, so it
    // appears only if non-annual types are included.
    EXPECT_TRUE(november.Dump().contains("Eoin Doyle")) << qPrintable(november.Dump());
}

// The headings above the header line must not overlap once each is measured as it is actually
// drawn.
TEST_F(CatalogueTest, TheAttendanceSheetsHeadingsStandClearOfEachOther) {
    const TppPageListDevice pages = run("TS_Attendance_Sheets", true, "ppReport_Attendance_Sheets");
    ASSERT_FALSE(pages.Pages().isEmpty());
    const TppPage& page = pages.Pages()[0];
    double headerLine = 0;
    // The header line's top is taken from lnHeader; texts drawn from that height down are not
    // treated as headings.
    for (const TppDrawCommand& c : page.Commands)
        if (c.userName == QLatin1String("lnHeader"))
            headerLine = c.rect.top();
    ASSERT_GT(headerLine, 0);
    // Where each text over the header's line is drawn: its own width at its alignment, or its
    // box when wrapped.
    QList<QPair<QString, QRectF>> drawn;
    for (const TppDrawCommand& c : page.Commands) {
        const QString text = page.TextOf(c, pages.PageCount());
        if (c.kind != TppDrawCommand::Text || c.rect.top() >= headerLine || text.isEmpty())
            continue;
        QRectF r = c.rect;
        // An unwrapped text is shrunk to its measured width. A right-justified text keeps its
        // right edge, any other alignment keeps its left edge, and its height becomes one line.
        // Example: a 30 mm box holding a right-justified text 12 mm wide is checked as its last 12
        // mm.
        if (!c.wordWrap) {
            const double w = TppTextMetrics::WidthOf(text, c.font);
            if (c.alignment == TppTextAlignment::taRightJustified)
                r.setLeft(r.right() - w);
            else
                r.setWidth(w);
            r.setHeight(TppTextMetrics::LineHeight(c.font));
        }
        drawn.append({text, r});
    }
    // At least four headings are required, so a page with nothing found cannot pass the overlap
    // check with nothing to compare.
    ASSERT_GE(drawn.size(), 4) << qPrintable(pages.Dump());
    // Every pair is compared once, with j always after i.
    for (int i = 0; i < drawn.size(); ++i)
        for (int j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].second.intersects(drawn[j].second))
                << qPrintable(drawn[i].first) << " runs into " << qPrintable(drawn[j].first);
}

// A sheet that starts mid-week heads its seven day columns from the chosen day on, and the
// week-commencing line names that weekday.
TEST_F(CatalogueTest, AttendanceSheetsFromAWednesdayHeadTheWeekWednesdayToTuesday) {
    const TppPageListDevice pages =
        run("TS_Attendance_Sheets", true, "ppReport_Attendance_Sheets_Wednesday",
            [](TJOV_frmReports::TReportPage& p) { p.from->setDate(QDate(2026, 7, 15)); });
    QStringList heads;
    for (int k = 1; k <= 7; ++k) {
        const QStringList t = textsOf(pages, QStringLiteral("lblDay%1").arg(k));
        ASSERT_FALSE(t.isEmpty());
        heads << t.first();
    }
    EXPECT_EQ(heads,
              QStringList({"Wed 15", "Thu 16", "Fri 17", "Sat 18", "Sun 19", "Mon 20", "Tue 21"}));
    EXPECT_EQ(textsOf(pages, "WEEKCOMMENCING").first(), "Week Commencing Wednesday 15 July 2026");
}

// DateRangeText leaves out the missing side of the range and words the heading around the side
// that is given.
TEST(AbsenceReportRules, ThePeriodHeadingHasOnlyTheDatesGiven) {
    const TDateTime none;
    const TDateTime from = TDateTime::encodeDate(2026, 1, 5);
    const TDateTime to = TDateTime::encodeDate(2026, 3, 31);
    EXPECT_EQ(DateRangeText(from, to), "05 Jan 2026 to 31 Mar 2026");
    EXPECT_EQ(DateRangeText(none, to), "On or before 31 Mar 2026");
    EXPECT_EQ(DateRangeText(from, none), "On or after 05 Jan 2026");
    // A start encoded from this date, with no end, gives an empty heading, the same as giving no
    // dates at all.
    EXPECT_EQ(DateRangeText(TDateTime::encodeDate(1899, 12, 30), none), "");
}

// Walks every label of every stored design, descending into subreports, and collects each visible,
// fixed-size caption that would not fit its width.
TEST_F(CatalogueTest, EveryCaptionOfEveryStoredDesignFitsItsBox) {
    QStringList cut;
    std::function<void(const TppReport&, const QString&)> check = [&](const TppReport& report,
                                                                      const QString& design) {
        for (TppComponent* c : report.AllComponents()) {
            // Subreports are walked recursively and reported under the parent design's name.
            if (auto* sub = dynamic_cast<TppSubReport*>(c))
                check(*sub->ChildReport(), design);
            const auto* label = dynamic_cast<TppLabel*>(c);
            // Auto-sized labels grow to fit their text and hidden labels never print, so neither
            // can be cut off.
            if (!label || !label->Visible || label->AutoSize)
                continue;
            // A wrapped caption breaks between its words: each of them must fit.
            const QStringList parts = label->WordWrap
                                          ? label->Caption.split(u' ', Qt::SkipEmptyParts)
                                          : QStringList{label->Caption};
            for (const QString& part : parts) {
                const double needed = TppTextMetrics::WidthOf(part, label->Font);
                // Some to spare: small screen fonts print a little wider than they measure.
                if (needed * 1.05 > label->Width)
                    cut << QStringLiteral("%1 %2 \"%3\": %4 mm in %5 mm")
                               .arg(design, label->UserName, part)
                               .arg(needed, 0, 'f', 1)
                               .arg(label->Width);
            }
        }
    };
    const QStringList designs = QDir(QStringLiteral(":/designs")).entryList({"*.json"});
    // The catalogue must hold exactly 20 designs, so a design added or lost shows up here.
    ASSERT_EQ(designs.size(), 20);
    for (const QString& file : designs) {
        const QString name = QFileInfo(file).completeBaseName();
        // Each resource file's base name is the design name the screen looks up.
        const TppReport* report = screen->Design(name);
        ASSERT_NE(report, nullptr) << name.toStdString();
        check(*report, name);
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}
