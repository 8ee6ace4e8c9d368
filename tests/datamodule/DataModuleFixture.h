#pragma once

#include "InProcessConnection.h"
#include "JOV_DataModule_Unit.h"
#include "Schedule_Intf.h"
#include "ScriptedDialogs.h"
#include "ServerTestDatabase.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "TerminateRequest.h"
#include "zrApplicationTag.h"
#include "zrGlobals.h"
#include "zrmb_Interface.h"

#include <gtest/gtest.h>
#include <memory>

// The central data module over a fresh demo database on SQLite behind the real server (in
// process), with settings in a folder of the test's own and the clock fixed at `now()`. A test
// may change the database or the settings before createModule(); SetUp creates it unless
// createInSetUp() says otherwise.
class DataModuleTest : public ::testing::Test {
protected:
    virtual TDateTime now() const { return TDateTime::encodeDate(2026, 12, 16) + 0.5; }
    virtual bool createInSetUp() const { return true; }

    void SetUp() override {
        sandbox = std::make_unique<SettingsSandbox>(now());
        globals = std::make_unique<TGlobals>(home.path());
        globals->PluginActiveModule = -1;
        scheduler = std::make_unique<TzrScheduler>(programFolder.path());
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        Application::setTag(0);
        if (createInSetUp())
            createModule();
    }
    void TearDown() override {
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
        dm.reset();
        module = std::make_unique<TdmZRMB>(
            nullptr, std::make_unique<InProcessConnection>(db->location()), QString());
        dm = std::make_unique<TDM>(nullptr, *module, programFolder.path());
        DM = dm.get();
        return *dm;
    }

    ScriptedDialogs& dialogs() const { return sandbox->dialogs(); }
    int count(const QString& sql, const QVariantList& values = {}) const {
        return db->value(sql, values).toInt();
    }

    TempFolder home;
    TempFolder programFolder;
    std::unique_ptr<SettingsSandbox> sandbox;
    std::unique_ptr<TGlobals> globals;
    std::unique_ptr<TzrScheduler> scheduler;
    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<TdmZRMB> module;
    std::unique_ptr<TDM> dm;
};
