/*
 * Checks that a value typed into the focused editor of several admin screens reaches the database
 * when the save action is fired by its bar button or by its keyboard shortcut, on SQLite and
 * PostgreSQL alike. The TypedValues fixture logs in a fresh administrator, fixes the globals the
 * screens read, and shows each screen inside a ModalScreenHost whose bars are searched for the
 * action's button. Each TypedCase says how to open and focus the editor, what to type, which
 * action to fire and which query must then return the expected text. run() drives one case, either
 * directly or inside a modal pick-up by swapping host while it is shown. Every test calls TearDown
 * and SetUp itself between cases, so each case starts from a fresh database and screen.
 */
#include "DataModuleFixture.h"
#include "Screenshot.h"
#include "WaitUntil.h"
#include "admin/JOV_frmOverTime_params_Unit.h"
#include "admin/JOV_frmParams_Grades_Unit.h"
#include "admin/JOV_frmParams_Work_Shemes_Unit.h"
#include "admin/JOV_frmParams_Years_Unit.h"
#include "admin/JOV_frmSec_Groups_Unit.h"
#include "admin/JOV_frmSec_User_Profiles_Unit.h"
#include "admin/Parameters_Main.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "db/AppServerEngineFactory.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/TField.h"
#include "platform/ui/BarManager.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridTreeView.h"
#include "platform/ui/Inspector.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/ModalScreenHost.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "screens/JOV_frmPersons_Unit.h"
#include "screens/common/TSecGroupTree.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// The administrator on the demo database of either engine, every question asked, details shown
// as soon as the row changes; each screen in a host that shows its bars as the shell does.
class TypedValues : public DataModuleTest,
                    public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
public:
    // Each instantiation of the suite passes its engine as the test parameter, so the base fixture
    // builds the database on that engine.
    ServerTestDatabase::Engine engine() const override { return GetParam(); }
    void SetUp() override {
        DataModuleTest::SetUp();
        // When the base fixture has marked the test skipped, the login and settings below are not
        // attempted.
        if (IsSkipped())
            return;
        // The administrator must exist in the database before AuthenticateUser below can log in
        // with the same name and password.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator(QStringLiteral("admin"), QStringLiteral("Adm1n-Secret"));
        ASSERT_TRUE(module->AuthenticateUser(QStringLiteral("JOV"), QStringLiteral("admin"),
                                             QStringLiteral("Adm1n-Secret"), false));
        dm->Current_FullName = QStringLiteral("Admin Istrator");
        dm->Right_Modify_Parameters = true;
        // These settings are written on every SetUp, so a case never depends on what an earlier
        // case left in the globals.
        globals->TimerInterval = 0;
        globals->IncludeEx_Employees = false;
        globals->DataChanged_LeaveDetail = true;
        globals->DataChanged_LeaveNode = true;
        globals->RecordDeleted = true;
        // Created after the login; TearDown releases them in reverse order.
        images = std::make_unique<TdmAllImages>(nullptr);
        brief = std::make_unique<TJOV_frmEmpBriefDetail>(*dm);
    }
    void TearDown() override {
        // The host and its screen go first, before brief and images and before the base fixture
        // tears down the data module the screens were built on; host is cleared so no pointer to
        // the destroyed host remains.
        owned.reset();
        host = nullptr;
        brief.reset();
        images.reset();
        DataModuleTest::TearDown();
    }

    // The screen under its bars, shown.
    template <typename TScreen> TScreen& show(const QString& arguments = {}) {
        auto* screen = new TScreen(nullptr, arguments, *dm);
        // Assigning to owned destroys any host left from an earlier show() in the same test.
        owned = std::make_unique<ModalScreenHost>(screen, screen->GetBarManager());
        host = owned.get();
        host->resize(1100, 720);
        host->show();
        // EXPECT rather than ASSERT, because ASSERT_* can only be used in functions returning void
        // and this one returns the screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host));
        return *screen;
    }
    // Opens the cell's editor as the user does, by a double-click; the editor has the focus.
    static QWidget* openCell(Grid& grid, int row, const char* field) {
        const QModelIndex cell = grid.cell(row, QString::fromLatin1(field));
        grid.view()->scrollTo(cell);
        grid.view()->setCurrentIndex(cell);
        const QPoint at = grid.view()->visualRect(cell).center();
        // The single click makes the cell current and the double-click that follows opens its
        // editor, as with a user's mouse.
        QTest::mouseClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.view()->viewport(), Qt::LeftButton, {}, at);
        // Done when the view has an index widget for the cell and the focus has left the view; the
        // widget returned may be a child of that index widget, such as a combo box's line edit.
        waitUntil("the cell's editor has the focus", [&] {
            return grid.view()->indexWidget(cell) && QApplication::focusWidget() != grid.view();
        });
        return QApplication::focusWidget();
    }
    // Linear scan comparing each row's EditRole data in the field's column with value; the first
    // match wins, e.g. rowOf(grid, "YEAR_CODE", 1) gives the first row whose year code is 1. When
    // nothing matches it records a failure and returns row 0, so the case goes on and fails at its
    // database check.
    static int rowOf(const Grid& grid, const char* field, const QVariant& value) {
        const QAbstractItemModel& rows = *grid.model();
        const int column = grid.model()->columnOf(QString::fromLatin1(field));
        for (int row = 0; row < rows.rowCount(); ++row)
            if (rows.index(row, column).data(Qt::EditRole) == value)
                return row;
        ADD_FAILURE() << "no row with " << field << " " << value.toString().toStdString();
        return 0;
    }
    // Returns the query's value as text, so a count(*) check compares against "1" and a stored
    // rate against "2.5".
    QString stored(const std::string& sql) const {
        return db->value(QString::fromStdString(sql)).toString();
    }

    std::unique_ptr<TdmAllImages> images;
    std::unique_ptr<TJOV_frmEmpBriefDetail> brief;
    std::unique_ptr<ModalScreenHost> owned;
    ModalScreenHost* host = nullptr; // ours, or a modal pick-up's while it is shown
};

