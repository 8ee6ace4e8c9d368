/*
 * Exercises the employees screen over the demo database, from the list and personal details
 * through the entitlements, employment, extra and e-mail template pages. Each test checks what the
 * widgets show and what a save, delete or refusal leaves in the tables. The Persons fixture turns
 * the save and delete questions on, sets the detail timer interval to 0 and hides leavers. It then
 * builds the brief-detail form before the screen, whose group editor borrows that form's tree.
 * show() and focus() wait until the wanted employee's details are loaded and the timer has
 * stopped, and only then do tests read the screen. Dialog answers are queued beforehand through
 * dialogs() and the questions asked are read back afterwards.
 */
#include "screens/JOV_frmPersons_Unit.h"

#include "DataModuleFixture.h"
#include "GradesBeside.h"
#include "GridClicks.h"
#include "MasterReportPreview.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "app/RegisterScreenClasses.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/TEmployeeEmploymentPage.h"
#include "screens/TEmployeeEntitlementsPage.h"
#include "screens/TEmployeeExtraPage.h"
#include "screens/TNewEmployeeRules.h"
#include "screens/common/TSecGroupTree.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

// The screen over the demo database as the administrator opens it, with the brief form whose
// group tree it borrows: Mary Murphy (employee 1, the first by number) is shown once the detail
// timer fires.
class Persons : public DataModuleTest {
protected:
    void SetUp() override {
        // When the base skips the test, both forms stay null; TearDown's resets still work on
        // them.
        DataModuleTest::SetUp();
        if (IsSkipped())
            return;
        dm->Right_Modify_Parameters = true;
        dm->Current_FullName = QStringLiteral("Administrator");
        // The delay of the detail timer that waitFor watches is set to 0.
        globals->TimerInterval = 0;
        globals->IncludeEx_Employees = false;
        globals->DataChanged_LeaveDetail = true;
        globals->DataChanged_LeaveNode = true;
        // The delete question is on by default; tests of a silent delete turn it off.
        globals->RecordDeleted = true;
        // Built before the screen so the group tree the screen's group editor borrows exists.
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
        screen = std::make_unique<TJOV_frmPersons>(nullptr, QString(), *dm);
    }
    void TearDown() override {
        // The screen goes first, then the brief form whose tree it may still hold.
        screen.reset();
        brief.reset();
        DataModuleTest::TearDown();
    }

    // expected is the EMP_HID whose details must appear; employee 1 by default, the first by
    // number.
    void show(int expected = 1) {
        screen->resize(1000, 760);
        screen->show();
        waitFor(expected);
    }
    void waitFor(int EMP_HID) {
        // Both conditions must hold: the right employee is shown and no timer is pending, since an
        // active timer could still load another employee over what the test reads.
        ASSERT_TRUE(waitUntil("the employee's details shown", [this, EMP_HID] {
            return screen->ShownEmployee() == EMP_HID && !screen->Timer->isActive();
        }));
    }
    void focus(int EMP_HID) {
        // Moves the list dataset's cursor, not the grid, and relies on the screen following the
        // dataset. The helper fails if the EMP_HID isn't listed.
        ASSERT_TRUE(list().Locate(QStringLiteral("EMP_HID"), EMP_HID));
        waitFor(EMP_HID);
    }
    // The user opens the address types' list and picks the type's row.
    void chooseAddressType(int type) {
        LookupCombo& combo = *screen->cxAddressType_DBLookup;
        const TClientDataSet& types = *combo.listSource()->DataSet();
        const TField& key = *types.FieldByName(QStringLiteral("ADDR_CODE"));
        // Finds the type's row in the combo's list dataset, then drives the popup by keyboard:
        // Home, then Down once per row before it, then Return. This assumes the popup lists rows
        // in the dataset's order.
        for (int row = 0; row < types.rowCount(); ++row) {
            if (types.valueAt(row, key) != Variant(type))
                continue;
            QTest::mouseClick(&combo, Qt::LeftButton);
            QTest::keyClick(combo.view(), Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(combo.view(), Qt::Key_Down);
            QTest::keyClick(combo.view(), Qt::Key_Return);
            // The combo's key must be the chosen type, or the wrong row was reached.
            ASSERT_EQ(combo.key(), Variant(type));
            return;
        }
        ADD_FAILURE() << "no address type " << type;
    }
    QString text(const char* editor) const {
        // Reads a data-bound editor by its object name.
        return screen->findChild<DBEdit*>(QString::fromLatin1(editor))->text();
    }
    TClientDataSet& list() const { return dm->cDS_Emp_List_GR_DEP; }
    TClientDataSet& address() const { return dm->cDS_Address_detail; }
    // Counts stored address rows only, unlike address(), which also holds rows not yet saved.
    int addresses(int EMP_HID) const {
        return count(QStringLiteral("select count(*) from JOV_EMPADDR where EMP_HID = ?"),
                     {EMP_HID});
    }

    // A new employee with the names a save needs, in the demo's hours-free grade 1.
    int addEmployee(const char* surname = "Quinlan") {
        screen->INSERT_EMPLOYEE_DETAIL->trigger();
        TClientDataSet& employee = dm->cDS_Emp_Details;
        // Add leaves the new row posted, so Edit is needed before the names can be set.
        employee.Edit();
        employee.FieldByName("SURNAME")->setAsString(QString::fromLatin1(surname));
        employee.FieldByName("FIRSTNAME")->setAsString(QStringLiteral("Aoife"));
        employee.Post();
        return employee.FieldByName("EMP_HID")->AsInteger();
    }
    // count() reads a single integer here: the last number given out, not a count.
    int lastNumber() const { return count("select LAST_EMP_NUMBER from JOV_SETUP"); }
    int closedYears() const {
        return count("select count(*) from JOV_EMPYEAR where DESCRIPT = 'employee closed year'");
    }
    int resources() const { return count("select count(*) from Resources"); }
    QString lastQuestion() const {
        // An empty string when nothing was asked, so a streamed message is empty instead of
        // failing.
        return dialogs().asked().isEmpty() ? QString() : dialogs().asked().last().text;
    }

    // The employee's page, read as it is shown.
    void showPage(int EMP_HID, QWidget* page) {
        // The employee is focused before the page is shown, so the page opens on that employee.
        focus(EMP_HID);
        screen->pcPerson->setCurrentWidget(page);
    }
    TClientDataSet& entitlementList() const {
        // Tests that expect no list at all, as for leavers, call EntitlementList() directly
        // instead.
        TClientDataSet* list = screen->tsEntitlements->EntitlementList();
        EXPECT_NE(list, nullptr);
        return *list;
    }
    TClientDataSet& entitlement() const { return dm->cDS_Entitlement_Detail; }

    // Reset explicitly in TearDown, with the screen before the brief form.
    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TJOV_frmPersons> screen;
};

} // namespace

// Runs without the fixture: registers the screen classes, reads the form class that the Employees
// node names in a fresh SQLite database and looks it up in the registry.
TEST(PersonsNode, TheEmployeesNodeOpensTheScreen) {
    RegisterScreenClasses();
    const auto unregister =
        qScopeGuard([] { TzrScreenRegistry::Unregister(QStringLiteral("TJOV_frmPersons")); });
    ServerTestDatabase db(ServerTestDatabase::Engine::SQLite);
    const QString formClass =
        db.value("select FormClass from SysNodeList where NodeName = 'Employees'").toString();
    EXPECT_EQ(formClass, "TJOV_frmPersons");
    EXPECT_NE(TzrScreenRegistry::Find(formClass), nullptr);
}

