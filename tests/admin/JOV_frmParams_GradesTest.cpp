/*
 * Tests the grades admin screen: its list of current grades, the details shown in days or hours
 * mode, service years, history versions, mandatory checks, deletion and what a changed entitlement
 * does to cached balances. The fixture adds grade 9 with one service year and no holders, waits on
 * the screen's Timer and ShownGrade before reading details, and types into editors with keystrokes
 * ending in Return. Counts of JOV_GRADES and JOV_GRDSERV rows, the dialogs recorded and the data
 * module's datasets are compared after each action. Several tests restart the fixture per case
 * with TearDown and SetUp, and GradeDeletion repeats deletion on SQLite and PostgreSQL.
 */
#include "admin/JOV_frmParams_Grades_Unit.h"

#include "RecordAbsenceBeside.h"
#include "SetupScreens.h"
#include "admin/JOV_frmGradeInUse_Unit.h"
#include "admin/JOV_frmParams_Work_Shemes_Unit.h"
#include "platform/data/TField.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/MandatoryStyle.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/StyleRepository.h"

#include <QAction>
#include <QGroupBox>
#include <QTabWidget>

namespace {

// The demo's current grades by name: Management (3, days), Part Time (hours) (2, hours) and
// Staff (1, days, with the history version 4 that ended in 2025). Grade 9 is held by nobody.
class Grades : public SetupScreen<TJOV_frmParams_Grades> {
protected:
    // Grade 9 gets one service year and no employee holds it, so a deletion of it can succeed.
    void SetUp() override {
        SetupScreen::SetUp();
        if (IsSkipped())
            return;
        db->exec("insert into JOV_GRADES (GRADE_CODE, DESCRIPT, ABBREVIATE, DAYS_SYSTEM, ANNUAL, "
                 "SCHEME_CODE, START_DATE) values (9, 'Unused', 'UNU', 'T', 20, 1, "
                 "'1899-12-30 00:00:00.000')");
        db->exec("insert into JOV_GRDSERV (GRDSERV_CODE, GRADE_CODE, YEARS, SERV_LEAVE) values "
                 "(9, 9, 3, 1)");
    }
    void showGrades() {
        show({1000, 700});
        // Management, code 3, is the first row of the list, so it is the grade shown first.
        waitFor(3);
    }
    void waitFor(int grade) {
        // Both must hold, the Timer idle and ShownGrade on the grade asked for; otherwise the
        // details may still be the previous grade's.
        ASSERT_TRUE(waitUntil("the grade's details shown", [this, grade] {
            return !screen->Timer->isActive() && screen->ShownGrade() == grade;
        }));
    }
    void focus(int grade) {
        ASSERT_TRUE(dm->cDS_Grades_List.Locate(QStringLiteral("GRADE_CODE"), grade));
        waitFor(grade);
    }
    // Return ends the edit, so the dataset field holds the value before the test reads it.
    void type(QLineEdit& editor, const QString& text) {
        editor.setFocus();
        editor.selectAll();
        QTest::keyClicks(&editor, text);
        QTest::keyClick(&editor, Qt::Key_Return);
    }
    // History versions point back through PARENT_GRADE_CODE, while grades counts the current row
    // itself.
    int versions(int grade) const {
        return count(QStringLiteral("select count(*) from JOV_GRADES where PARENT_GRADE_CODE = ?"),
                     {grade});
    }
    int grades(int grade) const {
        return count(QStringLiteral("select count(*) from JOV_GRADES where GRADE_CODE = ?"),
                     {grade});
    }
    int serviceYears(int grade) const {
        return count(QStringLiteral("select count(*) from JOV_GRDSERV where GRADE_CODE = ?"),
                     {grade});
    }
    TClientDataSet& detail() const { return dm->cDS_Grades_Detail; }
    // Empty when nothing was asked, so comparisons fail rather than read past an empty list.
    QString lastMessage() const {
        return dialogs().asked().isEmpty() ? QString() : dialogs().asked().last().text;
    }
};

} // namespace