// The two ways a case fires its action; a case run with Shortcut is skipped when the action has no
// shortcut.
enum class Trigger { BarButton, Shortcut };

// One screen's editor: the screen opened as the user opens it, the editor he types into left
// with the focus, the action he then sets off, and where the value is stored.
struct TypedCase {
    // Used for the trace, the failure message and the screenshot's name.
    std::string what;
    // Must return the widget that holds the focus, which run() asserts before typing.
    std::function<QWidget*(TypedValues&)> openEditor;
    QString typed;
    // Looked up through t.host->screen() after the editor is open, so for a modal case it finds
    // the pick-up's action, not the fixture's own screen.
    std::function<QAction*(TypedValues&)> action;
    std::string storedSql;
    // Compared as text with what storedSql returns after the action.
    QString expected;
    // The screen is a modal pick-up opened by this, which runs the rest while it is shown.
    std::function<void(TypedValues&)> openModal = {};
};

// Builds a Grades case from a pointer to one of the screen's spin-box members; the typed text is
// also the expected stored value, e.g. "46" typed into cxANNUAL must make ANNUAL of grade 3 read
// "46".
TypedCase gradeSpin(const char* what, DBSpinEdit* TJOV_frmParams_Grades::*spin, const char* typed,
                    const char* column) {
    return {std::string("Grades: ") + what + " typed into its spin box",
            [spin](TypedValues& t) -> QWidget* {
                auto& grades = t.show<TJOV_frmParams_Grades>();
                // Grade 3's details must be shown and the screen's timer idle before the spin box
                // is touched, or the detail load could overwrite the typed value.
                waitUntil("the grade's details shown",
                          [&] { return !grades.Timer->isActive() && grades.ShownGrade() == 3; });
                DBSpinEdit* editor = grades.*spin;
                editor->setFocus();
                // Selecting the whole value makes the typed text replace it instead of being added
                // to it.
                editor->selectAll();
                return editor;
            },
            QString::fromLatin1(typed),
            [](TypedValues& t) {
                return static_cast<TJOV_frmParams_Grades*>(t.host->screen())->save_Grade;
            },
            std::string("select ") + column + " from JOV_GRADES where GRADE_CODE = 3",
            QString::fromLatin1(typed)};
}

} // namespace

