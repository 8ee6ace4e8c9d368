#pragma once

#include "DataModuleStack.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

// The central data module over a fresh demo database (see DataModuleStack) on `engine()`, with the
// clock fixed at `now()`. A test may change the database or the settings before createModule();
// SetUp creates it unless createInSetUp() says otherwise. An engine that cannot be used here skips
// the test.
class DataModuleTest : public ::testing::Test, protected DataModuleStack {
protected:
    virtual TDateTime now() const { return TDateTime::encodeDate(2026, 12, 16) + 0.5; }
    virtual bool createInSetUp() const { return true; }
    virtual ServerTestDatabase::Engine engine() const { return ServerTestDatabase::Engine::SQLite; }

    void SetUp() override {
        const QString unavailable = ServerTestDatabase::unavailableReason(engine());
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        open(now(), engine());
        if (createInSetUp())
            createModule();
    }
    void TearDown() override { close(); }
    // The fixture made again, as a table of cases wants it before each case.
    void Afresh() {
        TearDown();
        SetUp();
    }

    ScriptedDialogs& dialogs() const { return sandbox->dialogs(); }
    int count(const QString& sql, const QVariantList& values = {}) const {
        return db->value(sql, values).toInt();
    }
};
