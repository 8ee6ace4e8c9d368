/*
 * Tests the program's start and end. First come two checks of TzrCommandLine: where it reads each
 * argument, and how it wipes the password from the process's argv. Next, the Startup fixture runs
 * TzrStartup against a fresh SQLite database. Its hooks script the splash and card splash, and
 * replace the message loop with a function that records what it sees and returns 7. Other hooks
 * record, in order, every name handed to freed and every data module created. Each test then
 * checks audit rows, warning boxes, log files, free order, signal handling and permission rows.
 * DemoFirstRun adds the demo log-ins, and Splash drives the log-in dialogs on their own.
 */
#include "Screenshot.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "WaitUntil.h"
#include "admin/TDMEmployeeRunSteps.h"
#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "app/zrShell_Splash_TC.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "db/DemoLogins.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrLogFile.h"
#include "platform/appserver/DbConnection.h"
#include "platform/ui/ScriptedDialogs.h"
#include "screens/JOV_frmRecord_Absence_Unit.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_Splash.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Audit description of a failed log-in taken from the command line; a failed attempt in the dialog
// is audited as "(user) " followed by this text, as the later tests count.
const QString kInvalidLogin = QStringLiteral("Invalid Login Attempt");

// One row of arguments and what parse must yield. passwordArgument is the index of the password
// within arguments (2 for "-login u p") and is -1 when the password came from the environment or
// there is none. An empty alias means no value followed "-alias".
struct CommandLineCase {
    QStringList arguments;
    bool login;
    bool clockIn;
    QString user;
    QString password;
    int passwordArgument;
    std::optional<QString> alias;
};

} // namespace