class TypedValuesCases : public TypedValues {
protected:
    // False when the action has no such trigger.
    bool run(const TypedCase& c, Trigger trigger);
    static std::vector<TypedCase> cases();
};

// Built afresh on each call; only the grade cases capture anything, their member pointer.
std::vector<TypedCase> TypedValuesCases::cases() {
    return {
        {"Leave Years: a description typed into the year's cell",
         [](TypedValues& t) -> QWidget* {
             auto& years = t.show<TJOV_frmParams_Years>();
             Grid& grid = *years.cxGrid_Years;
             return openCell(grid, rowOf(grid, "YEAR_CODE", 1), "DESCRIPT");
         },
         QStringLiteral("Year of 2026"),
         [](TypedValues& t) { return static_cast<TJOV_frmParams_Years*>(t.host->screen())->Save; },
         "select DESCRIPT from JOV_YEARS where YEAR_CODE = 1", QStringLiteral("Year of 2026")},
        {"Overtime Bands: a rate typed into the band's cell",
         [](TypedValues& t) -> QWidget* {
             auto& bands = t.show<TJOV_frmOverTime_params>();
             Grid& grid = *bands.cxGrid_OverTime;
             return openCell(grid, rowOf(grid, "OVERTIME_IDCODE", 1), "RATE");
         },
         QStringLiteral("2.5"),
         [](TypedValues& t) {
             return static_cast<TJOV_frmOverTime_params*>(t.host->screen())->Save_OT;
         },
         "select RATE from JOV_OVERTIME_RATE where OVERTIME_IDCODE = 1", QStringLiteral("2.5")},
        {"Work Schemes: a description typed into the scheme's cell",
         [](TypedValues& t) -> QWidget* {
             auto& schemes = t.show<TJOV_frmParams_Work_Shemes>();
             Grid& grid = *schemes.cxGrid_Schemes;
             return openCell(grid, rowOf(grid, "SCHEME_CODE", 1), "DESCRIPT");
         },
         QStringLiteral("Office hours"),
         [](TypedValues& t) {
             return static_cast<TJOV_frmParams_Work_Shemes*>(t.host->screen())->Save_ALL;
         },
         "select DESCRIPT from JOV_SCHEMES where SCHEME_CODE = 1", QStringLiteral("Office hours")},
        gradeSpin("the annual leave", &TJOV_frmParams_Grades::cxANNUAL, "46", "ANNUAL"),
        gradeSpin("the maximum carry forward", &TJOV_frmParams_Grades::cxCARRYFWD, "7", "CARRYFWD"),
        {"Rights Profiles: a new profile's name typed into its cell",
         [](TypedValues& t) -> QWidget* {
             auto& profiles = t.show<TJOV_frmSec_User_Profiles>();
             // Add runs first, so the grid's current row is the new, empty profile whose GroupName
             // cell is then opened.
             profiles.Add_zrSecGroup->trigger();
             Grid& grid = *profiles.dbUserProfiles2;
             return openCell(grid, grid.model()->currentRow(), "GroupName");
         },
         QStringLiteral("Auditors"),
         [](TypedValues& t) {
             return static_cast<TJOV_frmSec_User_Profiles*>(t.host->screen())->Save_Profile;
         },
         "select count(*) from SysSecGroups where GroupName = 'Auditors'", QStringLiteral("1")},
        {"Approvers: an employee picked in the new approver's look-up",
         [](TypedValues& t) -> QWidget* {
             auto& groups = t.show<TJOV_frmSec_Groups>();
             groups.cxDBTreeList_Group_ID->setFocusedGroupID(4); // Sales, without approvers
             // Waits for the selected group's approvers to load before Add, so the new row is
             // added to group 4.
             waitUntil("the group's approvers shown", [&] { return !groups.Timer->isActive(); });
             groups.Add_Access->trigger();
             Grid& grid = *groups.cxSecurityGrid;
             QWidget* editor = openCell(grid, grid.model()->currentRow(), "EMP_HID");
             // Closes the list the double-click may have opened, so the typed name goes into the
             // look-up's box; "Kelly" must select employee 2, the EMP_HID the query expects.
             if (auto* box = qobject_cast<QComboBox*>(editor))
                 box->hidePopup();
             return editor;
         },
         QStringLiteral("Kelly"),
         [](TypedValues& t) { return static_cast<TJOV_frmSec_Groups*>(t.host->screen())->Save; },
         "select count(*) from JOV_SECEMP where GROUP_ID = 4 and EMP_HID = 2", QStringLiteral("1")},
        {"Parameters: a new department's name typed into the inspector",
         [](TypedValues& t) -> QWidget* {
             auto& parameters = t.show<TfrmParameters_Main>(
                 QStringLiteral("[Params]\nParameterMode=0\n[Options]\nCaption=Parameters\n"));
             QComboBox& combo = *parameters.cbxParameters;
             const int index = combo.findText(QStringLiteral("Departments"));
             combo.setCurrentIndex(index);
             // setCurrentIndex alone does not emit activated, which Qt only emits on user
             // interaction, so it is emitted here to run the screen's handler as a user's pick
             // would.
             emit combo.activated(index);
             parameters.actAddParam->trigger();
             // The inspector row for the department's name, reached once actAddParam has opened a
             // new record.
             auto* line = parameters.dxInspect->rowOf("DEPT_DESC")->editor();
             line->setFocus();
             static_cast<QLineEdit*>(line)->selectAll();
             return line;
         },
         QStringLiteral("Operations Dept"),
         [](TypedValues& t) {
             return static_cast<TfrmParameters_Main*>(t.host->screen())->actPostParam;
         },
         "select count(*) from JOV_DEPTHEAD where DEPT_DESC = 'Operations Dept'",
         QStringLiteral("1")},
        {"Parameters' pick-up: a new location's name typed into the inspector",
         [](TypedValues& t) -> QWidget* {
             // This case runs inside the modal pick-up, where run() has pointed t.host at the
             // pick-up's host, so its screen is the parameters screen shown by AddParameterModal.
             auto& picker = *static_cast<TfrmParameters_Main*>(t.host->screen());
             auto* line = picker.dxInspect->rowOf("LOC_DESC")->editor();
             line->setFocus();
             static_cast<QLineEdit*>(line)->selectAll();
             return line;
         },
         QStringLiteral("Limerick"),
         [](TypedValues& t) {
             return static_cast<TfrmParameters_Main*>(t.host->screen())->actSelectValue;
         },
         "select count(*) from JOV_LOCATION where LOC_DESC = 'Limerick'", QStringLiteral("1"),
         [](TypedValues&) {
             Variant value;
             // Opens the Locations pick-up modally; run() has already queued the answer that
             // types, fires actSelectValue and returns the pick-up's result. The value written
             // back is not examined.
             AddParameterModal(QStringLiteral("Locations"), QStringLiteral("LOC_CODE"), false,
                               value);
         }},
        {"Employees: Sean Kelly's own e-mail template typed into the memo",
         [](TypedValues& t) -> QWidget* {
             auto& persons = t.show<TJOV_frmPersons>();
             const auto shownIs = [&](int employee) {
                 return waitUntil("the employee's details shown", [&] {
                     return persons.ShownEmployee() == employee && !persons.Timer->isActive();
                 });
             };
             // Waiting until the first employee is shown ensures the screen has finished its first
             // load before the list is moved to employee 2.
             shownIs(1);
             DM->cDS_Emp_List_GR_DEP.Locate(QStringLiteral("EMP_HID"), 2);
             shownIs(2);
             // The memo lives on the e-mail templates page, which must be current before it can
             // take the focus.
             persons.pcPerson->setCurrentWidget(persons.tsEmailTemplates);
             persons.dbmEmailFormat->setFocus();
             return persons.dbmEmailFormat;
         },
         QStringLiteral("Dear manager"),
         [](TypedValues& t) {
             return static_cast<TJOV_frmPersons*>(t.host->screen())->SAVE_EMPLOYEE_DETAIL;
         },
         "select REQFORMAT from JOV_EMAIL_FORMAT where EMP_HID = 2 and LICENCE_CODE = 5",
         QStringLiteral("Dear manager")},
    };
}