// The grades screen, open beside, keeps the grade the user chose there while the employees and
// their lists are read again here.
TEST_F(Persons, TheGradesScreenKeepsTheGradeChosenThere) {
    // The grades screen is opened and its grade chosen before this screen exists, so the refresh
    // below is what could disturb it.
    GradesBeside grades(*dm);
    const int chosen = grades.chooseGrade(1);
    show();
    screen->refresh_ALL->trigger();
    waitFor(1);
    // Gives queued notifications one pass before waiting for the grades screen to settle.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil("the grades screen settled", [&] { return grades.settled(); }));
    EXPECT_EQ(grades.screen.ShownGrade(), chosen);
    EXPECT_EQ(grades.row(), 1);
}

TEST_F(Persons, ShowsTheEmployeesRecordAddressAndGroupReadOnly) {
    show();
    EXPECT_EQ(screen->windowTitle(), "Employees");
    // 19 of the demo's 20 employees; the leaver is hidden because IncludeEx_Employees is off.
    EXPECT_EQ(screen->cxEmp_List->model()->rowCount(), 19) << "the leaver is not listed";
    EXPECT_EQ(screen->cxEmp_List->cell(0, QStringLiteral("SURNAME")).data().toString(), "Murphy");
    EXPECT_EQ(screen->cxSurname->text(), "Murphy");
    EXPECT_EQ(screen->cxFirstName->text(), "Mary");
    EXPECT_EQ(screen->cxEMP_NUM->text(), "0001");
    // Compared with the table rather than a literal, so the expected grade text comes from the
    // demo's own data.
    EXPECT_EQ(screen->cxGRADE_CODE->currentText(),
              db->value("select DESCRIPT from JOV_GRADES where GRADE_CODE = 3").toString());
    EXPECT_EQ(text("cxADDR1"), "12 Merrion Square");
    EXPECT_FALSE(screen->panKin_Name->isVisibleTo(screen.get())) << "a home address has no name";
    EXPECT_EQ(screen->cxGroup_ID->text(), "Head Office");
    EXPECT_EQ(screen->cxRecording_Mode->value(), "T");
    EXPECT_EQ(screen->pcPerson->currentWidget(), screen->tsDetails);
    EXPECT_TRUE(screen->DELETE_EMPLOYEE_DETAIL->isEnabled());
    EXPECT_TRUE(screen->panPersonal_Details->isEnabled());
    EXPECT_FALSE(screen->cxSurname->isReadOnly()) << "the save stores what is typed";
    EXPECT_TRUE(screen->cxRecording_Mode->isEnabled());
    // While the screen shows an employee, its group editor pops up the brief form's tree.
    EXPECT_EQ(screen->cxGroup_ID->popupControl(), brief->cxDBTreeList_Group_ID);
    QStringList tabs;
    for (int i = 0; i < screen->pcPerson->count(); ++i)
        tabs << screen->pcPerson->tabText(i);
    EXPECT_EQ(tabs,
              QStringList({"De&tails", "Entit&lements", "E&mployment Details", "E&xtra Information",
                           "D&ocuments", "e-mail Templates", "System settings"}));
    saveScreenshot(*screen);

    focus(2); // Sean Kelly, of Finance
    EXPECT_EQ(screen->cxSurname->text(), "Kelly");
    // No mandatory editor is empty for a complete record.
    EXPECT_EQ(screen->MandatoryControls().lastEmpty(), nullptr);
    EXPECT_EQ(screen->cxSTART_DATE->palette().color(QPalette::Base), QColor(0xEDF4FC))
        << "a date shown after the editor was empty";
    EXPECT_EQ(screen->cxGroup_ID->text(), "Finance");
    EXPECT_TRUE(dialogs().asked().isEmpty()) << "nothing was pending";

    // With nothing pending, CanLeave gives true without asking and, as the screen is left,
    // disconnects the detail source and hands the tree back.
    ASSERT_TRUE(screen->CanLeave());
    EXPECT_FALSE(screen->dsEmp_Details.Enabled()) << "a screen left shows nothing";
    EXPECT_EQ(screen->cxGroup_ID->popupControl(), nullptr) << "the tree goes back";
}

TEST_F(Persons, WithLeaversIncludedTheLeaverIsListedInTheExEmployeeFont) {
    globals->IncludeEx_Employees = true;
    globals->ExEmployeeFont.Italic = true;
    show();
    ASSERT_EQ(screen->cxEmp_List->model()->rowCount(), 20);
    // The leaver is the last row once leavers are listed.
    const int daly = screen->cxEmp_List->model()->rowCount() - 1;
    EXPECT_EQ(screen->cxEmp_List->cell(daly, QStringLiteral("SURNAME")).data().toString(), "Daly");
    // The row style hook gives a font only to a leaver's row.
    const auto& hook = screen->cxEmp_List->delegate()->rowStyleHook();
    ASSERT_TRUE(hook);
    EXPECT_TRUE(hook(daly).font.has_value());
    EXPECT_FALSE(hook(0).font.has_value());
}

TEST_F(Persons, AUserWhoseGroupsHoldNoEmployeesGetsAnEmptyListAndNoDetail) {
    dm->Right_Modify_Parameters = false;
    // Without the right to modify parameters the list is limited to these security groups, which
    // hold no employee here.
    dm->Security_Groups = QStringLiteral("( -1 )");
    screen->resize(1000, 760);
    screen->show();
    // show() can't be used here, because it waits for employee 1's details, which never appear.
    ASSERT_TRUE(waitUntil("the list read", [this] { return list().Active(); }));
    EXPECT_EQ(screen->cxEmp_List->model()->rowCount(), 0);
    EXPECT_FALSE(screen->DELETE_EMPLOYEE_DETAIL->isEnabled());
    EXPECT_FALSE(screen->panPersonal_Details->isEnabled());
}

TEST_F(Persons, AnAddressTypeTheEmployeeLacksGetsARowThatTheNextSaveStores) {
    show();
    focus(2); // Sean Kelly has a home address only
    ASSERT_EQ(addresses(2), 1);
    chooseAddressType(2);
    // Only the row for the chosen type is held, a new one the client has posted.
    ASSERT_EQ(address().RecordCount(), 1);
    EXPECT_EQ(address().State(), dsBrowse) << "the new row is posted";
    EXPECT_EQ(address().FieldByName("ADDR_TYPE")->AsInteger(), 2);
    EXPECT_EQ(address().FieldByName("EMP_HID")->AsInteger(), 2);
    EXPECT_GT(address().FieldByName("ADDR_CODE")->AsInteger(), 5) << "a key from the generator";
    EXPECT_TRUE(text("cxADDR1").isEmpty());
    EXPECT_TRUE(screen->panKin_Name->isVisibleTo(screen.get())) << "next of kin has a name";
    EXPECT_EQ(addresses(2), 1) << "not stored before the save";

    // Yes to the question the refresh asks stores the new address row.
    dialogs().answerNext(DialogButton::Yes);
    screen->refresh_ALL->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_EQ(count("select count(*) from JOV_EMPADDR where EMP_HID = 2 and ADDR_TYPE = 2"), 1);
    // The employee's own ADDR_TYPE now holds the type chosen.
    EXPECT_EQ(count("select ADDR_TYPE from JOV_EMPLOYEE where EMP_HID = 2"), 2);
    EXPECT_TRUE(screen->MayReload());
}

