/*
 * Runs the program from start to end. Run makes the globals and calls Start under a stop signal.
 * Start builds the scheduler and COM module, then logs in from the command line, the card splash
 * or a repeated log-in splash, building a new connection and data module for each attempt. After a
 * successful log-in it loads the data module, sets the user's context, builds the images, brief
 * detail and main window, and runs the message loop. Shutdown is reached from both Run and the
 * destructor and frees everything in a fixed order; resetting m_globals keeps it to one pass.
 */
#include "app/TzrStartup.h"

#include "app/zrShell_Splash_TC.h"
#include "datamodule/JOV_AllImages_Unit.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/os/ShutdownSignal.h"
#include "screens/JOV_frmEmpBriefDetail_Unit.h"
#include "zrShell/zrShell_Main.h"
#include "zrShell/zrShell_Splash.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kApplication = QStringLiteral("JOV");

// Reports the step as failed through the global handler only when Application::Tag() is 1; with
// any other tag it does nothing.
void failedStep(const LogSender& sender, const char* text) {
    if (Application::Tag() == 1)
        Globals->HandleException(sender, Exception(QString::fromLatin1(text)));
}

} // namespace

TzrStartup::TzrStartup(QObject* application, TzrCommandLine commandLine, Hooks hooks)
    : m_application(application), m_commandLine(std::move(commandLine)), m_hooks(std::move(hooks)) {
}

TzrStartup::~TzrStartup() {
    Shutdown();
}

int TzrStartup::Run() {
    // The globals exist before anything below runs and stay in m_globals until Shutdown frees them
    // last; a hook may supply a test instance.
    m_globals = m_hooks.createGlobals ? m_hooks.createGlobals() : std::make_unique<TGlobals>();
    QApplication::setApplicationDisplayName(QStringLiteral("JOV 2005"));
    try {
        // A stop signal ends the dialogs and the loop, whatever they would ask; then everything is
        // freed in order below and the settings are saved.
        const ShutdownSignal stop;
        QObject::connect(&stop, &ShutdownSignal::received, [] {
            // Once this request is set, ShowSplash and ShowCardSplash return false, so the log-in
            // loop ends without opening another dialog.
            TerminateRequest::Request();
            QCoreApplication::exit(0);
        });
        // Exceptions are reported and not rethrown, so Shutdown below always runs. m_exitCode then
        // stays 0 unless the message loop ran.
        Start();
    } catch (const std::exception& e) {
        Globals->HandleException(m_application, e);
    } catch (...) {
        Globals->HandleException(m_application, Exception(QStringLiteral("Unknown error")));
    }
    Shutdown();
    return m_exitCode;
}