// Returns false without checking the database when the case could not be run with the trigger,
// either because Shortcut was asked for an action without a shortcut or because an assertion
// inside typeAndAct stopped it before anything was typed.
bool TypedValuesCases::run(const TypedCase& c, Trigger trigger) {
    bool triggered = false;
    // The ASSERTs inside this lambda return only from the lambda; triggered stays false if one
    // fails before the typing.
    const auto typeAndAct = [&] {
        QWidget* editor = c.openEditor(*this);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QAction* action = c.action(*this);
        ASSERT_NE(action, nullptr);
        if (trigger == Trigger::Shortcut && action->shortcut().isEmpty())
            return;
        triggered = true;
        QTest::keyClicks(editor, c.typed);
        if (trigger == Trigger::BarButton) {
            QWidget* button = nullptr;
            // If the action sits on more than one bar, the button on the last bar found is
            // clicked.
            for (QToolBar* bar : host->findChildren<QToolBar*>())
                if (QWidget* shown = bar->widgetForAction(action))
                    button = shown;
            ASSERT_NE(button, nullptr) << "the action is on a bar";
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // Sent to whatever holds the focus at this moment, as the keyboard would send it, not
            // to the editor returned earlier.
            QTest::keySequence(QApplication::focusWidget(), action->shortcut());
        }
        // Lets queued events run so the save has finished before the screenshot and the database
        // check.
        QCoreApplication::processEvents();
        saveScreenshot(*host, c.what.c_str());
    };
    // Cleared so only dialogs asked during this case are checked for warnings.
    dialogs().clear();
    if (c.openModal) {
        // Runs when the next modal form opens: the form becomes host for the length of typeAndAct,
        // and its result is given back as the modal result. host is cleared afterwards because the
        // form ends with the modal.
        dialogs().answerModalNext([&](QObject& form) {
            host = static_cast<ModalScreenHost*>(&form);
            host->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host));
            typeAndAct();
            const int result = host->result();
            host = nullptr;
            return result;
        });
        c.openModal(*this);
    } else {
        typeAndAct();
    }
    if (!triggered)
        return false;
    // Checked only when the action was actually fired, so a skipped shortcut case checks nothing.
    EXPECT_EQ(stored(c.storedSql), c.expected);
    // Any warning dialog asked during the case fails it, with the warning's text in the message.
    for (const auto& asked : dialogs().asked())
        EXPECT_NE(asked.kind, DialogKind::Warning) << asked.text.toStdString();
    return true;
}