TEST_F(Persons, DecliningTheQuestionDiscardsWhatWasPendingAndALaterSaveStoresNone) {
    show();
    focus(2);
    chooseAddressType(3);
    // Choosing a type also puts the employee record in edit, since the type is stored on the
    // employee.
    ASSERT_EQ(dm->cDS_Emp_Details.State(), dsEdit) << "the type chosen is the employee's";
    ASSERT_GT(address().ChangeCount(), 0);

    // Moving to employee 3 asks the save question once; No discards both the address row and the
    // employee's edit.
    dialogs().answerNext(DialogButton::No);
    ASSERT_TRUE(list().Locate(QStringLiteral("EMP_HID"), 3));
    waitFor(3);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(screen->ShownEmployee(), 3);
    // If anything were still pending, the refresh would ask a second question.
    dialogs().answerNext(DialogButton::Yes);
    screen->refresh_ALL->trigger();
    EXPECT_EQ(dialogs().asked().size(), 1) << "nothing left to ask about";
    EXPECT_EQ(addresses(2), 1);
    // The employee keeps the demo's type 1.
    EXPECT_EQ(count("select ADDR_TYPE from JOV_EMPLOYEE where EMP_HID = 2"), 1);
}

TEST_F(Persons, DeleteAsksByTheSettingAndTheEmployeeLeavesTheList) {
    show();
    struct Case {
        int EMP_HID;
        bool ask;
        DialogButton answer;
        bool deleted;
    };
    // Employee 19 is asked twice: No keeps it, then Yes deletes it. Employee 18 is deleted with
    // the question off. None means no answer is queued.
    const Case cases[] = {{19, true, DialogButton::No, false},
                          {19, true, DialogButton::Yes, true},
                          {18, false, DialogButton::None, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.EMP_HID);
        dialogs().clear();
        globals->RecordDeleted = c.ask;
        focus(c.EMP_HID);
        // The list's size before the delete, to check it shrinks by exactly one.
        const int rows = list().RecordCount();
        if (c.answer != DialogButton::None)
            dialogs().answerNext(c.answer);
        screen->DELETE_EMPLOYEE_DETAIL->trigger();
        EXPECT_EQ(dialogs().asked().size(), c.ask ? 1 : 0);
        if (c.ask) {
            EXPECT_EQ(dialogs().asked()[0].text, "You are about to delete a record.\r\nAre you "
                                                 "sure you want to delete this record?");
        }
        EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ?", {c.EMP_HID}),
                  c.deleted ? 0 : 1);
        EXPECT_EQ(list().RecordCount(), c.deleted ? rows - 1 : rows);
        // Fails only when an employee that was deleted can still be found in the list.
        EXPECT_FALSE(list().Locate(QStringLiteral("EMP_HID"), c.EMP_HID) && c.deleted);
    }
    // Two audit rows, one for each employee actually deleted.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ASOURCE = 'Delete_EMPLOYEE' and "
                    "ATYPE = 'I' and AUSER = 'Administrator'"),
              2);
    // After a delete the screen moves on to some other employee, and the wait covers the timer
    // that loads it.
    ASSERT_TRUE(waitUntil("the next employee shown", [this] {
        return screen->ShownEmployee() > 0 && !screen->Timer->isActive();
    }));
    EXPECT_NE(screen->ShownEmployee(), 18);
}

TEST_F(Persons, ChangingTheRecordingModeOfAnEmployeeOnlyWarns) {
    show();
    // Auto-edit lets a radio click put the dataset into edit without an explicit Edit.
    screen->dsEmp_Details.setAutoEdit(true);
    focus(2);
    // Two buttons: the first switches to days and the second to hours, as the messages below show.
    const auto buttons = screen->cxRecording_Mode->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    ASSERT_TRUE(buttons[1]->isEnabled());
    buttons[1]->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith(
        "You have changed the recording mode from Days to Hours. \r\nYou must also change"));
    // Only an Ok button, so this is a warning, not a question.
    EXPECT_EQ(dialogs().asked()[0].buttons, DialogButton::Ok);
    // The change is kept: DAYS_SYSTEM is F, meaning hours.
    EXPECT_EQ(dm->cDS_Emp_Details.FieldByName("DAYS_SYSTEM")->AsString(), "F");
    buttons[0]->click();
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_TRUE(dialogs().asked()[1].text.contains("from Hours to Days"));
}

TEST_F(Persons, AddProposesTheNextNumberWithTheDefaultsAndMarksTheEmptyEditors) {
    show();
    screen->INSERT_EMPLOYEE_DETAIL->trigger();
    const TClientDataSet& employee = dm->cDS_Emp_Details;
    EXPECT_TRUE(screen->IsNewEmployee());
    EXPECT_EQ(employee.State(), dsBrowse) << "posted, but only in the client";
    // 0021 follows the demo set-up's last number, 20.
    EXPECT_EQ(screen->cxEMP_NUM->text(), "0021");
    EXPECT_EQ(employee.FieldByName("START_DATE")->AsDateTime(),
              TDateTime::encodeDate(2026, 12, 16));
    // Each of these lookups defaults to code 1.
    for (const char* field :
         {"GRADE_CODE", "DEPT_CODE", "GROUP_ID", "LOC_CODE", "STAT_CODE", "JOB_CODE", "ADDR_TYPE"})
        EXPECT_EQ(employee.FieldByName(field)->AsInteger(), 1) << field;
    EXPECT_EQ(employee.FieldByName("DAYS_SYSTEM")->AsString(), "T");
    EXPECT_EQ(employee.FieldByName("YEARS_SYSTEM")->AsString(), "T");
    // The new address row is keyed to the new employee's EMP_HID before anything is stored.
    EXPECT_EQ(address().FieldByName("EMP_HID")->AsInteger(),
              employee.FieldByName("EMP_HID")->AsInteger());
    EXPECT_FALSE(screen->DELETE_EMPLOYEE_DETAIL->isEnabled());
    EXPECT_EQ(screen->MandatoryControls().lastEmpty(), screen->cxFirstName);
    EXPECT_EQ(screen->cxSurname->palette().color(QPalette::Base), QColor(0xFFF2F2));
    EXPECT_EQ(screen->cxEMP_NUM->palette().color(QPalette::Base), QColor(0xEDF4FC));
    // The colour is carried by the popup tree editor's inner line edit, not by the editor itself.
    const QLineEdit* group = screen->cxGroup_ID->findChild<QLineEdit*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->palette().color(QPalette::Base), QColor(0xEDF4FC)) << "its line shows it";
    // Still the demo's 20: Add writes nothing to the table.
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE"), 20) << "nothing stored yet";
    saveScreenshotAs(*screen, "NewEmployee");
}

