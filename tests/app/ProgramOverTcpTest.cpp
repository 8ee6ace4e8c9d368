/*
 * Runs the real program against a real zrmbsrv process over TCP, once per Deployment (database
 * engine and whether the socket uses TLS). SetUp builds a fresh database with an administrator and
 * the demo log-ins, starts the server over it, and writes a client zrmb.ini pointing at the
 * server's port. run() then drives TzrStartup with hooks whose message loop resizes the main
 * window, runs the test's `inLoop` synchronously and returns 7, so an exit code of 7 shows that
 * the window came up and `inLoop` ran. Tests judge the outcome from the sandbox's record of
 * dialogs, the growth of the exception log and rows read straight from the database.
 */
#include "Screenshot.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "ShownNodes.h"
#include "TempFolder.h"
#include "TestCertificates.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "app/RegisterScreenClasses.h"
#include "app/TzrCommandLine.h"
#include "app/TzrStartup.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "db/AppServerEngineFactory.h"
#include "db/DemoLogins.h"
#include "framework/server/TerminateRequest.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrLogFile.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/TField.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBTimeEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/ScriptedDialogs.h"
#include "screens/JOV_frmExpense_Entry_Unit.h"
#include "screens/JOV_frmRequest_Absence_Unit.h"
#include "screens/JOV_frmTimeSheet_Entry_Unit.h"
#include "zrShell/TShellNodeTable.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_Splash.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One password for the administrator, every demo log-in and the command line, so any user name
// logs on with it.
const QString kPassword = QStringLiteral("Demo-Pass1");

// One parameter of the suite; it also names the test and the screenshot folder.
struct Deployment {
    ServerTestDatabase::Engine engine;
    bool tls;
};

// The engine's name followed by "Tls" or "Plain", so the two instantiations below get distinct
// names.
std::string deploymentName(const Deployment& d) {
    return std::string(engineName(d.engine)) + (d.tls ? "Tls" : "Plain");
}

} // namespace

// The real program against a real zrmbsrv, as an organisation runs it: the server as a process
// over a fresh demo database with the demo's log-ins, and the program's own start-up with
// "-login" and ConnectionType=socket, in a client folder of its own.
class ProgramOverTcp : public ::testing::TestWithParam<Deployment> {
protected:
    // A function-local static is initialised once per process, so the screen classes are
    // registered only once even if the suite's set-up runs again.
    static void SetUpTestSuite() {
        static const bool registered = (RegisterScreenClasses(), true);
        (void)registered;
    }
    void SetUp() override {
        // An engine that cannot be reached skips the test; TearDown still runs, and resetting the
        // still-empty pointers there does nothing.
        const QString reason = ServerTestDatabase::unavailableReason(GetParam().engine);
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        sandbox = std::make_unique<SettingsSandbox>(today);
        db = std::make_unique<ServerTestDatabase>(GetParam().engine);
        // The administrator must exist before registerAll, which logs on with these same
        // credentials to add the demo log-ins.
        AppServerEngineFactory::create(db->location())
            ->createAdministrator(QStringLiteral("admin"), kPassword);
        {
            // The connection is closed at the brace, before the server process is started over the
            // same database.
            DbConnection connection(db->location());
            DemoLogins::registerAll(connection, QStringLiteral("admin"), kPassword);
        }
        QString listen;
        QByteArray tls;
        // With TLS the certificates are kept as a member for the server's lifetime, the server
        // gets their listen settings, and the client is told to use TLS and to trust the "ca"
        // certificate; without it both strings stay empty and the ini has no TLS lines.
        if (GetParam().tls) {
            certificates = std::make_unique<TestCertificates>();
            listen = certificates->listenSettings(QStringLiteral("server"));
            tls = "UseTLS=1\nCAFile=" + certificates->certificate(QStringLiteral("ca")).toUtf8() +
                  "\n";
        }
        // The client's port is whatever this process object reports, so the ini is written only
        // after the server exists.
        server = std::make_unique<ZrmbsrvProcess>(db->location(), listen);
        home.write(QStringLiteral("zrmb.ini"),
                   "[AppServer_Settings]\nConnectionType=socket\n[Socket_Configuration]\n"
                   "zrRazavodaServerAddress=127.0.0.1\nzrRazavodaServerPort=" +
                       QByteArray::number(server->port()) + "\n" + tls +
                       "[Razavoda]\nAlias1=Demo\n");
        // The application tag and the terminate request are process-wide, so each test starts and
        // ends with them cleared.
        Application::setTag(0);
        TerminateRequest::Clear();
    }
    // Torn down in the reverse order of creation: the server goes before the database it serves.
    void TearDown() override {
        server.reset();
        db.reset();
        sandbox.reset();
        Application::setTag(0);
        TerminateRequest::Clear();
    }

