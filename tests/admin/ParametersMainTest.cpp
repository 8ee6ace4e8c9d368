/*
 * Checks the parameters screen, which lists the catalogue of parameters in a side tree and a
 * combo. A table parameter is edited through a grid and an inspector, and a form parameter docks
 * the screen registered under its relation name. The fixture registers two test screens, points
 * the Grades and LeaveYears parameters at them, and notes the next audit id so that audits counts
 * only incidents the test wrote. The tests pick a parameter through choose, then check the shown
 * page, the inspector rows, the database rows, the merged bars and the modal picking dialogs. A
 * subclass reruns the table and form cases on PostgreSQL.
 */
#include "admin/Parameters_Main.h"

#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "db/AppServerEngineFactory.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/Inspector.h"
#include "platform/ui/ModalScreenHost.h"
#include "zrShell/TzrScreenRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// A set-up screen as a form parameter docks it; it may refuse to be left.
class TTestSetupScreen : public TzrShellForm {
public:
    // Counts instances in made so a test can tell a docked screen was built only once.
    TTestSetupScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule)
        : TzrShellForm(Owner, Arguments, DataModule) {
        ++made;
        auto* label = new QLabel(QStringLiteral("Grades and service years"), this);
        label->move(10, 10);
    }
    // Follows mayLeave, so a test can make the docked screen refuse to be left.
    bool CanLeave() override { return mayLeave; }
    static inline int made = 0;
    static inline bool mayLeave = true;
};

// A set-up screen with bars of its own: a Save on its tool bar and a menu of its main-menu bar.
class TTestBarsScreen : public TfrmzrShell_BaseNode {
public:
    TTestBarsScreen(QWidget* Owner, const QString& Arguments, TDM& DataModule)
        : TfrmzrShell_BaseNode(Owner, Arguments, DataModule) {
        // The tests compare the parent's merged bar items with this Save action and with the
        // submenu's action.
        Save = dxBarManager1
                   ->addButton(dxBarManager1Bar2->root, QStringLiteral("Save"),
                               QStringLiteral("&Save"), QStringLiteral("Options"))
                   .action;
        Save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        dxBarManager1->addSubMenu(dxBarManager1Bar1->root, QStringLiteral("dxBarSubItemYears"),
                                  QStringLiteral("&Years"), QStringLiteral("Menus"));
    }
    QAction* Save;
};

// ParameterMode 0 with the caption that becomes the window title.
const QString NodeArguments =
    QStringLiteral("[Params]\nParameterMode=0\n[Options]\nCaption=Parameters\n");