TEST_F(Persons, SavingANewEmployeeStoresItWithItsWorkingHoursAndNextNumber) {
    show();
    const int EMP_HID = addEmployee();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_TRUE(screen->MayReload()) << lastQuestion().toStdString();
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ? and EMP_NUM = '0021' "
                    "and SURNAME = 'Quinlan' and GRADE_CODE = 1",
                    {EMP_HID}),
              1);
    EXPECT_EQ(addresses(EMP_HID), 1);
    // The number given to this employee, 21, is stored as the last one.
    EXPECT_EQ(lastNumber(), 21) << "the number given out, which the next proposal follows";
    EXPECT_EQ(closedYears(), 0) << "a start in the current year needs no closed year";
    const QString resource = QStringLiteral(
        "select ResourceID from Resources where OwnerLinkID = ? and ResourceOwner = 'JOV'");
    // OwnerLinkID is compared as text, so the EMP_HID is passed as a string.
    const int resourceID = count(resource, {QString::number(EMP_HID)});
    ASSERT_GT(resourceID, 0);
    EXPECT_EQ(
        count("select count(*) from ResourceLevel_UseTime where ResourceID = ?", {resourceID}), 1);
    // Grade 1 works Monday to Friday, 7.5 hours.
    EXPECT_EQ(count("select count(*) from ResourceLevelTimeConfig where ResourceID = ? and "
                    "StartTime = '09:00' and EndTime = '16:30' and TimePerSlot = 90 and "
                    "DayOfWeek between 2 and 6",
                    {resourceID}),
              5);
    // No other rows exist, so the five weekday rows above are the whole configuration.
    EXPECT_EQ(
        count("select count(*) from ResourceLevelTimeConfig where ResourceID = ?", {resourceID}),
        5);
    // The list is already on the new employee right after the save, before the detail timer shows
    // it.
    EXPECT_EQ(list().FieldByName("EMP_HID")->AsInteger(), EMP_HID) << "focused after the save";
    waitFor(EMP_HID);
    EXPECT_FALSE(screen->IsNewEmployee());
    EXPECT_EQ(screen->cxSurname->text(), "Quinlan");
}

TEST_F(Persons, ANewEmployeeStartingInAnEarlierYearGetsAClosedYearWhenTheSettingAsks) {
    // A 2025 year lets a March 2025 start fall in a year before the current one.
    db->exec("insert into JOV_YEARS (YEAR_CODE, DESCRIPT, YEAR_START, YEAR_END) values "
             "(7, '2025', '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000')");
    show();
    struct Case {
        bool addClosedYear;
        TDateTime start;
        int rows;
    };
    // Setting on with a 2025 start gives one closed year; setting off gives none; a 2026 start
    // gives none either way.
    const Case cases[] = {{true, TDateTime::encodeDate(2025, 3, 15), 1},
                          {false, TDateTime::encodeDate(2025, 3, 15), 0},
                          {true, TDateTime::encodeDate(2026, 3, 15), 0}};
    int surname = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.addClosedYear << " " << c.start.days());
        globals->Add_Closed_Year = c.addClosedYear;
        // A different surname for each case, so the employees added are told apart.
        const QByteArray name = "Quinlan" + QByteArray::number(++surname);
        const int EMP_HID = addEmployee(name.constData());
        dm->cDS_Emp_Details.Edit();
        dm->cDS_Emp_Details.FieldByName("START_DATE")->setAsDateTime(c.start);
        dm->cDS_Emp_Details.Post();
        screen->SAVE_EMPLOYEE_DETAIL->trigger();
        ASSERT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ?", {EMP_HID}), 1);
        // The closed year runs from the start date to the end of 2025, with zero annual,
        // carried-forward and unsick allowances.
        EXPECT_EQ(count("select count(*) from JOV_EMPYEAR where EMP_HID = ? and DESCRIPT = "
                        "'employee closed year' and START_DATE = '2025-03-15 00:00:00.000' and "
                        "END_DATE = '2025-12-31 00:00:00.000' and ANNUAL = 0 and CARRYFWD = 0 "
                        "and UNSICK = 0",
                        {EMP_HID}),
                  c.rows);
        // No other year rows exist for the new employee.
        EXPECT_EQ(count("select count(*) from JOV_EMPYEAR where EMP_HID = ?", {EMP_HID}), c.rows);
    }
}

TEST_F(Persons, AnInsertTheServerRefusesLeavesNoRowsPointingAtTheEmployee) {
    // The trigger aborts every insert into JOV_EMPLOYEE, so the save fails at the employee row.
    db->exec("create trigger refuse_employee before insert on JOV_EMPLOYEE begin select "
             "raise(abort, 'refused'); end");
    show();
    const int resourcesBefore = resources();
    addEmployee();
    globals->Add_Closed_Year = true;
    TClientDataSet& employee = dm->cDS_Emp_Details;
    employee.Edit();
    employee.FieldByName("START_DATE")->setAsDateTime(TDateTime::encodeDate(2025, 3, 15));
    employee.Post();
    dialogs().clear();
    dialogs().answerNext(DialogButton::No); // the reload asks again about the refused row
    screen->SAVE_EMPLOYEE_DETAIL->trigger();

    // Nothing the save began survives: no employee, no closed year and no scheduler resource. The
    // number 21 stays taken all the same.
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where SURNAME = 'Quinlan'"), 0);
    EXPECT_EQ(closedYears(), 0);
    EXPECT_EQ(resources(), resourcesBefore);
    EXPECT_EQ(lastNumber(), 21) << "a number once taken is never given out again";
}

TEST_F(Persons, TheMandatoryCheckNamesTheLastEmptyEditorAndStoresNothing) {
    show();
    addEmployee();
    TClientDataSet& employee = dm->cDS_Emp_Details;
    employee.Edit();
    // Surname and department both emptied; the message names only the department, the last empty
    // one the check finds.
    employee.FieldByName("SURNAME")->setValue(Variant::null());
    employee.FieldByName("DEPT_CODE")->setValue(Variant::null());
    employee.Post();
    dialogs().clear();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_FALSE(screen->MayReload());
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(lastQuestion(), "Employee Department is a mandatory field. You may have left this "
                              "field blank.\r\nPlease enter your Employee Department and try "
                              "again.");
    // The refused save stored nothing and took no number.
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE"), 20);
    EXPECT_EQ(lastNumber(), 20);
}

TEST_F(Persons, AGradeOfTheOtherRecordingModeIsRefusedForAnExistingEmployee) {
    show();
    focus(2);
    // count() reads the employee's current grade code.
    const int grade = count("select GRADE_CODE from JOV_EMPLOYEE where EMP_HID = 2");
    // Precondition: grade 2 must differ from the employee's grade for the test to mean anything.
    ASSERT_NE(grade, 2);
    TClientDataSet& employee = dm->cDS_Emp_Details;
    employee.Edit();
    employee.FieldByName("GRADE_CODE")->setAsInteger(2); // in hours
    employee.Post();
    dialogs().clear();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_FALSE(screen->MayReload());
    EXPECT_EQ(lastQuestion(), "An employee's recording mode (Days/Hours) must be the same as "
                              "their selected grade.");
    // The refused save leaves the stored grade unchanged.
    EXPECT_EQ(count("select GRADE_CODE from JOV_EMPLOYEE where EMP_HID = 2"), grade);
}

