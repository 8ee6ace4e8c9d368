/*
 * Tests for the reports screen's time and overtime rules and for its report designs. The plain
 * TimeReportRules tests call the rule functions directly. The CatalogueTest tests drive pages of
 * the screen through the fixture's page, run and preview helpers. They then check either the
 * printed texts that textsOf collects or the rows left in dm->cDS_Report, which each run fills.
 * The helpers choose and wholeYear fake the user's picks. choose is declared ahead of its
 * definition so the tests above it can use it.
 */
#include "CatalogueFixture.h"

#include "ReportFixture.h"
#include "platform/ui/Grid.h"
#include "platform/ui/ListLookupCombo.h"
#include "reports/JOV_frmReports_Rules.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

using namespace JOV_frmReportsRules;

// Each value is a number of days, printed as hours and minutes with no wrap at 24 hours. For
// example, 1.25 × 24 = 30 h gives "30:00", 0.0625 × 24 = 1.5 h gives "1:30", and 1/1440 of a day
// is one minute. A negative value keeps its sign.
TEST(TimeReportRules, DayFractionsPrintAsHoursAndMinutes) {
    struct Case {
        double days;
        const char* text;
    };
    const Case cases[] = {
        {1.25, "30:00"}, {0, "0:00"},        {0.0625, "1:30"},     {1.0 / 3, "8:00"},
        {2.5, "60:00"},  {-0.0625, "-1:30"}, {1.0 / 1440, "0:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayFractionText(c.days), c.text) << c.days;
}

TEST_F(CatalogueTest, OvertimeTotalsAreEachDepartmentsOwnInBothPasses) {
    TClientDataSet& ds = dm->cDS_Report;
    ds.Close();
    // Each run of the design reads this dataset; the test posts only DEPT_DESC, TOTAL_OT and
    // TOTAL_TIME.
    ds.setData(TDataPacket({{"DEPT_DESC", ftString, 30},
                            {"EMP_NUM", ftString, 10},
                            {"SURNAME", ftString, 20},
                            {"FIRSTNAME", ftString, 20},
                            {"descript", ftString, 30},
                            {"SCHEDULE_TIME", ftFloat},
                            {"TOTAL_OT", ftFloat},
                            {"TOTAL_AL", ftFloat},
                            {"TOTAL_TIME", ftFloat}}));
    // Overtime in days, two rows for Stores and three for Wards, so each department's totals can
    // be told apart from a running total.
    const std::tuple<const char*, double> rows[] = {
        {"Stores", 0.25}, {"Stores", 0.125}, {"Wards", 1.0}, {"Wards", 0.0625}, {"Wards", 0.5}};
    for (const auto& [dept, ot] : rows) {
        ds.Append();
        ds.FieldByName("DEPT_DESC")->setAsString(dept);
        ds.FieldByName("TOTAL_OT")->setAsFloat(ot);
        // TOTAL_TIME is one day more than the overtime, so varTotal3 sums differently from
        // varTotal1.
        ds.FieldByName("TOTAL_TIME")->setAsFloat(ot + 1);
        ds.Post();
    }
    TppReport* design = screen->Design("ppReport_Time_by_DEPT");
    ASSERT_TRUE(design);
    // A two-pass report walks the data twice, so the per-department totals must restart in each
    // pass as well as at each department.
    ASSERT_EQ(design->PassSetting, TppPassSetting::psTwoPass);
    TppPageListDevice pages;
    ASSERT_TRUE(design->PrintToDevice(pages));
    // Row by row: 0.25 days is 6 h, 0.125 is 3 h, 1.0 is 24 h, 0.0625 is 1 h 30 and 0.5 is 12 h.
    EXPECT_EQ(textsOf(pages, "txtOT"), QStringList({"6:00", "3:00", "24:00", "1:30", "12:00"}));
    // Stores: 0.25 + 0.125 = 0.375 days, which is 9:00. Wards: 1 + 0.0625 + 0.5 = 1.5625 days,
    // which is 37:30.
    EXPECT_EQ(textsOf(pages, "varTotal1"), QStringList({"9:00", "37:30"}));
    // TOTAL_TIME per department: Stores 1.25 + 1.125 = 2.375 days, which is 57:00. Wards 2 +
    // 1.0625 + 1.5 = 4.5625 days, which is 109:30.
    EXPECT_EQ(textsOf(pages, "varTotal3"), QStringList({"57:00", "109:30"}));
    // A second run starts again from zero.
    TppPageListDevice again;
    // Printing the same design object again must not carry over the sums from the first print.
    design->PrintToDevice(again);
    EXPECT_EQ(textsOf(again, "varTotal1"), QStringList({"9:00", "37:30"}));
}

TEST_F(CatalogueTest, TheTimeClockStatusAndOvertimeReportsPreviewTheDemoData) {
    const TppPageListDevice status =
        run("TS_TC_Employee_Status", true, "ppReport_TC_Employee_Status");
    EXPECT_EQ(textsOf(status, "lblTitle").value(0), "Employee Status");
    const TppPageListDevice dept =
        run("TS_OT_By_Dept", true, "ppReport_Time_by_DEPT", [](TJOV_frmReports::TReportPage& p) {
            // The dates set here must come back on the printed page as START_DATE and END_DATE in
            // day/month/year form.
            p.from->setDate(QDate(2026, 1, 1));
            p.to->setDate(QDate(2026, 12, 31));
        });
    EXPECT_EQ(textsOf(dept, "START_DATE").value(0), "01/01/2026");
    EXPECT_EQ(textsOf(dept, "END_DATE").value(0), "31/12/2026");
}

TEST_F(CatalogueTest, TheOvertimePagesSayWhichSheetsTheyCount) {
    for (const char* page : {"TS_OT_By_Dept", "TS_OT_by_NCHD", "TS_OT_by_Consultant"}) {
        SCOPED_TRACE(page);
        // Each page's explanation label is found by the page's name followed by "_Info".
        const auto* info = screen->findChild<QLabel*>(QLatin1String(page) + "_Info");
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->text().contains("Built from submitted and approved time sheets only"))
            << info->text().toStdString();
    }
    const auto* other = screen->findChild<QLabel*>("TS_Working_Time_Act_Info");
    ASSERT_NE(other, nullptr);
    // The working time page's label must not carry the overtime pages' sentence.
    EXPECT_FALSE(other->text().contains("Built from"));
}

TEST(TimeReportRules, TheEmployerNumberFillsEightBoxesOneCharacterEach) {
    struct Case {
        const char* number;
        const char* boxes; // N1..N8, "." for an empty box
    };
    // Boxes are numbered from 1. A short number leaves the last boxes empty ("12345" fills boxes 1
    // to 5), and a longer one keeps only its first eight characters.
    const Case cases[] = {
        {"12345", "12345..."}, {"1234567T", "1234567T"}, {"1234567TXY", "1234567T"}};
    for (const Case& c : cases) {
        QString boxes;
        for (int box = 1; box <= 8; ++box) {
            const QString ch = EmployerNumberCharacter(QLatin1String(c.number), box);
            boxes += ch.isEmpty() ? QStringLiteral(".") : ch;
        }
        EXPECT_EQ(boxes, c.boxes) << c.number;
    }
    // A box past the eighth is always empty, even when the number has more characters.
    EXPECT_TRUE(EmployerNumberCharacter("1234567TXY", 9).isEmpty());
}

TEST_F(CatalogueTest, TheWorkingTimeFormPrintsTheEmployerAndAFormPerEmployee) {
    // The five parts are the name, two address lines, the country and the employer number that
    // fills the N boxes.
    globals->OrganisationDetails = {"Demo Hospital", "1 Main Street", "Dublin 2", "Ireland",
                                    "12345"};
    const TppPageListDevice pages =
        run("TS_Working_Time_Act", true, "ppReport_Working_Time_Act",
            [](TJOV_frmReports::TReportPage& p) { p.month->setText("July 2026"); });
    ASSERT_FALSE(pages.Pages().isEmpty());
    EXPECT_EQ(textsOf(pages, "EMPLOYER_NAME").first(), "Demo Hospital");
    // The second printed address line joins the third and fourth parts with ", ".
    EXPECT_EQ(textsOf(pages, "EMPLOYER_ADDR2").first(), "Dublin 2, Ireland");
    QString boxes;
    for (int box = 1; box <= 8; ++box)
        boxes += textsOf(pages, QStringLiteral("N%1").arg(box)).first();
    EXPECT_EQ(boxes, "12345");
    EXPECT_EQ(textsOf(pages, "lblBlock").first(), "PLEASE COMLETE THIS FORM IN BLOCK CAPITALS");
    // txtSurname appears once on each page, so matching the page count shows one page per
    // employee.
    EXPECT_EQ(textsOf(pages, "txtSurname").size(), pages.Pages().size()); // a form per employee
}

namespace {

// The report dataset's values of `field`, each once, in order of appearance.
QStringList distinctValues(TClientDataSet& ds, const char* field) {
    // The loop moves the dataset's cursor and leaves it at Eof, and it sees only the rows an
    // active filter lets through.
    QStringList values;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (const QString v = ds.FieldByName(QLatin1String(field))->AsString(); !values.contains(v))
            values.append(v);
    return values;
}

} // namespace

// The demo's approvers: McCarthy over IT's parent group (Doyle, Doherty), Murphy over Head Office
// (its three departments' staff), Murray and Walsh over groups without sub-groups.
namespace {
void choose(ListLookupCombo& box, int column, const QString& text);
} // namespace

// Relies on the demo approvers described above: McCarthy's staff are Doyle and Doherty.
TEST_F(CatalogueTest, UnsignedSheetsByConsultantAndByIndividual) {
    const int unsigned_ = page("TS_Unsigned_TMS");
    screen->NavBarLinkPress(unsigned_);
    TJOV_frmReports::TReportPage& p = screen->Pages[unsigned_];
    p.from->setDate(QDate(2026, 12, 14));
    p.allConsultants->setChecked(true);
    const TppPageListDevice byConsultant = preview("ppUnsigned_TR_byCon");
    ASSERT_FALSE(byConsultant.Pages().isEmpty());
    const QStringList consultants = textsOf(byConsultant, "txtConsultant");
    ASSERT_FALSE(consultants.isEmpty());
    EXPECT_FALSE(consultants.first().trimmed().isEmpty());
    // One week count is printed for each consultant heading.
    EXPECT_EQ(textsOf(byConsultant, "cntWeeks").size(), consultants.size());
    ASSERT_NE(dm->cDS_Report.FindField("fullname"), nullptr);
    EXPECT_EQ(distinctValues(dm->cDS_Report, "Consultant_Name"),
              QStringList({"McCarthy Brian", "Murphy Mary"}));
    // Narrows the dataset to McCarthy's rows so distinctValues lists only his staff.
    dm->cDS_Report.setFilter(QStringLiteral("Consultant_Name = 'McCarthy Brian'"));
    dm->cDS_Report.setFiltered(true);
    EXPECT_EQ(distinctValues(dm->cDS_Report, "fullname"),
              QStringList({"Doyle Eoin", "Doherty Declan"}));
    // The filter is cleared so that later checks see every row again.
    dm->cDS_Report.setFiltered(false);

    // Without "For All Consultants" and none chosen: every consultant, as overtime by
    // consultant has it.
    p.allConsultants->setChecked(false);
    // Precondition for the next run: no consultant is chosen in the drop-down.
    ASSERT_TRUE(p.consultant->textEmpty());
    preview("ppUnsigned_TR_byCon_none_chosen");
    EXPECT_EQ(distinctValues(dm->cDS_Report, "Consultant_Name"),
              QStringList({"McCarthy Brian", "Murphy Mary"}));
    // Only the consultant the drop-down shows.
    choose(*p.consultant, 0, "Murphy");
    preview("ppUnsigned_TR_byCon_one");
    EXPECT_EQ(distinctValues(dm->cDS_Report, "Consultant_Name"), QStringList({"Murphy Mary"}));
    // Choosing the row whose third column shows "0014" leads to a run with no rows, which must
    // raise the no-data dialog instead of a preview.
    choose(*p.consultant, 2, "0014");
    dialogs().clear();
    screen->btnPreviewClick();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked().first().text, "No Data to Satisfy Report");

    p.byIndividual->setChecked(true);
    // Switching to "by individual" must open the employee list that the drop-down reads.
    ASSERT_TRUE(screen->cDS_Emp_list.Active());
    preview("ppUnsigned_TR");
    // The individual run rebinds the report source, and afterwards it must point at cDS_Report
    // again.
    EXPECT_EQ(dm->dsReport.DataSet(), &dm->cDS_Report); // bound back after the run
    EXPECT_FALSE(screen->UnsignedName.isEmpty());
}

