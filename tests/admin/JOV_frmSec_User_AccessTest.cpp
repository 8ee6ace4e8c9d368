/*
 * Checks the user-access screen against the demo database by entering each account as an
 * administrator would, then reading back what was stored. After each save the tests read the
 * application's user table, the security store's user tables and the audit rows, and test whether
 * the account can log on. The fixture's helpers hold the shared steps: showAccounts waits for the
 * detail timer, newAccount fills the editors, logsOn checks credentials over a connection of its
 * own, and store, accounts and audits read the results. Scripted answers are queued before the
 * step that raises a question, and the asked list is cleared afterwards so that only the save's
 * own boxes are compared. The parameterised suite repeats the save-question cases on each server
 * deployment.
 */
#include "admin/JOV_frmSec_User_Access_Unit.h"
#include "framework/server/InProcessConnection.h"

#include "ScreenOnDeployment.h"
#include "SecurityAdministrator.h"
#include "ServerLogon.h"
#include "ZrmbsrvProcess.h"
#include "admin/TSecurityStoreFailure.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrLogFile.h"
#include "platform/data/TField.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// The demo's accounts MMURPHY (1), SKELLY (2), SWALSH (3) and BMCCARTHY (4); profiles
// Administrator (1), Manager (2) and Employee (3).
class UserAccess : public SecurityScreen<TJOV_frmSec_User_Access> {
protected:
    // The detail dataset of the account on the screen; new accounts are inserted into it and each
    // save works from its pending row.
    TClientDataSet& account() const { return dm->cDS_USERS_ACCESS_Detail; }

    void showAccounts() {
        show({800, 600});
        // The detail is loaded on a timer, so every test waits for it to stop before typing;
        // otherwise an edit could land on a row the timer then replaces.
        waitUntil("the account is shown",
                  [this] { return !screen->tmr_Sec_Access_Detail->isActive(); });
    }
    // A new account as the administrator types it; empty texts are left empty.
    void newAccount(const QString& name, const QString& password, int profile, int person) {
        // The insert must be open before any editor is used, or the typed values would have no row
        // to go into.
        screen->New_Account->trigger();
        ASSERT_TRUE(account().Active());
        if (!name.isEmpty()) {
            // The name is typed key by key and left with Tab so the editor's own handling runs; a
            // later test relies on it to upper-case the text as it is typed.
            screen->cxDBUserName->setFocus();
            QTest::keyClicks(screen->cxDBUserName, name);
            QTest::keyClick(screen->cxDBUserName, Qt::Key_Tab);
        }
        screen->cxDBPassword->setText(password);
        // Fields can only be set while the dataset is editing or inserting, and typing may leave
        // it browsing, so it is reopened for edit first.
        if (account().State() == dsBrowse)
            account().Edit();
        // A profile or person of zero leaves that field empty, which the mandatory-editor cases
        // use.
        if (profile > 0)
            account().FieldByName(QStringLiteral("PROFILE_ID"))->setAsInteger(profile);
        if (person > 0)
            account().FieldByName(QStringLiteral("PERSON_ID"))->setAsInteger(person);
        // Lets pending events reach the editors and lookups before the caller saves.
        QCoreApplication::processEvents();
    }
    // On a desktop of its own: the screen's session stays the administrator's.
    bool logsOn(const QString& user, const QString& password) const {
        // A new connection to the same database file, so the check neither changes nor logs off
        // the session the screen runs under.
        InProcessConnection desktop(db->location());
        desktop.Open();
        return ServerLogon::checkCredentials(desktop, user, password, QStringLiteral("JOV"));
    }
    // The demo starts with four rows, so a test that expects no new account compares this with 4.
    int accounts() const { return count(QStringLiteral("select count(*) from JOV_USERS")); }
    // Every row of the store's user tables, to show that nothing changed.
    QStringList store() const {
        // Row counts of the three store tables plus every user:group pair, so a change in either
        // the counts or the memberships makes the list differ.
        QStringList rows;
        for (const char* table : {"SysSecUsers", "SysSecUserApplications", "SysSecUserGroups"})
            rows << db->value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                        .toString();
        rows << db->value("select group_concat(UserID || ':' || GroupCode) from SysSecUserGroups")
                    .toString();
        return rows;
    }
    int audits(const char* type, const char* description) const {
        return count("select count(*) from JOV_AUDIT where ATYPE = ? and ADESC = ?",
                     {QString::fromLatin1(type), QString::fromLatin1(description)});
    }
    QString debugLogPath() const {
        // The path of the debug log the log-file settings give for the current time.
        return TzrLogFile(TzrLogFile::Kind::Debug, globals->HomeFolder, globals->DebugFile)
            .PathFor(now());
    }
    QString debugLog() const {
        QFile file(debugLogPath());
        // A log that cannot be opened reads as empty, so it counts as one without events.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString asked(int i = 0) const {
        // The text of the i-th box asked since the last clear, or an empty text when fewer were
        // asked.
        return dialogs().asked().size() > i ? dialogs().asked()[i].text : QString();
    }
};

