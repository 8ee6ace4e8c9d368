#pragma once

#include "app/TzrCommandLine.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class TDM;
class TDM_COM;
class TGlobals;
class TJOV_frmEmpBriefDetail;
class TdmAllImages;
class TdmZRMB;
class TfrmZRShell_Splash;
class TfrmZRShell_Splash_TC;
class TfrmzrShell_Main;
class TzrScheduler;

// The program from its settings to its end: the process-wide objects in a fixed order, the
// log-in (command line, log-in splash, card splash) with a new connection module and central data
// module for each attempt, the user's context, the shell and its message loop, and then every
// object freed in a fixed order, the main window and its screens first.
class TzrStartup {
public:
    // What a test puts in place of the real thing; an empty member keeps the real one.
    struct Hooks {
        std::function<std::unique_ptr<TGlobals>()> createGlobals;
        std::function<std::unique_ptr<TzrScheduler>()> createScheduler;
        std::function<TDM*(QObject* owner, TdmZRMB& module)> createDataModule;
        // Show the splash modally; true when it closed with OK.
        std::function<bool(TfrmZRShell_Splash&)> showSplash;
        std::function<bool(TfrmZRShell_Splash_TC&)> showCardSplash;
        // Runs while the main window is shown; returns the program's exit code.
        std::function<int()> runMessageLoop;
        // Told the name of each object as soon as it has been freed at the end.
        std::function<void(const QString& name)> freed;
    };

    TzrStartup(QObject* application, TzrCommandLine commandLine, Hooks hooks = {});
    ~TzrStartup();
    TzrStartup(const TzrStartup&) = delete;
    TzrStartup& operator=(const TzrStartup&) = delete;

    // Runs the program; returns the message loop's exit code (0 without a main window).
    int Run();

private:
    void Start();
    void CreateConnectionModule();
    void CreateDataModule();
    void LoadDataModule();
    void FreeAttempt();
    bool Authenticate();
    void AuditFailedLogin(const QString& description);
    bool ShowSplash();
    bool ShowCardSplash();
    void Shutdown();
    void Freed(const QString& name);

    QObject* m_application;
    TzrCommandLine m_commandLine;
    Hooks m_hooks;
    int m_exitCode = 0;

    std::unique_ptr<TGlobals> m_globals;
    std::unique_ptr<TzrScheduler> m_scheduler;
    QPointer<TDM_COM> m_dmCom;
    QPointer<TdmZRMB> m_zrmb;
    QPointer<TDM> m_dm;
    std::unique_ptr<TfrmZRShell_Splash> m_splash;
    std::unique_ptr<TfrmZRShell_Splash_TC> m_cardSplash;
    QPointer<TdmAllImages> m_images;
    QPointer<TJOV_frmEmpBriefDetail> m_briefDetail;
    QPointer<TfrmzrShell_Main> m_mainWindow;
};