TEST_F(Grades, ShowsTheCurrentGradesAndTheFocusedGradeInItsMode) {
    showGrades();
    const Grid& list = *screen->cxGrid_Grades;
    // Four current rows: the three demo grades plus grade 9, with the history version left out.
    ASSERT_EQ(rows(list), 4);
    EXPECT_EQ(cell(list, 0, "DESCRIPT"), "Management");
    EXPECT_EQ(cell(list, 0, "DAYS_SYSTEM"), "Days");
    EXPECT_EQ(cell(list, 1, "DAYS_SYSTEM"), "Hours");
    EXPECT_EQ(screen->cxDESCRIPT->text(), "Management");
    EXPECT_EQ(screen->cxANNUAL->text(), "25");
    // In days mode the hours panel and the advanced group stay hidden.
    EXPECT_TRUE(screen->panHours->isHidden());
    EXPECT_TRUE(screen->gbAdvanced->isHidden());
    EXPECT_EQ(screen->cxSCHEME_CODE->currentText(), "Monday to Friday, 7.5 hours");
    saveScreenshot(*screen, "Days");

    focus(2);
    EXPECT_FALSE(screen->panHours->isHidden());
    // 9000 minutes of annual hours show as 150:00 in the hours text.
    EXPECT_EQ(screen->cxANNUALHRS->text(), "9000");
    EXPECT_EQ(screen->cxHoursText->text(), "150:00");
    // The annual editor of the mode is the mandatory one.
    const auto& mandatory = screen->MandatoryControls().editors();
    EXPECT_TRUE(mandatory.contains(screen->cxANNUALHRS));
    EXPECT_FALSE(mandatory.contains(screen->cxANNUAL));
    saveScreenshot(*screen, "Hours");

    screen->cxPageControl1->setCurrentWidget(screen->tsService);
    EXPECT_EQ(rows(*screen->cxGrid_ServiceYears), 1);
    EXPECT_EQ(cell(*screen->cxGrid_ServiceYears, 0, "SERV_LEAVE"), "450");
    saveScreenshot(*screen, "Service");
}

TEST_F(Grades, ViewAllListsHistoryVersionsInGreyWithTheAdvancedGroup) {
    showGrades();
    dialogs().answerNext(DialogButton::Ok);
    screen->View_All->trigger();
    // View All first answers an advisory message with Ok, then lists five rows as the history
    // version joins the four.
    EXPECT_TRUE(lastMessage().startsWith("This function is for advanced users only."));
    ASSERT_EQ(rows(*screen->cxGrid_Grades), 5);
    EXPECT_FALSE(screen->gbAdvanced->isHidden());
    const GridRowStyleHook& hook = screen->cxGrid_Grades->delegate()->rowStyleHook();
    for (int row = 0; row < 5; ++row) {
        // Only rows whose parent is grade 1 are history; those and no others get a text colour,
        // and it is grey.
        const bool history = cell(*screen->cxGrid_Grades, row, "PARENT_GRADE_CODE") == "1";
        SCOPED_TRACE(row);
        EXPECT_EQ(hook(row).textColor.has_value(), history);
        if (history) {
            EXPECT_EQ(*hook(row).textColor, QColor(128, 128, 128));
        }
    }
}