TEST_F(Persons, WorkingHoursTheSchedulerCannotHoldFailTheSaveWithAnAuditRow) {
    // Raising scheme detail 1 to 24 hours a day makes the working-hours step of the new employee's
    // save fail.
    db->exec("update JOV_SCHEMEDT set HRSPERDAY = 24 where SCHEMEDT_CODE = 1");
    show();
    addEmployee();
    dialogs().clear();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_EQ(lastQuestion(), "There are some problems with new employee.");
    // The failure writes exactly one error audit row under the administrator's name.
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ATYPE = 'E' and AUSER = "
                    "'Administrator' and ADESC = 'General failure' and ASOURCE = 'Person - "
                    "General failure' and AACTION = 'Create/Update employee'"),
              1);
    // The employee row is stored before the failing step, so it keeps number 21.
    EXPECT_EQ(lastNumber(), 21) << "the employee stored holds it";
}

TEST_F(Persons, AFieldPlaceholderTypedIntoAnEmptyTemplateStartsTheEmployeesOwnTemplate) {
    show();
    focus(2);
    screen->pcPerson->setCurrentWidget(screen->tsEmailTemplates);
    TClientDataSet& format = dm->cDS_EMAIL_FORMAT;
    ASSERT_TRUE(format.Active());
    ASSERT_TRUE(format.IsEmpty()) << "Sean Kelly has no template of his own";
    TClientDataSet& fields = dm->cDS_EMFIELD;
    ASSERT_FALSE(fields.IsEmpty());
    // The first field's description is the placeholder the double click inserts.
    fields.First();
    const QString field = fields.FieldByName("DESCRIPT")->AsString();
    // Into the empty template, a double click on the first field, and on to the next format.
    QTest::mouseClick(screen->dbmEmailFormat->viewport(), Qt::LeftButton);
    openCell(*screen->cxGridFIELDS, screen->cxGridFIELDS->cell(0, QStringLiteral("DESCRIPT")));
    // Inserted as <<name>> followed by a space.
    EXPECT_EQ(screen->dbmEmailFormat->toPlainText(), "<<" + field + ">> ");
    // Clicking the format combo moves off the memo and starts the employee's own template row, for
    // employee 2 with licence code 5.
    QTest::mouseClick(screen->cxCBFormat, Qt::LeftButton);
    EXPECT_GT(format.FieldByName("EMAIL_FORMAT_CODE")->AsInteger(), 0);
    EXPECT_EQ(format.FieldByName("EMP_HID")->AsInteger(), 2);
    EXPECT_EQ(format.FieldByName("LICENCE_CODE")->AsInteger(), 5);

    // The next format in the combo is ACCFORMAT, still empty. The text typed stays with the first
    // format, REQFORMAT, which the save checks below.
    QTest::keyClick(screen->cxCBFormat->view(), Qt::Key_Down);
    QTest::keyClick(screen->cxCBFormat->view(), Qt::Key_Return);
    EXPECT_EQ(screen->dbmEmailFormat->fieldName(), "ACCFORMAT");
    EXPECT_TRUE(screen->dbmEmailFormat->toPlainText().isEmpty());
    saveScreenshotAs(*screen, "EmployeePages");

    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_EQ(count("select count(*) from JOV_EMAIL_FORMAT where EMP_HID = 2 and LICENCE_CODE = 5 "
                    "and REQFORMAT = ?",
                    {"<<" + field + ">> "}),
              1);
}

TEST_F(Persons, TheEntitlementsOfTheYearShowTheRowsDerivedFromTheGradeInRed) {
    show();
    TEmployeeEntitlementsPage& page = *screen->tsEntitlements;
    showPage(4, &page); // Patrick Byrne's long-service agreement covers 2026
    ASSERT_EQ(entitlementList().RecordCount(), 1);
    EXPECT_EQ(entitlementList().FieldByName("EMPYEAR_CODE")->AsInteger(), 1);
    EXPECT_EQ(page.cxActive_Year->currentText(), "2026");
    EXPECT_EQ(entitlement().FieldByName("ANNUAL")->AsFloat(), 23);
    EXPECT_TRUE(page.DEL_ENT->isEnabled());
    EXPECT_FALSE(page.act_HRS_MIN->isVisible()) << "in days";
    const auto& red = page.cxEntitlement_LIST->delegate()->rowStyleHook();
    // A stored agreement row has no text colour.
    EXPECT_FALSE(red(0).textColor.has_value());

    dialogs().answerNext(DialogButton::No); // Patrick Byrne's new empty address
    showPage(2, &page);
    ASSERT_EQ(entitlementList().RecordCount(), 1);
    // EMPYEAR_CODE -1 marks a row derived from the grade, with no stored row behind it.
    EXPECT_EQ(entitlementList().FieldByName("EMPYEAR_CODE")->AsInteger(), -1);
    EXPECT_EQ(entitlementList().FieldByName("ANNUAL")->AsFloat(), 21) << "the Staff grade's";
    // Only the derived row is drawn in red.
    EXPECT_EQ(red(0).textColor, QColor(Qt::red));
    EXPECT_TRUE(entitlement().IsEmpty()) << "a derived row has no stored detail";
    // A derived row can't be deleted.
    EXPECT_FALSE(page.DEL_ENT->isEnabled());
    saveScreenshotAs(*screen, "EmployeePages_Entitlements");
}

TEST_F(Persons, AnEmployeeWhoLeftBeforeTheYearGetsNoEntitlementsInDaysOrHours) {
    globals->IncludeEx_Employees = true;
    // Sean Kelly in days, Orla Gallagher in hours.
    db->exec(
        "update JOV_EMPLOYEE set END_DATE = '2025-11-30 00:00:00.000' where EMP_HID in (2, 10)");
    show();
    for (int EMP_HID : {2, 10}) {
        SCOPED_TRACE(EMP_HID);
        showPage(EMP_HID, screen->tsEntitlements);
        // The page is loaded, yet it has no list and no rows for a leaver.
        EXPECT_TRUE(screen->tsEntitlements->Loaded());
        EXPECT_EQ(screen->tsEntitlements->EntitlementList(), nullptr);
        EXPECT_EQ(screen->tsEntitlements->cxEntitlement_LIST->model()->rowCount(), 0);
        EXPECT_TRUE(entitlement().IsEmpty());
    }
    // Neither leaver raised a question.
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_F(Persons, HoursShowAsTextBesideTheirMinutesAndEachWritesTheOther) {
    show();
    TEmployeeEntitlementsPage& page = *screen->tsEntitlements;
    showPage(10, &page); // Orla Gallagher's grade gives 150 hours
    ASSERT_EQ(entitlementList().RecordCount(), 1);
    // Minutes are stored: 9000 minutes show as 150:00, and the carried-forward minutes as 30:00.
    EXPECT_EQ(entitlementList().FieldByName("ANNUALHRS")->AsInteger(), 9000);
    EXPECT_EQ(entitlementList().FieldByName("ANNUALHRS_VIEW")->AsString(), "150:00");
    EXPECT_EQ(entitlementList().FieldByName("CFHRS_VIEW")->AsString(), "30:00");
    EXPECT_TRUE(page.act_HRS_MIN->isVisible());
    // A column counts as shown only if the active view has it and it is visible.
    const auto shown = [](const Grid& grid, const char* field) {
        const GridColumn* column = grid.activeView()->column(QString::fromLatin1(field));
        return column && column->visible;
    };
    EXPECT_TRUE(shown(*page.cxEntitlement_LIST, "ANNUALHRS"));
    EXPECT_FALSE(shown(*page.cxEntitlement_LIST, "ANNUALHRS_VIEW"));
    // The toggle swaps the minutes for their text in both the list and the detail grid.
    page.act_HRS_MIN->trigger();
    for (const Grid* grid : {page.cxEntitlement_LIST, page.cxEntitlement_Detail}) {
        EXPECT_FALSE(shown(*grid, "ANNUALHRS"));
        EXPECT_TRUE(shown(*grid, "ANNUALHRS_VIEW"));
        EXPECT_TRUE(shown(*grid, "UNSICKHRS_VIEW"));
    }

    page.ADD_ENT->trigger();
    TClientDataSet& detail = entitlement();
    ASSERT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("EMP_HID")->AsInteger(), 10);
    EXPECT_TRUE(page.DEL_ENT->isEnabled());
    detail.Edit();
    detail.FieldByName("ANNUALHRS_VIEW")->setAsString("01 : 30"); // as the mask leaves it
    // "01 : 30" is read as one hour and thirty minutes, 90, and written back without the spaces.
    EXPECT_EQ(detail.FieldByName("ANNUALHRS")->AsInteger(), 90);
    EXPECT_EQ(detail.FieldByName("ANNUALHRS_VIEW")->AsString(), "01:30");
    // The other way round: 125 minutes write "02:05".
    detail.FieldByName("CFHRS")->setAsInteger(125);
    EXPECT_EQ(detail.FieldByName("CFHRS_VIEW")->AsString(), "02:05");
    detail.Post();
    saveScreenshotAs(*screen, "EmployeePages_Hours");
}