    // Starts the program as the user; `inLoop` runs while its main window is shown.
    // `password`: the one on the command line; `splash`, when set, answers the log-in splash.
    int run(const QString& user, const std::function<void()>& inLoop,
            const QString& password = kPassword,
            const std::function<bool(TfrmZRShell_Splash&)>& splash = {}) {
        // Each hook replaces one step of the program's own start-up; unset hooks keep the default.
        TzrStartup::Hooks hooks;
        // Left empty unless a test wants to answer the log-in splash itself.
        hooks.showSplash = splash;
        hooks.createGlobals = [this] { return std::make_unique<TGlobals>(home.path()); };
        // The program's own folder, where its plug-ins are.
        hooks.createScheduler = [] {
            return std::make_unique<TzrScheduler>(QStringLiteral(JOV_PROGRAM_FOLDER));
        };
        hooks.createDataModule = [](QObject* owner, TdmZRMB& module) {
            return new TDM(owner, module, QStringLiteral(JOV_PROGRAM_FOLDER));
        };
        // The program's message loop is replaced: the window gets a fixed size, `inLoop` drives it
        // through QTest, and 7 is returned as Run's result.
        hooks.runMessageLoop = [&inLoop] {
            frmzrShell_Main->resize(1280, 800);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(frmzrShell_Main));
            inLoop();
            return 7;
        };
        // The password goes on the command line, so a wrong one here is what makes the splash
        // appear.
        return TzrStartup(qApp, TzrCommandLine::parse({"-login", user, password}, {}), hooks).Run();
    }

    // Types a request of annual leave from `from` to `to` ("ddmmyyyy") into the request screen.
    static void enterRequest(TJOV_frmRequest_Absence& screen, const char* from, const char* to) {
        // The transaction code is chosen by typing its first word.
        screen.cxTransCode->setFocus();
        QTest::keyClicks(screen.cxTransCode, QStringLiteral("Annual"));
        // The start and end editors get the same treatment, `from` then `to`.
        for (const auto& [editor, typed] :
             {std::pair{screen.dtpStart, from}, std::pair{screen.dtpEnd, to}}) {
            // A click into the editor, the whole text selected and typed over.
            QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(12, editor->height() / 2));
            // Ctrl+A selects the editor's whole text, so the typed date replaces it rather than
            // being inserted.
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QString::fromLatin1(typed));
            // Enter commits the typed date.
            QTest::keyClick(editor, Qt::Key_Enter);
        }
    }

    // Opens the node as a click on the tree does; its screen, once shown.
    static QWidget* openNode(const char* name) {
        // Finds the node by name rather than by position, so it does not depend on the tree's
        // order.
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        const auto* node = frmzrShell_Main->RazaVoda->findByName(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, so a missing node fails the test but returns null to the
        // caller instead of leaving the lambda.
        EXPECT_NE(node, nullptr) << name;
        if (!node)
            return nullptr;
        const QModelIndex index = frmzrShell_Main->RazaVoda->indexOf(node->UniqueID);
        tree.scrollTo(index);
        // Clicks the centre of the node's row, as a user would.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        QWidget* screen = nullptr;
        // Waits for the node to be current and its screen to be visible; on timeout the last
        // screen seen, possibly null or hidden, is returned.
        EXPECT_TRUE(waitUntil(name, [&] {
            screen = dynamic_cast<QWidget*>(frmzrShell_Main->Screen(node->UniqueID));
            return frmzrShell_Main->CurrentNodeID() == node->UniqueID && screen &&
                   screen->isVisible();
        }));
        return screen;
    }

    // Today's exception log in the client folder; an empty array when it does not exist, so a log
    // that was never written counts as empty.
    QByteArray exceptionLog() const {
        const QString path =
            TzrLogFile(TzrLogFile::Kind::Exception, home.path(), QStringLiteral("zrExcept_JOV.log"))
                .PathFor(today);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The boxes that tell of a failure, asked since `from`, each as "kind: text".
    QStringList failuresSince(qsizetype from) const {
        // Only warnings and errors count; questions such as the save prompts are left out.
        QStringList failures;
        const auto& asked = sandbox->dialogs().asked();
        for (qsizetype i = from; i < asked.size(); ++i)
            if (asked[i].kind == DialogKind::Warning || asked[i].kind == DialogKind::Error)
                failures << asked[i].text;
        return failures;
    }

    // A fixed moment, given to the sandbox and used to name the exception log, so both agree on
    // which day's file is read.
    const TDateTime today = TDateTime::encodeDate(2026, 12, 16) + 0.4;
    TempFolder home;
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TestCertificates> certificates;
    std::unique_ptr<ZrmbsrvProcess> server;
};

// Every demo log-in opens every node its navigation shows, one after the other, as a click on the
// tree does, and none answers with an error box or an exception-log entry.
TEST_P(ProgramOverTcp, EveryDemoLogInOpensEveryNodeItsNavigationShows) {
    // Screenshots go to a folder per deployment, so the two runs do not overwrite each other.
    const QString pictures =
        QStringLiteral("tcp/") + QString::fromStdString(deploymentName(GetParam()));
    // Each log-in gets its own full start-up and shut-down of the program.
    for (const char* user : {"admin", "mmurphy", "swalsh", "bmccarthy", "skelly"}) {
        SCOPED_TRACE(user);
        // Someone who only looks around keeps nothing he is asked to save.
        sandbox->dialogs().answerAlways(QStringLiteral("Would you like to save changes?"),
                                        DialogButton::No);
        QStringList opened;
        const int exitCode = run(QString::fromLatin1(user), [&] {
            QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
            tree.expandAll();
            for (const QModelIndex& index : shownNodes(tree)) {
                const int id = frmzrShell_Main->RazaVoda->idOf(index);
                const QString node = index.data().toString();
                // The dialog count and log contents before the click are the baselines the checks
                // below compare against.
                const qsizetype asked = sandbox->dialogs().asked().size();
                const QByteArray logged = exceptionLog();
                tree.scrollTo(index);
                QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                                  tree.visualRect(index).center());
                const bool shown = waitUntil("the node's screen", [&] {
                    return frmzrShell_Main->Screen(id) != nullptr &&
                           frmzrShell_Main->CurrentNodeID() == id;
                });
                // Lets anything the screen posted on showing run before the checks.
                QCoreApplication::processEvents();
                EXPECT_TRUE(shown) << "node " << node.toStdString();
                EXPECT_EQ(failuresSince(asked), QStringList()) << "node " << node.toStdString();
                // Only bytes appended since the click count, so entries left by earlier nodes are
                // ignored.
                EXPECT_EQ(exceptionLog().mid(logged.size()), QByteArray())
                    << "node " << node.toStdString();
                saveScreenshotUnder(*frmzrShell_Main, pictures,
                                    QString::fromLatin1(user) + u'.' + node);
                opened << node;
            }
        });
        // An exit code other than 7 means the loop hook, and so `inLoop`, never ran.
        EXPECT_EQ(exitCode, 7) << "the main window never showed";
        // At least one node must have been visited, or the loop proved nothing.
        EXPECT_FALSE(opened.isEmpty());
    }
}

