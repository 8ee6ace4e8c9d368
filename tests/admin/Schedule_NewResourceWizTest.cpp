/*
 * Drives the resource setup wizard through the SchedulerScreens fixture. Each test either opens
 * the form on a new resource (-1) or on one saved first, then edits the fixture's period and day
 * tables or clicks the widgets. It checks the pages, the questions recorded by dialogs() and the
 * rows written to the database. CheckMessages and RecalculateDayRow are static, so some tests call
 * them without any form. Every answer is queued with answerNext before the click that asks the
 * question.
 */
#include "admin/Schedule_NewResourceWiz.h"

#include "SchedulerScreensFixture.h"
#include "Screenshot.h"
#include "datamodule/scheduler/ScheduleTime.h"
#include "platform/data/TField.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DateTimeEdit.h"
#include "platform/ui/FlatTabBar.h"
#include "platform/ui/Grid.h"
#include "platform/ui/RowDragList.h"
#include "platform/ui/WizardFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace {

// These texts are compared exactly with what the wizard asks, including the \r\n breaks and the
// stray spaces, so they must change together with the wizard's wording.
const QString kNameEmpty =
    QStringLiteral("Resource Name Can Not Be Empty.\r\nWould you like Exit Without Saving?");
const QString kPeriodEmpty = QStringLiteral(
    "Time Available for Period cannot be empty.\r\nWould you like to exit without saving?");
const QString kDayEmpty =
    QStringLiteral("If Day Is 'In Use', \r\n 'Start Time', 'End Time' and 'Time Per Slot' Can "
                   "Not Be Empty.\r\nWould you like Exit Without Saving?");
const QString kSlotsIncorrect = QStringLiteral(
    "Time Per Slot or Time Available is incorrect .\r\nWould you like to exit without saving?");
const QString kDataIncorrect =
    QStringLiteral("The data is incorrect .\r\nWould you like to exit without saving?");

// The pointer from FieldByName is dereferenced unchecked, so the name must be one the data set
// has.
TField& field(const TClientDataSet& dataSet, const char* name) {
    return *dataSet.FieldByName(QLatin1String(name));
}

// Converts text such as "09:00" with ScheduleTime::StrToTime, the same conversion the expected
// slot times go through.
TDateTime timeOf(const char* text) {
    return ScheduleTime::StrToTime(QString::fromLatin1(text));
}

} // namespace

// The wizard is built on *config, so days() reads and edits the same period tables the wizard
// shows.
class NewResourceWiz : public SchedulerScreens {
protected:
    // Load comes before show, and waiting for the window to be exposed lets the visibility checks
    // see real state. The ASSERT only leaves this helper, so the calling test carries on after a
    // failure.
    void open(int resource) {
        wizard = std::make_unique<TfrmSchedule_NewResourceWiz>(nullptr, *config);
        wizard->Load(resource);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
    }
    // The wizard is destroyed ahead of the fixture's own teardown, because it was built on
    // *config.
    void TearDown() override {
        wizard.reset();
        SchedulerScreens::TearDown();
    }
    // One DayTable per period holds a row per DayOfWeek: 1 is Sunday and 2 is Monday (row 1 shows
    // "Monday").
    TClientDataSet& days(int period = 0) const {
        return *config->FResTimeConfig_WorkRec.at(period).DayTable;
    }
    // Dates reach the period only through btnApplyDates, as with the user. Setting the two edits
    // alone leaves the period undated, which the first test relies on.
    void setDates(TDateTime start, TDateTime end) {
        wizard->dtStartDate->setDate(start.toDate());
        wizard->dtEndDate->setDate(end.toDate());
        wizard->btnApplyDates->click();
    }
    // A weekday's row as the user edits it in the grid.
    void editDay(int period, int day, const char* start, const char* end, int minutes,
                 bool inUse = true) {
        TClientDataSet& d = days(period);
        // Locating by DayOfWeek must succeed, or the following Edit would change whichever row is
        // current.
        ASSERT_TRUE(d.Locate("DayOfWeek", day));
        d.Edit();
        field(d, "InUse").setAsBoolean(inUse);
        // A null start clears StartTime, which the check reports with kDayEmpty.
        if (start)
            field(d, "StartTime").setAsDateTime(timeOf(start));
        else
            field(d, "StartTime").Clear();
        field(d, "EndTime").setAsDateTime(timeOf(end));
        field(d, "TimePerSlot").setAsInteger(minutes);
        // A table with no BeforePost handler gets its derived fields (trimmed end, slot count,
        // time available) worked out here by the same routine, just before Post.
        if (!d.BeforePost) // a table loaded again, not watched by the wizard
            TfrmSchedule_NewResourceWiz::RecalculateDayRow(d);
        d.Post();
    }

