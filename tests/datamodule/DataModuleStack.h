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

#include <functional>
#include <memory>

// The common-query module and the central data module over a fresh demo database (SQLite unless
// told otherwise) behind the real server (in process), with settings in a folder of its own and the
// clock fixed: built in the order the program builds it, and taken down in reverse. The database
// may be changed between open() and createModule().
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
        scheduler.reset();
        globals.reset();
        db.reset();
        sandbox.reset();
        Application::setTag(0);
        TerminateRequest::Clear();
    }

    TDM& createModule() {
        return createModule(std::make_unique<InProcessConnection>(db->location()), [](TdmZRMB&) {});
    }
    // The same over another road to the server (zrmbsrv over TCP), whose log-on `logOn` makes
    // before the data module asks the server anything.
    TDM& createModule(std::unique_ptr<IAppServerConnection> connection,
                      const std::function<void(TdmZRMB&)>& logOn) {
        dm.reset();
        module = std::make_unique<TdmZRMB>(nullptr, std::move(connection), QString());
        logOn(*module);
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
};