// The parameters screen over the demo database behind the real server, as the administrator's
// node opens it.
class ParametersMain : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // A skipped fixture has no database, so nothing below may run.
        if (IsSkipped())
            return;
        images = std::make_unique<TdmAllImages>(nullptr);
        TTestSetupScreen::made = 0;
        TTestSetupScreen::mayLeave = true;
        // Registered under the names the updates below write into SysParameters, so choosing
        // Grades or Leave Years docks these screens.
        TzrScreenRegistry::Register<TTestSetupScreen>(QStringLiteral("TTestSetupScreen"));
        TzrScreenRegistry::Register<TTestBarsScreen>(QStringLiteral("TTestBarsScreen"));
        db->exec("insert into SysRelations (RelationID, RelationName, RelationDescription) "
                 "values (9900, 'TTestSetupScreen', 'Test set-up')");
        db->exec("insert into SysRelations (RelationID, RelationName, RelationDescription) "
                 "values (9950, 'TTestBarsScreen', 'Test set-up with bars')");
        db->exec("update SysParameters set RelationName = 'TTestSetupScreen' "
                 "where ParameterName = 'Grades'");
        db->exec("update SysParameters set RelationName = 'TTestBarsScreen' "
                 "where ParameterName = 'LeaveYears'");
        // coalesce makes the first id 1 when the audit table is empty.
        firstAudit = count("select coalesce(max(AUDITID), 0) + 1 from JOV_AUDIT");
    }
    void TearDown() override {
        // The screen goes before its screen classes are unregistered and before the images module
        // it may use.
        screen.reset();
        TzrScreenRegistry::Unregister(QStringLiteral("TTestSetupScreen"));
        TzrScreenRegistry::Unregister(QStringLiteral("TTestBarsScreen"));
        images.reset();
        DataModuleTest::TearDown();
    }

    void show(const QString& arguments = NodeArguments) {
        screen = std::make_unique<TfrmParameters_Main>(nullptr, arguments, *dm);
        screen->resize(900, 560);
        screen->show();
        // Waits until the window is exposed, so visibility checks and screenshots see it drawn.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void choose(const char* displayName) {
        QComboBox& combo = *screen->cbxParameters;
        const int index = combo.findText(QString::fromLatin1(displayName));
        ASSERT_GE(index, 0) << displayName;
        combo.setCurrentIndex(index);
        // Setting the index emits no activated signal, so it is emitted by hand as a user's pick
        // would.
        emit combo.activated(index);
    }
    QStringList treeCaptions() const {
        QStringList captions;
        for (QTreeWidgetItemIterator it(screen->cxTreeViewSideMenu); *it; ++it)
            captions << QString((*it)->parent() ? "  " : "") + (*it)->text(0);
        return captions;
    }
    QStringList inspectorRows() const {
        QStringList rows;
        for (int i = 0; i < screen->dxInspect->rowCount(); ++i)
            rows << screen->dxInspect->row(i).caption();
        return rows;
    }
    TField& field(const char* name) const { return *screen->cdsParameter->FieldByName(name); }
    // Counts distinct incidents since the test began whose description ends in " - Parameter"; the
    // argument is added as a further SQL condition.
    int audits(const char* where = "1 = 1") const {
        return count(QStringLiteral("select count(distinct AINCIDENT) from JOV_AUDIT where AUDITID "
                                    ">= ? and ADESC like '% - Parameter' and %1")
                         .arg(QLatin1String(where)),
                     {firstAudit});
    }
    // An account of the demo's Administrator profile, which holds every JOV permission code.
    void logOnAsAdministrator() {
        const QString user = QStringLiteral("padmin");
        const QString password = QStringLiteral("Us3r-Secret");
        // A store user in the JOV application with group 1, authenticated in the module so that
        // screens opened after this use its rights.
        module->CreateNewUser(user, user, user, password);
        module->AddUserApplication(user, QStringLiteral("JOV"));
        module->AddUserGroup(user, 1);
        ASSERT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), user, password, false));
    }

    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<TfrmParameters_Main> screen;
    int firstAudit = 0;
};

} // namespace

TEST_F(ParametersMain, ListsTheCatalogueAndEditsATableParameterInTheInspector) {
    show();
    EXPECT_EQ(screen->windowTitle(), "Parameters");
    const QStringList tree = treeCaptions();
    ASSERT_GE(tree.size(), 4);
    // The tree is ordered by display name, so the group holding the first parameter comes first.
    EXPECT_EQ(tree.value(0), "Absence") << "by display name: Accrual Units first";
    EXPECT_GE(tree.count("Employees"), 2) << "a group heads each run of its parameters";
    choose("Departments");
    EXPECT_EQ(screen->pcParams->currentWidget(), screen->tsParamsView);
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxDefaultContent);
    EXPECT_EQ(inspectorRows(), QStringList({"DEPT_CODE", "DEPT_DESC"}));
    EXPECT_EQ(screen->cxParamGrid->view()->model()->rowCount(), 5);
    // While browsing every inspector row is read-only.
    EXPECT_TRUE(screen->dxInspect->row(1).readOnly()) << "browsing: every row read-only";
    EXPECT_TRUE(screen->actAddParam->isEnabled());
    EXPECT_FALSE(screen->actPostParam->isEnabled());
    saveScreenshot(*screen, "table");

    screen->actAddParam->trigger();
    EXPECT_EQ(screen->cdsParameter->State(), dsInsert);
    // Five departments exist, so the generator gives 6.
    EXPECT_EQ(field("DEPT_CODE").AsInteger(), 6) << "from the table's generator";
    EXPECT_EQ(field("DEPT_DESC").AsString(), "New department") << "from the detail's arguments";
    EXPECT_TRUE(screen->dxInspect->row(0).readOnly()) << "the key row stays read-only";
    EXPECT_FALSE(screen->dxInspect->row(1).readOnly());
    EXPECT_TRUE(screen->actPostParam->isEnabled());
    field("DEPT_DESC").setAsString("Payroll");
    screen->actPostParam->trigger();
    EXPECT_EQ(db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 6").toString(),
              "Payroll");
    // Each post or delete adds one incident: 1, then 2, then 3.
    EXPECT_EQ(audits(), 1);

    ASSERT_TRUE(screen->cdsParameter->Locate("DEPT_CODE", 2));
    screen->ActEditParam->trigger();
    EXPECT_FALSE(screen->dxInspect->row(1).readOnly());
    field("DEPT_DESC").setAsString("Finance and Payroll");
    screen->actPostParam->trigger();
    EXPECT_EQ(db->value("select DEPT_DESC from JOV_DEPTHEAD where DEPT_CODE = 2").toString(),
              "Finance and Payroll");
    EXPECT_EQ(audits(), 2);

    ASSERT_TRUE(screen->cdsParameter->Locate("DEPT_CODE", 6));
    dialogs().answerNext(DialogButton::No);
    // A No keeps the row; the box asked is the delete confirmation.
    screen->actDeleteParam->trigger();
    EXPECT_EQ(count("select count(*) from JOV_DEPTHEAD where DEPT_CODE = 6"), 1);
    ASSERT_FALSE(dialogs().asked().isEmpty());
    EXPECT_EQ(dialogs().asked().last().text, "Confirm Delete?");
    dialogs().answerNext(DialogButton::Yes);
    screen->actDeleteParam->trigger();
    EXPECT_EQ(count("select count(*) from JOV_DEPTHEAD where DEPT_CODE = 6"), 0)
        << "no void column: a hard delete";
    EXPECT_EQ(audits(), 3);
}

