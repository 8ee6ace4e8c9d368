/*
 * Checks the audit screen over a trail replaced by the Audit fixture: a year 2025 added before the
 * default 2026, and four rows across both years. The grid is read through its delegate, so dates,
 * times, types and check boxes are compared as the user sees them. picture() embeds the screen in
 * a ModalScreenHost for a screenshot and takes it back out before the host is destroyed.
 * AuditScrolled adds a thousand rows to the current year and checks, over each transport, that
 * they load packet by packet as the grid is scrolled.
 */
#include "screens/JOV_frmAudit_Unit.h"

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "ZrmbsrvTransport.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/ModalScreenHost.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TEmpBriefPanel.h"
#include "screens/TYearSelector.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QTest>

namespace {

// The audit trail of the demo with a year 2025 before the default year 2026, and rows in both:
// a log-in row of 2025, and in 2026 two rows of one day at different times and one of a later
// day written with a lower number.
class Audit : public DataModuleTest {
protected:
    // ATIME values sit on the base day 1899-12-30, so only their time part matters; the expected
    // order late, early, before shows the rows sorted by date and time, not by AUDITID.
    void SetUp() override {
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        images = std::make_unique<TdmAllImages>(nullptr);
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        dm->Current_EMP_HID = 1;
        dm->Current_FullName = QStringLiteral("Murphy Mary");
        db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values "
                 "(2, '2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000')");
        // Only the fixture's own rows stay, so counts and order depend on nothing else.
        db->exec("delete from JOV_AUDIT");
        const auto row = [&](int id, const char* day, const char* time, const char* type,
                             const char* description) {
            db->exec("insert into JOV_AUDIT (AUDITID, ADATE, ATIME, AUSER, AACTION, ACOL_NAME, "
                     "ANEW_VALUE, AOLD_VALUE, ASOURCE, AINCIDENT, ADESC, ATYPE, ARECONCILE) "
                     "values (?, ?, ?, 'Murphy Mary', 'Modified', 'DESCRIPT', 'new', 'old', "
                     "'Years', 7, ?, ?, 'T')",
                     {id, QStringLiteral("%1 00:00:00.000").arg(day),
                      QStringLiteral("1899-12-30 %1.000").arg(time),
                      QString::fromLatin1(description), QString::fromLatin1(type)});
        };
        row(1, "2025-06-30", "09:00:00", "S", "last year");
        row(2, "2026-03-02", "08:10:00", "", "early");
        row(3, "2026-03-02", "16:45:00", "E", "late");
        row(4, "2026-02-01", "12:00:00", "I", "before");
        // Row 3 alone is flagged F, and the full mode shows it as the checked row.
        db->exec("update JOV_AUDIT set ARECONCILE = 'F' where AUDITID = 3");
    }
    void TearDown() override {
        host.reset();
        screen.reset();
        brief.reset();
        images.reset();
        DataModuleTest::TearDown();
    }
    void show() {
        screen = std::make_unique<TJOV_frmAudit>(nullptr, QString(), *dm);
        screen->resize(1100, 520);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    const Grid& grid() const { return *screen->cxAudit; }
    int rows() const { return grid().view()->model()->rowCount(); }
    // The delegate's text, formatted as the user reads it.
    QString cell(int row, const char* field) const {
        return grid().delegate()->textOf(grid().cell(row, QString::fromLatin1(field)));
    }
    QStringList descriptions() const {
        QStringList shown;
        for (int row = 0; row < rows(); ++row)
            shown << cell(row, "ADESC");
        return shown;
    }
    // Walks the header in visual order and skips hidden sections, so the captions come in the
    // order they are shown.
    QStringList shownCaptions() const {
        QStringList captions;
        const QHeaderView* header = grid().view()->header();
        for (int visual = 0; visual < header->count(); ++visual)
            if (const int c = header->logicalIndex(visual); !header->isSectionHidden(c))
                captions << grid().view()->model()->headerData(c, Qt::Horizontal).toString();
        return captions;
    }
    // The screen under its bar, as the shell shows it.
    void picture(const char* step) {
        screen->hide();
        host = std::make_unique<ModalScreenHost>(screen.get(), screen->dxBarManager1);
        host->resize(1150, 560);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        saveScreenshot(*host, step);
        host->hide();
        screen->setParent(nullptr);
        host.reset();
    }

    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TJOV_frmAudit> screen;
    std::unique_ptr<ModalScreenHost> host;
};

} // namespace

TEST_F(Audit, ShowsTheDefaultYearNewestFirstAndAnotherYearWhenPicked) {
    show();
    EXPECT_EQ(brief->panEmpBriefDetails->parentWidget(), screen->panEmpBriefDetails);
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");
    EXPECT_EQ(descriptions(), QStringList({"late", "early", "before"}));
    EXPECT_EQ(cell(0, "ADATE"), "02/03/2026");
    EXPECT_EQ(cell(0, "ATime"), "16:45");

    // The close-up handler is called directly with the 2025 index, as if that year were picked.
    screen->cxActive_YearPropertiesCloseUp(screen->cxActive_Year->findText("2025"));
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2025");
    EXPECT_EQ(descriptions(), QStringList({"last year"}));

    // Refresh goes back to the default year.
    screen->Refresh->trigger();
    EXPECT_EQ(screen->cxActive_Year->currentText(), "2026");
    EXPECT_EQ(descriptions(), QStringList({"late", "early", "before"}));
}