// Two desktops at once: Sean Kelly requests leave in his program, Siobhan Walsh approves it in hers
// while his stays open, and his program shows the request approved and the days it takes off his
// balance after a refresh.
TEST_P(ProgramOverTcp, ARequestApprovedOnAnotherDesktopShowsAfterARefresh) {
    // Captured outside the lambda so the expectations after run() can compare them.
    QString before;
    QString afterRequest;
    QString afterRefresh;
    QString status;
    QString secondDesktop;
    const int exitCode = run(QStringLiteral("skelly"), [&] {
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        const auto* node = frmzrShell_Main->RazaVoda->findByName(QStringLiteral("Request Absence"));
        ASSERT_NE(node, nullptr);
        const QModelIndex index = frmzrShell_Main->RazaVoda->indexOf(node->UniqueID);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
        TJOV_frmRequest_Absence* screen = nullptr;
        ASSERT_TRUE(waitUntil("the request screen", [&] {
            screen =
                dynamic_cast<TJOV_frmRequest_Absence*>(frmzrShell_Main->Screen(node->UniqueID));
            return screen && screen->isVisible();
        }));
        // Clicking sbDays_Left refreshes the balance; the label's text is read afterwards.
        const auto daysLeft = [&] {
            QTest::mouseClick(screen->sbDays_Left, Qt::LeftButton);
            return screen->lblRemaining->text();
        };
        before = daysLeft();

        // Annual leave on Tuesday and Wednesday, 29 and 30 December.
        enterRequest(*screen, "29122026", "30122026");
        saveScreenshotUnder(*frmzrShell_Main,
                            QStringLiteral("tcp/") +
                                QString::fromStdString(deploymentName(GetParam())),
                            QStringLiteral("skelly.entered"));
        // Yes to the confirmation that submitting asks.
        sandbox->dialogs().answerNext(DialogButton::Yes);
        QTest::mouseClick(screen->btnSubmit, Qt::LeftButton);
        // The newest matching request of employee 2; max() yields null when none was stored, and
        // the assertion then prints the last dialog's text as the likely reason.
        const QVariant request = db->value(
            QStringLiteral("select max(TRANS_HID) from JOV_TRANSACT where EMP_HID = 2 and "
                           "TAKEN = 'A' and DURATION = 2"));
        ASSERT_TRUE(request.isValid() && !request.isNull())
            << sandbox->dialogs().asked().last().text.toStdString();
        afterRequest = daysLeft();
        saveScreenshotUnder(*frmzrShell_Main,
                            QStringLiteral("tcp/") +
                                QString::fromStdString(deploymentName(GetParam())),
                            QStringLiteral("skelly.requested"));

        // The approver runs as a separate desktop process over the same client folder; merged
        // channels keep its error output in what is read back.
        QProcess approver;
        approver.setProcessChannelMode(QProcess::MergedChannels);
        // Arguments: client folder, user, password, the request's id and the program folder.
        approver.start(QStringLiteral(SECOND_DESKTOP_PATH),
                       {home.path(), QStringLiteral("swalsh"), kPassword, request.toString(),
                        QStringLiteral(JOV_PROGRAM_FOLDER)});
        // His program stays open and answers its timers while hers runs.
        ASSERT_TRUE(waitUntil(
            "the second desktop's approval",
            [&] { return approver.state() == QProcess::NotRunning; }, std::chrono::seconds(120)));
        // Read only after exit, so the whole output is there for the failure message.
        secondDesktop = QString::fromUtf8(approver.readAll());
        ASSERT_EQ(approver.exitCode(), 0) << secondDesktop.toStdString();

        // F5 goes to the focused transaction list, so it must have focus first.
        screen->cxTRANSACT_LIST->view()->setFocus();
        QTest::keyClick(screen->cxTRANSACT_LIST->view(), Qt::Key_F5);
        afterRefresh = daysLeft();
        TClientDataSet& list = screen->cDS_TRANSACT_List;
        // The request is found by id in the refreshed list before its status is read.
        ASSERT_TRUE(list.Locate(QStringLiteral("TRANS_HID"), request.toInt()));
        status = list.FieldByName(QStringLiteral("TAKEN"))->AsString();
        saveScreenshotUnder(*frmzrShell_Main,
                            QStringLiteral("tcp/") +
                                QString::fromStdString(deploymentName(GetParam())),
                            QStringLiteral("skelly.approved"));
    });
    EXPECT_EQ(exitCode, 7);
    // The status the refreshed list must show once the other desktop has approved.
    EXPECT_EQ(status, QStringLiteral("U")) << secondDesktop.toStdString();
    // If the balance read 20 before, it must read 18 after the two-day request, and 768 requires
    // the refresh after approval to leave it at 18.
    EXPECT_DOUBLE_EQ(afterRequest.toDouble(), before.toDouble() - 2) << before.toStdString();
    EXPECT_EQ(afterRefresh, afterRequest);
}