TEST_F(ParametersMain, DeletingFromARelationWithAVoidFlagOnlyMarksTheRow) {
    // Two flag columns, a one-character void and a wider OUT_OF_USE, on a relation registered with
    // its key and update table and listed as a parameter.
    db->exec("create table TEST_FLAGGED (CODE integer not null primary key, NAME varchar(20), "
             "void char(1), OUT_OF_USE varchar(10))");
    db->exec("insert into TEST_FLAGGED values (1, 'Kept', 'F', 'FALSE')");
    db->exec("insert into SysRelations (RelationID, RelationName, RelationDescription, "
             "ConnectionName, RelationSQL, KeyFields, UpdateTable) values (9901, 'TEST_FLAGGED', "
             "'Flagged rows', 'dbRazaVoda', 'SELECT * FROM TEST_FLAGGED', 'CODE', 'TEST_FLAGGED')");
    db->exec("insert into SysParameters values ('Flagged', 'Tests', 1, 'TEST_FLAGGED', NULL, "
             "'Flagged Rows', 'CODE')");
    show();
    choose("Flagged Rows");
    ASSERT_EQ(screen->cdsParameter->RecordCount(), 1);
    dialogs().answerNext(DialogButton::Yes);
    screen->actDeleteParam->trigger();
    // Deleting marks both flags and keeps the row, with nothing left pending.
    EXPECT_EQ(
        db->value("select void || '|' || OUT_OF_USE from TEST_FLAGGED where CODE = 1").toString(),
        "T|TRUE")
        << "a one-character flag takes T, a wider text TRUE";
    EXPECT_EQ(screen->cdsParameter->RecordCount(), 1) << "the row stays";
    EXPECT_GE(audits(), 1);
    EXPECT_EQ(screen->cdsParameter->ChangeCount(), 0) << "every change applied";
}

TEST_F(ParametersMain, AParameterWithoutRightsShowsTheNoAccessPageBesideTheTree) {
    // Security on and no user logged on, so the parameter carries no rights.
    show(NodeArguments + "[Security]\nUseSecurity=1\n");
    choose("Departments");
    EXPECT_EQ(screen->pcParams->currentWidget(), screen->tsNoSecurityAccess);
    // The inspector is unbound, so no record shows beside the no-access page.
    EXPECT_EQ(screen->dxInspect->dataSource(), nullptr);
    EXPECT_EQ(screen->lblNoSecurityAccess->text(),
              "No Security Permission to View, Add, Edit or Delete records in this parameters");
    EXPECT_TRUE(screen->cxTreeViewSideMenu->isVisible());
    saveScreenshot(*screen, "no access");

    // A docked screen after it: its page, and the tree still there.
    choose("Grades");
    // A docked screen after the no-access page shows its own page and hides the label.
    EXPECT_EQ(screen->pcParams->currentWidget(), screen->tsParamsView);
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxChildForm);
    ASSERT_TRUE(screen->ChildForm);
    EXPECT_TRUE(screen->ChildForm->isVisible());
    EXPECT_FALSE(screen->lblNoSecurityAccess->isVisible());
    EXPECT_TRUE(screen->cxTreeViewSideMenu->isVisible());
    saveScreenshot(*screen, "docked after no access");
}