// The action's handler is called straight: an exception must not cross Qt's own frames.
TEST_F(CatalogueTest, AFailedUnsignedRunStillBindsTheReportSourceBack) {
    // The handler is called directly, so a thrown exception reaches EXPECT_THROW.
    const int unsigned_ = page("TS_Unsigned_TMS");
    screen->NavBarLinkPress(unsigned_);
    TJOV_frmReports::TReportPage& p = screen->Pages[unsigned_];
    p.byIndividual->setChecked(true);
    ASSERT_TRUE(screen->cDS_Emp_list.Active());
    const TDateTime toDate = TDateTime::encodeDate(2026, 12, 14);
    // The preview fails while the source is bound to the employee's to-do list.
    dialogs().clear();
    // The next modal dialog throws instead of answering, so the preview fails while the source is
    // rebound.
    dialogs().answerModalNext([](QObject&) -> int { throw std::runtime_error("no preview"); });
    EXPECT_THROW(screen->Action_TMS_UnsignedExecute(p, toDate, false), std::runtime_error);
    EXPECT_EQ(dm->dsReport.DataSet(), &dm->cDS_Report);
    // The feeder fails before anything is bound.
    db->exec(QStringLiteral("alter table JOV_TIMESHEETS rename to JOV_TIMESHEETS_GONE"));
    EXPECT_ANY_THROW(screen->Action_TMS_UnsignedExecute(p, toDate, false));
    EXPECT_EQ(dm->dsReport.DataSet(), &dm->cDS_Report);
}