void TzrStartup::Start() {
    Globals->DebugLog({nullptr}, QString(), QString());
    Globals->DebugLog({m_application}, QStringLiteral(" "), QStringLiteral(" Start "));

    // Each step is timed between Restart and Stop, logged with its elapsed time, and then passed
    // to failedStep.
    Globals->StopWatch.Restart();
    m_scheduler =
        m_hooks.createScheduler ? m_hooks.createScheduler() : std::make_unique<TzrScheduler>();
    Globals->StopWatch.Stop();
    Globals->DebugLog({m_scheduler.get()}, QStringLiteral(" "), Globals->StopWatch.ElapsedText());
    failedStep(m_application, "TzrScheduler failed");

    Globals->StopWatch.Restart();
    m_dmCom = new TDM_COM(m_application);
    Globals->StopWatch.Stop();
    Globals->DebugLog({m_dmCom.data()}, QStringLiteral(" "), Globals->StopWatch.ElapsedText());
    failedStep(m_dmCom.data(), "DM_COM failed");

    bool loggedIn = false;
    bool loginRequested = false;
    bool clockInRequested = false;
    bool confirmed = false;
    // A card splash cancelled or left empty names no card to bind the log-in to.
    bool cardGiven = false;

    // Command-line requests count only while the tag is 0. With -login the splash is filled but
    // not shown; with -clockin the card splash is shown.
    if (Application::Tag() == 0) {
        if (m_commandLine.Login) {
            m_splash = std::make_unique<TfrmZRShell_Splash>();
            m_splash->edUserID->setText(m_commandLine.UserID);
            m_splash->edPassword->setText(m_commandLine.Password);
            m_splash->btnOK->click();
            // Set by hand because exec never ran on this splash, so nothing else would mark it
            // accepted.
            m_splash->setResult(QDialog::Accepted);
            confirmed = true;
            loginRequested = true;
            if (m_commandLine.Alias) {
                Globals->SetAlias(*m_commandLine.Alias);
                m_splash->cb_Alias->setCurrentText(*m_commandLine.Alias);
            }
        } else if (m_commandLine.ClockIn) {
            m_cardSplash = std::make_unique<TfrmZRShell_Splash_TC>();
            confirmed = ShowCardSplash();
            // A number made only of spaces counts as none: "   " trims to empty, so cardGiven is
            // false even after OK.
            cardGiven = confirmed && !m_cardSplash->editCN->text().trimmed().isEmpty();
            clockInRequested = true;
        }
    }

    // Modules are made here only for a command-line request; otherwise the loop below makes them
    // after its first splash.
    if (loginRequested || clockInRequested) {
        CreateConnectionModule();
        CreateDataModule();
    }

    if (Application::Tag() == 0) {
        if (loginRequested && confirmed) {
            // InvalidLogon is set from the result before the loop below may show this splash
            // again.
            loggedIn = Authenticate();
            m_splash->InvalidLogon = !loggedIn;
        }
        // A failed command-line log-in is audited once, through the modules made for it above.
        if (!loggedIn && m_commandLine.Login)
            AuditFailedLogin(QStringLiteral("Invalid Login Attempt"));

        // Forcing true lets the loop run at least once when not logged in. The loop ends on
        // success, on a cancelled splash, or when the tag leaves 0.
        confirmed = true;
        while (!loggedIn && confirmed && Application::Tag() == 0) {
            if (!m_splash) {
                m_splash = std::make_unique<TfrmZRShell_Splash>();
                confirmed = false;
            } else if (confirmed) {
                // Inside the loop loggedIn is always false, so a splash being reused is always
                // marked as a failed log-in before it is shown.
                m_splash->InvalidLogon = !loggedIn;
            }
            confirmed = ShowSplash();
            loginRequested = true;
            // Frees the previous attempt's modules, including those made for -clockin, before new
            // ones are made. After a cancel both QPointers are null.
            FreeAttempt();
            if (confirmed) {
                CreateConnectionModule();
                CreateDataModule();
            }
            // A tag change during the attempt leaves the loop before authenticating.
            if (Application::Tag() != 0)
                break;
            if (confirmed) {
                loggedIn = Authenticate();
                // For user "abc" the audit text reads "(abc) Invalid Login Attempt".
                if (!loggedIn)
                    AuditFailedLogin(QLatin1Char('(') + m_splash->UserID() +
                                     QStringLiteral(") Invalid Login Attempt"));
            }
        }
    }

    if (loggedIn)
        LoadDataModule();
    if (loggedIn && Application::Tag() == 0) {
        if (loginRequested) {
            // Read from the splash before it is reset below.
            const QString userID = m_splash->UserID();
            m_dm->SetGlobalUserSettingByUser(userID);
            Globals->LastKnownUser = userID;
        }
        // The card number is passed as typed, without trimming; a cancelled or empty card skips
        // it.
        if (clockInRequested && cardGiven)
            m_dm->SetGlobalUserSettingByCard(m_cardSplash->editCN->text());
        // The splashes are freed before the shell is built; everything needed from them was read
        // above.
        m_splash.reset();
        m_cardSplash.reset();
        m_images = new TdmAllImages(m_application);
        m_briefDetail = new TJOV_frmEmpBriefDetail(*m_dm);
        m_mainWindow = new TfrmzrShell_Main;
        m_mainWindow->show();
    }

    // Without a main window, or once the program was told to end, there is no loop to run.
    if (m_mainWindow && !TerminateRequest::Requested())
        m_exitCode = m_hooks.runMessageLoop ? m_hooks.runMessageLoop() : QApplication::exec();
}

void TzrStartup::CreateConnectionModule() {
    if (Application::Tag() != 0)
        return;
    Globals->StopWatch.Restart();
    // The comparison is case-sensitive, so only exactly "socket" picks the socket connection.
    // Anything else uses DCOM, and an empty server address falls back to 127.0.0.1.
    if (Globals->ConnectionType == QLatin1String("socket")) {
        m_zrmb = TdmZRMB::CreateSocket(m_application, Globals->ServerAddress, Globals->Alias);
    } else {
        const QString computer =
            Globals->ServerAddress.isEmpty() ? QStringLiteral("127.0.0.1") : Globals->ServerAddress;
        m_zrmb = TdmZRMB::CreateDCOM(m_application, computer, Globals->Alias);
    }
    Globals->StopWatch.Stop();
    Globals->DebugLog({m_zrmb.data()}, QStringLiteral(" "), Globals->StopWatch.ElapsedText());
    failedStep(m_zrmb.data(), "dmZRMB failed");
}