TEST_F(ParametersMain, ADockedScreensBarsAreAmongItsOwnWhileItIsShown) {
    show();
    BarManager& bars = *screen->dxBarManager1;
    // The screen's own bar count before docking, and a spy on barsChanged for the merge.
    const size_t own = bars.bars().size();
    QSignalSpy changed(&bars, &BarManager::barsChanged);
    choose("Leave Years");
    auto* docked = dynamic_cast<TTestBarsScreen*>(screen->ChildForm.data());
    ASSERT_NE(docked, nullptr);
    EXPECT_GE(changed.count(), 1) << "the shell is told to merge them";
    // Docking adds exactly one bar; its first item carries the docked screen's Save.
    ASSERT_EQ(bars.bars().size(), own + 1);
    ASSERT_FALSE(bars.bars().back()->items().empty());
    EXPECT_EQ(bars.bars().back()->items().front()->action, docked->Save);
    ASSERT_NE(bars.item("dxBarSubItemYears"), nullptr);
    // The merged submenu item shares the docked screen's action.
    EXPECT_EQ(bars.item("dxBarSubItemYears")->action,
              docked->dxBarManager1->item("dxBarSubItemYears")->action);

    // Leaving the docked screen takes its bars and submenu out; returning reuses the same
    // instance, and a screen without bars adds none.
    choose("Departments");
    EXPECT_EQ(bars.bars().size(), own);
    EXPECT_EQ(bars.item("dxBarSubItemYears"), nullptr);
    choose("Leave Years");
    EXPECT_EQ(screen->ChildForm, docked);
    EXPECT_EQ(bars.bars().size(), own + 1);
    choose("Grades"); // a screen without bars
    EXPECT_EQ(bars.bars().size(), own);
}

TEST_F(ParametersMain, HiddenNoAccessParametersLeaveTheListsAndTheAdministratorSeesThemAll) {
    show(NodeArguments + "[Security]\nUseSecurity=1\nHideNoAccessNodes=1\n");
    // With no user logged on and no-access nodes hidden, nothing is listed.
    EXPECT_EQ(screen->cbxParameters->count(), 0) << "no rights: no parameter listed";
    screen.reset();
    logOnAsAdministrator();
    show(NodeArguments + "[Security]\nUseSecurity=1\nHideNoAccessNodes=1\n");
    EXPECT_EQ(screen->cbxParameters->findText("Departments") >= 0, true);
    // A form parameter is left out even for the administrator.
    EXPECT_EQ(screen->cbxParameters->findText("Test set-up"), -1)
        << "a form parameter has no permission codes";
    choose("Departments");
    // The rights value the administrator's account gets for Departments.
    EXPECT_EQ(int(screen->Rights), 31);
}

