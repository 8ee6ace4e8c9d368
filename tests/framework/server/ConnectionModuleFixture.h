#pragma once

#include "RecordingAppServer.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/data/RequestContext.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

// A connection module over a recording server. Tests script the server first, then create().
class ConnectionModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        Dialogs::install(std::move(scripted));
        TerminateRequest::Clear();
    }
    void TearDown() override {
        module.reset();
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    }

    TdmZRMB& create(const QString& alias = QString()) {
        module = std::make_unique<TdmZRMB>(nullptr, std::move(pending), alias);
        server->clearCalls();
        server->ownerDataSent.clear();
        dialogs->clear();
        return *module;
    }

    // The request-context array a log-on, keep-alive or provider request should send: the given
    // elements, every other one unassigned.
    static Variant contextWith(const QList<QPair<int, Variant>>& elements) {
        Variant array = RequestContext::create();
        for (const auto& [index, value] : elements)
            array.setAt(index, value);
        return array;
    }
    static Variant lines(const QStringList& texts) { return TdmZRMB::ParamLinesToArray(texts); }

    std::unique_ptr<RecordingAppServer> pending = std::make_unique<RecordingAppServer>();
    RecordingAppServer* server = pending.get();
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<TdmZRMB> module;
};

// Element-by-element comparison, so a failure names the element and unassigned stays apart from
// an empty text.
inline void expectSameContext(const Variant& actual, const Variant& expected) {
    ASSERT_TRUE(RequestContext::isRequestContext(actual)) << actual.debugText().toStdString();
    for (int i = 0; i < RequestContext::Size; ++i)
        EXPECT_EQ(actual.at(i), expected.at(i)) << "element " << i;
}
