#include "JOV_frmPersons_Unit.h"

#include "DBEdit.h"
#include "DBPopupTreeEdit.h"
#include "DBRadioGroup.h"
#include "DataModuleFixture.h"
#include "DataSetModel.h"
#include "Grid.h"
#include "JOV_frmEmpBriefDetail_Unit.h"
#include "LookupCombo.h"
#include "RegisterScreenClasses.h"
#include "Screenshot.h"
#include "TField.h"
#include "TSecGroupTree.h"
#include "TzrScreenRegistry.h"
#include "WaitUntil.h"
#include "zrGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QScopeGuard>
#include <QTabWidget>

#include <memory>

namespace {

// The screen over the demo database as the administrator opens it, with the brief form whose
// group tree it borrows: Mary Murphy (employee 1, the first by number) is shown once the detail
// timer fires.
class Persons : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        dm->Right_Modify_Parameters = true;
        dm->Current_FullName = QStringLiteral("Administrator");
        globals->TimerInterval = 0;
        globals->IncludeEx_Employees = false;
        globals->DataChanged_LeaveDetail = true;
        globals->DataChanged_LeaveNode = true;
        globals->RecordDeleted = true;
        brief = std::make_unique<TJOV_frmEmpBriefDetail>();
        screen = std::make_unique<TJOV_frmPersons>(nullptr, QString());
    }
    void TearDown() override {
        screen.reset();
        brief.reset();
        DataModuleTest::TearDown();
    }

    void show(int expected = 1) {
        screen->resize(1000, 760);
        screen->show();
        waitFor(expected);
    }
    void waitFor(int EMP_HID) {
        ASSERT_TRUE(waitUntil("the employee's details shown", [this, EMP_HID] {
            return screen->ShownEmployee() == EMP_HID && !screen->Timer->isActive();
        }));
    }
    void focus(int EMP_HID) {
        ASSERT_TRUE(list().Locate(QStringLiteral("EMP_HID"), EMP_HID));
        waitFor(EMP_HID);
    }
    void chooseAddressType(int type) {
        LookupCombo& combo = *screen->cxAddressType_DBLookup;
        for (int i = 0; i < combo.count(); ++i) {
            combo.setCurrentIndex(i);
            if (combo.key() == Variant(type)) {
                emit combo.activated(i);
                return;
            }
        }
        ADD_FAILURE() << "no address type " << type;
    }
    QString text(const char* editor) const {
        return screen->findChild<DBEdit*>(QString::fromLatin1(editor))->text();
    }
    TClientDataSet& list() const { return dm->cDS_Emp_List_GR_DEP; }
    TClientDataSet& address() const { return dm->cDS_Address_detail; }
    int addresses(int EMP_HID) const {
        return count(QStringLiteral("select count(*) from JOV_EMPADDR where EMP_HID = ?"),
                     {EMP_HID});
    }

    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<TJOV_frmPersons> screen;
};

} // namespace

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

TEST_F(Persons, ShowsTheEmployeesRecordAddressAndGroupReadOnly) {
    show();
    EXPECT_EQ(screen->windowTitle(), "Employees");
    EXPECT_EQ(screen->cxEmp_List->model()->rowCount(), 19) << "the leaver is not listed";
    EXPECT_EQ(screen->cxEmp_List->cell(0, QStringLiteral("SURNAME")).data().toString(), "Murphy");
    EXPECT_EQ(screen->cxSurname->text(), "Murphy");
    EXPECT_EQ(screen->cxFirstName->text(), "Mary");
    EXPECT_EQ(screen->cxEMP_NUM->text(), "0001");
    EXPECT_EQ(screen->cxGRADE_CODE->currentText(),
              db->value("select DESCRIPT from JOV_GRADES where GRADE_CODE = 3").toString());
    EXPECT_EQ(text("cxADDR1"), "12 Merrion Square");
    EXPECT_FALSE(screen->panKin_Name->isVisibleTo(screen.get())) << "a home address has no name";
    EXPECT_EQ(screen->cxGroup_ID->text(), "Head Office");
    EXPECT_EQ(screen->cxRecording_Mode->value(), "T");
    EXPECT_EQ(screen->pcPerson->currentWidget(), screen->tsDetails);
    EXPECT_TRUE(screen->DELETE_EMPLOYEE_DETAIL->isEnabled());
    EXPECT_TRUE(screen->panPersonal_Details->isEnabled());
    EXPECT_TRUE(screen->cxSurname->isReadOnly());
    EXPECT_FALSE(screen->cxRecording_Mode->isEnabled());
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
    EXPECT_EQ(screen->cxGroup_ID->text(), "Finance");
    EXPECT_TRUE(dialogs().asked().isEmpty()) << "nothing was pending";

    ASSERT_TRUE(screen->CanLeave());
    EXPECT_FALSE(screen->dsEmp_Details.Enabled()) << "a screen left shows nothing";
    EXPECT_EQ(screen->cxGroup_ID->popupControl(), nullptr) << "the tree goes back";
}