TEST_F(ParametersMain, AFormParameterIsDockedOnceAndKeptWhileItRefusesToBeLeft) {
    show();
    choose("Grades");
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxChildForm);
    ASSERT_TRUE(screen->ChildForm);
    QWidget* docked = screen->ChildForm;
    EXPECT_EQ(docked->parentWidget(), screen->cxChildForm);
    EXPECT_TRUE(docked->isVisible());
    // The Print category is hidden while a screen is docked and shown again for a table parameter.
    EXPECT_FALSE(screen->actPreview->isVisible()) << "the Print category is hidden";
    saveScreenshot(*screen, "docked form");

    choose("Departments");
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxDefaultContent);
    EXPECT_FALSE(docked->isVisible());
    EXPECT_TRUE(screen->actPreview->isVisible());
    choose("Grades");
    EXPECT_EQ(screen->ChildForm, docked) << "the same instance on return";
    // One instance only, across both visits.
    EXPECT_EQ(TTestSetupScreen::made, 1);

    // While the docked screen refuses, choosing another parameter keeps Grades and its page, and
    // the parent's CanLeave follows the docked one.
    TTestSetupScreen::mayLeave = false;
    choose("Departments");
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxChildForm);
    EXPECT_EQ(screen->cbxParameters->currentText(), "Grades") << "a refusal keeps the parameter";
    EXPECT_FALSE(screen->CanLeave());
    TTestSetupScreen::mayLeave = true;
    EXPECT_TRUE(screen->CanLeave());

    choose("Work Schemes");
    // Work Schemes names a screen not registered: no docked screen, a label naming the screen, and
    // the screen stays usable.
    EXPECT_EQ(screen->ChildForm, nullptr);
    EXPECT_TRUE(screen->lblChildFormMissing->isVisible());
    EXPECT_EQ(screen->lblChildFormMissing->text(),
              "No screen is registered under the name \"TJOV_frmParams_Work_Shemes\".");
    choose("Departments");
    EXPECT_EQ(screen->cdsParameter->RecordCount(), 5) << "the screen stays usable";
}

TEST_F(ParametersMain, ThePickUpWritesTheChosenKeyIntoTheEditedField) {
    show();
    choose("Job Types");
    EXPECT_TRUE(inspectorRows().contains("Location"));
    ASSERT_TRUE(screen->cdsParameter->Locate("SPEC_CODE", 1));
    // A null LOC_CODE counts as 0; the later check that it is not 3 makes the written value a real
    // change.
    const int before = field("LOC_CODE").IsNull() ? 0 : field("LOC_CODE").AsInteger();
    screen->ActEditParam->trigger();
    screen->dxInspect->setFocusedRow(screen->dxInspect->rowOf("LOCATION")->index());
    EXPECT_TRUE(screen->actAddEditParamDtl->isVisible());
    EXPECT_TRUE(screen->actAddEditParamDtl->isEnabled());

    QString optionsSeen;
    // The scripted modal gets the dialog host, shows it, checks the picking mode's actions, moves
    // to the chosen row and selects it, returning the host's result.
    dialogs().answerModalNext([&](QObject& form) {
        auto& host = static_cast<ModalScreenHost&>(form);
        auto* picker = static_cast<TfrmParameters_Main*>(host.screen());
        optionsSeen = picker->windowTitle();
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_TRUE(picker->actSelectValue->isVisible());
        EXPECT_TRUE(picker->actCloseNoSelect->isVisible());
        EXPECT_FALSE(picker->cbxParameters->isVisible());
        EXPECT_TRUE(picker->cdsParameter->Locate("LOC_DESC", "Galway"));
        saveScreenshot(host, "modal");
        picker->actSelectValue->trigger();
        return host.result();
    });
    screen->actAddEditParamDtl->trigger();
    EXPECT_EQ(optionsSeen, "Add / Edit Locations");
    EXPECT_NE(before, 3);
    // The picked key and its description are written into the edited record without posting it.
    EXPECT_EQ(field("LOC_CODE").AsInteger(), 3);
    EXPECT_EQ(field("LOCATION").AsString(), "Galway");
    EXPECT_EQ(screen->cdsParameter->State(), dsEdit) << "written without posting";
}

TEST_F(ParametersMain, ModalResultsAreNullAnEmptyTextOrTheValue) {
    Variant value = 99;
    // A rejected dialog makes the value null.
    dialogs().answerModalNext([](QObject&) { return int(QDialog::Rejected); });
    EditParameterModal("Locations", "LOC_CODE", false, value);
    EXPECT_TRUE(value.isNull());

    dialogs().answerModalNext([](QObject& form) {
        auto& host = static_cast<ModalScreenHost&>(form);
        static_cast<TfrmParameters_Main*>(host.screen())->actSelectValue->trigger();
        return host.result();
    });
    // Selecting with a field name the dataset lacks gives an empty text.
    EditParameterModal("Locations", "NO_SUCH_FIELD", false, value);
    EXPECT_EQ(value, Variant(QString())) << "a select field the dataset lacks gives an empty text";

    value = 5;
    // With no user logged on the Add right is missing: an information box, no dialog beyond the
    // two already shown, and the value untouched.
    AddParameterModal("Locations", "LOC_CODE", true, value);
    EXPECT_EQ(value, Variant(5)) << "no Add right: nothing opened";
    EXPECT_TRUE(dialogs().modalsShown().size() == 2);
    ASSERT_FALSE(dialogs().asked().isEmpty());
    EXPECT_EQ(dialogs().asked().last().text,
              "You do not have permission to add a parameter record. Contact your \r\nsystem "
              "administrator about receiving permission.");
    EXPECT_EQ(dialogs().asked().last().kind, DialogKind::Information);
}

