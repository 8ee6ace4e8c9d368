/*
 * Tests the general settings screen in two layers. First the rules in TGeneralSetupRules run
 * against a standalone RecordingStore, which logs each server write and plugin call as text. Then
 * the whole screen runs over the demo database, with the same recorder wrapped around the real
 * store. Rule tests compare the logged call list case by case. Screen tests press navigation
 * links, edit widgets and click OK, then compare globals, JOV_SETUP columns and the log. The
 * fixture must build both stores before handing them to the screen, and must destroy the screen
 * before the stores it points at.
 */
#include "admin/JOV_frmGeneral_Setup_Unit.h"

#include "GradesBeside.h"
#include "SetupScreens.h"
#include "admin/TGeneralSetupRules.h"
#include "platform/data/TField.h"
#include "platform/os/IniFile.h"
#include "platform/ui/ColorList.h"
#include "platform/ui/DBPopupTreeEdit.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/NavBar.h"
#include "screens/common/TSecGroupTree.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>

namespace {

// Records what the settings screen writes, passing reads and writes on when given a store.
class RecordingStore : public TGeneralSetupStore, public TAbsenceModuleSwitch {
public:
    // With no inner store, reads come from the public fields below and every write succeeds; with
    // one, reads and writes pass through to it, while each write is still logged.
    explicit RecordingStore(TGeneralSetupStore* inner = nullptr) : m_inner(inner) {}

    int Get_Last_Employee_Num() override {
        return m_inner ? m_inner->Get_Last_Employee_Num() : lastEmployeeNumber;
    }
    bool Set_Last_Employee_Num(int Value) override {
        // Logged before forwarding, so the write appears in calls even when the inner store
        // rejects it.
        calls << QStringLiteral("Set_Last_Employee_Num(%1)").arg(Value);
        return !m_inner || m_inner->Set_Last_Employee_Num(Value);
    }
    int Get_Round_ABS() override { return m_inner ? m_inner->Get_Round_ABS() : roundAbs; }
    bool Set_Round_ABS(int Decimals) override {
        calls << QStringLiteral("Set_Round_ABS(%1)").arg(Decimals);
        return !m_inner || m_inner->Set_Round_ABS(Decimals);
    }
    // There is no field for this value, so a standalone recorder reads 0.
    int Get_Round_TC() override { return m_inner ? m_inner->Get_Round_TC() : 0; }
    bool Set_Round_TC(int Minutes) override {
        calls << QStringLiteral("Set_Round_TC(%1)").arg(Minutes);
        return !m_inner || m_inner->Set_Round_TC(Minutes);
    }
    bool Set_Default_Year(int YearCode) override {
        calls << QStringLiteral("Set_Default_Year(%1)").arg(YearCode);
        return !m_inner || m_inner->Set_Default_Year(YearCode);
    }
    // Not forwarded even when an inner store is given: only the request is recorded and the demo
    // data keeps its closed year.
    bool Delete_Closed_Year() override {
        calls << QStringLiteral("Delete_Closed_Year()");
        return true;
    }

    // Three fixed modules with indices 0 to 2, so the screen's plugin grid shows three rows
    // whatever the inner store holds.
    QList<TPluginModuleInfo> Modules() override {
        return {{0, QStringLiteral("Standard"), 1, QStringLiteral("Days and hours")},
                {1, QStringLiteral("Accrual"), 2, QStringLiteral("Monthly accrual")},
                {2, QStringLiteral("Flexi"), 3, QStringLiteral("Flexible time")}};
    }
    void Done() override { calls << QStringLiteral("Done"); }
    // Returns initSucceeds without forwarding, so a case can check that a failed Init still
    // changes the module that gets stored.
    bool Init(int Index) override {
        calls << QStringLiteral("Init(%1)").arg(Index);
        return initSucceeds;
    }

    // Every logged write and module call in order, each formatted as name(argument), so whole
    // sequences compare with one equality.
    QStringList calls;
    int lastEmployeeNumber = 0;
    int roundAbs = 0;
    bool initSucceeds = true;

private:
    // Not owned; the fixture keeps the inner store alive for as long as the recorder.
    TGeneralSetupStore* m_inner;
};

} // namespace

