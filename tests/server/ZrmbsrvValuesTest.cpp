#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestRequestContext.h"
#include "ZrmbsrvProcess.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <gtest/gtest.h>

namespace {

using Engine = ServerTestDatabase::Engine;

// A stored date the field type cannot hold: SQLite keeps any text, PostgreSQL an infinite one.
const char* badStoredDate(Engine engine) {
    return engine == Engine::SQLite ? "Tuesday last week" : "infinity";
}

class ZrmbsrvValues : public ::testing::TestWithParam<Engine> {};

// The fetch still gives every row, the cell null, and zrmbsrv's log names table and column but
// not the value; a bad value through an apply is its row's error, and nothing of it is written.
TEST_P(ZrmbsrvValues, BadValuesCostTheirCellOrTheirRowAndTheLogNamesTheColumnNotTheValue) {
    const QString reason = ServerTestDatabase::unavailableReason(GetParam());
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ServerTestDatabase db(GetParam());
    const QString stored = QString::fromLatin1(badStoredDate(GetParam()));
    db.exec("update JOV_TRANSACT set START_DATE = ? where TRANS_HID = 1", {stored});
    ServerLogon::createAdministrator(db.location());
    ZrmbsrvProcess server(db.location());
    auto c = server.connection();
    c->Open();
    ServerLogon::logOn(*c);

    Variant ownerData = requestContext("TRANS_HID");
    TClientDataSet ds;
    ds.setRemoteServer(c.get());
    ds.setProviderName(c->RequestProvider({}, "select * from JOV_TRANSACT order by TRANS_HID",
                                          "dbJOV", Variant(), ownerData));
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), db.value("select count(*) from JOV_TRANSACT").toInt());
    ASSERT_TRUE(ds.Locate("TRANS_HID", 1));
    EXPECT_TRUE(ds.FieldByName("START_DATE")->IsNull());
    ASSERT_TRUE(ds.Locate("TRANS_HID", 2));
    EXPECT_FALSE(ds.FieldByName("START_DATE")->IsNull());

    // The line is written before the rows are answered.
    const QStringList lines = server.log().split('\n').filter("START_DATE", Qt::CaseInsensitive);
    ASSERT_EQ(lines.size(), 1) << server.log().toStdString();
    EXPECT_TRUE(lines.first().contains("JOV_TRANSACT", Qt::CaseInsensitive))
        << lines.first().toStdString();

    // The row stays the client's to change: it is found again with the date it read as null.
    ASSERT_TRUE(ds.Locate("TRANS_HID", 1));
    ds.Edit();
    ds.FieldByName("COMMENTS")->setAsString("Changed");
    ds.Post();
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_EQ(db.value("select COMMENTS from JOV_TRANSACT where TRANS_HID = 1").toString(),
              "Changed");

    TDataPacket delta(TFieldDefs{TFieldDef{"TRANS_HID", ftVariant, 0, false, false},
                                 TFieldDef{"START_DATE", ftVariant, 0, false, false}});
    delta.appendRow({2, Variant()}, usUnmodified, 7);
    delta.appendRow({Variant(), "the 32nd of May"}, usModified, 7);
    const ApplyResult result = c->applyUpdates(ds.ProviderName(), delta, -1, ownerData);
    ASSERT_EQ(result.Errors.size(), 1);
    EXPECT_TRUE(result.Errors.first().Message.contains("START_DATE"))
        << result.Errors.first().Message.toStdString();
    EXPECT_FALSE(result.Errors.first().Message.contains("32nd"));
    EXPECT_EQ(db.value("select count(*) from JOV_TRANSACT where TRANS_HID = 2 and START_DATE is "
                       "null")
                  .toInt(),
              0);

    c->Close();
    EXPECT_FALSE(server.log().contains(stored)) << server.log().toStdString();
    EXPECT_FALSE(server.log().contains("32nd")) << server.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ZrmbsrvValues,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return std::string(engineName(info.param));
                         });

} // namespace