    std::unique_ptr<TfrmSchedule_NewResourceWiz> wizard;
};

// A new resource opens on the name page with only Next shown and the external list folded behind
// its link. The slots page then offers one undated period with an empty caption and all seven days
// in use.
TEST_F(NewResourceWiz, ANewResourceIsOfferedOnePeriodOfTodayWithEveryDayInUse) {
    open(-1);
    EXPECT_EQ(wizard->windowTitle(), "Resource Setup Wizard");
    EXPECT_EQ(wizard->Frame->currentPage(), 0);
    EXPECT_TRUE(wizard->Frame->btnNext->isVisible());
    EXPECT_FALSE(wizard->Frame->btnBack->isVisible());
    EXPECT_FALSE(wizard->Frame->btnFinish->isVisible());
    EXPECT_TRUE(wizard->lblShowExternal->isVisible());
    EXPECT_FALSE(wizard->dxExternalResourceList->isVisible());
    wizard->edtResName->setText("Meeting Room");
    QCoreApplication::processEvents(); // the layout takes in the new tabs
    saveScreenshot(*wizard, "name page");

    wizard->Frame->btnNext->click();
    EXPECT_EQ(wizard->Frame->currentPage(), 1);
    EXPECT_EQ(wizard->Label_ResourceName->text(), "Meeting Room");
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabTexts(), QStringList({QString()}));
    // Both dates start on the same day, 16/12/2026 here.
    EXPECT_EQ(wizard->dtStartDate->date(), QDate(2026, 12, 16));
    EXPECT_EQ(wizard->dtEndDate->date(), QDate(2026, 12, 16));
    ASSERT_EQ(days().RecordCount(), 7);
    for (days().First(); !days().Eof(); days().Next())
        EXPECT_TRUE(field(days(), "InUse").AsBoolean());
    EXPECT_EQ(wizard->dxDays->delegate()->textOf(wizard->dxDays->cell(1, "DayOfWeek")), "Monday");
    EXPECT_TRUE(wizard->btnCreateNewTimeSlot->isVisible());
    EXPECT_TRUE(wizard->Frame->btnFinish->isVisible());
    EXPECT_EQ(wizard->Frame->btnFinish->text(), "Ok");
    QCoreApplication::processEvents(); // the layout takes in the new tabs
    saveScreenshot(*wizard, "slots page");

    // The dates were never applied: OK asks whether to leave.
    dialogs().answerNext(DialogButton::No);
    wizard->Frame->btnFinish->click();
    // Only the period question is asked, because the name has been set.
    EXPECT_EQ(askedTexts(), QStringList({kPeriodEmpty}));
    EXPECT_TRUE(wizard->isVisible()) << "No stays";
    dialogs().answerNext(DialogButton::Yes);
    wizard->Frame->btnFinish->click();
    // Yes to leaving rejects the dialog and saves nothing.
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_FALSE(wizard->isVisible());
}

// Worked example: 09:00 to 17:10 is 490 minutes. That holds 16 whole 30-minute slots (480
// minutes), so the end is cut back to 17:00 and one change is counted.
TEST_F(NewResourceWiz, EditingADayCutsItToWholeSlots) {
    open(-1);
    editDay(0, 2, "09:00", "17:10", 30);
    TClientDataSet& d = days();
    EXPECT_EQ(ScheduleTime::SlotText(field(d, "EndTime").AsDateTime()), "17:00");
    EXPECT_EQ(field(d, "NumberOfSlots").AsInteger(), 16);
    EXPECT_EQ(field(d, "TimeAvailable").AsInteger(), 480);
    EXPECT_EQ(field(d, "NumberOfChanges").AsInteger(), 1);
}