namespace {

// Chooses the drop-down's row whose column shows `text`, as a click would.
void choose(ListLookupCombo& box, int column, const QString& text) {
    // Only the first matching row is used. activated is emitted by hand because setCurrentIndex
    // alone does not raise the signal a user's click raises.
    for (int row = 0; row < box.count(); ++row)
        if (box.model()->index(row, column).data().toString() == text) {
            box.setCurrentIndex(row);
            emit box.activated(row);
            return;
        }
    // A missing row records a failure but lets the test go on.
    ADD_FAILURE() << "no row " << text.toStdString();
}

void wholeYear(TJOV_frmReports::TReportPage& p) {
    p.from->setDate(QDate(2026, 1, 1));
    p.to->setDate(QDate(2026, 12, 31));
}

} // namespace

TEST_F(CatalogueTest, OvertimeByNchdIsTheChosenEmployeesAndEveryonesWithAllNchd) {
    const auto numbers = [](const TppPageListDevice& pages) {
        QStringList found = textsOf(pages, "txtEmpNum");
        // An employee's number prints on each of their lines, so duplicates are dropped, keeping
        // the first order.
        found.removeDuplicates();
        return found;
    };
    const TppPageListDevice everyone = run(
        "TS_OT_by_NCHD", true, "ppReport_Time_by_NCHD", [this](TJOV_frmReports::TReportPage& p) {
            wholeYear(p);
            ASSERT_EQ(p.individual->model()->columnCount(), 3); // surname, first name, number
            EXPECT_EQ(p.individual->itemText(0), "Byrne");      // sorted by surname
            // With all individuals ticked, the chosen individual must not narrow the report, so
            // five employees appear.
            choose(*p.individual, 2, "0003");
            p.allIndividuals->setChecked(true);
            saveScreenshotAs(*screen, "TJOV_frmReports_OT_by_NCHD");
        });
    EXPECT_EQ(numbers(everyone), QStringList({"0002", "0003", "0006", "0010", "0013"}));
    EXPECT_EQ(textsOf(everyone, "START_DATE").value(0), "01/01/2026");

    const TppPageListDevice one = run("TS_OT_by_NCHD", true, "ppReport_Time_by_NCHD_one",
                                      [](TJOV_frmReports::TReportPage& p) {
                                          wholeYear(p);
                                          choose(*p.individual, 2, "0003");
                                          // Unticked, only the chosen employee "0003" is reported.
                                          p.allIndividuals->setChecked(false);
                                      });
    EXPECT_EQ(numbers(one), QStringList({"0003"}));
}