TEST_F(Grades, TheHoursTextTakesHoursAndMinutesAndRefusesLessThanAMinute) {
    showGrades();
    focus(2);
    struct Case {
        const char* typed;
        int minutes; // 0: refused
        const char* shown;
    };
    // minutes is hours times 60 plus minutes, so 123:45 gives 123 × 60 + 45 = 7425 and a bare 8
    // gives 480; spaces around the colon are accepted, while a zero duration is refused with a
    // message and holds the screen.
    const Case cases[] = {
        {"8", 480, "08:00"},      {"08:30", 510, "08:30"},    {"8:30", 510, "08:30"},
        {"8 : 30", 510, "08:30"}, {"123:45", 7425, "123:45"}, {"0", 0, "00:00"},
        {"00:00", 0, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs().clear();
        type(*screen->cxHoursText, QString::fromLatin1(c.typed));
        if (c.minutes > 0) {
            EXPECT_TRUE(screen->MayReload());
            EXPECT_TRUE(dialogs().asked().isEmpty());
            EXPECT_EQ(detail().FieldByName(QStringLiteral("ANNUALHRS"))->AsInteger(), c.minutes);
            EXPECT_EQ(screen->cxHoursText->text(), c.shown);
        } else {
            EXPECT_FALSE(screen->MayReload());
            EXPECT_EQ(lastMessage(), "Duration of your request must be grater than zero.");
            EXPECT_FALSE(screen->CanLeave()) << "a refused value holds the screen";
        }
    }
}

TEST_F(Grades, SavingNamesTheFirstEmptyMandatoryEditor) {
    // Scheme 99 does not exist, so the new grade's scheme editor stays empty and can be a missing
    // field.
    globals->Scheme_Code = 99; // no such scheme: a new grade starts without one
    showGrades();
    struct Case {
        const char* description;
        const char* named;
        QWidget* TJOV_frmParams_Grades::*page;
    };
    // An empty description is named first, on the General page; once it is filled in, the missing
    // scheme is named and its page shown.
    const Case cases[] = {
        {"", "Grade Description", &TJOV_frmParams_Grades::tsGeneral},
        {"Contractors", "Work Scheme", &TJOV_frmParams_Grades::tsWorkScheme},
    };
    // One new grade serves both cases; its code is read before any save and must never reach the
    // table.
    screen->add_Grade->trigger();
    const int code = screen->ShownGrade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        dialogs().clear();
        screen->cxPageControl1->setCurrentWidget(screen->tsGeneral);
        if (*c.description)
            type(*screen->cxDESCRIPT, QString::fromLatin1(c.description));
        screen->save_Grade->trigger();
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(lastMessage(), QStringLiteral("%1 is a mandatory field. You may have left this "
                                                "field blank.\r\nPlease enter your %1 and try "
                                                "again.")
                                     .arg(QString::fromLatin1(c.named)));
        // The member pointer picks the page expected to be current after the refusal.
        EXPECT_EQ(screen->cxPageControl1->currentWidget(), screen.get()->*c.page);
        EXPECT_FALSE(screen->MayReload());
        EXPECT_EQ(grades(code), 0);
    }
    // The mandatory style marks the scheme still empty, not the description.
    const QColor mandatory =
        *StyleRepository().mandatoryStyle(QStringLiteral("Parameters_cxStyle"))->color;
    EXPECT_EQ(screen->cxSCHEME_CODE->palette().color(QPalette::Base), mandatory);
    EXPECT_NE(screen->cxDESCRIPT->palette().color(QPalette::Base), mandatory);
}

TEST_F(Grades, ANewGradeOnTheDefaultSchemeIsSavedWithAServiceYear) {
    // Scheme 2 as the default must be copied into the new grade, which starts in days mode.
    globals->Scheme_Code = 2;
    showGrades();
    screen->add_Grade->trigger();
    const int code = screen->ShownGrade();
    EXPECT_GT(code, 4);
    EXPECT_EQ(detail().FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger(), 2);
    EXPECT_EQ(detail().FieldByName(QStringLiteral("DAYS_SYSTEM"))->AsString(), "T");
    EXPECT_EQ(detail().FieldByName(QStringLiteral("START_DATE"))->AsDateTime(), TDateTime());
    type(*screen->cxDESCRIPT, QStringLiteral("Contractors"));
    // cxANNUAL is a spin editor, so the keys go to its inner line edit.
    type(*screen->cxANNUAL->findChild<QLineEdit*>(), QStringLiteral("18"));
    screen->add_ServiceDay->trigger();
    ASSERT_TRUE(screen->save_GradeExecute());
    EXPECT_EQ(grades(code), 1);
    EXPECT_EQ(versions(code), 0) << "a new grade has no history";
    EXPECT_EQ(db->value("select ANNUAL from JOV_GRADES where GRADE_CODE = ?", {code}).toInt(), 18);
    EXPECT_EQ(serviceYears(code), 1);
    // The list now holds five rows and sits on the new grade.
    EXPECT_EQ(rows(*screen->cxGrid_Grades), 5);
    EXPECT_EQ(dm->cDS_Grades_List.FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger(), code);

    // Its service year is deleted again without a question once the setting is off.
    globals->RecordDeleted = false;
    screen->delete_ServiceDay->trigger();
    EXPECT_EQ(serviceYears(code), 0);
    // With its only service year gone, the service-year Delete is disabled.
    EXPECT_FALSE(screen->delete_ServiceDay->isEnabled());
}