TEST_F(Persons, SavingAnIndividualEntitlementDropsTheEmployeesCachedYears) {
    // Two cached years for employee 2: 901 is closed, 902 is open.
    db->exec(
        "insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, CACHED, "
        "CLOSED) values (901, 2, '2025-01-01 00:00:00.000', '2025-12-31 00:00:00.000', 'T', "
        "'T'), (902, 2, '2026-01-01 00:00:00.000', '2026-12-31 00:00:00.000', 'T', 'F')");
    show();
    TEmployeeEntitlementsPage& page = *screen->tsEntitlements;
    showPage(2, &page);
    page.ADD_ENT->trigger();
    TClientDataSet& detail = entitlement();
    detail.Edit();
    detail.FieldByName("DESCRIPT")->setAsString("Second half");
    detail.FieldByName("START_DATE")->setAsDateTime(TDateTime::encodeDate(2026, 7, 1));
    detail.FieldByName("END_DATE")->setAsDateTime(TDateTime::encodeDate(2026, 12, 31));
    detail.FieldByName("ANNUAL")->setAsFloat(30);
    detail.Post();
    // The page's save stores the individual entitlement and then deals with the cached years.
    page.SAVE_ENT->trigger();

    EXPECT_EQ(count("select count(*) from JOV_EMPYEAR where EMP_HID = 2 and DESCRIPT = 'Second "
                    "half' and ANNUAL = 30"),
              1);
    EXPECT_EQ(count("select count(*) from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = 902"), 0)
        << "the unclosed cache goes";
    EXPECT_EQ(count("select count(*) from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = 901 and "
                    "CACHED is null"),
              1)
        << "the closed year stays, no longer cached";
    // The grade's row until June and the new agreement from July.
    ASSERT_EQ(entitlementList().RecordCount(), 2) << "the grade until June, then the agreement";
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_F(Persons, EachDetailGridDeletesItsRowByTheQuestionAndSavesAtOnce) {
    // Employee 4's stored years are removed, so the entitlement grid holds only the row each case
    // inserts.
    db->exec("delete from JOV_EMPYEAR where EMP_HID = 4");
    show();
    const QString deleteQuestion = QStringLiteral(
        "You are about to delete a record.\r\nAre you sure you want to delete this record?");
    const QString saveQuestion = QStringLiteral("Would you like to save changes?");
    // One detail grid: the employee and page, its dataset, key column and table, an insert taking
    // the key, the text field edited to leave a change pending, and its delete action. The edited
    // field is null for work groups, which change WORK_GROUP instead.
    struct Detail {
        const char* name;
        int EMP_HID;
        TEmployeeDetailPage* page;
        TClientDataSet& rows;
        const char* key;
        const char* table;
        const char* insert; // a row with the key ?
        const char* edited; // the text field a pending change writes
        QAction* remove;
    };
    TJOV_frmPersons& s = *screen;
    const Detail details[] = {
        {"entitlements", 4, s.tsEntitlements, dm->cDS_Entitlement_Detail, "EMPYEAR_CODE",
         "JOV_EMPYEAR",
         "insert into JOV_EMPYEAR (EMPYEAR_CODE, EMP_HID, START_DATE, END_DATE, DESCRIPT, ANNUAL, "
         "CARRYFWD, UNSICK, SERV_DAYS) values (?, 4, '2026-01-01 00:00:00.000', '2026-12-31 "
         "00:00:00.000', 'Agreement', 22, 5, 3, 0)",
         "DESCRIPT", s.tsEntitlements->DEL_ENT},
        {"work groups", 3, s.tsEmployment, dm->cDS_EMPWG_List, "EMPWG_CODE", "JOV_EMPWG",
         "insert into JOV_EMPWG (EMPWG_CODE, EMP_HID, WORK_GROUP) values (?, 3, 2)", nullptr,
         s.tsEmployment->DEL_EMPWG},
        {"locations", 13, s.tsExtra, dm->cDS_EMPLOC_List, "LOC_HID", "JOV_EMPLOC",
         "insert into JOV_EMPLOC (LOC_HID, EMP_HID, FROM_DATE, LOC_CODE, LOC_DESC) values (?, 13, "
         "'2030-01-01 00:00:00.000', 1, 'Dublin')",
         "REF_NAME", s.tsExtra->DEL_EMPLOC},
    };
    struct Case {
        bool recordDeleted;
        bool pending;
        DialogButton answer;
        bool deleted;
    };
    // With the question on, a pending change brings the save question instead of the delete
    // question, and Yes or No decides the delete. With it off, the row goes at once, pending
    // change or not.
    const Case cases[] = {
        {true, false, DialogButton::Yes, true},   {true, false, DialogButton::No, false},
        {true, true, DialogButton::Yes, true},    {true, true, DialogButton::No, false},
        {false, false, DialogButton::None, true}, {false, true, DialogButton::None, true}};
    // Each case inserts a new key, from 501 upward.
    int key = 500;
    for (const Detail& d : details) {
        showPage(d.EMP_HID, d.page);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << d.name << " RecordDeleted " << c.recordDeleted
                                            << " pending " << c.pending);
            ++key;
            db->exec(QString::fromLatin1(d.insert), {key});
            d.rows.setReadOnly(false); // a location list turns read-only after each delete
            // Re-reads the page so the row just inserted is listed.
            d.page->Refresh();
            // Employee 4's entitlement detail holds only the inserted year, so no Locate is
            // needed.
            if (d.page != s.tsEntitlements) {
                ASSERT_TRUE(d.rows.Locate(QString::fromLatin1(d.key), key));
            }
            ASSERT_EQ(d.rows.FieldByName(d.key)->AsInteger(), key);
            if (c.pending) {
                d.rows.Edit();
                if (d.edited)
                    d.rows.FieldByName(d.edited)->setAsString("Changed");
                else
                    d.rows.FieldByName("WORK_GROUP")->setAsInteger(3);
                d.rows.Post();
            }
            globals->RecordDeleted = c.recordDeleted;
            dialogs().clear();
            if (c.answer != DialogButton::None)
                dialogs().answerNext(c.answer);
            // Enabled by hand so the trigger runs whatever state the page left the action in.
            d.remove->setEnabled(true);
            d.remove->trigger();
            ASSERT_EQ(dialogs().asked().size(), c.recordDeleted ? 1 : 0);
            if (c.recordDeleted) {
                EXPECT_EQ(dialogs().asked()[0].text, c.pending ? saveQuestion : deleteQuestion);
            }
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2 = ?")
                                .arg(QString::fromLatin1(d.table), QString::fromLatin1(d.key)),
                            {key}),
                      c.deleted ? 0 : 1);
            // A change is still pending only where No kept the row.
            EXPECT_EQ(d.rows.ChangeCount() > 0, c.pending && !c.deleted)
                << "No leaves the pending change as it was";
            // The next case starts from the employee's rows alone.
            db->exec(QStringLiteral("delete from %1 where %2 = ?")
                         .arg(QString::fromLatin1(d.table), QString::fromLatin1(d.key)),
                     {key});
        }
        d.page->Refresh(); // what No left pending goes
    }
    // The employee's own work groups and locations outlive every case.
    EXPECT_EQ(count("select count(*) from JOV_EMPWG where EMP_HID = 3"), 2)
        << "the employee's other work groups stay";
    EXPECT_EQ(count("select count(*) from JOV_EMPLOC where EMP_HID = 13"), 2);
}