TEST_F(Persons, WithLeaversIncludedTheLeaverIsListedInTheExEmployeeFont) {
    globals->IncludeEx_Employees = true;
    globals->ExEmployeeFont.Italic = true;
    show();
    ASSERT_EQ(screen->cxEmp_List->model()->rowCount(), 20);
    const int daly = screen->cxEmp_List->model()->rowCount() - 1;
    EXPECT_EQ(screen->cxEmp_List->cell(daly, QStringLiteral("SURNAME")).data().toString(), "Daly");
    const auto& hook = screen->cxEmp_List->delegate()->rowStyleHook();
    ASSERT_TRUE(hook);
    EXPECT_TRUE(hook(daly).font.has_value());
    EXPECT_FALSE(hook(0).font.has_value());
}

TEST_F(Persons, AUserWhoseGroupsHoldNoEmployeesGetsAnEmptyListAndNoDetail) {
    dm->Right_Modify_Parameters = false;
    dm->Security_Groups = QStringLiteral("( -1 )");
    screen->resize(1000, 760);
    screen->show();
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
    ASSERT_EQ(address().RecordCount(), 1);
    EXPECT_EQ(address().State(), dsBrowse) << "the new row is posted";
    EXPECT_EQ(address().FieldByName("ADDR_TYPE")->AsInteger(), 2);
    EXPECT_EQ(address().FieldByName("EMP_HID")->AsInteger(), 2);
    EXPECT_GT(address().FieldByName("ADDR_CODE")->AsInteger(), 5) << "a key from the generator";
    EXPECT_TRUE(text("cxADDR1").isEmpty());
    EXPECT_TRUE(screen->panKin_Name->isVisibleTo(screen.get())) << "next of kin has a name";
    EXPECT_EQ(addresses(2), 1) << "not stored before the save";

    dialogs().answerNext(DialogButton::Yes);
    screen->refresh_ALL->trigger();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked()[0].text, "Would you like to save changes?");
    EXPECT_EQ(count("select count(*) from JOV_EMPADDR where EMP_HID = 2 and ADDR_TYPE = 2"), 1);
    EXPECT_EQ(count("select ADDR_TYPE from JOV_EMPLOYEE where EMP_HID = 2"), 2);
    EXPECT_TRUE(screen->MayReload());
}

TEST_F(Persons, DecliningTheQuestionDiscardsWhatWasPendingAndALaterSaveStoresNone) {
    show();
    focus(2);
    chooseAddressType(3);
    ASSERT_EQ(dm->cDS_Emp_Details.State(), dsEdit) << "the type chosen is the employee's";
    ASSERT_GT(address().ChangeCount(), 0);

    dialogs().answerNext(DialogButton::No);
    ASSERT_TRUE(list().Locate(QStringLiteral("EMP_HID"), 3));
    waitFor(3);
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(screen->ShownEmployee(), 3);
    dialogs().answerNext(DialogButton::Yes);
    screen->refresh_ALL->trigger();
    EXPECT_EQ(dialogs().asked().size(), 1) << "nothing left to ask about";
    EXPECT_EQ(addresses(2), 1);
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
    const Case cases[] = {{19, true, DialogButton::No, false},
                          {19, true, DialogButton::Yes, true},
                          {18, false, DialogButton::None, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.EMP_HID);
        dialogs().clear();
        globals->RecordDeleted = c.ask;
        focus(c.EMP_HID);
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
        EXPECT_FALSE(list().Locate(QStringLiteral("EMP_HID"), c.EMP_HID) && c.deleted);
    }
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ASOURCE = 'Delete_EMPLOYEE' and "
                    "ATYPE = 'I' and AUSER = 'Administrator'"),
              2);
    ASSERT_TRUE(waitUntil("the next employee shown", [this] {
        return screen->ShownEmployee() > 0 && !screen->Timer->isActive();
    }));
    EXPECT_NE(screen->ShownEmployee(), 18);
}

TEST_F(Persons, ChangingTheRecordingModeOfAnEmployeeOnlyWarns) {
    show();
    screen->dsEmp_Details.setAutoEdit(true);
    focus(2);
    const auto buttons = screen->cxRecording_Mode->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    ASSERT_TRUE(buttons[1]->isEnabled());
    buttons[1]->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith(
        "You have changed the recording mode from Days to Hours. \r\nYou must also change"));
    EXPECT_EQ(dialogs().asked()[0].buttons, DialogButton::Ok);
    EXPECT_EQ(dm->cDS_Emp_Details.FieldByName("DAYS_SYSTEM")->AsString(), "F");
    buttons[0]->click();
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_TRUE(dialogs().asked()[1].text.contains("from Hours to Days"));
}