TEST_F(Grades, AChangedEntitlementKeepsThePreviousVersionUnlessViewAllIsPressed) {
    struct Case {
        const char* what;
        bool annual; // else the description
        bool viewAll;
        int versions;
    };
    // Only a change of annual leave keeps a history version; under View All the grade is changed
    // in place, so no version is written.
    const Case cases[] = {
        {"description only", false, false, 0},
        {"annual leave", true, false, 1},
        {"annual leave under View All", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case restarts the fixture, so versions start from none for grade 3.
        TearDown();
        SetUp();
        showGrades();
        if (c.viewAll) {
            screen->View_All->trigger();
            waitFor(3);
        }
        if (c.annual)
            type(*screen->cxANNUAL->findChild<QLineEdit*>(), QStringLiteral("27"));
        else
            type(*screen->cxDESCRIPT, QStringLiteral("Managers"));
        ASSERT_TRUE(screen->save_GradeExecute());
        EXPECT_EQ(versions(3), c.versions);
        if (c.annual) {
            EXPECT_EQ(db->value("select ANNUAL from JOV_GRADES where GRADE_CODE = 3").toInt(), 27);
        }
        if (c.versions == 1) {
            // The old version ends the day before the change; the grade starts on it.
            const QVariant end =
                db->value("select END_DATE from JOV_GRADES where PARENT_GRADE_CODE = 3");
            EXPECT_TRUE(end.toString().startsWith("2026-12-15")) << end.toString().toStdString();
            // The version keeps the old 25, while the grade row itself now holds 27.
            EXPECT_EQ(
                db->value("select ANNUAL from JOV_GRADES where PARENT_GRADE_CODE = 3").toInt(), 25);
            EXPECT_TRUE(db->value("select START_DATE from JOV_GRADES where GRADE_CODE = 3")
                            .toString()
                            .startsWith("2026-12-16"));
        }
    }
}

// The dialog that lists the employees who hold a grade.
class GradeInUse : public Grades {};

TEST_F(GradeInUse, AGradeThatEmployeesHoldIsKeptAndTheyCanBeListed) {
    // Grade 3 must have holders for the refusal and the holders' list to be reached.
    const int holders =
        count(QStringLiteral("select count(*) from JOV_EMPLOYEE where GRADE_CODE = 3"));
    ASSERT_GT(holders, 0);
    showGrades();
    // The first Yes confirms the delete; the second opens the list of holders.
    dialogs().answerNext(DialogButton::Yes); // delete
    dialogs().answerNext(DialogButton::Yes); // see the employees
    int listed = -1;
    // The modal dialog is answered by a callback that shows it, counts its rows and accepts it.
    dialogs().answerModalNext([&listed](QObject& form) {
        auto& inUse = dynamic_cast<TJOV_frmGradeInUse&>(form);
        inUse.show();
        listed = inUse.cxGrid_Employees->view()->model()->rowCount();
        EXPECT_EQ(inUse.windowTitle(), "Employee(s) with a Grade :3");
        saveScreenshot(inUse);
        return int(QDialog::Accepted);
    });
    screen->delete_Grade->trigger();
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(dialogs().asked()[1].text,
              QStringLiteral("There are %1 employee(s) with this grade.\r\nPlease reassign all "
                             "employee(s) and try to delete the grade again.\r\nWould you like "
                             "to see employee(s) with grade Management?")
                  .arg(holders));
    EXPECT_EQ(listed, holders);
    // Grade 3 and its service year stay in the table.
    EXPECT_EQ(grades(3), 1);
    EXPECT_EQ(serviceYears(3), 1);
    EXPECT_FALSE(dm->cDS_Emp_list.Filtered()) << "the dialog lets go of the employee list";
}

// Record Absence, open beside, keeps listing every employee and showing the one the user chose
// there while the dialog lists the holders of a grade and once it is closed.
TEST_F(GradeInUse, RecordAbsenceKeepsItsEmployeesAndItsChoice) {
    RecordAbsenceBeside record(*dm);
    // Record Absence's row count before anything, to compare with what it lists while the dialog
    // is open.
    const int everyone = rows(*record.screen.cxEmp_List);
    const int chosen = record.chooseEmployee(1);
    ASSERT_NE(count("select GRADE_CODE from JOV_EMPLOYEE where EMP_HID = ?", {chosen}), 3)
        << "the employee chosen does not hold the grade listed";
    showGrades();
    dialogs().answerNext(DialogButton::Yes); // delete
    dialogs().answerNext(DialogButton::Yes); // see the employees
    int listedBeside = -1;
    // While the modal is open, the list beside must still show everyone, not just the holders.
    dialogs().answerModalNext([&](QObject&) {
        listedBeside = rows(*record.screen.cxEmp_List);
        return int(QDialog::Accepted);
    });
    screen->delete_Grade->trigger();
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(listedBeside, everyone);
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil("Record Absence settled", [&] { return record.settled(); }));
    EXPECT_EQ(record.screen.ShownEmployee(), chosen);
    EXPECT_EQ(record.row(), 1);
}