// Sean Kelly types a count into his expense week and a time into his day, leaves each screen
// through the tree and answers Yes: both are stored.
TEST_P(ProgramOverTcp, WhatIsTypedIsStoredWhenTheUserLeavesThroughTheTreeAndAnswersYes) {
    // Both questions the two leaves below raise are answered up front; the absence one is
    // declined.
    sandbox->dialogs().answerAlways(QStringLiteral("Would you like to save changes?"),
                                    DialogButton::Yes);
    sandbox->dialogs().answerAlways(
        QStringLiteral("Would you like to record this absence into your absence sheet?"),
        DialogButton::No);
    // Only dialogs asked during this run are checked below.
    const qsizetype before = sandbox->dialogs().asked().size();
    const int exitCode = run(QStringLiteral("skelly"), [&] {
        auto* expenses = dynamic_cast<TJOV_frmExpense_Entry*>(openNode("Expense Entry"));
        ASSERT_NE(expenses, nullptr);
        // Adds an expense line through its toolbar button; the new line is taken to be row 0.
        QTest::mouseClick(expenses->panExpToolbar->widgetForAction(expenses->Add_Expense),
                          Qt::LeftButton);
        QTreeView& lines = *expenses->dbGrid_EXPENSE->view();
        const QRect count =
            lines.visualRect(expenses->dbGrid_EXPENSE->cell(0, QStringLiteral("EXP_COUNT")));
        // The first click selects the cell; the double-click opens its editor.
        QTest::mouseClick(lines.viewport(), Qt::LeftButton, {}, count.center());
        QTest::mouseDClick(lines.viewport(), Qt::LeftButton, {}, count.center());
        QWidget* editor = QApplication::focusWidget();
        // If focus stayed on the grid, no editor opened and the typed "3" would go nowhere.
        ASSERT_NE(editor, &lines);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("3"));

        // Leaving the expense screen through the tree raises the first save prompt.
        auto* day = dynamic_cast<TJOV_frmTimeSheet_Entry*>(openNode("Timesheet Entry"));
        ASSERT_NE(day, nullptr);
        QTest::mouseClick(day->DBEndTime, Qt::LeftButton);
        QTest::keyClick(day->DBEndTime, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(day->DBEndTime, QStringLiteral("1200"));
        QCoreApplication::processEvents();
        saveScreenshotUnder(*frmzrShell_Main,
                            QStringLiteral("tcp/") +
                                QString::fromStdString(deploymentName(GetParam())),
                            QStringLiteral("skelly.typedDay"));
        // Leaving the timesheet raises the second save prompt and then the absence question, in
        // that order, as the check below requires.
        openNode("Expense Entry");
    });
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(failuresSince(before), QStringList());
    QStringList asked;
    for (qsizetype i = before; i < sandbox->dialogs().asked().size(); ++i)
        asked << sandbox->dialogs().asked()[i].text;
    EXPECT_EQ(asked,
              QStringList({"Would you like to save changes?", "Would you like to save changes?",
                           "Would you like to record this absence into your absence "
                           "sheet?"}));
    // Exactly one stored expense line of employee 2 with the typed count.
    EXPECT_EQ(db->value(QStringLiteral("select count(*) from JOV_EXPENSE where EMP_HID = 2 and "
                                       "EXP_COUNT = 3"))
                  .toInt(),
              1);
    // The end time stored for the plan dates from the query's lower bound onward must carry the
    // typed 12:00.
    const QString end = db->value(QStringLiteral("select ENDTIME from JOV_SCHEDULE_ACTUAL where "
                                                 "EMP_HID = 2 and PLANDATE >= '2026-12-14'"))
                            .toString();
    EXPECT_TRUE(end.contains(QStringLiteral("12:00"))) << end.toStdString();
}