// Mixed case, so that a check which upper-cased the password would pass the upper-cased copy and
// fail the test.
const QString kPassword = QStringLiteral("Mixed-Case-9");

// The screen's saves on each deployment.
class UserAccessSaves : public ScreenOnDeployment<UserAccess> {};

} // namespace

// The module's sources and its employee list, which other screens show, are as the screen found
// them while it is shown and once it is gone; its person list is in number order.
TEST_F(UserAccess, TheModulesSourcesAndEmployeeListStayAsOtherScreensHaveThem) {
    // The employee list is loaded and its sort order noted before the screen opens, to compare
    // after.
    dm->Get_Employee_List();
    const QString order = dm->cDS_Emp_list.IndexFieldNames();
    // The Enabled flags of the three data sources the screen binds, read before, while shown and
    // after the screen is destroyed.
    const auto enabled = [this] {
        QList<bool> on;
        for (const TDataSource* source :
             {&dm->dsUSERS_ACCESS_DETAIL, &dm->dsZrGroups, &dm->dsEmp_List})
            on << source->Enabled();
        return on;
    };
    const QList<bool> before = enabled();
    showAccounts();
    // At least two entries are needed for item 1 to exist.
    ASSERT_GT(screen->lookup_Person_ID->count(), 1);
    EXPECT_EQ(enabled(), before);
    EXPECT_EQ(dm->cDS_Emp_list.IndexFieldNames(), order);
    // Counts the employees numbered below the surname shown second; a count of exactly 1 means the
    // list runs in number order at least up to its second entry.
    const int number =
        count("select count(*) from JOV_EMPLOYEE where EMP_NUM < (select EMP_NUM from JOV_EMPLOYEE "
              "where SURNAME = ?)",
              {screen->lookup_Person_ID->itemText(1)});
    EXPECT_EQ(number, 1) << "the second person listed has the second number";
    // Leaving must be allowed so that destroying the screen is the way out the shell would take.
    EXPECT_TRUE(screen->CanLeave());
    screen.reset();
    EXPECT_EQ(enabled(), before);
    EXPECT_EQ(dm->cDS_Emp_list.IndexFieldNames(), order);
}

