#pragma once

#include "TempFolder.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "framework/server/InProcessConnection.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/DatabaseLocation.h"

#include <memory>

// The data module the screen factory hands the framework's test screens, which never read it: over
// a database that is never opened, with the settings it is made with, and no absence plug-in.
class UnconnectedDataModule {
public:
    UnconnectedDataModule()
        : m_globals(std::make_unique<TGlobals>(m_home.path())),
          m_module(nullptr,
                   std::make_unique<InProcessConnection>(
                       DatabaseLocation::sqliteFile(m_home.path() + QStringLiteral("/none.db"))),
                   QString()) {
        m_globals->PluginActiveModule = -1;
        m_dm = std::make_unique<TDM>(nullptr, m_module, m_home.path());
        DM = m_dm.get();
    }
    ~UnconnectedDataModule() { m_dm.reset(); }

    TDM& dm() { return *m_dm; }

private:
    TempFolder m_home;
    std::unique_ptr<TGlobals> m_globals;
    TdmZRMB m_module;
    std::unique_ptr<TDM> m_dm;
};