// A wrong password, then the right one typed into the splash: the failed attempt is audited,
// the program reads the product's data only after the log-on that passed, and opens as usual.
TEST_P(ProgramOverTcp, AFailedLogOnAndARetryInTheSplashOpenTheProgram) {
    int splashes = 0;
    bool shown = false;
    // The command line carries a wrong password, so start-up falls back to the splash hook.
    const int exitCode = run(
        QStringLiteral("skelly"), [&] { shown = DM && DM->Current_EMP_HID == 2; },
        QStringLiteral("wrong"),
        [&](TfrmZRShell_Splash& splash) {
            ++splashes;
            // Queued with a zero delay, so it runs only once exec() below has started the dialog's
            // own loop.
            QTimer::singleShot(0, &splash, [&splash] {
                splash.edPassword->setFocus();
                QTest::keyClicks(splash.edPassword, kPassword);
                splash.btnOK->click();
            });
            // Accepted after OK tells start-up that the splash log-on went through.
            return splash.exec() == QDialog::Accepted;
        });
    EXPECT_EQ(exitCode, 7);
    EXPECT_TRUE(shown);
    // Exactly one splash: the retry passed the first time.
    EXPECT_EQ(splashes, 1);
    // The failed attempt leaves exactly one audit row from the log-in dialog.
    EXPECT_EQ(db->value(QStringLiteral("select count(*) from JOV_AUDIT where ADESC = 'Invalid "
                                       "Login Attempt' and ASOURCE = 'Login Dialog'"))
                  .toInt(),
              1);
    EXPECT_EQ(exceptionLog(), QByteArray());
}