TEST_F(Audit, TheBriefModeShowsWhoDidWhatAndTheFullModeTheChangedColumnsToo) {
    show();
    // The Type caption ends with a space, as the grid shows it.
    const QStringList brief = {"Type ", "Date", "Time", "User", "Action", "Description"};
    EXPECT_TRUE(screen->Brief_AUDIT->isChecked());
    EXPECT_EQ(shownCaptions(), brief);
    // ATYPE E reads as Error, and an empty type as empty text.
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(0, "AType")), "Error");
    EXPECT_EQ(grid().delegate()->textOf(grid().cell(1, "AType")), "");
    picture("brief");

    screen->FULL_AUDIT->trigger();
    EXPECT_FALSE(screen->Brief_AUDIT->isChecked());
    EXPECT_EQ(shownCaptions(),
              QStringList({"Type ", "Date", "Time", "User", "Action", "Source", "Column Name",
                           "New Value", "Old Value", "Reconcile", "Description"}));
    // Checked for a row the server did not reconcile.
    EXPECT_EQ(grid().delegate()->checkStateOf(grid().cell(0, "ARECONCILE")), Qt::Checked);
    EXPECT_EQ(grid().delegate()->checkStateOf(grid().cell(1, "ARECONCILE")), Qt::Unchecked);
    picture("full");

    screen->Brief_AUDIT->trigger();
    EXPECT_EQ(shownCaptions(), brief);
}

// A short description gives a panel of 150 and a long one 550.
TEST_F(Audit, AYearPanelIsAsWideAsItsDescriptionWithinItsBounds) {
    show();
    QComboBox& box = *screen->cxActive_Year;
    EXPECT_EQ(TYearSelector::Width(box, QString(10, 'x')), 150);
    EXPECT_EQ(TYearSelector::Width(box, QString(80, 'x')), 550);
}

// After the screen has been shown and left, an ordinary save through Audit_ApplyUpdates returns 0,
// stores the change and writes one audit row; the caption " Years" starts with a space, hence the
// double space in ADESC.
TEST_F(Audit, SavesAfterAVisitStillWriteTheirAuditRows) {
    show();
    ASSERT_TRUE(screen->CanLeave());
    screen->hide();
    QString description;
    dm->Get_Year_Active(true, true, description);
    dm->cDS_Years.Edit();
    dm->cDS_Years.FieldByName("DESCRIPT")->setAsString("Year 2026");
    dm->cDS_Years.Post();
    EXPECT_EQ(dm->Audit_ApplyUpdates(&dm->cDS_Years, 0, " Years"), 0);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = 'Modify -  Years'"), 1);
    EXPECT_EQ(count("select count(*) from JOV_YEARS where DESCRIPT = 'Year 2026'"), 1);
}

namespace {

// A year of many more rows than a packet holds, in process and over TCP: row k of them is k
// steps of seven minutes older than the year's end, and their keys are in another order.
class AuditScrolled : public Audit, public ::testing::WithParamInterface<Transport> {
protected:
    // Far more rows than one packet, so several fetches are needed.
    static constexpr int kRows = 1000;

    void SetUp() override {
        // The transport is chosen before the base SetUp connects the data module.
        connectBy(*this, GetParam());
        Audit::SetUp();
        if (IsSkipped())
            return;
        const QDateTime end(QDate(2026, 12, 31), QTime(23, 59));
        QStringList rows;
        for (int k = 0; k < kRows; ++k) {
            // Row k is 7k minutes before the year's last minute, so row 0 is newest; row 999 is
            // 6993 minutes earlier, still in the year and newer than the fixture's rows.
            const QDateTime moment = end.addSecs(-7 * 60 * k);
            rows << QStringLiteral("(%1, '%2 00:00:00.000', '1899-12-30 %3.000', 'Murphy Mary', "
                                   "'Modified', 'Row %4', 'I')")
                        .arg(1000 + k * 7919 % kRows)
                        .arg(moment.date().toString(Qt::ISODate),
                             moment.time().toString(Qt::ISODate))
                        .arg(k);
        }
        // All rows go in with one statement.
        db->exec(QStringLiteral("insert into JOV_AUDIT (AUDITID, ADATE, ATIME, AUSER, AACTION, "
                                "ADESC, ATYPE) values ") +
                 rows.join(u','));
    }
    // The year's rows newest first: the many, then the three of the fixture.
    static QStringList newestFirst() {
        QStringList all;
        for (int k = 0; k < kRows; ++k)
            all << QStringLiteral("Row %1").arg(k);
        return all << "late"
                   << "early"
                   << "before";
    }
};

} // namespace

// The newest rows show at once; the older ones arrive packet by packet as the user goes down the
// grid, each in its place.
TEST_P(AuditScrolled, TheNewestRowsShowAtOnceAndOlderOnesArriveAsTheGridIsScrolled) {
    show();
    // Only the first packet is read when the screen opens.
    EXPECT_EQ(rows(), TDM::AuditPacketRecords);
    EXPECT_EQ(cell(0, "ADESC"), "Row 0");
    EXPECT_EQ(grid().view()->currentIndex().row(), 0);

    QWidget* view = grid().view();
    view->setFocus();
    QList<int> arrived = {rows()};
    // Each End press waits up to five seconds for new rows; a timeout ends the loop, and the check
    // after it reports the shortfall.
    while (arrived.last() < int(newestFirst().size())) {
        QTest::keyClick(view, Qt::Key_End);
        if (!QTest::qWaitFor([&] { return rows() > arrived.last(); }, 5000))
            break;
        arrived << rows();
    }
    // Each press takes the grid to its end, and the rows it then lacks come: a packet or two.
    EXPECT_EQ(arrived.last(), int(newestFirst().size()));
    // At least three counts: the first packet and two more arrivals.
    EXPECT_GE(arrived.size(), 3) << "the older rows came at once";
    EXPECT_EQ(descriptions(), newestFirst());
    saveScreenshot(*screen, "scrolled");
}

// Runs the scrolled test once for each transport.
JOV_INSTANTIATE_FOR_TRANSPORTS(AuditScrolled);