TEST_F(ParametersMain, SelectingAGroupNodeChangesNothing) {
    show();
    choose("Departments");
    QTreeWidgetItem* group = screen->cxTreeViewSideMenu->topLevelItem(0);
    ASSERT_EQ(group->text(0), "Absence");
    screen->cxTreeViewSideMenu->setCurrentItem(group);
    EXPECT_EQ(screen->cbxParameters->currentText(), "Departments");
    EXPECT_EQ(screen->cdsParameter->RecordCount(), 5);
    // A group node changes nothing; its first child, a parameter node, changes the selection.
    screen->cxTreeViewSideMenu->setCurrentItem(group->child(0));
    EXPECT_EQ(screen->cbxParameters->currentText(), "Accrual Units") << "a parameter node does";
}

TEST_F(ParametersMain, TheModalAddOpensOnANewRecordUnderTheUsersRights) {
    // Logged on as the administrator, the add dialog gets the user's rights and opens on an insert
    // with the inspector alone.
    logOnAsAdministrator();
    Variant value;
    int rights = -1;
    dialogs().answerModalNext([&](QObject& form) {
        auto& host = static_cast<ModalScreenHost&>(form);
        auto* picker = static_cast<TfrmParameters_Main*>(host.screen());
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        rights = int(picker->Rights);
        EXPECT_EQ(picker->cdsParameter->State(), dsInsert);
        EXPECT_FALSE(picker->cxParamGrid->isVisible()) << "the inspector alone";
        picker->cdsParameter->FieldByName("LOC_DESC")->setAsString("Limerick");
        picker->actSelectValue->trigger();
        return host.result();
    });
    AddParameterModal("Locations", "LOC_CODE", true, value);
    EXPECT_EQ(rights, 31) << "the dialog asks for the user's rights";
    // The new location's key is returned and its row stored.
    EXPECT_EQ(value, Variant(4));
    EXPECT_EQ(db->value("select LOC_DESC from JOV_LOCATION where LOC_CODE = 4").toString(),
              "Limerick");
}

TEST_F(ParametersMain, AGroupHeaderNodeShowsTheEmptyPageWithoutBars) {
    // A group header's arguments give the splash page, no bars and an inactive parameter dataset.
    show("[Control]\nParamsGroupHeader=1\n");
    EXPECT_EQ(screen->pcParams->currentWidget(), screen->tsSplashView);
    EXPECT_TRUE(screen->dxBarManager1->bars().empty());
    EXPECT_FALSE(screen->cdsParams->Active());
}

namespace {

// The catalogue's and the editor's statements on PostgreSQL, which folds the column names.
class ParametersMainOnPostgreSQL : public ParametersMain {
protected:
    // The same fixture on a PostgreSQL server.
    ServerTestDatabase::Engine engine() const override {
        return ServerTestDatabase::Engine::PostgreSQL;
    }
};

} // namespace

TEST_F(ParametersMainOnPostgreSQL, ListsAndSavesATableParameter) {
    show();
    choose("Locations");
    // Upper-cased because PostgreSQL folds unquoted column names to lower case.
    EXPECT_EQ(inspectorRows().join(',').toUpper(), "LOC_CODE,LOC_DESC")
        << "captioned with the field names as the server spells them";
    screen->actAddParam->trigger();
    // Three locations exist, so the generator gives 4.
    EXPECT_EQ(field("LOC_CODE").AsInteger(), 4);
    field("LOC_DESC").setAsString("Limerick");
    screen->actPostParam->trigger();
    EXPECT_EQ(db->value("select LOC_DESC from JOV_LOCATION where LOC_CODE = 4").toString(),
              "Limerick");
    EXPECT_EQ(audits(), 1);
    choose("Grades");
    EXPECT_EQ(screen->panClient->currentWidget(), screen->cxChildForm);
}
