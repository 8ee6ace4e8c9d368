// The calls that do the work of several in one round trip, against the real zrmbsrv over TCP on
// both engines: a read once, reads together, deltas applied together and a generator moved on by
// many. Each answers as the calls it stands for would, and the server checks each part as it
// checks those.
#include "ClientCalls.h"
#include "CountingConnection.h"
#include "ServerLogon.h"
#include "TestRequestContext.h"
#include "ZrmbsrvOverEngine.h"
#include "db/DemoLogins.h"
#include "framework/server/zrmb_Interface.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TParams.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kJov = QStringLiteral("JOV");

// Demo employees: Sean Kelly (Finance) and Brian McCarthy (Operations).
constexpr int kKelly = 2;
constexpr int kMcCarthy = 9;

QString rowsOf(const TDataPacket& packet) {
    if (packet.fieldCount() == 0)
        return QStringLiteral("(no columns)");
    QStringList rows;
    for (int r = 0; r < packet.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < packet.fieldCount(); ++c)
            values << packet.value(r, c).toString();
        rows << values.join(u'|');
    }
    return rows.join(u'\n');
}

// A delta the client makes up: one row by its key, one column changed from `before`.
TDataPacket modifiedRow(const QString& key, int keyValue, const QString& field,
                        const Variant& before, const Variant& value) {
    TDataPacket delta({{key, ftInteger, 0, false, false}, {field, ftString, 50, false, false}});
    delta.appendRow({Variant(keyValue), before}, usUnmodified, 1);
    delta.appendRow({Variant::unassigned(), value}, usModified, 1);
    return delta;
}

TDataPacket insertedDepartment(int code) {
    TDataPacket delta(
        {{"DEPT_CODE", ftInteger, 0, false, false}, {"DEPT_DESC", ftString, 50, false, false}});
    delta.appendRow({Variant(code), Variant(QStringLiteral("Together"))}, usInserted, 1);
    return delta;
}

} // namespace

class ZrmbsrvBatchedCalls : public ZrmbsrvOverEngine {
protected:
    void SetUp() override {
        ZrmbsrvOverEngine::SetUp();
        if (IsSkipped())
            return;
        DbConnection connection(db->location());
        DemoLogins::registerAll(connection, ServerLogon::AdminUser, ServerLogon::AdminPassword);
    }

    std::unique_ptr<SocketConnection> session(const QString& user) {
        if (user == ServerLogon::AdminUser)
            return loggedOn();
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c, user, ServerLogon::AdminPassword, kJov);
        return c;
    }

    // The request for the table's rows on a provider of its own, with the key fields named.
    ApplyRequest request(IAppServerCalls& c, const QString& table, const QString& key,
                         const QStringList& columns, const TDataPacket& delta) {
        Variant ownerData = requestContext();
        ownerData.setAt(RequestContext::KeyFields, key);
        const QString provider = c.RequestProvider(
            "Rows", QStringLiteral("select %1 from %2 where 1 = 0").arg(columns.join(u','), table),
            "dbJOV", Variant(), ownerData);
        return {provider, delta, 0, ownerData};
    }

    int count(const QString& sql, const QVariantList& values = {}) const {
        return db->value(sql, values).toInt();
    }
    qint64 generator(const QString& name) const {
        return db->value("select GeneratorValue from SysGenerators where GeneratorName = ?", {name})
            .toLongLong();
    }
};

// What a read once answers is what its three calls answer, rows and refusals alike, in the
// reader's rights.
TEST_P(ZrmbsrvBatchedCalls, AReadOnceAnswersAsItsThreeCallsWould) {
    struct Case {
        const char* user;
        QString sql;
    };
    const QList<Case> cases = {
        {"admin", QStringLiteral("select YEAR_CODE, DESCRIPT from JOV_YEARS order by YEAR_CODE")},
        {"skelly", QStringLiteral("select TRANS_HID from JOV_TRANSACT where EMP_HID = %1 order by "
                                  "TRANS_HID")
                       .arg(kKelly)},
        {"skelly",
         QStringLiteral("select TRANS_HID from JOV_TRANSACT where EMP_HID = %1").arg(kMcCarthy)},
        {"skelly",
         QStringLiteral("select RATE from JOV_EMPLOYEE where EMP_HID = %1").arg(kMcCarthy)},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(test.user, test.sql).toStdString());
        auto c = session(QString::fromLatin1(test.user));
        QString threeCalls;
        const QString threeRefused =
            ClientCalls::refusal([&] { threeCalls = rowsOf(ClientCalls::fetch(*c, test.sql)); });
        QString once;
        const QString onceRefused = ClientCalls::refusal([&] {
            Variant ownerData = requestContext();
            once =
                rowsOf(c->RequestRecords({}, test.sql, "dbJOV", Variant(), ownerData, Variant(), -1)
                           .Packet);
        });
        EXPECT_EQ(onceRefused, threeRefused);
        EXPECT_EQ(once, threeCalls);
    }
    // The parameters travel with it.
    auto c = session(ServerLogon::AdminUser);
    TParams params;
    params.CreateParam(ftInteger, "CODE")
        .setAsInteger(count("select max(YEAR_CODE) from JOV_YEARS"));
    Variant ownerData = requestContext();
    const FetchResult year =
        c->RequestRecords({}, "select YEAR_CODE from JOV_YEARS where YEAR_CODE = :CODE", "dbJOV",
                          Variant(), ownerData, params.pack(), -1);
    EXPECT_EQ(year.Packet.rowCount(), 1);
}