TEST_F(CatalogueTest, OvertimeByConsultantListsTheConsultantsStaffUnderHisNameAndPeriod) {
    const TppPageListDevice pages =
        run("TS_OT_by_Consultant", true, "ppReport_Time_by_Consultant",
            [this](TJOV_frmReports::TReportPage& p) {
                p.from->setDate(QDate(2026, 11, 1));
                p.to->setDate(QDate(2026, 12, 31));
                // Murphy is over Head Office, so the staff expected below are those of its
                // departments.
                choose(*p.consultant, 0, "Murphy");
                saveScreenshotAs(*screen, "TJOV_frmReports_OT_by_Consultant");
            });
    EXPECT_EQ(textsOf(pages, "Consultant_Name").value(0), "Murphy Mary");
    EXPECT_EQ(textsOf(pages, "START_DATE").value(0), "01/11/2026");
    EXPECT_EQ(textsOf(pages, "END_DATE").value(0), "31/12/2026");
    QStringList staff = textsOf(pages, "txtEmpNum");
    staff.removeDuplicates();
    EXPECT_EQ(staff, QStringList({"0002", "0003", "0006"})); // the groups under Head Office
}

TEST_F(CatalogueTest, TheUnsignedPagesChoiceEnablesItsOwnDropDownAndPicksTheIndividual) {
    const int unsigned_ = page("TS_Unsigned_TMS");
    screen->NavBarLinkPress(unsigned_);
    TJOV_frmReports::TReportPage& p = screen->Pages[unsigned_];
    EXPECT_TRUE(p.byConsultant->isChecked());
    EXPECT_TRUE(p.consultant->isEnabled());
    EXPECT_FALSE(p.individual->isEnabled());
    p.byIndividual->setChecked(true);
    EXPECT_FALSE(p.consultant->isEnabled());
    EXPECT_TRUE(p.individual->isEnabled());
    choose(*p.individual, 2, "0014");
    p.from->setDate(QDate(2026, 12, 14));
    saveScreenshotAs(*screen, "TJOV_frmReports_Unsigned_TMS");
    preview("ppUnsigned_TR_Individual");
    EXPECT_EQ(screen->UnsignedName, "Murray Roisin");
}

