#pragma once

#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "datamodule/JOV_DM_COM_Unit.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "datamodule/scheduler/Schedule_Intf.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrApplicationTag.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"

#include <QString>
#include <functional>
#include <memory>

// The common-query module and the central data module over a fresh demo database (SQLite unless
// told otherwise) behind the real server (in process), with settings in a folder of its own and the
// clock fixed: built in the order the program builds it, and taken down in reverse. The database
// may be changed between open() and createModule(). Over a server someone else runs, logIn()
// builds the modules as start-up does for a user who logs in.
class DataModuleStack {
public:
    DataModuleStack() = default;
    ~DataModuleStack() { close(); }
    DataModuleStack(const DataModuleStack&) = delete;
    DataModuleStack& operator=(const DataModuleStack&) = delete;

    void open(TDateTime now,
              ServerTestDatabase::Engine engine = ServerTestDatabase::Engine::SQLite) {
        openWithoutDatabase(now);
        db = std::make_unique<ServerTestDatabase>(engine);
    }
    // The settings and the modules that come before the log-in, for a database of someone else's.
    void openWithoutDatabase(TDateTime now) {
        sandbox = std::make_unique<SettingsSandbox>(now);
        globals = std::make_unique<TGlobals>(home.path());
        globals->PluginActiveModule = -1;
        scheduler = std::make_unique<TzrScheduler>(programFolder.path());
        com = std::make_unique<TDM_COM>(nullptr);
        Application::setTag(0);
    }
    void close() {
        // The modules are taken down with their own settings, whichever stack was built last.
        if (globals)
            makeCurrent();
        com.reset();
        if (DM == dm.get())
            DM = nullptr;
        dm.reset();
        module.reset();
        transport.reset();
        scheduler.reset();
        globals.reset();
        db.reset();
        sandbox.reset();
        Application::setTag(0);
        TerminateRequest::Clear();
    }

    TDM& createModule() {
        makeModules(connect());
        // As start-up does once the user has logged on.
        if (Application::Tag() == 0)
            dm->LoadAfterLogOn();
        return *dm;
    }

    // The modules over `connection`, and the user logged in with the application's credential
    // check, the data module loaded and his context read, in start-up's order. Throws Exception
    // when the credentials are refused.
    TDM& logIn(std::unique_ptr<IAppServerConnection> connection, const QString& user,
               const QString& password) {
        makeModules(std::move(connection));
        if (!module->AuthenticateUser(QStringLiteral("JOV"), user, password, false))
            throw Exception(QStringLiteral("%1 could not log in").arg(user));
        dm->LoadAfterLogOn();
        dm->SetGlobalUserSettingByUser(user);
        return *dm;
    }

    // Makes this stack's settings and module the process's own, which the modules and screens
    // read through globals: the last one built is, unless a program holding several says.
    void makeCurrent() const {
        Globals = globals.get();
        DM = dm.get();
    }

    // The module's road to the server: in process unless a test takes another (over TCP, say).
    std::function<std::unique_ptr<IAppServerConnection>()> connect = [this] {
        return std::make_unique<InProcessConnection>(db->location());
    };
    TempFolder home;
    TempFolder programFolder;
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<TGlobals> globals;
    std::unique_ptr<TzrScheduler> scheduler;
    std::unique_ptr<TDM_COM> com;
    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TdmZRMB> module;
    std::unique_ptr<TDM> dm;
    // What the module's connection needs while it lives (zrmbsrv over the database), gone after
    // the module and before the database.
    std::shared_ptr<void> transport;

private:
    void makeModules(std::unique_ptr<IAppServerConnection> connection) {
        dm.reset();
        module = std::make_unique<TdmZRMB>(nullptr, std::move(connection), QString());
        dm = std::make_unique<TDM>(nullptr, *module, programFolder.path());
        DM = dm.get();
    }
};