// Each case reloads the single default period with LoadPeriods(-1) before arranging, so no case
// inherits another's edits.
TEST_F(NewResourceWiz, OKChecksTheNameThenEachPeriodUntilOneHasNoDates) {
    open(-1);
    const auto period = [&](int index) -> TResTimeConfig_WorkRec& {
        return config->FResTimeConfig_WorkRec.at(size_t(index));
    };
    // A period counts as dated only through its Caption; the "no dates" case leaves it empty and
    // gets kPeriodEmpty.
    const auto dated = [&](int index) {
        period(index).Caption =
            PeriodCaption(period(index).StartDate, period(index).EndDate, QStringLiteral("  -  "));
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"all set", [&] { dated(0); }, {}},
        {"a midnight start",
         [&] {
             dated(0);
             // A start at 00:00 is a time that is set, not an empty one.
             editDay(0, 2, "00:00", "08:00", 60);
         },
         {}},
        {"no dates", [] {}, {kPeriodEmpty}},
        {"no start",
         [&] {
             dated(0);
             editDay(0, 2, nullptr, "17:00", 30);
         },
         {kDayEmpty}},
        {"no slot length",
         [&] {
             dated(0);
             // A slot length of zero counts as empty, like a missing start.
             editDay(0, 3, "09:00", "17:00", 0);
         },
         {kDayEmpty}},
        {"slots that do not add up",
         [&] {
             dated(0);
             TClientDataSet& d = days();
             d.Locate("DayOfWeek", 4);
             d.Edit();
             // 100 minutes does not match the slots the day's times give. Posting without
             // BeforePost keeps the wizard from recomputing it.
             field(d, "TimeAvailable").setAsInteger(100);
             d.BeforePost = nullptr; // as stored, not as edited
             d.Post();
         },
         {kSlotsIncorrect}},
        {"an end before the start",
         [&] {
             dated(0);
             // An end before the start gives the general kDataIncorrect, not the empty-day text.
             editDay(0, 5, "17:00", "09:00", 30);
         },
         {kDataIncorrect}},
        {"a day not in use is not checked",
         [&] {
             dated(0);
             // The same faulty times on a day not in use raise nothing.
             editDay(0, 5, "17:00", "09:00", 30, false);
         },
         {}},
        {"one message per period, the second without dates stops",
         [&] {
             // Period 0 has two faulty days but yields a single kDayEmpty. Period 1 is added
             // without dates and ends the check, so period 2's fault is never reported.
             dated(0);
             editDay(0, 2, nullptr, "17:00", 30);
             editDay(0, 3, "17:00", "09:00", 30);
             config->AddNewPeriod();
             config->AddNewPeriod();
             dated(2);
             editDay(2, 2, "17:00", "09:00", 30);
         },
         {kDayEmpty, kPeriodEmpty}},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE names the failing case in the gtest output.
        SCOPED_TRACE(c.what);
        config->LoadPeriods(-1);
        c.arrange();
        EXPECT_EQ(
            TfrmSchedule_NewResourceWiz::CheckMessages("Room", config->FResTimeConfig_WorkRec),
            c.messages);
    }
    // A name of only spaces counts as empty. The name message comes first, followed by the first
    // period's message.
    config->LoadPeriods(-1);
    EXPECT_EQ(TfrmSchedule_NewResourceWiz::CheckMessages(" ", config->FResTimeConfig_WorkRec),
              QStringList({kNameEmpty, kPeriodEmpty}));
}

// OK on a fresh wizard asks two warnings, one for the name and one for the period. Only the second
// answer decides: Yes then No stays open, No then Yes closes.
TEST_F(NewResourceWiz, AfterSeveralQuestionsTheLastAnswerDecides) {
    struct Case {
        DialogButton first, last;
        bool closes;
    };
    for (const Case& c : {Case{DialogButton::Yes, DialogButton::No, false},
                          Case{DialogButton::No, DialogButton::Yes, true}}) {
        SCOPED_TRACE(c.closes);
        open(-1);
        // Questions recorded and answers queued by an earlier open are dropped, so the count and
        // the order below belong to this OK alone.
        dialogs().clear();
        dialogs().answerNext(c.first);
        dialogs().answerNext(c.last);
        wizard->OKClick();
        EXPECT_EQ(dialogs().asked().size(), 2);
        EXPECT_EQ(dialogs().asked()[0].kind, DialogKind::Warning);
        EXPECT_EQ(wizard->isVisible(), !c.closes);
    }
}