TEST_F(UserAccess, TheLastEmptyMandatoryEditorIsNamed) {
    showAccounts();
    struct Case {
        const char* what;
        const char* name;
        const char* password;
        int profile;
        int person;
        const char* named; // nullptr: nothing is missing
    };
    // Each case leaves some editors empty; the expected name is the last empty one in the screen's
    // check order, so with both the user name and the employee empty the employee is named.
    const Case cases[] = {
        {"user name and employee empty", "", "Pw-1", 2, 0, "Employee"},
        {"everything empty", "", "", 0, 0, "Employee"},
        {"only the user name empty", "", "Pw-1", 2, 7, "User Name"},
        {"only the password empty", "NEWBIE", "", 2, 7, "Password"},
        {"only the user level empty", "NEWBIE", "Pw-1", 0, 7, "User Level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A No is queued for any question New_Account raises about the row it leaves, and the list
        // is cleared after so only the save's box is compared.
        dialogs().answerNext(DialogButton::No);
        newAccount(QString::fromLatin1(c.name), QString::fromLatin1(c.password), c.profile,
                   c.person);
        dialogs().clear();
        EXPECT_FALSE(screen->SaveUserAccount());
        // The box shows everything after the first '|' of the mandatory message.
        EXPECT_EQ(asked(), TJOV_frmSec_User_Access::MandatoryMessage(QString::fromLatin1(c.named))
                               .section('|', 1));
        // A refused save adds no row: still the four demo accounts.
        EXPECT_EQ(accounts(), 4);
    }
    saveScreenshot(*screen);
}

TEST_F(UserAccess, ANewAccountLogsOnWithItsPasswordAsTypedUnderAnUpperCaseName) {
    showAccounts();
    newAccount(QStringLiteral("jbloggs"), kPassword, 3, 7);
    // Typed in lower case, the name is upper case in both the editor and the field.
    EXPECT_EQ(screen->cxDBUserName->text(), "JBLOGGS") << "upper case as it is typed";
    EXPECT_EQ(account().FieldByName(QStringLiteral("USER_NAME"))->AsString(), "JBLOGGS");
    EXPECT_TRUE(screen->SaveUserAccount());
    EXPECT_EQ(count("select count(*) from JOV_USERS where USER_NAME = 'JBLOGGS' and PROFILE_ID = 3 "
                    "and PERSON_ID = 7"),
              1);
    EXPECT_EQ(audits("I", "Security COM success"), 1);
    EXPECT_TRUE(logsOn(QStringLiteral("JBLOGGS"), kPassword));
    // The upper-cased password is refused, so the store keeps the password's case.
    EXPECT_FALSE(logsOn(QStringLiteral("JBLOGGS"), kPassword.toUpper()));
    {
        // The same check over a server process's TCP connection; the block scopes the server so it
        // stops at its end.
        ZrmbsrvProcess server(db->location());
        auto overTcp = server.connection();
        overTcp->Open();
        EXPECT_TRUE(ServerLogon::checkCredentials(*overTcp, QStringLiteral("JBLOGGS"), kPassword,
                                                  QStringLiteral("JOV")));
        EXPECT_FALSE(ServerLogon::checkCredentials(*overTcp, QStringLiteral("JBLOGGS"),
                                                   kPassword.toUpper(), QStringLiteral("JOV")));
    }
    // The user level 3 becomes the store user's group code.
    EXPECT_EQ(count("select count(*) from SysSecUserGroups where UserID = 'JBLOGGS' and "
                    "GroupCode = 3"),
              1);

    // Only the user level changes: the password stays and works.
    account().Edit();
    // Only the profile changes here; the query gives the single GroupCode, so 2 means the
    // membership moved with it.
    account().FieldByName(QStringLiteral("PROFILE_ID"))->setAsInteger(2);
    EXPECT_TRUE(screen->SaveUserAccount());
    EXPECT_TRUE(logsOn(QStringLiteral("JBLOGGS"), kPassword));
    EXPECT_EQ(count("select GroupCode from SysSecUserGroups where UserID = 'JBLOGGS'"), 2);

    // A password typed over an existing account's is a reset.
    const QString reset = QStringLiteral("Reset-Pw-7");
    // Typing a password over a saved account's makes the next save reset it.
    screen->cxDBPassword->setText(reset);
    EXPECT_TRUE(screen->SaveUserAccount());
    EXPECT_TRUE(logsOn(QStringLiteral("JBLOGGS"), reset));
    EXPECT_FALSE(logsOn(QStringLiteral("JBLOGGS"), kPassword));
    EXPECT_TRUE(screen->cxDBPassword->text().isEmpty()) << "no password stays on the screen";

    // The clear passwords are nowhere: not in the database, the logs or the audit rows.
    const QString file = db->location().fileName();
    // The database file and its write-ahead log, then every file under the home and program
    // folders, are searched as raw bytes.
    QStringList files = {file, file + "-wal"};
    for (const QString& folder : {Globals->HomeFolder, programFolder.path()})
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
    for (const QString& path : files) {
        QFile file(path);
        // Files that cannot be opened are skipped.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // Each password in UTF-8 must appear in none of the files.
        for (const QString& secret : {kPassword, reset})
            EXPECT_FALSE(bytes.contains(secret.toUtf8())) << path.toStdString();
    }
}

TEST_F(UserAccess, ANameOfAnotherAccountIsRefusedBeforeTheStoreIsTouched) {
    showAccounts();
    // The store's rows before either case, to show the refusal left them as they were.
    const QStringList before = store();
    struct Case {
        const char* what;
        std::function<void()> enter;
    };
    // Two ways to reach a name already in use: a new account typed in lower case, and the account
    // with code 3 renamed in the dataset.
    const Case cases[] = {
        {"a new account", [&] { newAccount(QStringLiteral("skelly"), kPassword, 3, 7); }},
        {"a rename",
         [&] {
             // Locate moves the account list; the detail follows on its timer, hence the wait.
             ASSERT_TRUE(dm->cDS_uSERS_ACCESS_List.Locate(QStringLiteral("USER_CODE"), 3));
             waitUntil("the account is shown",
                       [this] { return !screen->tmr_Sec_Access_Detail->isActive(); });
             account().Edit();
             account().FieldByName(QStringLiteral("USER_NAME"))->setAsString("SKELLY");
             account().Post();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs().answerNext(DialogButton::No);
        c.enter();
        dialogs().clear();
        // The save is refused with the duplicate-name box, the store is unchanged, the row stays
        // pending and only one row holds the name.
        EXPECT_FALSE(screen->SaveUserAccount());
        EXPECT_EQ(asked(),
                  "User name already exists.\r\nPlease change the user name and try again.");
        EXPECT_EQ(store(), before);
        EXPECT_GT(account().ChangeCount(), 0) << "the row stays pending";
        EXPECT_EQ(count("select count(*) from JOV_USERS where USER_NAME = 'SKELLY'"), 1);
    }
}

TEST_F(UserAccess, AStoreFailureLeavesNoAccountRow) {
    // A user level that is gone from the store by the time the account is saved.
    db->exec("insert into SysSecGroups (GroupCode, GroupName, Application) values (50, 'Gone', "
             "'JOV')");
    showAccounts();
    db->exec("delete from SysSecGroups where GroupCode = 50");
    newAccount(QStringLiteral("refused"), kPassword, 50, 7);
    dialogs().clear();
    EXPECT_FALSE(screen->SaveUserAccount());
    // After the store fails the screen does not allow a reload.
    EXPECT_FALSE(screen->MayReload());
    // The box says what the store said, not only that it failed.
    EXPECT_TRUE(asked().startsWith(TSecurityStoreFailure::Message + "\r\n\r\n"))
        << asked().toStdString();
    // The four characters of the two line breaks are not enough: the store's own reason must
    // follow them.
    EXPECT_GT(asked().size(), TSecurityStoreFailure::Message.size() + 4);
    EXPECT_EQ(accounts(), 4);
    // One failure audit row is written.
    EXPECT_EQ(audits("E", "Security COM failed"), 1);
    EXPECT_EQ(account().ChangeCount(), 0) << "the changes are cancelled";
}

TEST_F(UserAccess, ARenameWithoutAPasswordKeepsThePasswordAndTheUserLevel) {
    showAccounts();
    newAccount(QStringLiteral("jbloggs"), kPassword, 3, 7);
    ASSERT_TRUE(screen->SaveUserAccount());
    // Selects all the text so the typed name replaces it, and clears the boxes so each rename's
    // save is checked alone.
    const auto rename = [this](const char* name) {
        screen->cxDBUserName->setFocus();
        screen->cxDBUserName->selectAll();
        QTest::keyClicks(screen->cxDBUserName, QString::fromLatin1(name));
        QTest::keyClick(screen->cxDBUserName, Qt::Key_Tab);
        dialogs().clear();
    };
    rename("jbloggs2");
    // After a rename the password editor stays empty, so no password goes with the save.
    EXPECT_TRUE(screen->cxDBPassword->text().isEmpty());
    ASSERT_TRUE(screen->SaveUserAccount()) << asked().toStdString();
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(count("select count(*) from JOV_USERS where USER_NAME = 'JBLOGGS2'"), 1);
    EXPECT_TRUE(logsOn(QStringLiteral("JBLOGGS2"), kPassword));
    EXPECT_FALSE(logsOn(QStringLiteral("JBLOGGS"), kPassword));
    // The old id is gone from the store whatever its case.
    EXPECT_EQ(count("select count(*) from SysSecUsers where lower(UserID) = 'jbloggs'"), 0);
    EXPECT_EQ(count("select count(*) from SysSecUserGroups where UserID = 'JBLOGGS2' and "
                    "GroupCode = 3"),
              1);

    // A store user of another application too keeps its id there; the new one needs a password,
    // and the box gives the store's reason.
    db->exec("insert into SysApplication (Application) values ('Payroll')");
    module->AddUserApplication(QStringLiteral("JBLOGGS2"), QStringLiteral("Payroll"));
    rename("jbloggs3");
    EXPECT_FALSE(screen->SaveUserAccount());
    EXPECT_EQ(asked(), TSecurityStoreFailure::Message +
                           "\r\n\r\nCreateNewUser: Initial Password must be specified.");
    EXPECT_EQ(count("select count(*) from JOV_USERS where USER_NAME = 'JBLOGGS2'"), 1);
    EXPECT_TRUE(logsOn(QStringLiteral("JBLOGGS2"), kPassword));
}

TEST_F(UserAccess, DeletingAnAccountTakesItsStoreUserFirst) {
    showAccounts();
    newAccount(QStringLiteral("leaver"), kPassword, 3, 8);
    // The account is saved through the action, as a user would save it, and the screen must then
    // allow a reload before the delete.
    screen->Save_User->trigger();
    ASSERT_TRUE(screen->MayReload());
    // The flag is set false before the delete so the test starts from that state.
    globals->RecordDeleted = false;
    screen->Delete_Account->trigger();
    // The delete asks nothing, and afterwards the account has no row and cannot log on.
    EXPECT_TRUE(dialogs().asked().isEmpty());
    EXPECT_EQ(count("select count(*) from JOV_USERS where USER_NAME = 'LEAVER'"), 0);
    EXPECT_FALSE(logsOn(QStringLiteral("LEAVER"), kPassword));
}

TEST_F(UserAccess, TheEmployeeListShowsNamesAndNumbersAndTheEditorsLogTheirStyleChanges) {
    showAccounts();
    newAccount(QString(), QString(), 0, 0);
    // The lookup's popup is a tree view; its header is read in visual order and hidden sections
    // are skipped.
    QComboBox& employee = *screen->lookup_Person_ID;
    employee.showPopup();
    auto* list = qobject_cast<QTreeView*>(employee.view());
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int visual = 0; visual < list->header()->count(); ++visual) {
        const int column = list->header()->logicalIndex(visual);
        if (!list->header()->isSectionHidden(column))
            shown << list->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList{"SURNAME", "FIRSTNAME", "Number"}));
    saveScreenshot(*list, "EmployeeList");
    employee.hidePopup();

    screen->cxDBUserName->setFocus();
    // The log is removed first so the checks below see only what this typing and this pick write.
    QFile::remove(debugLogPath());
    QTest::keyClicks(screen->cxDBUserName, QStringLiteral("n"));
    // Typing in the name logs the name editor's mandatory event but not yet the employee lookup's.
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" MandatoryEvent cxDBUserName")));
    EXPECT_FALSE(debugLog().contains(QStringLiteral(" MandatoryEvent lookup_Person_ID")));
    const int row = employee.findText(QStringLiteral("Walsh"));
    ASSERT_GE(row, 0);
    employee.setCurrentIndex(row);
    // Setting the index emits no activated signal, so it is emitted by hand as a user's pick
    // would.
    emit employee.activated(row);
    EXPECT_TRUE(debugLog().contains(QStringLiteral(" MandatoryEvent lookup_Person_ID")));
}