TEST_F(Persons, ADeletedLocationLeavesTheOthersReadOnlyUntilOneIsAdded) {
    globals->RecordDeleted = false;
    show();
    TEmployeeExtraPage& page = *screen->tsExtra;
    showPage(13, &page); // Conor Lynch moved from Dublin to Cork
    TClientDataSet& periods = dm->cDS_EMPLOC_List;
    ASSERT_EQ(periods.RecordCount(), 2);
    EXPECT_EQ(page.cxEMPLOC_List->delegate()->textOf(page.cxEMPLOC_List->cell(0, "LOC_DESC")),
              "Dublin");
    EXPECT_EQ(screen->findChild<DBEdit*>("cxREF_NAME")->text(), "Brian McCarthy");
    EXPECT_TRUE(page.DEL_EMPLOC->isEnabled());
    saveScreenshotAs(*screen, "EmployeePages_Extra");
    // The later of the two periods is deleted.
    periods.Last();
    page.DEL_EMPLOC->trigger();
    EXPECT_EQ(count("select count(*) from JOV_EMPLOC where EMP_HID = 13"), 1);
    EXPECT_TRUE(periods.ReadOnly());
    // With the list read-only, deleting is disabled too.
    EXPECT_FALSE(page.DEL_EMPLOC->isEnabled());

    // Adding a location clears the read-only state and enables deleting again.
    page.ADD_EMPLOC->trigger();
    EXPECT_FALSE(periods.ReadOnly());
    EXPECT_TRUE(page.DEL_EMPLOC->isEnabled());
    periods.FieldByName("FROM_DATE")->setAsDateTime(TDateTime::encodeDate(2027, 1, 1));
    periods.FieldByName("LOC_DESC")->setAsString("Cork");
    periods.Post();
    // LOC_CODE is looked up from the description entered.
    EXPECT_EQ(periods.FieldByName("LOC_CODE")->AsInteger(), 2) << "the code of the place chosen";
    // The page's own save stores the new period.
    page.SAVE_EMPLOCAction->trigger();
    EXPECT_EQ(count("select count(*) from JOV_EMPLOC where EMP_HID = 13 and LOC_CODE = 2 and "
                    "LOC_DESC = 'Cork' and FROM_DATE = '2027-01-01 00:00:00.000'"),
              1);
}

TEST_F(Persons, TheEmploymentPageShowsThePayDataAndStoresANewWorkGroup) {
    show();
    TEmployeeEmploymentPage& page = *screen->tsEmployment;
    // The employee's work groups, PRSI number and P45 flag are read as the page shows them.
    showPage(3, &page); // Aoife O'Brien: day shift and first aid
    ASSERT_EQ(dm->cDS_EMPWG_List.RecordCount(), 2);
    QStringList names;
    for (int row = 0; row < 2; ++row)
        names << page.cxEMPWG_List->delegate()->textOf(page.cxEMPWG_List->cell(row, "WORK_GROUP"));
    EXPECT_EQ(names, QStringList({"Day Shift", "First Aid Team"}));
    EXPECT_EQ(screen->findChild<DBEdit*>("cxPRSI_NO")->text(), "1234563A");
    EXPECT_TRUE(screen->findChild<QAbstractButton*>("cxP45")->isChecked());
    EXPECT_TRUE(page.DEL_EMPWG->isEnabled());
    saveScreenshotAs(*screen, "EmployeePages_Employment");

    page.ADD_EMPWG->trigger();
    // The new work group row is filled on the dataset and stored by the page's save, with an audit
    // row.
    dm->cDS_EMPWG_List.FieldByName("WORK_GROUP")->setAsInteger(2);
    page.Save_EmploymentAction->trigger();
    EXPECT_EQ(count("select count(*) from JOV_EMPWG where EMP_HID = 3 and WORK_GROUP = 2"), 1);
    EXPECT_GT(count("select count(*) from JOV_AUDIT where ADESC like '% - Employee Employment'"),
              0);
}

TEST_F(Persons, EnteringAnExistingEmployeesNumberGivesItTheNumberMask) {
    show();
    focus(2);
    // Clears the mask so the focus-in must set it again.
    screen->cxEMP_NUM->setInputMask(QString());
    // A focus-in event sent straight to the editor, without moving the focus.
    QFocusEvent enter(QEvent::FocusIn);
    QCoreApplication::sendEvent(screen->cxEMP_NUM, &enter);
    // A throwaway editor stores the mask the way QLineEdit keeps it, so the comparison doesn't
    // depend on how the rules spell it.
    QLineEdit masked;
    // Four digits, as in 0002.
    masked.setInputMask(TNewEmployeeRules::EmployeeNumberInputMask(4));
    EXPECT_EQ(screen->cxEMP_NUM->inputMask(), masked.inputMask());
    EXPECT_EQ(screen->cxEMP_NUM->text(), "0002");
}

TEST_F(Persons, PrintDetailsPreviewsTheFocusedEmployeesMasterReport) {
    MasterReportPreview master(dialogs());
    show();
    focus(4);
    // The preview expects this report, and the master report's employee number text is read from
    // it.
    master.expect("Persons_MasterReport");
    screen->Print->trigger();
    // Printing asks nothing.
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(master.texts("txtEmpNum"), QStringList{"0004"}); // Patrick Byrne
    EXPECT_EQ(screen->Print->text(), "&Print Details");
}