// Each case gives the grid rows as (module index, ticked) and the module active before, with -1
// for none. It expects both the returned module and the exact Done/Init sequence. In "1 to 2",
// module 1 is active and only 2 is ticked, so Done shuts the old module, Init(2) starts the new
// one, and 2 is returned.
TEST(GeneralSetupRules, PluginSwitch) {
    using Row = TGeneralSetupRules::PluginRow;
    const struct {
        const char* name;
        QList<Row> rows;
        int active;
        bool initSucceeds;
        QStringList calls;
        // The module index SwitchPlugin returns for storage, -1 meaning none.
        int stored;
    } cases[] = {
        {"none to 1", {{0, false}, {1, true}}, -1, true, {"Init(1)"}, 1},
        {"1 to 2", {{1, false}, {2, true}}, 1, true, {"Done", "Init(2)"}, 2},
        {"1 to none", {{1, false}, {2, false}}, 1, true, {"Done"}, -1},
        {"1 kept", {{1, true}, {2, false}}, 1, true, {}, 1},
        {"none kept", {{1, false}}, -1, true, {}, -1},
        {"Init false still stored", {{1, true}}, -1, false, {"Init(1)"}, 1},
        {"active and another ticked", {{1, true}, {2, true}}, 1, true, {"Done", "Init(2)"}, 2},
        {"two ticked, the first wins", {{1, true}, {2, true}}, -1, true, {"Init(1)"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingStore modules;
        modules.initSucceeds = c.initSucceeds;
        EXPECT_EQ(TGeneralSetupRules::SwitchPlugin(c.rows, c.active, modules), c.stored);
        EXPECT_EQ(modules.calls, c.calls);
    }
}

// The number at the start of the entry text is compared with the stored rounding and written only
// if it differs, so "2 decimal place" over a stored 2 logs nothing.
TEST(GeneralSetupRules, RoundingIsWrittenOnlyWhenChanged) {
    const struct {
        const char* entry;
        int stored;
        QStringList calls;
    } cases[] = {
        {"2 decimal place", 0, {"Set_Round_ABS(2)"}},
        {"2 decimal place", 2, {}},
        {"0 decimal place", 1, {"Set_Round_ABS(0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        RecordingStore store;
        store.roundAbs = c.stored;
        TGeneralSetupRules::SaveRoundABS(store, QString::fromLatin1(c.entry));
        EXPECT_EQ(store.calls, c.calls);
    }
}

// A last employee number equal to the stored one and an absent default year write nothing; 18 over
// 17 and year 3 each write once, in the order called.
TEST(GeneralSetupRules, DefaultYearAndLastNumberKeepWhatTheyCannotImprove) {
    RecordingStore store;
    store.lastEmployeeNumber = 17;
    TGeneralSetupRules::SaveLastEmployeeNumber(store, 17);
    TGeneralSetupRules::SaveDefaultYear(store, std::nullopt);
    EXPECT_TRUE(store.calls.isEmpty());
    TGeneralSetupRules::SaveLastEmployeeNumber(store, 18);
    TGeneralSetupRules::SaveDefaultYear(store, 3);
    EXPECT_EQ(store.calls, QStringList({"Set_Last_Employee_Num(18)", "Set_Default_Year(3)"}));
}

TEST(GeneralSetupRules, UntickingTheCacheAsksOnlyWhileCaching) {
    // The scripted dialogs are installed for the whole test; the scope guard removes them even
    // when an ASSERT returns early from the loop.
    ScriptedDialogs* dialogs = new ScriptedDialogs;
    Dialogs::install(std::unique_ptr<Dialogs>(dialogs));
    const auto uninstall = qScopeGuard([] { Dialogs::install(nullptr); });
    const struct {
        const char* name;
        bool wasOn;
        DialogButton answer;
        int questions;
        QStringList calls;
    } cases[] = {
        {"on, yes", true, DialogButton::Yes, 1, {"Delete_Closed_Year()"}},
        {"on, no", true, DialogButton::No, 1, {}},
        {"off", false, DialogButton::Yes, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        // Queues the answer for the next question; in the "off" case it stays unused because
        // nothing is asked.
        dialogs->answerNext(c.answer);
        RecordingStore store;
        TGeneralSetupRules::CacheUnticked(store, c.wasOn);
        // ASSERT rather than EXPECT, so front() is never read on an empty list.
        ASSERT_EQ(dialogs->asked().size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(dialogs->asked().front().text, TGeneralSetupRules::CacheQuestion);
        }
        EXPECT_EQ(store.calls, c.calls);
    }
}

namespace {

// The settings screen over the demo database, its server writes recorded on their way through.
class GeneralSetup : public SetupScreen<TJOV_frmGeneral_Setup> {
protected:
    // The base can mark the test skipped; then no stores are made and the screen gets none.
    void SetUp() override {
        SetupScreen::SetUp();
        if (IsSkipped())
            return;
        dmStore = std::make_unique<TDMGeneralSetupStore>(*dm);
        recording = std::make_unique<RecordingStore>(dmStore.get());
        // The same recorder serves as both the settings store and the plugin switch, so one call
        // list shows server writes and module changes in the order they happened.
        screen->SetStore(recording.get(), recording.get());
    }
    // Destroyed in dependency order: the screen holds raw pointers to the recorder, which holds
    // one to the demo store.
    void TearDown() override {
        screen.reset();
        recording.reset();
        dmStore.reset();
        SetupScreen::TearDown();
    }
    void showPage(TJOV_frmGeneral_Setup::Page page) {
        // Presses the link whose number equals the page, relying on the navigation bar's link
        // order matching the page control's.
        screen->nbSetup->press(page);
        ASSERT_EQ(screen->PageControl->currentIndex(), page);
    }
    // The settings the screen edits, as one comparable text.
    QStringList settings() const {
        const TGlobals& g = *globals;
        QStringList values;
        // Booleans are cast to int so all settings share one list, and the fixed order lets two
        // snapshots compare element by element.
        for (const int value : {int(g.Absence_Hours),
                                int(g.Year_System_Aniversary),
                                int(g.Allow_cached_ABS),
                                int(g.Add_Closed_Year),
                                int(g.RemeberLastNode),
                                g.EmployeeNumberLength,
                                g.Grade_Code,
                                g.Department_Code,
                                g.Location_Code,
                                g.Stat_Code,
                                g.Job_Code,
                                g.Address_Type,
                                g.Security_Id,
                                int(g.IncludeEx_Employees),
                                g.Scheme_Code,
                                g.First_Day,
                                int(g.Allow_TMS_TO_ABS),
                                int(g.Allow_TC_TO_TMS),
                                int(g.Allow_TC_TO_ABS),
                                g.ColourApproved,
                                g.ColourFutureApproved,
                                g.ColourRejected,
                                g.ColourPlanned,
                                g.ColourAwaiting,
                                g.ColourNotTaken,
                                g.SMTPPort,
                                int(g.SMTPEnabled),
                                int(g.SMTPConfirmBeforeSending),
                                int(g.HTMLEmail),
                                int(g.Email_Auth_Type_Login),
                                g.TimerInterval,
                                int(g.RecordDeleted),
                                int(g.DataChanged_LeaveNode),
                                int(g.DataChanged_LeaveDetail),
                                g.PluginActiveModule})
            values << QString::number(value);
        // Text settings follow the numbers, including the SMTP password and the ex-employee font
        // name.
        values << g.SMTPHost << g.HeloName << g.SMTPUserName << g.SMTPPassword
               << g.ExEmployeeFont.Name;
        return values;
    }
    int setupValue(const char* column) const {
        // Uses count() for the single integer the column query yields.
        return count(QStringLiteral("select %1 from JOV_SETUP").arg(QLatin1String(column)));
    }
    // Takes the stored codes from the first row of each list, as a fresh installation would.
    void useFirstRows() {
        // Member pointers let one loop set each global to the smallest code in its table.
        const std::pair<const char*, int TGlobals::*> lists[] = {
            {"select min(GRADE_CODE) from JOV_GRADES", &TGlobals::Grade_Code},
            {"select min(DEPT_CODE) from JOV_DEPTHEAD", &TGlobals::Department_Code},
            {"select min(SCHEME_CODE) from JOV_SCHEMES", &TGlobals::Scheme_Code},
        };
        for (const auto& [sql, setting] : lists)
            (*globals).*setting = count(QString::fromLatin1(sql));
    }
    std::unique_ptr<TDMGeneralSetupStore> dmStore;
    std::unique_ptr<RecordingStore> recording;
};

} // namespace

// Shows the screen at a fixed size and visits every page in order. The first three labels of each
// page must be the group caption, a dash and that page's link caption. One screenshot is saved per
// page, named from pictures, which therefore needs PageCount entries.
TEST_F(GeneralSetup, EachPageShowsItsHeaderAndValues) {
    // Colour and host are set before showing, so the first page's widgets must read them from the
    // globals.
    globals->ColourApproved = 0x008000;
    globals->SMTPHost = QStringLiteral("mail.example.org");
    show({820, 620});
    EXPECT_TRUE(screen->Connected());
    EXPECT_EQ(screen->nbSetup->groupCaption(), "System Setup");
    EXPECT_FALSE(screen->btnDefault->isEnabled());
    EXPECT_EQ(screen->clApproved->currentText(), "Green");
    EXPECT_EQ(screen->edSMTPHost->text(), "mail.example.org");
    EXPECT_EQ(screen->edSMTPPassword->echoMode(), QLineEdit::Password);
    const char* pictures[] = {"General", "Employee", "TimeSheet", "Absenteeism", "TimeClock",
                              "Colors",  "Email",    "Database",  "PlugIn"};
    for (int page = 0; page < TJOV_frmGeneral_Setup::PageCount; ++page) {
        SCOPED_TRACE(page);
        showPage(TJOV_frmGeneral_Setup::Page(page));
        const auto labels = screen->PageControl->currentWidget()->findChildren<QLabel*>();
        ASSERT_GE(labels.size(), 3);
        EXPECT_EQ(labels[0]->text(), "System Setup");
        EXPECT_EQ(labels[1]->text(), "-");
        EXPECT_EQ(labels[2]->text(), screen->nbSetup->linkCaption(page));
        saveScreenshot(*screen, pictures[page]);
    }
    // Three rows, from the recorder's three fixed modules.
    EXPECT_EQ(screen->grdPlugins->rowCount(), 3);
    // Every look-up of the Employee page is bound and shows its stored code's row.
    for (const LookupCombo* lookup : screen->findChildren<LookupCombo*>()) {
        // Names each look-up in the trace by the text of its field label in the Employee page's
        // form layout.
        SCOPED_TRACE(lookup->objectName().toStdString() + " " +
                     screen->PageControl->widget(TJOV_frmGeneral_Setup::Employee)
                         ->findChild<QFormLayout*>()
                         ->labelForField(const_cast<LookupCombo*>(lookup))
                         ->property("text")
                         .toString()
                         .toStdString());
        EXPECT_TRUE(lookup->isEnabled());
        EXPECT_FALSE(lookup->currentText().isEmpty());
    }
}

TEST_F(GeneralSetup, OkWithoutChangesStoresTheSameValues) {
    // Stored codes are first set to rows that exist, so the look-ups can show them and OK stores
    // the same codes back; a code missing from its list would be replaced by the current row.
    useFirstRows();
    globals->SMTPPassword = QStringLiteral("kept");
    globals->ExEmployeeFont.Name = QStringLiteral("DejaVu Sans");
    // Snapshot of every edited setting, compared after OK.
    const QStringList before = settings();
    const int roundAbs = setupValue("ROUND_ABS");
    const int roundTc = setupValue("ROUND_TC");
    const int defaultYear = setupValue("DEFAULT_YEAR");
    show();
    screen->btnOK->click();
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(setupValue("ROUND_ABS"), roundAbs);
    EXPECT_EQ(setupValue("ROUND_TC"), roundTc);
    EXPECT_EQ(setupValue("DEFAULT_YEAR"), defaultYear);
    // Only the two values written on every OK reach the server.
    EXPECT_EQ(recording->calls,
              QStringList({QStringLiteral("Set_Default_Year(%1)").arg(defaultYear),
                           QStringLiteral("Set_Round_TC(%1)").arg(roundTc)}));
    // OK with unchanged values asks no question.
    EXPECT_TRUE(dialogs().asked().isEmpty());
}

TEST_F(GeneralSetup, ChangedValuesReachSettingsAndServer) {
    // ROUND_ABS starts at 0, so choosing index 2 in the rounding combo is a change that must be
    // written as 2.
    db->exec("update JOV_SETUP set ROUND_ABS = 0");
    show();
    showPage(TJOV_frmGeneral_Setup::Absenteeism);
    screen->cbDaysDueRoundUp->setCurrentIndex(2);
    showPage(TJOV_frmGeneral_Setup::Colors);
    screen->clRejected->setCurrentIndex(screen->clRejected->findText("Blue"));
    showPage(TJOV_frmGeneral_Setup::Email);
    screen->edSMTPHost->setText(QStringLiteral("smtp.example.org"));
    showPage(TJOV_frmGeneral_Setup::PlugIn);
    // Ticking row 1 of the plugin grid must start module 1 through Init(1) and store it as the
    // active module.
    screen->grdPlugins->item(1, 0)->setCheckState(Qt::Checked);
    screen->btnOK->click();
    EXPECT_EQ(setupValue("ROUND_ABS"), 2);
    EXPECT_TRUE(recording->calls.contains("Set_Round_ABS(2)"));
    // Blue chosen in the colour list is stored as 0xFF0000.
    EXPECT_EQ(globals->ColourRejected, 0xFF0000);
    EXPECT_EQ(globals->SMTPHost, "smtp.example.org");
    EXPECT_TRUE(recording->calls.contains("Init(1)"));
    EXPECT_EQ(globals->PluginActiveModule, 1);
}

// Choosing the second absence button reaches the globals only when the General page is shown
// again, while the colour choice stays on the screen. Leaving without OK then disconnects the
// screen, keeps the old colour and sends nothing to the server.
TEST_F(GeneralSetup, LeavingWithoutOkKeepsAllButWhatShowingGeneralAgainApplied) {
    globals->Absence_Hours = false;
    globals->ColourRejected = 0x0000FF;
    show();
    screen->rgAbsenceBasedOn->button(1)->setChecked(true);
    showPage(TJOV_frmGeneral_Setup::Colors);
    screen->clRejected->setCurrentIndex(screen->clRejected->findText("Blue"));
    EXPECT_FALSE(globals->Absence_Hours);
    showPage(TJOV_frmGeneral_Setup::General);
    EXPECT_TRUE(globals->Absence_Hours);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_FALSE(screen->Connected());
    EXPECT_EQ(globals->ColourRejected, 0x0000FF);
    EXPECT_TRUE(recording->calls.isEmpty());
}

TEST_F(GeneralSetup, StoredCodeMissingFromItsListShowsNoDescriptionAndSavesTheCurrentRow) {
    // A grade code absent from the list leaves the look-up on no row, index -1 with empty text; OK
    // then stores the code of the list's current row instead.
    globals->Grade_Code = 987654;
    show();
    EXPECT_EQ(screen->lcGrade->currentIndex(), -1);
    EXPECT_TRUE(screen->lcGrade->currentText().isEmpty());
    screen->btnOK->click();
    EXPECT_EQ(globals->Grade_Code,
              screen->cDS_Grades_List.FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger());
    EXPECT_NE(globals->Grade_Code, 987654);
}

// The grades screen, open beside, keeps the grade the user chose there while the settings read
// their lists again and store another default grade.
TEST_F(GeneralSetup, TheGradesScreenKeepsTheGradeChosenThere) {
    GradesBeside grades(*dm);
    // The grades screen is put on its second row, which holds grade code 2.
    ASSERT_EQ(grades.chooseGrade(1), 2);
    show();
    // The settings read their lists again while the grades screen stays open beside them.
    screen->Refresh_ALL->trigger();
    const int management = screen->lcGrade->findText(QStringLiteral("Management"));
    ASSERT_GE(management, 0);
    screen->lcGrade->setCurrentIndex(management);
    // Setting the index does not emit activated, so the signal is emitted by hand as a user's pick
    // would emit it.
    emit screen->lcGrade->activated(management);
    screen->btnOK->click();
    // Management is grade 3 in the demo list.
    EXPECT_EQ(globals->Grade_Code, 3);

    // Lets queued events run before waiting for the grades screen to finish reacting.
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitUntil("the grades screen settled", [&] { return grades.settled(); }));
    // The grades screen still shows grade 2 on row 1, and the shared grade list's current record
    // is back on code 2.
    EXPECT_EQ(grades.screen.ShownGrade(), 2);
    EXPECT_EQ(grades.row(), 1);
    EXPECT_EQ(dm->cDS_Grades_List.FieldByName(QStringLiteral("GRADE_CODE"))->AsInteger(), 2);
}

TEST_F(GeneralSetup, TheSecurityGroupIsChosenInItsTreePopUp) {
    const int first = count("select min(GROUP_ID) from JOV_SECGRP");
    const int last = count("select max(GROUP_ID) from JOV_SECGRP");
    // At least two security groups are needed, so that moving the tree's focus from the first to
    // the last is a visible change.
    ASSERT_NE(first, last);
    globals->Security_Id = first;
    show();
    EXPECT_EQ(screen->peSecurityGroup->text(),
              db->value("select DESCRIPT from JOV_SECGRP where GROUP_ID = ?", {first}).toString());
    // The group is picked through the tree inside the popup; the edit must show the newly focused
    // group's description once the popup closes.
    screen->peSecurityGroup->showPopup();
    screen->tlSecurityGroup->setFocusedGroupID(last);
    screen->peSecurityGroup->hidePopup();
    EXPECT_EQ(screen->peSecurityGroup->text(),
              db->value("select DESCRIPT from JOV_SECGRP where GROUP_ID = ?", {last}).toString());
    screen->btnOK->click();
    EXPECT_EQ(globals->Security_Id, last);
}

TEST_F(GeneralSetup, UntickingTheCacheAsksOnceAndYesDeletesIt) {
    // With caching on, clicking the box turns it off. That asks the cache question once, and Yes
    // requests the delete; clicking again turns caching back on with no question.
    globals->Allow_cached_ABS = true;
    show();
    // Drops any question asked while the screen was shown, so only the click's questions are
    // counted.
    dialogs().clear();
    dialogs().answerNext(DialogButton::Yes);
    screen->cbAllowCache->click();
    ASSERT_EQ(dialogs().asked().size(), 1);
    EXPECT_EQ(dialogs().asked().front().text, TGeneralSetupRules::CacheQuestion);
    EXPECT_EQ(recording->calls.count("Delete_Closed_Year()"), 1);
    // Ticking it again asks nothing.
    screen->cbAllowCache->click();
    EXPECT_EQ(dialogs().asked().size(), 1);
}

TEST_F(GeneralSetup, SmtpPasswordStaysOutOfTheLogAndIsStoredProtected) {
    const QString secret = QStringLiteral("Pa55-w0rd-typed");
    show();
    showPage(TJOV_frmGeneral_Setup::Email);
    screen->edSMTPPassword->setText(secret);
    screen->btnOK->click();
    EXPECT_EQ(globals->SMTPPassword, secret);
    // A debug log line and saved settings are written after OK, so the home folder holds both a
    // log and the INI when it is scanned.
    globals->DebugLog({}, QStringLiteral("after OK"), QStringLiteral("settings saved"));
    globals->SaveSettings();
    const QDir home(globals->HomeFolder);
    // No file in the home folder may contain the password as typed, yet the INI must still hold a
    // non-empty SMTP password entry.
    for (const QString& name : home.entryList(QDir::Files)) {
        QFile file(home.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(secret.toUtf8())) << name.toStdString();
    }
    EXPECT_FALSE(IniFile(home.filePath(QStringLiteral("zrJOV.ini")))
                     .ReadString(QStringLiteral("SMTP"), QStringLiteral("Password"), QString())
                     .isEmpty());
}
