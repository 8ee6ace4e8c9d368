/*
 * These tests feed CallDispatcher in-process frames on a session over a fresh SQLite demo
 * database. Each request is written with AppServerFrameWriter, unwrapped to its payload and read
 * by AppServerFrameReader; the answer frame is unwrapped the same way. One test sends each session
 * call with one value too few and one too many. It expects an EWireError quoting the name and
 * argument count, and it checks that such a statement never runs and that an unknown name or the
 * greeting is refused. The other test checks that each call's answer is an OK frame with the
 * results its shape gives for one request.
 */
#include "server/CallDispatcher.h"
#include "ServerTestDatabase.h"
#include "db/AppServerEngineFactory.h"
#include "platform/appserver/AppServerEngine.h"
#include "platform/appserver/ServerSession.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/wire/AppServerFrame.h"
#include "platform/wire/AppServerFrameReader.h"
#include "platform/wire/AppServerFrameWriter.h"
#include "platform/wire/WireCall.h"
#include "platform/wire/WireCodec.h"

#include <gtest/gtest.h>

namespace {

// The dispatcher of zrmbsrv on a session over a fresh demo database, fed frames in process.
class CallDispatcherTest : public ::testing::Test {
protected:
    // The members are declared in this order, so the session is destroyed before the server and
    // the server before the database.
    void SetUp() override {
        m_db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        m_server = AppServerEngineFactory::create(m_db->location());
        m_session = m_server->openSession();
    }

    static QByteArray payloadOf(QByteArray frame) {
        // Removes the framing, with the size limit a client applies, leaving the payload that
        // readers take.
        return *AppServerFrame::take(frame, AppServerFrame::DefaultClientMaxBytes);
    }
    static QByteArray frameOf(const QString& name, const VariantList& values) {
        // The writer is told the number of values up front; they are then streamed in order.
        AppServerFrameWriter w(name, int(values.size()));
        for (const Variant& v : values)
            w << v;
        return w.frame();
    }
    // The answer's payload; throws what the dispatcher throws.
    QByteArray dispatch(const QString& name, const VariantList& values) {
        AppServerFrameReader request(payloadOf(frameOf(name, values)));
        // A new dispatcher per call over the same session, so a provider opened in one call is
        // found by the next.
        return payloadOf(CallDispatcher(*m_session).dispatch(request));
    }

    // A request context whose KeyFields is set; every call here passes "#".
    static Variant context(const QString& keyFields) {
        Variant ownerData = RequestContext::create();
        ownerData.setAt(RequestContext::KeyFields, keyFields);
        return ownerData;
    }

    std::unique_ptr<ServerTestDatabase> m_db;
    std::unique_ptr<AppServerEngine> m_server;
    std::unique_ptr<ServerSession> m_session;
};

TEST_F(CallDispatcherTest, ACallWithAnotherNumberOfValuesThanItsShapeIsRefusedUnrun) {
    // Each session call is tried one value below and one above its argument count.
    for (const WireCall* call : WireCalls::Session) {
        for (const int values : {call->arguments - 1, call->arguments + 1}) {
            // A call with no arguments has no count below zero to try.
            if (values < 0)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 with %2 values")
                             .arg(call->nameText())
                             .arg(values)
                             .toStdString());
            try {
                // VariantList(values) holds that many null values, enough to fail the count check.
                dispatch(call->nameText(), VariantList(values));
                ADD_FAILURE() << "accepted";
            } catch (const EWireError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("\"%1\"").arg(call->nameText())))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(QStringLiteral("takes %1").arg(call->arguments)))
                    << e.message().toStdString();
            }
        }
    }

    // The table's row count before and after a delete sent with an extra value shows that the
    // count check refuses the call before the statement runs.
    const int years = m_db->value("select count(*) from JOV_YEARS").toInt();
    ASSERT_GT(years, 0);
    EXPECT_THROW(dispatch(WireCalls::ExecuteSQL.nameText(),
                          {"dbJOV", "delete from JOV_YEARS", "one too many"}),
                 EWireError);
    EXPECT_EQ(m_db->value("select count(*) from JOV_YEARS").toInt(), years);

    // An unknown call name is refused, and so is Hello, which the session does not answer as a
    // call.
    EXPECT_THROW(dispatch("DropDatabase", {}), Exception);
    EXPECT_THROW(dispatch(WireCalls::Hello.nameText(), {AppServerFrame::ProtocolVersion}),
                 Exception)
        << "the greeting is no call of a session";
}

TEST_F(CallDispatcherTest, AnswersCarryTheResultsOfTheirShape) {
    // Every answer must be named OK and carry the result values the call's shape gives for one
    // request.
    const auto expectShape = [](const WireCall& call, const QByteArray& answer) {
        SCOPED_TRACE(call.name);
        AppServerFrameReader reader(answer);
        EXPECT_EQ(reader.name(), AppServerFrame::OkName);
        // A call about several answers here about one.
        EXPECT_EQ(reader.values(), call.resultsFor(1));
    };
    // The provider name read from this answer is used by GetParams, GetRecords and ReleaseProvider
    // below; RequestRecords at the end needs none.
    const QByteArray provided = dispatch(
        WireCalls::RequestProvider.nameText(),
        {"", "select * from JOV_YEARS where YEAR_CODE = :CODE", "dbJOV", Variant(), context("#")});
    expectShape(WireCalls::RequestProvider, provided);
    AppServerFrameReader providedReader(provided);
    const QString provider = providedReader.text();

    expectShape(WireCalls::GetParams,
                dispatch(WireCalls::GetParams.nameText(), {provider, context("#")}));
    expectShape(WireCalls::GetRecords, dispatch(WireCalls::GetRecords.nameText(),
                                                {provider, -1, true, Variant(), context("#")}));
    expectShape(WireCalls::GenerateUniqueID,
                dispatch(WireCalls::GenerateUniqueID.nameText(), {"JOV_YEARS_G_NEW_REC", 1}));
    expectShape(WireCalls::GetRelationID,
                dispatch(WireCalls::GetRelationID.nameText(), {"SYS_Security_AuthenticateUser"}));
    expectShape(WireCalls::ExecuteSQL,
                dispatch(WireCalls::ExecuteSQL.nameText(),
                         {"dbJOV", "update JOV_YEARS set YEAR_CODE = YEAR_CODE"}));
    // "ServerTime" is run with both parameters null.
    expectShape(WireCalls::ExecuteProcedure, dispatch(WireCalls::ExecuteProcedure.nameText(),
                                                      {"ServerTime", Variant(), Variant()}));
    expectShape(WireCalls::ReleaseProvider,
                dispatch(WireCalls::ReleaseProvider.nameText(), {provider}));
    expectShape(WireCalls::RequestRecords, dispatch(WireCalls::RequestRecords.nameText(),
                                                    {"", "select * from JOV_YEARS", "dbJOV",
                                                     Variant(), context("#"), Variant(), -1}));
}

} // namespace