// The administrator has no employee: whatever he answers on leaving "Request Absence", no request
// is stored for nobody.
TEST_P(ProgramOverTcp, ALogInWithoutAnEmployeeStoresNoRequest) {
    // Yes to every save prompt, so any request that could be stored would be.
    sandbox->dialogs().answerAlways(QStringLiteral("Would you like to save changes?"),
                                    DialogButton::Yes);
    const qsizetype before = sandbox->dialogs().asked().size();
    const int exitCode = run(QStringLiteral("admin"), [&] {
        QTreeView& tree = *frmzrShell_Main->dxDBTreeView1;
        // Visiting "To Do List" after the request screen is what leaves it and raises the save
        // prompt.
        for (const char* name : {"Request Absence", "To Do List"}) {
            const auto* node = frmzrShell_Main->RazaVoda->findByName(QString::fromLatin1(name));
            ASSERT_NE(node, nullptr);
            const QModelIndex index = frmzrShell_Main->RazaVoda->indexOf(node->UniqueID);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(index).center());
            ASSERT_TRUE(waitUntil(name, [&] {
                return frmzrShell_Main->CurrentNodeID() == node->UniqueID &&
                       frmzrShell_Main->Screen(node->UniqueID);
            }));
            // On the request screen he types a whole request, its duration too, and moves on.
            if (auto* screen = dynamic_cast<TJOV_frmRequest_Absence*>(
                    frmzrShell_Main->Screen(node->UniqueID))) {
                // The same dates as the two-desktop test, then the duration typed over and Tab to
                // commit it.
                enterRequest(*screen, "29122026", "30122026");
                QTest::mouseClick(screen->btnDuration, Qt::LeftButton);
                QTest::keyClick(screen->btnDuration, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(screen->btnDuration, QStringLiteral("2"));
                QTest::keyClick(screen->btnDuration, Qt::Key_Tab);
            }
        }
    });
    EXPECT_EQ(exitCode, 7);
    EXPECT_EQ(failuresSince(before), QStringList());
    // No transaction may exist without an employee, whether the id is null or zero.
    EXPECT_EQ(db->value(QStringLiteral("select count(*) from JOV_TRANSACT where coalesce(EMP_HID, "
                                       "0) = 0"))
                  .toInt(),
              0);
}

// Two deployments: SQLite over a plain socket, PostgreSQL over TLS; each test is named after its
// deployment.
INSTANTIATE_TEST_SUITE_P(Deployments, ProgramOverTcp,
                         ::testing::Values(Deployment{ServerTestDatabase::Engine::SQLite, false},
                                           Deployment{ServerTestDatabase::Engine::PostgreSQL,
                                                      true}),
                         [](const auto& info) { return deploymentName(info.param); });
