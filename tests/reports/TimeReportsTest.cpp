#include "CatalogueFixture.h"
#include "JOV_frmReports_Rules.h"
#include "ReportFixture.h"

using namespace JOV_frmReportsRules;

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
    ds.setData(TDataPacket({{"DEPT_DESC", ftString, 30},
                            {"EMP_NUM", ftString, 10},
                            {"SURNAME", ftString, 20},
                            {"FIRSTNAME", ftString, 20},
                            {"descript", ftString, 30},
                            {"SCHEDULE_TIME", ftFloat},
                            {"TOTAL_OT", ftFloat},
                            {"TOTAL_AL", ftFloat},
                            {"TOTAL_TIME", ftFloat}}));
    const std::tuple<const char*, double> rows[] = {
        {"Stores", 0.25}, {"Stores", 0.125}, {"Wards", 1.0}, {"Wards", 0.0625}, {"Wards", 0.5}};
    for (const auto& [dept, ot] : rows) {
        ds.Append();
        ds.FieldByName("DEPT_DESC")->setAsString(dept);
        ds.FieldByName("TOTAL_OT")->setAsFloat(ot);
        ds.FieldByName("TOTAL_TIME")->setAsFloat(ot + 1);
        ds.Post();
    }
    TppReport* design = screen->Design("ppReport_Time_by_DEPT");
    ASSERT_TRUE(design);
    ASSERT_EQ(design->PassSetting, TppPassSetting::psTwoPass);
    TppPageListDevice pages;
    ASSERT_TRUE(design->PrintToDevice(pages));
    EXPECT_EQ(textsOf(pages, "txtOT"), QStringList({"6:00", "3:00", "24:00", "1:30", "12:00"}));
    EXPECT_EQ(textsOf(pages, "varTotal1"), QStringList({"9:00", "37:30"}));
    EXPECT_EQ(textsOf(pages, "varTotal3"), QStringList({"57:00", "109:30"}));
    // A second run starts again from zero.
    TppPageListDevice again;
    design->PrintToDevice(again);
    EXPECT_EQ(textsOf(again, "varTotal1"), QStringList({"9:00", "37:30"}));
}

TEST_F(CatalogueTest, TheTimeClockStatusAndOvertimeReportsPreviewTheDemoData) {
    const TppPageListDevice status =
        run("TS_TC_Employee_Status", true, "ppReport_TC_Employee_Status");
    EXPECT_EQ(textsOf(status, "lblTitle").value(0), "Employee Status");
    const TppPageListDevice dept =
        run("TS_OT_By_Dept", true, "ppReport_Time_by_DEPT", [](TJOV_frmReports::TReportPage& p) {
            p.from->setDate(QDate(2026, 1, 1));
            p.to->setDate(QDate(2026, 12, 31));
        });
    EXPECT_EQ(textsOf(dept, "START_DATE").value(0), "01/01/2026");
    EXPECT_EQ(textsOf(dept, "END_DATE").value(0), "31/12/2026");
}

TEST(TimeReportRules, TheEmployerNumberFillsEightBoxesOneCharacterEach) {
    struct Case {
        const char* number;
        const char* boxes; // N1..N8, "." for an empty box
    };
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
    EXPECT_TRUE(EmployerNumberCharacter("1234567TXY", 9).isEmpty());
}

TEST_F(CatalogueTest, TheWorkingTimeFormPrintsTheEmployerAndAFormPerEmployee) {
    globals->OrganisationDetails = {"Demo Hospital", "1 Main Street", "Dublin 2", "Ireland",
                                    "12345"};
    const TppPageListDevice pages =
        run("TS_Working_Time_Act", true, "ppReport_Working_Time_Act",
            [](TJOV_frmReports::TReportPage& p) { p.month->setText("July 2026"); });
    ASSERT_FALSE(pages.Pages().isEmpty());
    EXPECT_EQ(textsOf(pages, "EMPLOYER_NAME").first(), "Demo Hospital");
    EXPECT_EQ(textsOf(pages, "EMPLOYER_ADDR2").first(), "Dublin 2, Ireland");
    QString boxes;
    for (int box = 1; box <= 8; ++box)
        boxes += textsOf(pages, QStringLiteral("N%1").arg(box)).first();
    EXPECT_EQ(boxes, "12345");
    EXPECT_EQ(textsOf(pages, "lblBlock").first(), "PLEASE COMLETE THIS FORM IN BLOCK CAPITALS");
    EXPECT_EQ(textsOf(pages, "txtSurname").size(), pages.Pages().size()); // a form per employee
}

TEST_F(CatalogueTest, UnsignedSheetsByConsultantAndByIndividual) {
    const int unsigned_ = page("TS_Unsigned_TMS");
    screen->NavBarLinkPress(unsigned_);
    TJOV_frmReports::TReportPage& p = screen->Pages[unsigned_];
    p.from->setDate(QDate(2026, 12, 14));
    p.allConsultants->setChecked(true);
    const TppPageListDevice byConsultant = preview("ppUnsigned_TR_byCon");
    const QStringList consultants = textsOf(byConsultant, "txtConsultant");
    if (!byConsultant.Pages().isEmpty()) {
        ASSERT_FALSE(consultants.isEmpty());
        EXPECT_FALSE(consultants.first().trimmed().isEmpty());
        EXPECT_EQ(textsOf(byConsultant, "cntWeeks").size(), consultants.size());
        ASSERT_NE(dm->cDS_Report.FindField("fullname"), nullptr);
        EXPECT_NE(dm->cDS_Report.FindField("Consultant_Name"), nullptr);
    }

    p.byIndividual->setChecked(true);
    ASSERT_TRUE(dm->cDS_Emp_list.Active());
    preview("ppUnsigned_TR");
    EXPECT_EQ(dm->dsReport.DataSet(), &dm->cDS_Report); // bound back after the run
    EXPECT_FALSE(screen->UnsignedName.isEmpty());
}