// The work schemes screen, open beside, keeps the scheme the user chose there while the grades
// are read again and a new grade takes the default scheme.
TEST_F(Grades, TheWorkSchemesScreenKeepsTheSchemeChosenThere) {
    // The schemes screen is built on the same data module, so both screens work on its datasets.
    TJOV_frmParams_Work_Shemes schemes(nullptr, QString(), *dm);
    schemes.resize(1000, 700);
    schemes.show();
    Grid& list = *schemes.cxGrid_Schemes;
    ASSERT_TRUE(waitUntil("the schemes listed",
                          [&] { return !schemes.Timer->isActive() && rows(list) > 1; }));
    // Choosing row 1 makes the chosen scheme differ from the first one listed.
    list.view()->setCurrentIndex(list.cell(1, QStringLiteral("DESCRIPT")));
    ASSERT_TRUE(waitUntil("the scheme chosen", [&] { return !schemes.Timer->isActive(); }));
    const int chosen = dm->cDS_SCHEMES_list.FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger();
    // The lowest other current scheme becomes the default, so a new grade taking it would show
    // whether the schemes list was moved.
    const int other = count("select min(SCHEME_CODE) from JOV_SCHEMES where PARENT_SCHEME_CODE is "
                            "null and SCHEME_CODE <> ?",
                            {chosen});
    ASSERT_GT(other, 0);
    globals->Scheme_Code = other;

    showGrades();
    screen->Refresh_ALL->trigger();
    waitFor(3);
    screen->add_Grade->trigger();
    EXPECT_EQ(detail().FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger(), other);

    QCoreApplication::processEvents();
    // Row 1 and its scheme must still be current after the grades were read again and a grade
    // added.
    EXPECT_EQ(list.view()->currentIndex().row(), 1);
    EXPECT_EQ(dm->cDS_SCHEMES_list.FieldByName(QStringLiteral("SCHEME_CODE"))->AsInteger(), chosen);
}

TEST_F(Grades, AnUnusedGradeGoesWithItsServiceYearsOrNotAtAll) {
    struct Case {
        bool serverRefuses;
        int left; // rows of the grade and of its service years
    };
    // Without a refusal, grade 9 and its service year go and one audit row is written; when a
    // trigger aborts deletes on JOV_GRADES both rows stay, no audit is written and the list keeps
    // 3 + 1 = 4 rows.
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.serverRefuses);
        TearDown();
        SetUp();
        globals->RecordDeleted = false;
        if (c.serverRefuses)
            db->exec("create trigger refuse_grade_delete before delete on JOV_GRADES begin "
                     "select raise(abort, 'refused'); end");
        showGrades();
        focus(9);
        screen->delete_Grade->trigger();
        EXPECT_EQ(grades(9), c.left);
        EXPECT_EQ(serviceYears(9), c.left);
        EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = 'Delete - Delete Grade'"),
                  1 - c.left);
        EXPECT_EQ(rows(*screen->cxGrid_Grades), 3 + c.left);
    }
}

TEST_F(Grades, MovingToAnotherGradeWithUnsavedServiceYearsAsksToSaveThem) {
    struct Case {
        DialogButton answer;
        double stored; // the step's extra leave afterwards
    };
    // Yes stores the typed 3 in service year 4; No leaves its 2.
    for (const Case c : {Case{DialogButton::Yes, 3}, Case{DialogButton::No, 2}}) {
        SCOPED_TRACE(int(c.answer));
        TearDown();
        SetUp();
        showGrades();
        screen->cxPageControl1->setCurrentWidget(screen->tsService);
        typeInto(*screen->cxGrid_ServiceYears, 0, "SERV_LEAVE", QStringLiteral("3"));
        dialogs().answerNext(c.answer);
        // Moving to grade 2 with the typed value pending brings up the save question.
        focus(2);
        ASSERT_EQ(dialogs().asked().size(), 1);
        EXPECT_EQ(lastMessage(), "Would you like to save changes?");
        EXPECT_DOUBLE_EQ(
            db->value("select SERV_LEAVE from JOV_GRDSERV where GRDSERV_CODE = 4").toDouble(),
            c.stored);
        // Either way the list stays on the new grade with its own service years.
        EXPECT_EQ(dm->cDS_ServiceYears.FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger(), 2);
    }
}