TEST_P(TypedValuesCases, WhatIsTypedIntoTheFocusedEditorIsStoredByTheBarButtonAndByTheShortcut) {
    // Every case is run once per trigger; the loop over triggers is the outer one.
    for (const Trigger trigger : {Trigger::BarButton, Trigger::Shortcut}) {
        for (const TypedCase& c : cases()) {
            SCOPED_TRACE(c.what + (trigger == Trigger::BarButton ? ", bar button" : ", shortcut"));
            // A full TearDown and SetUp before each pair resets the database, login and screens,
            // so one case's saves cannot satisfy the next case's query.
            TearDown();
            SetUp();
            run(c, trigger); // an action without a shortcut has only its button
        }
    }
}

// The name generator uses the engine's name as the suffix of each instantiation.
INSTANTIATE_TEST_SUITE_P(Engines, TypedValuesCases,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST_P(TypedValuesCases, AValueTheEditorRefusesStopsTheActionAndKeepsTheUserInTheEditor) {
    for (const Trigger trigger : {Trigger::BarButton, Trigger::Shortcut}) {
        SCOPED_TRACE(trigger == Trigger::BarButton ? "bar button" : "shortcut");
        TearDown();
        SetUp();
        auto& grades = show<TJOV_frmParams_Grades>();
        // Grade 2 is the one whose leave is held in hours, so its hours box is the editor checked.
        ASSERT_TRUE(dm->cDS_Grades_List.Locate(QStringLiteral("GRADE_CODE"), 2)); // in hours
        waitUntil("the grade's details shown",
                  [&] { return !grades.Timer->isActive() && grades.ShownGrade() == 2; });
        // Read before typing, so the test can show the refused save left the stored hours
        // unchanged.
        const QString before = stored("select ANNUALHRS from JOV_GRADES where GRADE_CODE = 2");
        grades.cxHoursText->setFocus();
        grades.cxHoursText->selectAll();
        // The hours box's value was selected above, so it becomes 0, which the save must refuse.
        QTest::keyClicks(grades.cxHoursText, QStringLiteral("0"));
        // Cleared after the typing, so the one dialog expected below comes from the save alone.
        dialogs().clear();
        // Only the first bar found is searched here, unlike run().
        if (trigger == Trigger::BarButton)
            QTest::mouseClick(host->findChild<QToolBar*>()->widgetForAction(grades.save_Grade),
                              Qt::LeftButton);
        else
            QTest::keySequence(QApplication::focusWidget(), grades.save_Grade->shortcut());
        // Exactly one dialog, carrying the refusal's message text.
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(dialogs().asked()[0].text, "Duration of your request must be grater than zero.");
        EXPECT_EQ(stored("select ANNUALHRS from JOV_GRADES where GRADE_CODE = 2"), before);
        EXPECT_EQ(QApplication::focusWidget(), grades.cxHoursText);
        EXPECT_EQ(grades.cxHoursText->text(), "0") << "the value stays to be mended";
    }
}

// The focus starts outside the grid, in a tree, as after navigating to the screen; the count of 1
// is reached only if Add moves the focus into the new row's column so the typed characters land
// there.
TEST_P(TypedValuesCases, AfterAddTheNewRowsColumnTakesWhatIsTypedAtOnce) {
    struct AddCase {
        const char* what;
        std::function<std::pair<QAction*, QAction*>(TypedValues&)> open; // Add, Save
        const char* typed;
        const char* storedSql;
    };
    const AddCase cases[] = {
        {"Leave Years",
         [](TypedValues& t) {
             auto& years = t.show<TJOV_frmParams_Years>();
             return std::pair{years.Add_Year, years.Save};
         },
         "Year of 2027", "select count(*) from JOV_YEARS where DESCRIPT = 'Year of 2027'"},
        {"Work Schemes",
         [](TypedValues& t) {
             auto& schemes = t.show<TJOV_frmParams_Work_Shemes>();
             return std::pair{schemes.ADD_SCHEME, schemes.Save_ALL};
         },
         "Night shifts", "select count(*) from JOV_SCHEMES where DESCRIPT = 'Night shifts'"},
        {"Rights Profiles",
         [](TypedValues& t) {
             auto& profiles = t.show<TJOV_frmSec_User_Profiles>();
             return std::pair{profiles.Add_zrSecGroup, profiles.Save_Profile};
         },
         "Clerks", "select count(*) from SysSecGroups where GroupName = 'Clerks'"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        const auto [add, save] = c.open(*this);
        // The user opened the screen from the navigation tree, which keeps the focus.
        auto* tree = new QTreeWidget(host);
        tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Closed Years")}));
        tree->show();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), tree);
        // Clicks the action's button on every bar that shows it.
        const auto click = [this](QAction* action) {
            for (QToolBar* bar : host->findChildren<QToolBar*>())
                if (QWidget* button = bar->widgetForAction(action))
                    QTest::mouseClick(button, Qt::LeftButton);
        };
        click(add);
        // Each key goes where the focus is by then, as the keyboard sends it.
        for (const QChar key : QString::fromLatin1(c.typed))
            QTest::keyClicks(QApplication::focusWidget(), QString(key));
        click(save);
        EXPECT_EQ(stored(c.storedSql), "1");
    }
}