TEST_F(Persons, LookingAtEmployeesWithoutAnAddressAsksNothingOnMovingRefreshingOrLeaving) {
    show();
    // The address count before browsing, to show afterwards that nothing was written.
    const int addresses = count("select count(*) from JOV_EMPADDR");
    dialogs().clear();
    for (const int EMP_HID : {4, 5, 6, 2, 7}) // 2 has an address, the others none
        focus(EMP_HID);
    screen->refresh_ALL->trigger();
    focus(8);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(dialogs().asked().isEmpty()) << dialogs().asked().value(0).text.toStdString();
    // No address rows were created for the employees who had none.
    EXPECT_EQ(count("select count(*) from JOV_EMPADDR"), addresses);
}

TEST_F(Persons, RefreshKeepsTheFocusedEmployee) {
    show();
    for (const int EMP_HID : {7, 19}) { // Niamh O'Connor, then the last one listed
        SCOPED_TRACE(EMP_HID);
        focus(EMP_HID);
        screen->refresh_ALL->trigger(); // F5
        waitFor(EMP_HID);
        EXPECT_EQ(list().FieldByName("EMP_HID")->AsInteger(), EMP_HID);
        // Checks the grid's own current row, not only the dataset, by its employee number.
        const int row = screen->cxEmp_List->view()->currentIndex().row();
        EXPECT_EQ(
            screen->cxEmp_List->cell(row, QStringLiteral("EMP_NUM")).data().toString(),
            db->value("select EMP_NUM from JOV_EMPLOYEE where EMP_HID = ?", {EMP_HID}).toString());
    }
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_F(Persons, ATemplateTypedForANewEmployeeIsSavedWithHimAndNotForTheFocusedOne) {
    show();
    screen->pcPerson->setCurrentWidget(screen->tsEmailTemplates); // Mary Murphy's, empty
    ASSERT_TRUE(dm->cDS_EMAIL_FORMAT.IsEmpty());
    const int EMP_HID = addEmployee();
    // Shown again after Add so the page reads the new employee's empty template.
    screen->pcPerson->setCurrentWidget(screen->tsEmailTemplates);
    EXPECT_TRUE(screen->dbmEmailFormat->toPlainText().isEmpty());
    screen->dbmEmailFormat->setFocus();
    QTest::keyClicks(screen->dbmEmailFormat, "Quinlan asks for <<Absence Type>>");
    // Moving the focus to the combo and letting events run posts the typed text before the save.
    screen->cxCBFormat->setFocus();
    QCoreApplication::processEvents();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_TRUE(screen->MayReload()) << lastQuestion().toStdString();
    EXPECT_EQ(count("select count(*) from JOV_EMAIL_FORMAT where EMP_HID = ? and LICENCE_CODE = 5 "
                    "and REQFORMAT = 'Quinlan asks for <<Absence Type>>'",
                    {EMP_HID}),
              1);
    // The template was stored for the new employee only; employee 1 still has none.
    EXPECT_EQ(count("select count(*) from JOV_EMAIL_FORMAT where EMP_HID = 1"), 0)
        << "Mary Murphy's notices stay as they were";
}

TEST_F(Persons, NewEmployeesAreNumberedFromTheSetUpsLastNumberOneByOne) {
    struct Case {
        const char* name;
        const char* sql;
        const char* proposed;
    };
    // Deleting employee 20 doesn't lower the proposal, which stays 0021; raising the set-up to 41
    // makes it 0042.
    const Case cases[] = {
        {"a deleted employee's number is not offered again",
         "delete from JOV_EMPLOYEE where EMP_HID = 20", "0021"},
        {"the set-up's last number is the one followed",
         "update JOV_SETUP set LAST_EMP_NUMBER = 41", "0042"},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(c.sql);
        screen->INSERT_EMPLOYEE_DETAIL->trigger();
        EXPECT_EQ(screen->cxEMP_NUM->text(), c.proposed);
        // No to the refresh's question discards the unsaved new employee before the next case.
        dialogs().answerNext(DialogButton::No);
        screen->refresh_ALL->trigger();
    }

    // Two employees added after a "0042": "0043" and "0044", each once.
    db->exec("update JOV_EMPLOYEE set EMP_NUM = '0042' where EMP_HID = 19");
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = 42");
    for (const char* expected : {"0043", "0044"}) {
        SCOPED_TRACE(expected);
        // The expected number doubles as the surname, so each added employee is told apart.
        const int EMP_HID = addEmployee(expected);
        EXPECT_EQ(screen->cxEMP_NUM->text(), expected);
        screen->SAVE_EMPLOYEE_DETAIL->trigger();
        EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_NUM = ?", {expected}), 1);
        EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ? and EMP_NUM = ?",
                        {EMP_HID, expected}),
                  1);
    }
    EXPECT_EQ(lastNumber(), 44);

    // Another administrator saved the "0045" proposed here meanwhile: this one gets the next.
    const int EMP_HID = addEmployee("Nolan");
    EXPECT_EQ(screen->cxEMP_NUM->text(), "0045");
    // Set between the proposal and the save, as another save would; this save then takes 0046 and
    // the set-up follows.
    db->exec("update JOV_SETUP set LAST_EMP_NUMBER = 45");
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ? and EMP_NUM = '0046'",
                    {EMP_HID}),
              1);
    EXPECT_EQ(lastNumber(), 46);
}

TEST_F(Persons, ANumberAnotherEmployeeHoldsIsNeverStoredTwice) {
    show();
    addEmployee();
    screen->cxEMP_NUM->setFocus();
    screen->cxEMP_NUM->selectAll();
    QTest::keyClicks(screen->cxEMP_NUM, "0005"); // Siobhan Walsh's
    dialogs().clear();
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_FALSE(screen->MayReload());
    EXPECT_EQ(lastQuestion(), "The Employee Number 0005 is already held by another employee."
                              "\r\nPlease enter another Employee Number and try again.");
    // The focus goes back to the number editor for a new entry.
    EXPECT_TRUE(screen->cxEMP_NUM->hasFocus());
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_NUM = '0005'"), 1);
    EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where SURNAME = 'Quinlan'"), 0);
    EXPECT_EQ(lastNumber(), 20) << "no number taken for it";

    // An existing employee given a held number is refused the same way.
    dialogs().clear();
    // No to the refresh's question drops the refused new employee.
    dialogs().answerNext(DialogButton::No);
    screen->refresh_ALL->trigger();
    focus(2);
    screen->cxEMP_NUM->setFocus();
    screen->cxEMP_NUM->selectAll();
    QTest::keyClicks(screen->cxEMP_NUM, "0005");
    screen->SAVE_EMPLOYEE_DETAIL->trigger();
    EXPECT_FALSE(screen->MayReload());
    // Employee 2 keeps its own 0002.
    EXPECT_EQ(count("select EMP_NUM from JOV_EMPLOYEE where EMP_HID = 2"), 2);

    // The server's own rule, whoever writes.
    EXPECT_ANY_THROW(db->exec("update JOV_EMPLOYEE set EMP_NUM = '0005' where EMP_HID = 3"));
}