TEST_F(CatalogueTest, TheAttendanceReportExtractsByItsShownTab) {
    const auto employees = [this] {
        QStringList ids;
        TClientDataSet& rows = dm->cDS_Report;
        // Reads by row index, which does not depend on the cursor, and gives an empty list when
        // the dataset is closed.
        for (int r = 0; rows.Active() && r < rows.rowCount(); ++r)
            ids.append(rows.valueAt(r, *rows.FindField("EMP_NUM")).toString());
        std::sort(ids.begin(), ids.end());
        // Sorting then unique leaves each employee number once.
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    };
    const int attendance = page("TS_Attendance_Report");
    const auto selectEmployee = [this, attendance](const QString& number) {
        // Assumes the grid's rows are in the same order as cDS_Emp_list. ClearAndSelect leaves
        // only the matched row selected, and a number with no match changes nothing.
        QAbstractItemView* view = screen->Pages[attendance].employees->view();
        TClientDataSet& list = screen->cDS_Emp_list;
        for (int row = 0; row < list.rowCount(); ++row)
            if (list.valueAt(row, *list.FindField("EMP_NUM")).toString() == number)
                view->selectionModel()->select(view->model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    };
    run("TS_Attendance_Report", true, "ppReport_Attendance_Report_ByDept",
        [&](TJOV_frmReports::TReportPage& p) {
            EXPECT_EQ(p.extract->tabText(0), "Extract By Dept/Grade");
            EXPECT_EQ(p.extract->tabText(1), "Extract By Employee");
            // On the department tab the selected employee must be ignored, so more than one
            // employee is extracted.
            selectEmployee("0001");
        });
    const QStringList byDepartment = employees();
    EXPECT_GT(byDepartment.size(), 1);
    run("TS_Attendance_Report", true, "ppReport_Attendance_Report_ByEmployee",
        [&](TJOV_frmReports::TReportPage& p) {
            // On the employee tab, only the selected employee's rows are extracted.
            p.extract->setCurrentIndex(1);
            selectEmployee(byDepartment.value(0));
            saveScreenshotAs(*screen, "TJOV_frmReports_Attendance_Report");
        });
    EXPECT_EQ(employees(), QStringList{byDepartment.value(0)});
}

TEST_F(CatalogueTest, TheWorkingTimeEmployeeGridShowsTheEndDate) {
    const int working = page("TS_Working_Time_Act");
    screen->NavBarLinkPress(working);
    Grid* grid = screen->Pages[working].employees;
    // Finds the END_DATE column through the first row's cell.
    const QModelIndex end = grid->cell(0, "END_DATE");
    ASSERT_TRUE(end.isValid());
    EXPECT_FALSE(grid->view()->isColumnHidden(end.column()));
    EXPECT_EQ(grid->view()->model()->headerData(end.column(), Qt::Horizontal).toString(),
              "End Date");
    // The other employee grids keep it out of sight.
    Grid* master = screen->Pages[0].employees;
    EXPECT_TRUE(master->view()->isColumnHidden(master->cell(0, "END_DATE").column()));
    saveScreenshotAs(*screen, "TJOV_frmReports_Working_Time_Act");
}
