#pragma once

#include "InProcessConnection.h"
#include "JOV_DM_COM_Unit.h"
#include "JOV_DataModule_Unit.h"
#include "Schedule_Intf.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "TerminateRequest.h"
#include "zrApplicationTag.h"
#include "zrGlobals.h"
#include "zrmb_Interface.h"

#include <memory>

// The common-query module and the central data module over a fresh demo database (SQLite unless
// told otherwise) behind the real server (in process), with settings in a folder of its own and the
// clock fixed: built in the order the program builds it, and taken down in reverse. The database
// may be changed between open() and createModule(), which may be given the connection to reach the
// server by (opened and logged on where the server wants it), in place of the in-process one.
class DataModuleStack {
public:
    DataModuleStack() = default;
    ~DataModuleStack() { close(); }
    DataModuleStack(const DataModuleStack&) = delete;
    DataModuleStack& operator=(const DataModuleStack&) = delete;

    void open(TDateTime now,
              ServerTestDatabase::Engine engine = ServerTestDatabase::Engine::SQLite) {
        sandbox = std::make_unique<SettingsSandbox>(now);
        globals = std::make_unique<TGlobals>(home.path());
        globals->PluginActiveModule = -1;
        scheduler = std::make_unique<TzrScheduler>(programFolder.path());
        com = std::make_unique<TDM_COM>(nullptr);
        db = std::make_unique<ServerTestDatabase>(engine);
        Application::setTag(0);
    }
    void close() {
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

    TDM& createModule(std::unique_ptr<IAppServerConnection> connection = nullptr) {
        dm.reset();
        if (!connection)
            connection = std::make_unique<InProcessConnection>(db->location());
        module = std::make_unique<TdmZRMB>(nullptr, std::move(connection), QString());
        dm = std::make_unique<TDM>(nullptr, *module, programFolder.path());
        DM = dm.get();
        // As start-up does once the user has logged on.
        if (Application::Tag() == 0)
            dm->LoadAfterLogOn();
        return *dm;
    }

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
};