// The rows show fixed positions. -login counts only as the first argument. The user is taken from
// right after it and the password from right after the user, even when they look like switches
// ("-login -alias a" gives user "-alias", password "a"). Only a fourth argument is read as the
// alias switch. -clockin in first place turns off -login. The environment password is used only
// when -login has no third argument.
TEST(StartupCommandLine, ReadsFixedPositionsAndSwitchesInAnyCase) {
    const QString env = QStringLiteral("from-env");
    const CommandLineCase cases[] = {
        {{}, false, false, {}, {}, -1, {}},
        {{"-login", "u", "p"}, true, false, "u", "p", 2, {}},
        {{"-LOGIN", "u", "p"}, true, false, "u", "p", 2, {}},
        {{"-Login", "u"}, true, false, "u", env, -1, {}},
        {{"-login"}, true, false, {}, env, -1, {}},
        {{"-login", "u", "p", "-alias", "a"}, true, false, "u", "p", 2, QStringLiteral("a")},
        {{"-login", "u", "p", "-ALIAS", "a"}, true, false, "u", "p", 2, QStringLiteral("a")},
        {{"-login", "u", "p", "-alias"}, true, false, "u", "p", 2, {}},
        {{"-login", "u", "p", "-other", "a"}, true, false, "u", "p", 2, {}},
        {{"-login", "-alias", "a"}, true, false, "-alias", "a", 2, {}},
        {{"-login", "u", "-alias", "a"}, true, false, "u", "-alias", 2, {}},
        {{"-clockin"}, false, true, {}, {}, -1, {}},
        {{"-ClockIn", "-login", "u", "p"}, false, true, {}, {}, -1, {}},
        {{"u", "-login", "p"}, false, false, {}, {}, -1, {}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // env is passed as the environment password; only the rows without a third argument expect
        // it back.
        const TzrCommandLine line = TzrCommandLine::parse(c.arguments, env);
        EXPECT_EQ(line.Login, c.login);
        EXPECT_EQ(line.ClockIn, c.clockIn);
        EXPECT_EQ(line.UserID, c.user);
        EXPECT_EQ(line.Password, c.password);
        EXPECT_EQ(line.PasswordArgument, c.passwordArgument);
        EXPECT_EQ(line.Alias, c.alias);
    }
}

// argv is built as a real process would hold it, so OverwritePassword can be checked on memory it
// writes into. It runs both with the password on the command line and with it from the
// environment, where nothing may be wiped.
TEST(StartupCommandLine, OverwritesThePasswordInTheProcesssArguments) {
    for (const bool onCommandLine : {true, false}) {
        SCOPED_TRACE(onCommandLine);
        QList<QByteArray> bytes{"JOV", "-login", "admin"};
        if (onCommandLine)
            bytes << "s3cret"
                  << "-alias"
                  << "Demo";
        // Each pointer aims into a QByteArray's own buffer, so bytes must outlive argv and keep
        // its sizes; a write through argv shows up in bytes.
        std::vector<char*> argv;
        for (QByteArray& argument : bytes)
            argv.push_back(argument.data());
        // The parsed list leaves out the program name, so index i here is argv[i + 1];
        // PasswordArgument 2 thus points at argv[3].
        QStringList arguments;
        for (qsizetype i = 1; i < bytes.size(); ++i)
            arguments << QString::fromLatin1(bytes[i]);
        const TzrCommandLine line = TzrCommandLine::parse(arguments, QStringLiteral("env"));
        // The parsed Password is read after the overwrite to show it was copied out before argv
        // was wiped.
        line.OverwritePassword(int(argv.size()), argv.data());
        EXPECT_EQ(line.Password, onCommandLine ? QStringLiteral("s3cret") : QStringLiteral("env"));
        EXPECT_EQ(QByteArray(argv[2]), QByteArray("admin"));
        if (onCommandLine) {
            EXPECT_EQ(QByteArray(argv[3]), QByteArray());
            // bytes[3] still has six bytes, all zero, so every character of "s3cret" was
            // overwritten in place, not just the first; argv[2] and argv[5] are left alone.
            EXPECT_EQ(bytes[3], QByteArray(6, '\0'));
            EXPECT_EQ(QByteArray(argv[5]), QByteArray("Demo"));
        }
    }
}

// The program from start to end against the in-process server over a fresh demo database with
// an administrator, its settings in a folder of the test's own. The splash is answered from a
// script, and the message loop is the test's.
class Startup : public ::testing::Test {
protected:
    // What the scripted splash types; ok false presses Cancel instead of OK.
    struct Answer {
        QString user;
        QString password;
        bool ok = true;
    };

    // Each test gets a clock sandbox half a day past today, a new database with an administrator,
    // and a zrmb.ini in home. The ini points the connection at that database and lists two
    // aliases, Main first. The application tag and stop request are cleared so an earlier test's
    // failure or signal cannot leak in.
    void SetUp() override {
        sandbox = std::make_unique<SettingsSandbox>(today + 0.5);
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        ServerLogon::createAdministrator(db->location());
        home.write(QStringLiteral("zrmb.ini"),
                   "[AppServer_Settings]\nConnectionType=dcom\n[DCOM_Configuration]\nDatabase=" +
                       db->location().text().toUtf8() + "\n[Razavoda]\na=Main\nb=Other\n");
        Application::setTag(0);
        TerminateRequest::Clear();
    }
    // Releases the database and the sandbox, then clears the tag and stop request again for the
    // next test.
    void TearDown() override {
        db.reset();
        sandbox.reset();
        Application::setTag(0);
        TerminateRequest::Clear();
    }

    // Every hook writes into the fixture's fields, so a test reads what a run did from those
    // fields after Run returns.
    TzrStartup::Hooks hooks() {
        TzrStartup::Hooks h;
        // Settings are read from home, where SetUp wrote zrmb.ini.
        h.createGlobals = [this] { return std::make_unique<TGlobals>(home.path()); };
        h.createScheduler = [this] { return std::make_unique<TzrScheduler>(programFolder.path()); };
        // The QPointers turn null when their objects are deleted, so a second log-in attempt fails
        // the test if any module from an earlier attempt is still alive.
        h.createDataModule = [this](QObject* owner, TdmZRMB& module) {
            // Every earlier attempt's modules are gone before the next one starts.
            for (const QPointer<TDM>& earlier : std::as_const(dataModules))
                EXPECT_TRUE(earlier.isNull());
            for (const QPointer<TdmZRMB>& earlier : std::as_const(connectionModules))
                EXPECT_TRUE(earlier.isNull());
            auto* dm = new TDM(owner, module, programFolder.path());
            dataModules << dm;
            connectionModules << &module;
            return dm;
        };
        // Records InvalidLogon at each showing and takes the next answer, or Cancel once none are
        // left. The answer is typed from a zero timer so it runs inside exec's loop. If the splash
        // is still visible afterwards, because OK was refused, Cancel is pressed so exec returns
        // and the run cannot hang.
        h.showSplash = [this](TfrmZRShell_Splash& splash) {
            splashesShown << splash.InvalidLogon;
            const Answer answer = answers.isEmpty() ? Answer{{}, {}, false} : answers.takeFirst();
            QTimer::singleShot(0, &splash, [&splash, answer] {
                splash.edUserID->setText(answer.user);
                splash.edPassword->setText(answer.password);
                (answer.ok ? splash.btnOK : splash.btnCancel)->click();
                if (splash.isVisible())
                    splash.btnCancel->click();
            });
            return splash.exec() == QDialog::Accepted;
        };
        // The card splash is never shown: its number is typed in directly and cardAnswer is
        // returned as its result.
        h.showCardSplash = [this](TfrmZRShell_Splash_TC& splash) {
            ++cardSplashesShown;
            splash.editCN->setText(cardNumber);
            return cardAnswer;
        };
        // Enters no event loop. It notes whether the shell is visible and which alias is in use,
        // runs the test's inLoop, and returns 7. The 7 tells tests that Run's result came from the
        // loop; runs that never reach the shell return 0.
        h.runMessageLoop = [this] {
            mainWindowShown = frmzrShell_Main && frmzrShell_Main->isVisible();
            aliasInLoop = Globals->Alias;
            if (inLoop)
                inLoop();
            return 7;
        };
        h.freed = [this](const QString& name) { freed << name; };
        return h;
    }

    // Parses the arguments with the given environment password and runs a fresh startup with fresh
    // hooks, returning Run's result.
    int run(const QStringList& arguments, const QString& environmentPassword = {}) {
        return TzrStartup(qApp, TzrCommandLine::parse(arguments, environmentPassword), hooks())
            .Run();
    }

    // Counts the log-in failure rows from 'Login Dialog' with the given description whose AUSER is
    // this machine's host name.
    int auditRows(const QString& description) const {
        return db
            ->value(QStringLiteral("select count(*) from JOV_AUDIT where ADESC = ? and "
                                   "ATYPE = 'S' and AUSER = ? and AACTION = 'Login' and "
                                   "ASOURCE = 'Login Dialog'"),
                    {description, QSysInfo::machineHostName()})
            .toInt();
    }
    // Texts of the warning boxes asked so far, in the order they came; other kinds of box are
    // skipped.
    QStringList warnings() const {
        QStringList texts;
        for (const MessageRequest& box : sandbox->dialogs().asked())
            if (box.kind == DialogKind::Warning)
                texts << box.text;
        return texts;
    }
    // The dated path of a log in home for today, the same day the sandbox clock is set to; the
    // readers below pass home.read only the file name.
    QString logPath(TzrLogFile::Kind kind, const char* name) const {
        return TzrLogFile(kind, home.path(), QString::fromLatin1(name)).PathFor(today);
    }
    QByteArray exceptionLog() const {
        return home.read(
            QFileInfo(logPath(TzrLogFile::Kind::Exception, "zrExcept_JOV.log")).fileName());
    }
    QByteArray debugLog() const {
        return home.read(QFileInfo(logPath(TzrLogFile::Kind::Debug, "zrDebug_JOV.log")).fileName());
    }
    // Builds a new TGlobals from home so the value is what the run left in its settings, not what
    // an in-memory object holds.
    QString lastKnownUser() const { return TGlobals(home.path()).LastKnownUser; }

    // Used for both the sandbox clock and the log paths, so the log names the tests look for match
    // those the run writes.
    const TDateTime today = TDateTime::encodeDate(2026, 12, 16);
    TempFolder home;
    TempFolder programFolder;
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<ServerTestDatabase> db;

    QList<Answer> answers;
    // What the card splash hook returns as its result.
    bool cardAnswer = true;
    QString cardNumber = QStringLiteral("C-0042");
    std::function<void()> inLoop;
    QList<bool> splashesShown; // InvalidLogon as each showed
    int cardSplashesShown = 0;
    bool mainWindowShown = false;
    QString aliasInLoop;
    QStringList freed;
    // QPointer, so a deleted module reads as null in the check in createDataModule.
    QList<QPointer<TDM>> dataModules;
    QList<QPointer<TdmZRMB>> connectionModules;
};

// Each row logs in from the command line. " ADMIN " is trimmed but keeps its case. A missing third
// argument takes the environment password. -Alias chooses Other; without it the first alias, Main,
// is used.
TEST_F(Startup, LoginSwitchOpensTheShellWithoutTheSplash) {
    struct Case {
        QStringList arguments;
        QString environmentPassword;
        QString user;
        QString alias;
    };
    const QString password = ServerLogon::AdminPassword;
    const Case cases[] = {
        {{"-login", "admin", password}, {}, "admin", "Main"},
        {{"-LOGIN", " ADMIN ", password}, {}, "ADMIN", "Main"},
        {{"-login", "admin"}, password, "admin", "Main"},
        {{"-login", "admin", password, "-Alias", "Other"}, {}, "admin", "Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        splashesShown.clear();
        mainWindowShown = false;
        EXPECT_EQ(run(c.arguments, c.environmentPassword), 7);
        EXPECT_TRUE(splashesShown.isEmpty());
        EXPECT_TRUE(mainWindowShown);
        EXPECT_EQ(aliasInLoop, c.alias);
        EXPECT_EQ(lastKnownUser(), c.user);
        EXPECT_EQ(auditRows(kInvalidLogin), 0);
        // The shell's global is cleared by the end of Run, so the next row starts with no main
        // window.
        EXPECT_EQ(frmzrShell_Main, nullptr);
    }
    EXPECT_FALSE(QFileInfo::exists(logPath(TzrLogFile::Kind::Exception, "zrExcept_JOV.log")));
}

// The command-line attempt fails and is audited without a user prefix. The splash then shows with
// InvalidLogon set, and its attempt with "wrong-again" fails and is audited with the user. The
// splash shows again and is cancelled, so Run returns 0. Each failed attempt made one data module,
// hence two, and no user is saved.
TEST_F(Startup, WrongPasswordAuditsAndAsksAgainUntilCancelled) {
    answers = {{QStringLiteral("admin"), QStringLiteral("wrong-again")},
               {QStringLiteral("admin"), QStringLiteral("x"), false}};
    EXPECT_EQ(run({"-login", "admin", "wrong"}), 0);

    EXPECT_EQ(auditRows(kInvalidLogin), 1);
    EXPECT_EQ(auditRows(QStringLiteral("(admin) Invalid Login Attempt")), 1);
    // The second showing warns again: the dialog's own attempt failed too.
    EXPECT_EQ(splashesShown, (QList<bool>{true, true}));
    EXPECT_EQ(warnings(), QStringList(2, TfrmZRShell_Splash::InvalidLogonText));
    EXPECT_FALSE(mainWindowShown);
    EXPECT_EQ(dataModules.size(), 2);
    EXPECT_EQ(lastKnownUser(), QString());
}

// With no arguments the splash comes first, with no warning flag; the user typed as " admin "
// appears trimmed in the audit text.
TEST_F(Startup, DialogAttemptThatFailsIsAuditedWithTheUserID) {
    answers = {{QStringLiteral(" admin "), QStringLiteral("wrong")},
               {QStringLiteral("admin"), ServerLogon::AdminPassword}};
    EXPECT_EQ(run({}), 7);

    EXPECT_EQ(auditRows(QStringLiteral("(admin) Invalid Login Attempt")), 1);
    EXPECT_EQ(auditRows(kInvalidLogin), 0);
    EXPECT_EQ(splashesShown, (QList<bool>{false, true}));
    EXPECT_TRUE(mainWindowShown);
    EXPECT_EQ(lastKnownUser(), QStringLiteral("admin"));
}

// A first Cancel never creates a data module. Only the splash, scheduler, DM_COM and Globals are
// freed, in that order, and the debug log still records the start.
TEST_F(Startup, CancelEndsWithoutMainWindow) {
    answers = {{QString(), QString(), false}};
    EXPECT_EQ(run({}), 0);

    EXPECT_EQ(splashesShown.size(), 1);
    EXPECT_FALSE(mainWindowShown);
    EXPECT_TRUE(dataModules.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(logPath(TzrLogFile::Kind::Exception, "zrExcept_JOV.log")));
    EXPECT_TRUE(debugLog().contains(" Start "));
    EXPECT_EQ(freed, (QStringList{"frmZRShell_Splash", "Scheduler", "DM_COM", "Globals"}));
}

// Runs with the card accepted and with it cancelled; either way the card splash comes once, then
// the log-in splash once, without a warning, and the shell opens.
TEST_F(Startup, CardSplashComesFirstAndTheLoginSplashFollowsEvenWhenCancelled) {
    for (const bool cardAccepted : {true, false}) {
        SCOPED_TRACE(cardAccepted);
        cardAnswer = cardAccepted;
        cardSplashesShown = 0;
        splashesShown.clear();
        mainWindowShown = false;
        answers = {{QStringLiteral("admin"), ServerLogon::AdminPassword}};
        EXPECT_EQ(run({"-clockin"}), 7);
        EXPECT_EQ(cardSplashesShown, 1);
        EXPECT_EQ(splashesShown, QList<bool>{false});
        EXPECT_TRUE(mainWindowShown);
    }
}

// The log-in's context comes first; the card's employee then replaces it.
TEST_F(Startup, ClockInTakesTheContextOfTheCardAfterTheUsers) {
    // The card whose employee the test expects, 2 in the check below.
    cardNumber = QStringLiteral("C01002");
    answers = {{QStringLiteral("admin"), ServerLogon::AdminPassword}};
    int employee = -1;
    // DM is guarded because the loop could run without a data module; -1 then marks that case.
    inLoop = [&employee] { employee = DM ? DM->Current_EMP_HID : -1; };
    EXPECT_EQ(run({"-clockin"}), 7);

    EXPECT_EQ(employee, 2);
    const QVariant order =
        db->value(QStringLiteral("select group_concat(ASOURCE, '>') from (select ASOURCE from "
                                 "JOV_AUDIT where ASOURCE in ('SetGlobalUserSettingByUser', "
                                 "'Login(User)', 'SetGlobalUserSettingByCard', 'Login(Card)') "
                                 "order by AUDITID)"));
    // Only the user's setting step and the card's log-in are audited; there is no row for a user
    // log-in or a setting by card.
    EXPECT_EQ(order.toString(), QStringLiteral("SetGlobalUserSettingByUser>Login(Card)"));
}

// A card that binds no employee leaves the log-in's user in place, and a save made in that
// session names them.
TEST_F(Startup, ClockInWithoutACardsEmployeeKeepsTheUserOfTheLogIn) {
    // employee and fullName are what DM holds in the loop; auditUser is the AUSER expected on the
    // ROUND_TC save.
    struct Case {
        const char* name;
        bool userHasEmployee;
        QString card;
        bool cardAccepted;
        int employee;
        QString fullName;
        QString auditUser;
    };
    const QList<Case> cases = {
        {"an unknown card", true, "C-0042", true, 1, "Murphy Mary", "Murphy Mary"},
        {"a known card, cancelled", true, "C01002", false, 1, "Murphy Mary", "Murphy Mary"},
        {"no card number", true, "", true, 1, "Murphy Mary", "Murphy Mary"},
        {"an unknown card for a user without employee", false, "C-0042", true, 0, "", "ADMIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row that ties ADMIN to person 1 and adds it back only for cases whose user
        // has an employee, so no case depends on the one before it.
        db->exec(QStringLiteral("delete from JOV_USERS where USER_CODE = 9"));
        if (c.userHasEmployee)
            db->exec(QStringLiteral("insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, "
                                    "PERSON_ID) values (9, 'ADMIN', 1, 1)"));
        // Rows above this id belong to this session alone, so the checks below ignore earlier
        // runs.
        const int lastAudit =
            db->value(QStringLiteral("select max(AUDITID) from JOV_AUDIT")).toInt();
        cardNumber = c.card;
        cardAnswer = c.cardAccepted;
        answers = {{QStringLiteral("admin"), ServerLogon::AdminPassword}};
        int employee = -1;
        QString fullName;
        QString userName;
        inLoop = [&] {
            employee = DM->Current_EMP_HID;
            fullName = DM->Current_FullName;
            userName = DM->Current_USER_NAME;
            // Raising the value by one forces a save, and so an audit row for ROUND_TC whose AUSER
            // is checked below.
            EXPECT_TRUE(DM->Set_Round_TC(DM->Get_Round_TC() + 1));
        };
        EXPECT_EQ(run({"-clockin"}), 7);

        EXPECT_EQ(employee, c.employee);
        EXPECT_EQ(fullName, c.fullName);
        EXPECT_EQ(userName, QStringLiteral("ADMIN")) << "the account that logged on";
        // The save names the employee's full name when the log-in user has one; otherwise it names
        // the account, ADMIN.
        EXPECT_EQ(db->value(QStringLiteral("select AUSER from JOV_AUDIT where AUDITID > ? and "
                                           "ACOL_NAME = 'ROUND_TC'"),
                            {lastAudit})
                      .toString(),
                  c.auditUser);
        EXPECT_EQ(db->value(QStringLiteral("select count(*) from JOV_AUDIT where AUDITID > ? and "
                                           "coalesce(AUSER, '') = ''"),
                            {lastAudit})
                      .toInt(),
                  0)
            << "every row of the session names someone";
    }
}

// Dropping JOV_SETUP makes the data module fail after a log-in from the command line. Run then
// returns 0 and sets the tag to 1. No splash is offered for a retry, the exception log says "DM
// failed" and the last box is the problem message. Nothing is audited as a bad password.
TEST_F(Startup, DataModuleFailureShowsNoMainWindow) {
    db->exec(QStringLiteral("DROP TABLE JOV_SETUP"));
    EXPECT_EQ(run({"-login", "admin", ServerLogon::AdminPassword}), 0);

    EXPECT_EQ(Application::Tag(), 1);
    EXPECT_FALSE(mainWindowShown);
    EXPECT_TRUE(splashesShown.isEmpty());
    EXPECT_TRUE(exceptionLog().contains("DM failed"));
    const auto& asked = sandbox->dialogs().asked();
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().text.startsWith(QStringLiteral("JOV detected a problem.")));
    EXPECT_EQ(auditRows(kInvalidLogin), 0);
}

// A bad node row, and then a node list that cannot be read at all, open the shell all the same
// and say why.
TEST_F(Startup, ABadNodeListStillOpensTheShellAndTellsTheUser) {
    struct Case {
        const char* change;
        QString warning;
        QByteArray logged;
        bool someNodes;
    };
    // The first case adds a node whose id, 101, is outside the range the warning gives, so only
    // that node is dropped and others remain. The second removes the table, so no node is left.
    // Each case expects its own warning and log text.
    const Case cases[] = {
        {"insert into SysNodeList (SystemGroup, NodeID, ParentNode, NodeName, FormClass, "
         "NodeImageIndex, FormArguments, PermissionCode) values ('JOV', 101, 0, 'Beyond', "
         "'TJOV_frmToDo', 1, '', NULL)",
         "A node is left out of the navigation tree:\r\nThe node \"Beyond\" has the id 101; node "
         "ids run from 1 to 100",
         "The node \"Beyond\" has the id 101", true},
        {"drop table SysNodeList", TfrmzrShell_Main::NodeListFailedText, "SysNodeList", false},
    };
    // Cases share one database in order; the exception log and the asked dialogs are cleared first
    // so each case sees only its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        db->exec(QString::fromLatin1(c.change));
        QFile::remove(logPath(TzrLogFile::Kind::Exception, "zrExcept_JOV.log"));
        sandbox->dialogs().clear();
        mainWindowShown = false;
        qsizetype nodes = -1;
        // Counts the nodes the shell loaded while it is still open.
        inLoop = [&nodes] { nodes = frmzrShell_Main->RazaVoda->nodes().size(); };
        EXPECT_EQ(run({"-login", "admin", ServerLogon::AdminPassword}), 7);
        EXPECT_TRUE(mainWindowShown);
        EXPECT_EQ(nodes > 0, c.someNodes) << nodes;
        EXPECT_EQ(warnings(), QStringList{c.warning});
        EXPECT_TRUE(exceptionLog().contains(c.logged)) << exceptionLog().toStdString();
    }
}

// Checks the same free order after a normal return from the loop and after the loop throws. In the
// throwing case the exception must also reach the exception log.
TEST_F(Startup, ShutdownFreesTheMainWindowFirstAndTheSettingsLast) {
    const QStringList order{"frmzrShell_Main",       "Scheduler",   "DM_COM", "DM",
                            "JOV_frmEmpBriefDetail", "dmAllImages", "dmZRMB", "Globals"};
    for (const bool loopThrows : {false, true}) {
        SCOPED_TRACE(loopThrows);
        freed.clear();
        inLoop = [loopThrows] {
            if (loopThrows)
                throw std::runtime_error("the loop broke off");
        };
        TzrStartup::Hooks h = hooks();
        // When DM is freed the shell must already be gone while Globals and dmZRMB still exist;
        // when Globals is freed DM must already be gone.
        h.freed = [this](const QString& name) {
            freed << name;
            if (name == QLatin1String("DM")) {
                EXPECT_EQ(frmzrShell_Main, nullptr);
                EXPECT_NE(Globals, nullptr);
                EXPECT_NE(dmZRMB, nullptr);
            }
            if (name == QLatin1String("Globals")) {
                EXPECT_EQ(DM, nullptr);
            }
        };
        // Run is called directly with these hooks so the loop's exception goes through Run itself.
        TzrStartup(qApp, TzrCommandLine::parse({"-login", "admin", ServerLogon::AdminPassword}, {}),
                   h)
            .Run();
        EXPECT_EQ(freed, order);
        EXPECT_EQ(exceptionLog().contains("the loop broke off"), loopThrows);
    }
}

// The real event loop runs here, and SIGTERM is raised from inside it. The signal must end the
// loop, set the stop request and free from shell to Globals. The user who logged on is still
// saved.
TEST_F(Startup, StopSignalEndsTheLoopAndFreesInOrder) {
    TzrStartup::Hooks h = hooks();
    h.runMessageLoop = [] {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        return QApplication::exec();
    };
    TzrStartup(qApp, TzrCommandLine::parse({"-login", "admin", ServerLogon::AdminPassword}, {}), h)
        .Run();
    EXPECT_TRUE(TerminateRequest::Requested());
    EXPECT_EQ(freed.first(), QStringLiteral("frmzrShell_Main"));
    EXPECT_EQ(freed.last(), QStringLiteral("Globals"));
    EXPECT_EQ(lastKnownUser(), QStringLiteral("admin"));
}

// SIGINT is raised while the splash's exec is running; the splash ends without a log-in, so no
// data module is made.
TEST_F(Startup, StopSignalCancelsTheSplash) {
    TzrStartup::Hooks h = hooks();
    h.showSplash = [this](TfrmZRShell_Splash& splash) {
        splashesShown << splash.InvalidLogon;
        QTimer::singleShot(0, [] { ::raise(SIGINT); });
        return splash.exec() == QDialog::Accepted;
    };
    TzrStartup(qApp, TzrCommandLine::parse({}, {}), h).Run();
    EXPECT_EQ(splashesShown.size(), 1);
    EXPECT_TRUE(dataModules.isEmpty());
    // The signal ended every loop of the process; a loop of the application's own lets the next
    // tests' dialogs run again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
}

// The JOV_AUDIT row is first set to wrong values, so the test shows that registering rewrites
// existing rows as well as adding missing ones.
TEST_F(Startup, SecurityActionsRegisterTheProductsPermissionCodes) {
    db->exec(QStringLiteral("UPDATE SysSecPermissions SET PermissionUserName = 'x', "
                            "PermissionDescription = 'y', PermissionDisplayGroup = 'z', "
                            "SystemPermission = 'T' WHERE PermissionCode = 'JOV_AUDIT'"));
    // The button is clicked on a splash made inside the loop, while the shell's data connection is
    // open.
    inLoop = [] {
        TfrmZRShell_Splash splash;
        splash.btnRegisterSecurity->click();
    };
    run({"-login", "admin", ServerLogon::AdminPassword});

    const QStringList expected{
        "JOV_APPROVE_EXPENSES|Approve Expenses|Approve Expenses",
        "JOV_APPROVE_TIMESHEETS|Approve Timesheets|Approve Timesheets",
        "JOV_AUDIT|Audit|Audit",
        "JOV_ENTER_EXPENSES|Enter Expenses|Enter Expenses",
        "JOV_ENTER_TIMECLOCK|Enter TimeClock|Enter TimeClock",
        "JOV_ENTER_TIMESHEETS|Enter Timesheets|Enter Timesheets",
        "JOV_Home|Home|Root Access.",
        "JOV_MODIFY_PARAMETERS|Modify Parameters|Modify Parameters",
        "JOV_MODIFY_USERS|Modify Users|Modify Users",
        "JOV_RECORD_ABSENCE|Record Absence|Record Absence",
        "JOV_REPORTS|Reports|Reports",
        "JOV_REQUEST_ABSENCE|Request Absence|Request Absence",
        "JOV_VIEW_REQUEST|View Request Absence|View Request Absence",
    };
    // Only rows with the expected application, display group and SystemPermission 'F' are read, in
    // code order. The escape makes the underscore literal, so a wrong field or a missing row
    // changes the list.
    const QString rows =
        db->value(QStringLiteral(
                      "select group_concat(PermissionCode || '|' || PermissionUserName || '|' || "
                      "PermissionDescription, ',') from (select * from SysSecPermissions where "
                      "Application = 'JOV' and PermissionCode like 'JOV\\_%' escape '\\' and "
                      "PermissionDisplayGroup = 'JOV' and SystemPermission = 'F' order by "
                      "PermissionCode)"))
            .toString();
    EXPECT_EQ(rows.split(u','), expected);
}

// The first run's demo log-ins: every account of the demo, with the administrator's password.
class DemoFirstRun : public Startup {
protected:
    // Registers every demo log-in over a direct connection before each test and keeps the names
    // returned, in order.
    void SetUp() override {
        Startup::SetUp();
        DbConnection connection(db->location());
        registered =
            DemoLogins::registerAll(connection, ServerLogon::AdminUser, ServerLogon::AdminPassword);
    }
    QStringList registered;
};

// Each demo user logs on with the administrator's password, in upper or lower case. In the loop
// the test checks that user's employee, security scope string, rights, and whether Record Absence
// can be reached. A wrong password for a demo user, typed in the splash and then cancelled,
// returns 0.
TEST_F(DemoFirstRun, EveryDemoLogInLogsOnInTheProfileOfItsRole) {
    EXPECT_EQ(registered, QStringList({"MMURPHY", "SKELLY", "SWALSH", "BMCCARTHY", "admin"}));
    struct Case {
        const char* user;
        int employee;
        QString scope;
        bool modifyParameters, approveTimesheets, recordAbsence;
    };
    const Case cases[] = {
        {"admin", 0, "( -1 )", true, true, true},
        {"mmurphy", 1, "( 1 ,2 ,3 ,4 ,5 )", true, true, true},
        {"SKELLY", 2, "( -1 )", false, false, false},
        {"swalsh", 5, "( 2 )", false, true, false},
        {"bmccarthy", 9, "( 3 ,5 )", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        bool checked = false;
        inLoop = [&] {
            checked = true;
            EXPECT_EQ(DM->Current_EMP_HID, c.employee);
            EXPECT_EQ(DM->Security_Groups, c.scope);
            EXPECT_EQ(DM->Right_Modify_Parameters, c.modifyParameters);
            EXPECT_EQ(DM->Right_Approve_Timesheets, c.approveTimesheets);
            EXPECT_EQ(frmzrShell_Main->GoToNodeByKey(QStringLiteral("Record Absence"), 0),
                      c.recordAbsence);
        };
        EXPECT_EQ(run({"-login", c.user, ServerLogon::AdminPassword}), 7);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(mainWindowShown);
    }
    answers = {{QStringLiteral("SKELLY"), QStringLiteral("wrong")}};
    mainWindowShown = false;
    EXPECT_EQ(run({}), 0);
    EXPECT_FALSE(mainWindowShown);
}

TEST_F(DemoFirstRun, TheAdministratorRecordsTheAbsencesOfTheDemoStaff) {
    RegisterScreenClasses();
    inLoop = [&] {
        frmzrShell_Main->resize(1280, 800);
        ASSERT_TRUE(frmzrShell_Main->GoToNodeByKey(QStringLiteral("Record Absence"), 0));
        TJOV_frmRecord_Absence* screen = nullptr;
        // Waits until the screen of the current node is a record-absence screen whose employee
        // list is open and not empty.
        ASSERT_TRUE(waitUntil("the staff listed", [&] {
            screen = dynamic_cast<TJOV_frmRecord_Absence*>(
                frmzrShell_Main->Screen(frmzrShell_Main->CurrentNodeID()));
            return screen && screen->EmployeeList().Active() &&
                   screen->EmployeeList().rowCount() > 0;
        }));
        const TClientDataSet& staff = screen->EmployeeList();
        // Every demo employee but the one who has left.
        EXPECT_EQ(staff.rowCount(),
                  db->value(QStringLiteral("select count(*) from JOV_EMPLOYEE where END_DATE is "
                                           "null"))
                      .toInt());
        saveScreenshot(*frmzrShell_Main);
    };
    EXPECT_EQ(run({"-login", "admin", ServerLogon::AdminPassword}), 7);
    EXPECT_TRUE(mainWindowShown);
}

// The year wizards read every employee from the data module's list, whichever screens that show
// the list have been opened and left before.
TEST_F(DemoFirstRun, TheYearWizardsSeeEveryEmployeeAfterEachScreenOfTheListHasBeenLeft) {
    RegisterScreenClasses();
    const int employees = db->value(QStringLiteral("select count(*) from JOV_EMPLOYEE")).toInt();
    // Without a leaver the count below could not tell a full list from one filtered on END_DATE.
    ASSERT_GT(employees,
              db->value(QStringLiteral("select count(*) from JOV_EMPLOYEE where END_DATE is null"))
                  .toInt())
        << "the demo has a leaver";
    // Each with its parent node.
    const std::pair<const char*, int> screens[] = {{"Reports", 0},       {"Record Absence", 0},
                                                   {"Closed Years", 0},  {"Employees", 0},
                                                   {"User Accounts", 0}, {"Approvers", 30}};
    // Each screen is opened under its parent node and shown, then left for Home. The run steps
    // must still see every employee, the leaver included.
    inLoop = [&] {
        frmzrShell_Main->resize(1280, 800);
        for (const auto& [node, parent] : screens) {
            SCOPED_TRACE(node);
            ASSERT_TRUE(frmzrShell_Main->GoToNodeByKey(QString::fromLatin1(node), parent));
            ASSERT_TRUE(waitUntil("the screen shown", [&] {
                return frmzrShell_Main->Screen(frmzrShell_Main->CurrentNodeID()) != nullptr;
            }));
            ASSERT_TRUE(frmzrShell_Main->GoToNodeByKey(QStringLiteral("Home"), 0));
            TDMEmployeeRunSteps steps(*DM);
            EXPECT_EQ(steps.Employees().size(), employees);
        }
    };
    EXPECT_EQ(run({"-login", "admin", ServerLogon::AdminPassword}), 7);
    EXPECT_TRUE(mainWindowShown);
}

// The splash alone.
class Splash : public Startup {
protected:
    // The settings exist before any splash is built, and first use is turned off so no first-use
    // hint is asked.
    void SetUp() override {
        Startup::SetUp();
        globals = std::make_unique<TGlobals>(home.path());
        globals->VersionInfo.FileVersion = QStringLiteral("5.0.1.17");
        globals->Wizard_First_Use_JOV = false;
    }
    void TearDown() override {
        globals.reset();
        Startup::TearDown();
    }
    std::unique_ptr<TGlobals> globals;
};

TEST_F(Splash, ShowsTheSettingsAndRefusesABlankUserOrPassword) {
    globals->LastKnownUser = QStringLiteral("mmurphy");
    globals->SetAlias(QStringLiteral("Other"));
    TfrmZRShell_Splash splash;
    EXPECT_EQ(splash.edUserID->text(), QStringLiteral("mmurphy"));
    EXPECT_EQ(splash.cb_Alias->currentText(), QStringLiteral("Other"));
    EXPECT_EQ(splash.cb_Alias->count(), 2);
    EXPECT_EQ(splash.edPassword->echoMode(), QLineEdit::Password);
    splash.show();
    saveScreenshot(splash);
    EXPECT_TRUE(splash.lbVersion->text().startsWith(QStringLiteral("Version :")));
    EXPECT_GE(splash.width(), 354);
    EXPECT_GE(splash.height(), 285);

    struct Case {
        QString user;
        QString password;
        bool accepted;
    };
    const Case cases[] = {
        {"", "secret", false},  {"   ", "secret", false},    {"admin", "", false},
        {"admin", "  ", false}, {" admin ", "secret", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.user + u'/' + c.password).toStdString());
        sandbox->dialogs().clear();
        // Shown again, and its result reset, because an accepted row hides it and would leave
        // Accepted behind for the next row.
        splash.show();
        splash.setResult(QDialog::Rejected);
        splash.cb_Alias->setCurrentText(QStringLiteral("Main"));
        splash.edUserID->setText(c.user);
        splash.edPassword->setText(c.password);
        splash.edPassword->setFocus();
        splash.btnOK->click();
        EXPECT_EQ(splash.isVisible(), !c.accepted);
        EXPECT_EQ(splash.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(warnings(),
                  c.accepted ? QStringList() : QStringList{TfrmZRShell_Splash::InvalidLogonText});
        if (!c.accepted) {
            EXPECT_EQ(splash.focusWidget(), splash.edUserID);
        }
        EXPECT_EQ(globals->Alias, c.accepted ? QStringLiteral("Main") : QStringLiteral("Other"));
    }
    EXPECT_EQ(splash.UserID(), QStringLiteral("admin"));
}

// After a failed attempt the splash comes back in the middle of the screen, its password field
// empty and focused, wherever it was moved to.
TEST_F(Splash, AfterAFailedAttemptItComesBackCentredWithThePasswordToTypeAgain) {
    // The centre is taken at the first showing; the splash is then moved to the corner and shown
    // again with InvalidLogon set.
    TfrmZRShell_Splash splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    const QPoint centred = splash.frameGeometry().center();
    splash.hide();
    splash.move(0, 0);
    splash.edUserID->setText(QStringLiteral("admin"));
    splash.edPassword->setText(QStringLiteral("wrong"));
    splash.InvalidLogon = true;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    saveScreenshot(splash);
    EXPECT_EQ(warnings(), QStringList{TfrmZRShell_Splash::InvalidLogonText});
    EXPECT_EQ(splash.frameGeometry().center(), centred);
    EXPECT_EQ(splash.edPassword->text(), QString());
    EXPECT_EQ(splash.edUserID->text(), QStringLiteral("admin"));
    EXPECT_EQ(splash.focusWidget(), splash.edPassword);
}

// The installation's ini names the administrator, and new settings read it with first use still
// set. Opening the splash asks one information hint naming that user, and the flag is cleared in
// memory and in the saved settings. The ini keeps its administrator entry.
TEST_F(Splash, FirstUseNamesTheInstallationsAdministratorOnce) {
    home.write(QStringLiteral("zrJOV.ini"), "[Installation]\nAdministratorUser=chief\n");
    globals = std::make_unique<TGlobals>(home.path());
    ASSERT_TRUE(globals->Wizard_First_Use_JOV);
    {
        TfrmZRShell_Splash splash;
        splash.show();
        ASSERT_TRUE(waitUntil("the first-use hint",
                              [this] { return !sandbox->dialogs().asked().isEmpty(); }));
        const MessageRequest hint = sandbox->dialogs().asked().first();
        EXPECT_EQ(hint.kind, DialogKind::Information);
        EXPECT_TRUE(hint.text.contains(QStringLiteral("\"chief\""))) << hint.text.toStdString();
        EXPECT_FALSE(globals->Wizard_First_Use_JOV);
    }
    globals.reset();
    EXPECT_FALSE(TGlobals(home.path()).Wizard_First_Use_JOV);
    EXPECT_TRUE(home.read(QStringLiteral("zrJOV.ini")).contains("AdministratorUser=chief"));
}

// The card number field keeps at most 30 characters, so 40 typed become 30; OK is the default
// button and accepts the dialog.
TEST_F(Splash, CardSplashTakesThirtyCharacters) {
    TfrmZRShell_Splash_TC splash;
    splash.show();
    saveScreenshot(splash);
    splash.editCN->setText(QString(40, u'7'));
    EXPECT_EQ(splash.editCN->text(), QString(30, u'7'));
    EXPECT_TRUE(splash.btnOK->isDefault());
    splash.btnOK->click();
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}