// Each of the four ways on is tried with each of the six cases, 24 runs in all.
TEST_P(UserAccessSaves, TheSaveQuestionComesAfterTheUsersOwnChangeAndItsAnswerDecidesWhatIsStored) {
    // The ways on from the account shown: leaving as the shell asks, a click on MMURPHY,
    // "&Refresh", "&Add Account".
    const std::pair<const char*, std::function<void()>> waysOn[] = {
        {"leaving", [this] { screen->CanLeave(); }},
        {"another account",
         [this] {
             clickCell(*screen->cxSecurity_Users, rowOf(*screen->cxSecurity_Users, "USER_CODE", 1),
                       "USER_NAME");
             waitUntil("the account is shown",
                       [this] { return !screen->tmr_Sec_Access_Detail->isActive(); });
         }},
        {"refreshing", [this] { screen->Refresh_ALL->trigger(); }},
        {"adding an account", [this] { screen->New_Account->trigger(); }},
    };
    const QString reset = QStringLiteral("Reset-Pw-7");
    enum class Typed { Nothing, Name, Password };
    struct Case {
        const char* what;
        Typed typed;
        DialogButton answer;
        const char* storedName;
        QString logsOnWith;
    };
    // A box closed without an answer is a No, as the real one's Escape.
    const Case cases[] = {
        {"untouched", Typed::Nothing, DialogButton::None, "JBLOGGS", kPassword},
        {"a rename, yes", Typed::Name, DialogButton::Yes, "JBLOGGS2", kPassword},
        {"a rename, no", Typed::Name, DialogButton::No, "JBLOGGS", kPassword},
        {"a rename, closed", Typed::Name, DialogButton::Cancel, "JBLOGGS", kPassword},
        {"a password, yes", Typed::Password, DialogButton::Yes, "JBLOGGS", reset},
        {"a password, no", Typed::Password, DialogButton::No, "JBLOGGS", kPassword},
    };
    // TearDown and SetUp start every run on a fresh database and screen.
    for (const auto& [way, goOn] : waysOn)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way) + ", " + c.what);
            TearDown();
            SetUp();
            showAccounts();
            newAccount(QStringLiteral("jbloggs"), kPassword, 3, 7);
            screen->Save_User->trigger();
            // The new account's code is read back so its row can be clicked and its stored name
            // checked by code.
            const int code = count("select USER_CODE from JOV_USERS where USER_NAME = 'JBLOGGS'");
            clickCell(*screen->cxSecurity_Users,
                      rowOf(*screen->cxSecurity_Users, "USER_CODE", code), "USER_NAME");
            waitUntil("the account is shown",
                      [this] { return !screen->tmr_Sec_Access_Detail->isActive(); });
            dialogs().clear();
            if (c.typed != Typed::Nothing) {
                const bool password = c.typed == Typed::Password;
                QLineEdit* editor = password ? screen->cxDBPassword : screen->cxDBUserName;
                editor->setFocus();
                // End puts the cursor after the text, so the name gets "2" appended while the
                // empty password editor receives the whole reset password.
                QTest::keyClick(editor, Qt::Key_End);
                QTest::keyClicks(editor, password ? reset : QStringLiteral("2"));
            }
            // The way on runs with the case's answer to the question it raises; the untouched case
            // gives no answer.
            goOnAnswering(c.answer, goOn);
            // The row keeps its code and holds the stored name, which must log on with the
            // expected password.
            EXPECT_EQ(count("select count(*) from JOV_USERS where USER_CODE = ? and USER_NAME = ?",
                            {code, QString::fromLatin1(c.storedName)}),
                      1);
            EXPECT_TRUE(logsOn(QString::fromLatin1(c.storedName), c.logsOnWith));
        }
}