// A new period becomes the current tab. Its dates are refused while they overlap another period's,
// even by a single shared day.
TEST_F(NewResourceWiz, PeriodsTakeOnlyDatesThatLeaveTheOthersAlone) {
    open(-1);
    wizard->Frame->btnNext->click();
    setDates(date(2026, 1, 1), date(2026, 6, 30));
    // Captions are both dates as dd/MM/yyyy joined by two spaces, a dash and two spaces.
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabText(0), "01/01/2026  -  30/06/2026");
    wizard->btnCreateNewTimeSlot->click();
    EXPECT_EQ(wizard->TabControl_PeriodTables->count(), 2);
    EXPECT_EQ(wizard->TabControl_PeriodTables->currentIndex(), 1);
    // Starting on 30/06, the first period's last day, overlaps by one day and is refused. The tab
    // stays undated.
    setDates(date(2026, 6, 30), date(2026, 12, 31));
    EXPECT_EQ(askedTexts(), QStringList({"Check the Period Dates and try again!"}));
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabText(1), "") << "touching is refused";
    setDates(date(2026, 7, 1), date(2026, 12, 31));
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabText(1), "01/07/2026  -  31/12/2026");
    QCoreApplication::processEvents(); // the layout takes in the new tabs
    saveScreenshot(*wizard, "two periods");
    // The tab bar must be given at least the height it asks for, or the tabs would be cut off.
    EXPECT_GE(wizard->TabControl_PeriodTables->height(),
              wizard->TabControl_PeriodTables->sizeHint().height());

    // Choosing a tab loads that period's dates and day table into the editors.
    wizard->TabControl_PeriodTables->setCurrentIndex(0);
    EXPECT_EQ(wizard->dtEndDate->date(), QDate(2026, 6, 30));
    EXPECT_EQ(wizard->dxDays->model()->dataSet(), &days(0));
}

TEST_F(NewResourceWiz, APeriodThatStartsAfterItEndsIsRefusedSayingSo) {
    open(-1);
    wizard->Frame->btnNext->click();
    // Ctrl+A selects the whole date before typing, so the keys replace it instead of adding to it.
    const auto type = [](DateTimeEdit* edit, const char* text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    type(wizard->dtStartDate, "01/07/2026");
    type(wizard->dtEndDate, "30/06/2026");
    QTest::mouseClick(wizard->btnApplyDates, Qt::LeftButton);
    EXPECT_EQ(askedTexts(), QStringList({"The period's start date lies after its end date.\r\n"
                                         "Check the Period Dates and try again!"}));
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabText(0), "");
    // The refused dates are not written; the period keeps the day it had.
    EXPECT_EQ(config->FResTimeConfig_WorkRec[0].StartDate, date(2026, 12, 16)) << "kept";
    EXPECT_EQ(config->FResTimeConfig_WorkRec[0].EndDate, date(2026, 12, 16));

    dialogs().clear();
    type(wizard->dtEndDate, "01/07/2026");
    QTest::mouseClick(wizard->btnApplyDates, Qt::LeftButton);
    // Equal start and end dates are accepted as a one-day period.
    EXPECT_TRUE(askedTexts().isEmpty()) << "a single day is a period";
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabText(0), "01/07/2026  -  01/07/2026");
}

TEST_F(NewResourceWiz, AResourceMadeInTheWizardIsStoredWithBothPeriods) {
    // ShowResourceWizard runs the wizard modally. This callback acts as the user inside it, and
    // its return value becomes the dialog's result.
    dialogs().answerModalNext([this](QObject& form) {
        auto& w = static_cast<TfrmSchedule_NewResourceWiz&>(form);
        w.edtResName->setText("  Van 2 ");
        w.edtResDesc->setText("Transit");
        w.Frame->btnNext->click();
        w.dtStartDate->setDate(QDate(2026, 1, 1));
        w.dtEndDate->setDate(QDate(2026, 6, 30));
        w.btnApplyDates->click();
        w.btnCreateNewTimeSlot->click();
        w.dtStartDate->setDate(QDate(2026, 7, 1));
        w.dtEndDate->setDate(QDate(2026, 12, 31));
        w.btnApplyDates->click();
        w.OKClick();
        return w.result();
    });
    const int id = ShowResourceWizard(*dm, -1);
    ASSERT_GT(id, 0);
    // The name is stored trimmed, and the owner is "Schedule".
    EXPECT_EQ(db->value("select ResourceName || '|' || ResourceDescription || '|' || "
                        "ResourceOwner from Resources where ResourceID = ?",
                        {id}),
              "Van 2|Transit|Schedule");
    EXPECT_EQ(count("select count(*) from ResourceLevel_UseTime where ResourceID = ?", {id}), 2);
    // Seven day rows per period for two periods gives 14.
    EXPECT_EQ(count("select count(*) from ResourceLevelTimeConfig where ResourceID = ?", {id}), 14);

    dialogs().answerModalNext([](QObject&) { return int(QDialog::Rejected); });
    // A rejected wizard makes ShowResourceWizard return 0 instead of an id.
    EXPECT_EQ(ShowResourceWizard(*dm, id), 0);
}