namespace {

// The deletion of a grade on either database engine.
class GradeDeletion : public Grades,
                      public ::testing::WithParamInterface<ServerTestDatabase::Engine> {
protected:
    // Each instantiation takes its engine from the test parameter.
    ServerTestDatabase::Engine engine() const override { return GetParam(); }
};

} // namespace

TEST_P(GradeDeletion, AnUnusedGradeGoesWithItsServiceYearsAndAnAuditRowInOneTransaction) {
    globals->RecordDeleted = false;
    showGrades();
    focus(9);
    screen->delete_Grade->trigger();
    EXPECT_EQ(grades(9), 0);
    EXPECT_EQ(serviceYears(9), 0);
    EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = 'Delete - Delete Grade'"), 1);
    // Grade 3 has holders, so the second delete is refused and its row stays.
    focus(3);
    screen->delete_Grade->trigger();
    EXPECT_EQ(grades(3), 1) << "held by employees";
}

// Runs once per engine, each instantiation named after its engine.
INSTANTIATE_TEST_SUITE_P(Engines, GradeDeletion,
                         ::testing::Values(ServerTestDatabase::Engine::SQLite,
                                           ServerTestDatabase::Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });

// Mary Murphy holds Management (3) and Sean Kelly Staff (1); each has this year's balance cached,
// and Mary last year's closed. Record Absence would show a cached figure until Re-Calculate.
TEST_F(Grades, AChangedEntitlementDropsTheCachedBalancesOfTheGradesEmployees) {
    // Seeds a cached balance row for one employee and year, with CLOSED telling whether that year
    // is closed.
    const auto cache = [this](int code, int employee, int year, const char* closed) {
        db->exec("insert into JOV_CLOSED_YEAR (CLOSED_YEAR_CODE, EMP_HID, START_DATE, END_DATE, "
                 "CACHED, CLOSED) values (?, ?, ?, ?, 'T', ?)",
                 {code, employee, QStringLiteral("%1-01-01 00:00:00.000").arg(year),
                  QStringLiteral("%1-12-31 00:00:00.000").arg(year), QString::fromLatin1(closed)});
    };
    cache(901, 1, 2026, "F");
    cache(902, 1, 2025, "T");
    cache(903, 2, 2026, "F");
    // Reports for each row its CACHED value, 'stale' where it became null, or 'gone' where the row
    // was deleted.
    const auto cached = [this] {
        QStringList rows;
        for (const int code : {901, 902, 903}) {
            const QVariant value = db->value(
                "select coalesce(CACHED, 'stale') from JOV_CLOSED_YEAR where CLOSED_YEAR_CODE = ?",
                {code});
            rows << (value.isValid() ? value.toString() : QStringLiteral("gone"));
        }
        return rows;
    };
    showGrades();
    type(*screen->cxDESCRIPT, QStringLiteral("Managers"));
    ASSERT_TRUE(screen->save_GradeExecute());
    EXPECT_EQ(cached(), QStringList({"T", "T", "T"})) << "a new name changes no balance";

    type(*screen->cxANNUAL->findChild<QLineEdit*>(), QStringLiteral("27"));
    ASSERT_TRUE(screen->save_GradeExecute());
    // Raising grade 3's annual leave deletes employee 1's open year, clears the cache of its
    // closed year and leaves employee 2 on grade 1 alone.
    EXPECT_EQ(cached(), QStringList({"gone", "stale", "T"}));

    // Sean's grade gets a service year.
    focus(1);
    // A new service year on grade 1 drops employee 2's open cached year as well.
    screen->add_ServiceDay->trigger();
    screen->save_ServiceDay->trigger();
    EXPECT_EQ(cached(), QStringList({"gone", "stale", "gone"}));
}