// Reads once together through the connection module: each dataset holds what its read alone
// brings, in as few calls as the server's bounds on an answer let, and a refusal of any one raises
// as that read's own would.
TEST_P(ZrmbsrvBatchedCalls, ReadsTogetherBringWhatEachBringsAloneInFewCalls) {
    const int many = IAppServerCalls::MaxRowsTogether + 200;
    db->exec(QStringLiteral("insert into JOV_AUDIT (AUDITID, ADESC) with recursive n(i) as "
                            "(select 1 union all select i + 1 from n where i < %1) select 800000 "
                            "+ i, 'many' from n")
                 .arg(many));
    // Fifteen rows of 22 KB: four reads of them fill more than an answer of the server's.
    for (int i = 0; i < 15; ++i)
        db->exec("insert into JOV_AUDIT (AUDITID, ADESC, ANEW_VALUE) values (?, 'wide', ?)",
                 {900000 + i, QString(22'000, u'w')});
    const QString years = QStringLiteral("select YEAR_CODE, DESCRIPT from JOV_YEARS order by 1");
    const QString own =
        QStringLiteral("select TRANS_HID from JOV_TRANSACT where EMP_HID = %1 order by 1")
            .arg(kKelly);
    const QString manyRows =
        QStringLiteral("select AUDITID from JOV_AUDIT where ADESC = 'many' order by 1");
    const QString wideRows =
        QStringLiteral("select AUDITID, ANEW_VALUE from JOV_AUDIT where ADESC = 'wide' order by 1");
    const QString othersRate =
        QStringLiteral("select RATE from JOV_EMPLOYEE where EMP_HID = %1").arg(kMcCarthy);
    struct Case {
        const char* what;
        const char* user;
        QStringList reads;
        int calls;
        QString refused; // the read whose refusal the call raises
    };
    const QList<Case> cases = {
        {"one", "skelly", {own}, 1, {}},
        {"several", "skelly", {years, own, years}, 1, {}},
        {"one cut short, read again alone", "admin", {years, manyRows, own}, 2, {}},
        {"too wide for one answer: the rest asked again", "admin", QStringList(6, wideRows), 2, {}},
        {"more than one call carries",
         "admin",
         QStringList(IAppServerCalls::MaxReadsTogether + 1, years),
         2,
         {}},
        {"one refused", "skelly", {years, othersRate, own}, 1, othersRate},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QString user = QString::fromLatin1(test.user);
        auto counted = std::make_unique<CountingConnection>(server->connection());
        CountingConnection& calls = *counted;
        TdmZRMB module(nullptr, std::move(counted), QString());
        ServerLogon::logOn(*module.Connection(), user, ServerLogon::AdminPassword, kJov);
        std::vector<std::unique_ptr<TClientDataSet>> dataSets;
        QList<TdmZRMB::ReadOnceRequest> requests;
        for (const QString& sql : test.reads) {
            dataSets.push_back(std::make_unique<TClientDataSet>(nullptr, "cDS_Together"));
            dataSets.back()->setRemoteServer(module.Connection());
            requests.append({dataSets.back().get(), "#", "cDS_Together", sql, "dbJOV", {}, -1});
        }
        calls.reset();
        const QString refused = ClientCalls::refusal([&] { module.ReadTogether(requests); });
        EXPECT_EQ(calls.total(), test.calls);
        EXPECT_EQ(calls.calls().value("RequestRecords"), test.calls);
        auto alone = session(user);
        if (!test.refused.isEmpty()) {
            EXPECT_FALSE(refused.isEmpty());
            EXPECT_EQ(refused,
                      ClientCalls::refusal([&] { ClientCalls::fetch(*alone, test.refused); }));
            continue;
        }
        EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
        for (qsizetype i = 0; i < test.reads.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rowsOf(dataSets[size_t(i)]->Data()),
                      rowsOf(ClientCalls::fetch(*alone, test.reads[i])));
            EXPECT_GT(dataSets[size_t(i)]->RecordCount(), 0);
        }
    }
}

// Deltas applied together are written in one transaction: all of them, or, when the server
// refuses one of them in the writer's rights, none, with the refusal audited.
TEST_P(ZrmbsrvBatchedCalls, DeltasAppliedTogetherAreWrittenAllOrNoneInTheWritersRights) {
    auto c = session(ServerLogon::AdminUser);
    const int auditId = count("select max(AUDITID) from JOV_AUDIT");
    ASSERT_GT(auditId, 0);
    struct Case {
        const char* what;
        int department;
        bool touchTheAuditTrail; // which nobody may change
        bool written;
    };
    const Case cases[] = {
        {"a department and a surname", 901, false, true},
        {"a department and a changed audit row", 902, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        db->exec("update JOV_EMPLOYEE set SURNAME = 'Before' where EMP_HID = ?", {kKelly});
        const int refusals = count("select count(*) from JOV_AUDIT where AACTION = 'Refused'");
        QList<ApplyRequest> requests = {
            request(*c, "JOV_DEPTHEAD", "DEPT_CODE", {"DEPT_CODE", "DEPT_DESC"},
                    insertedDepartment(test.department)),
            test.touchTheAuditTrail
                ? request(*c, "JOV_AUDIT", "AUDITID", {"AUDITID", "ADESC"},
                          modifiedRow("AUDITID", auditId, "ADESC", Variant::null(),
                                      Variant("nothing happened")))
                : request(*c, "JOV_EMPLOYEE", "EMP_HID", {"EMP_HID", "SURNAME"},
                          modifiedRow("EMP_HID", kKelly, "SURNAME", Variant("Before"),
                                      Variant("Together")))};
        const QString refused = ClientCalls::refusal([&] {
            for (const ApplyResult& result : c->applyUpdatesTogether(requests))
                if (result.ErrorCount != 0)
                    throw Exception(result.Errors.first().Message);
        });
        EXPECT_EQ(refused.isEmpty(), test.written) << refused.toStdString();
        EXPECT_EQ(count("select count(*) from JOV_DEPTHEAD where DEPT_CODE = ?", {test.department}),
                  test.written ? 1 : 0);
        EXPECT_EQ(count("select count(*) from JOV_EMPLOYEE where EMP_HID = ? and SURNAME = "
                        "'Together'",
                        {kKelly}),
                  test.written ? 1 : 0);
        EXPECT_EQ(count("select count(*) from JOV_AUDIT where ADESC = 'nothing happened'"), 0);
        EXPECT_EQ(count("select count(*) from JOV_AUDIT where AACTION = 'Refused'"),
                  refusals + (test.written ? 0 : 1));
    }

    // What one call may carry is bounded, and a call beyond it is refused unwritten.
    QList<ApplyRequest> tooMany;
    for (int i = 0; i <= IProviderCalls::MaxTogether; ++i)
        tooMany.append(request(*c, "JOV_DEPTHEAD", "DEPT_CODE", {"DEPT_CODE", "DEPT_DESC"},
                               insertedDepartment(950 + i)));
    EXPECT_TRUE(ClientCalls::refusal([&] {
                    c->applyUpdatesTogether(tooMany);
                }).contains(QStringLiteral("At most %1").arg(IProviderCalls::MaxTogether)));
    EXPECT_EQ(count("select count(*) from JOV_DEPTHEAD where DEPT_CODE >= 950"), 0);
    EXPECT_TRUE(c->Connected());
}

// A generator moves on by as many keys as asked in one call, up to the server's bound; a call
// beyond it or backwards is refused and moves it not at all.
TEST_P(ZrmbsrvBatchedCalls, AGeneratorMovesOnByManyWithinTheBound) {
    auto c = session(ServerLogon::AdminUser);
    const QString name = QStringLiteral("JOV_AUDIT_G_NEW_REC");
    const struct {
        qint64 increment;
        bool taken;
    } cases[] = {{1, true},
                 {150, true},
                 {IAppServerCalls::MaxIncrement, true},
                 {qint64(IAppServerCalls::MaxIncrement) + 1, false},
                 {0, false},
                 {-5, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.increment);
        const qint64 before = generator(name);
        const QString refused = ClientCalls::refusal([&] {
            EXPECT_EQ(c->GenerateUniqueID(name, int(test.increment)).toInt64(),
                      before + test.increment);
        });
        EXPECT_EQ(refused.isEmpty(), test.taken) << refused.toStdString();
        EXPECT_EQ(generator(name), test.taken ? before + test.increment : before);
    }
}

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvBatchedCalls);