TEST_F(UserAccess, AYesThatCannotSaveKeepsTheUserOnTheAccount) {
    showAccounts();
    // A new account without a password: saving on the way out fails the mandatory check.
    newAccount(QStringLiteral("newbie"), QString(), 3, 7);
    dialogs().clear();
    dialogs().answerNext(DialogButton::Yes);
    // The Yes leads to a save that fails, so leaving is refused, a second box names the password,
    // and the focus moves to its editor.
    EXPECT_FALSE(screen->CanLeave());
    ASSERT_EQ(dialogs().asked().size(), 2);
    EXPECT_EQ(
        asked(1),
        TJOV_frmSec_User_Access::MandatoryMessage(QStringLiteral("Password")).section('|', 1));
    EXPECT_EQ(QApplication::focusWidget(), screen->cxDBPassword);
    saveScreenshot(*screen);
    // The typed name is kept for the user to finish.
    EXPECT_EQ(account().FieldByName(QStringLiteral("USER_NAME"))->AsString(), "NEWBIE");

    // Put right, the account is saved and the screen left.
    QTest::keyClicks(screen->cxDBPassword, kPassword);
    dialogs().answerNext(DialogButton::Yes);
    EXPECT_TRUE(screen->CanLeave());
    EXPECT_TRUE(logsOn(QStringLiteral("NEWBIE"), kPassword));
}

// Runs UserAccessSaves once for each server deployment, named by serverDeploymentName.
INSTANTIATE_TEST_SUITE_P(Deployments, UserAccessSaves, serverDeployments(), serverDeploymentName);