TEST_F(NewResourceWiz, AnExistingResourceShowsItsNameAndPeriodsWithoutTheExternalList) {
    config->LoadPeriods(-1);
    // A non-empty caption marks the period as dated for saving. The tab shows the dates instead of
    // "x", so captions are rebuilt from the dates on load.
    config->FResTimeConfig_WorkRec[0].Caption = "x";
    // The resource is saved with owner link "77", type "ROOM" and owner "Schedule".
    const int id = config->SaveResource("Desk 4", "By the window", -1, "77", "ROOM", "Schedule");
    open(id);
    EXPECT_EQ(wizard->edtResName->text(), "Desk 4");
    EXPECT_EQ(wizard->edtResDesc->text(), "By the window");
    EXPECT_EQ(wizard->edtOwnerLinkID->text(), "77");
    // For a saved resource, the external list link and the owner link field are hidden.
    EXPECT_FALSE(wizard->lblShowExternal->isVisible());
    EXPECT_FALSE(wizard->edtOwnerLinkID->isVisible());
    EXPECT_EQ(wizard->TabControl_PeriodTables->tabTexts(),
              QStringList({"16/12/2026  -  16/12/2026"}));
    // The type lookup is positioned on the saved resource's type.
    EXPECT_EQ(field(config->cdsResourceType, "Code").AsString(), "ROOM");
}

TEST_F(NewResourceWiz, AnExistingResourcesPeriodsAreTabsOneClicksThrough) {
    config->LoadPeriods(-1);
    config->AddNewPeriod();
    const TDateTime starts[] = {date(2026, 1, 1), date(2026, 7, 1)};
    const TDateTime ends[] = {date(2026, 6, 30), date(2026, 12, 31)};
    for (int i = 0; i < 2; ++i) {
        config->FResTimeConfig_WorkRec[i].StartDate = starts[i];
        config->FResTimeConfig_WorkRec[i].EndDate = ends[i];
        config->FResTimeConfig_WorkRec[i].Caption = "x";
    }
    const int id = config->SaveResource("Van 3", "", -1, "", "ROOM", "Schedule");
    ASSERT_GT(id, 0);
    open(id);
    wizard->Frame->btnNext->click();
    QCoreApplication::processEvents(); // the page's layout settles
    saveScreenshot(*wizard, "existing resource periods");

    FlatTabBar& tabs = *wizard->TabControl_PeriodTables;
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_GE(tabs.height(), tabs.sizeHint().height()) << "the tabs are seen";
    // The second tab must lie wholly inside the bar, or the click below could miss it.
    EXPECT_TRUE(tabs.rect().contains(tabs.tabRect(1))) << "the second tab is within reach";
    // A real click at the tab's centre, so that hit-testing is exercised and not only
    // setCurrentIndex.
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(wizard->dtStartDate->date(), QDate(2026, 7, 1));
    EXPECT_EQ(wizard->dtEndDate->date(), QDate(2026, 12, 31));
    EXPECT_EQ(wizard->dxDays->model()->dataSet(), &days(1));
    EXPECT_EQ(tabs.count(), 2) << "no period was added to reach it";
}

TEST_F(NewResourceWiz, AnExternalResourceIsTakenByDoubleClickEnterOrDrop) {
    open(-1);
    // The signal is emitted directly, as a click on the label's link would emit it.
    wizard->lblShowExternal->linkActivated("external");
    RowDragList& list = *wizard->dxExternalResourceList;
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(wizard->lblShowExternal->isVisible());
    EXPECT_FALSE(wizard->edtOwnerLinkID->isVisible());
    // Rows 0 to 2 are used below, so at least three are needed.
    ASSERT_GT(list.model()->rowCount(), 2);
    QCoreApplication::processEvents(); // the layout takes in the new tabs
    saveScreenshot(*wizard, "external list");
    // A taken resource fills both the name and the owner link, compared as "name|id".
    const auto taken = [&] {
        return wizard->edtResName->text() + "|" + wizard->edtOwnerLinkID->text();
    };
    const auto expected = [&](int row) {
        TClientDataSet& d = config->cdsExternalResourceList;
        return d.valueAt(row, field(d, "Description")).toString() + "|" +
               d.valueAt(row, field(d, "ID")).toString();
    };

    doubleClick(list, list.model()->index(1, list.modelColumn()));
    EXPECT_EQ(taken(), expected(1));
    list.setCurrentIndex(list.model()->index(2, list.modelColumn()));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(taken(), expected(2));

    QMimeData mime;
    // The drag carries its source row number as text under the list's own MIME type.
    mime.setData(RowDragList::MimeType, "0");
    const QPoint at = wizard->edtResName->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    // The field must accept the drag on entering, or the drop that follows would not be delivered
    // by a real drag.
    QCoreApplication::sendEvent(wizard->edtResName, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(wizard->edtResName, &drop);
    EXPECT_EQ(taken(), expected(0));
}