void TzrStartup::CreateDataModule() {
    if (Application::Tag() != 0)
        return;
    Globals->StopWatch.Restart();
    // Dereferences m_zrmb, so CreateConnectionModule must have run first for this attempt.
    m_dm = m_hooks.createDataModule ? m_hooks.createDataModule(m_application, *m_zrmb)
                                    : new TDM(m_application, *m_zrmb);
    // Also published in the global DM so that other code can reach the current data module.
    DM = m_dm;
    Globals->StopWatch.Stop();
    Globals->DebugLog({m_dm.data()}, QStringLiteral(" "), Globals->StopWatch.ElapsedText());
    failedStep(m_dm.data(), "DM failed");
}

// What the data module reads of the database it reads once the server has let the user in.
void TzrStartup::LoadDataModule() {
    if (Application::Tag() != 0)
        return;
    Globals->StopWatch.Restart();
    m_dm->LoadAfterLogOn();
    Globals->StopWatch.Stop();
    Globals->DebugLog({m_dm.data()}, QStringLiteral(" LoadAfterLogOn "),
                      Globals->StopWatch.ElapsedText());
    failedStep(m_dm.data(), "DM failed");
}

// An attempt's modules are not used again: the next attempt makes its own.
void TzrStartup::FreeAttempt() {
    // Deleting a null QPointer's data is a no-op, as after a cancelled attempt; deleting a module
    // nulls the QPointer.
    delete m_dm.data();
    delete m_zrmb.data();
}

bool TzrStartup::Authenticate() {
    // The splash must exist; its user ID and password are checked together with the application
    // name JOV.
    return m_zrmb->AuthenticateUser(kApplication, m_splash->UserID(), m_splash->Password(), false);
}

void TzrStartup::AuditFailedLogin(const QString& description) {
    // Needs both modules of the current attempt, because the audit goes through the data module
    // and the connection's computer name.
    TfrmZRShell_Splash::AuditInvalidLogon(*m_dm, m_zrmb->ComputerName, description);
}

// A program told to end shows no more dialogs: they count as cancelled.
bool TzrStartup::ShowSplash() {
    if (TerminateRequest::Requested())
        return false;
    return m_hooks.showSplash ? m_hooks.showSplash(*m_splash)
                              : m_splash->exec() == QDialog::Accepted;
}

bool TzrStartup::ShowCardSplash() {
    if (TerminateRequest::Requested())
        return false;
    return m_hooks.showCardSplash ? m_hooks.showCardSplash(*m_cardSplash)
                                  : m_cardSplash->exec() == QDialog::Accepted;
}

void TzrStartup::Shutdown() {
    // A null m_globals means shutdown already ran, or Run never did, so the destructor's call
    // after Run returns here.
    if (!m_globals)
        return;
    // The screens hold datasets of the data module: they go before it, however the loop ended.
    if (m_mainWindow) {
        delete m_mainWindow.data();
        Freed(QStringLiteral("frmzrShell_Main"));
    }
    if (m_splash) {
        m_splash.reset();
        Freed(QStringLiteral("frmZRShell_Splash"));
    }
    if (m_cardSplash) {
        m_cardSplash.reset();
        Freed(QStringLiteral("frmZRShell_Splash_TC"));
    }
    if (m_scheduler) {
        m_scheduler.reset();
        Freed(QStringLiteral("Scheduler"));
    }
    if (m_dmCom) {
        delete m_dmCom.data();
        Freed(QStringLiteral("DM_COM"));
    }
    if (m_dm) {
        delete m_dm.data();
        Freed(QStringLiteral("DM"));
    }
    if (m_briefDetail) {
        delete m_briefDetail.data();
        Freed(QStringLiteral("JOV_frmEmpBriefDetail"));
    }
    if (m_images) {
        // A failed style-sheet save is reported and the images are still freed.
        try {
            m_images->Save_Style_Sheets();
        } catch (const std::exception& e) {
            Globals->HandleException(m_images.data(), e);
        }
        delete m_images.data();
        Freed(QStringLiteral("dmAllImages"));
    }
    if (m_zrmb) {
        delete m_zrmb.data();
        Freed(QStringLiteral("dmZRMB"));
    }
    // Freed last, because the exception handling above uses Globals.
    m_globals.reset();
    Freed(QStringLiteral("Globals"));
}

void TzrStartup::Freed(const QString& name) {
    if (m_hooks.freed)
        m_hooks.freed(name);
}
