#pragma once

// The demo's log-ins on zrmbsrv over a fresh demo database of the test's engine, with a few rows
// of their own to decide and lock, and the ways a client reaches the server: its own SQL, a
// provider's apply (as a screen makes it, or crafted), and the program's data module logged in
// as the user.

#include "ClientCalls.h"
#include "DataModuleStack.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestRequestContext.h"
#include "ZrmbsrvOverEngine.h"
#include "ZrmbsrvProcess.h"
#include "datamodule/JOV_DataModule_Unit.h"
#include "db/DemoLogins.h"
#include "framework/server/SocketConnection.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TParams.h"

#include <gtest/gtest.h>

class ZrmbsrvRights : public ZrmbsrvOverEngine {
protected:
    using Engine = ServerTestDatabase::Engine;
    static inline const QString kJov = QStringLiteral("JOV");
    // Demo employees: Mary Murphy (Head Office, approves it and everything below), Sean Kelly and
    // Siobhan Walsh (Finance, she approves it), Brian McCarthy (Operations).
    static constexpr int kMurphy = 1;
    static constexpr int kKelly = 2;
    static constexpr int kWalsh = 5;
    static constexpr int kMcCarthy = 9;

    void SetUp() override {
        ZrmbsrvOverEngine::SetUp();
        if (IsSkipped())
            return;
        {
            DbConnection connection(db->location());
            DemoLogins::registerAll(connection, ServerLogon::AdminUser, ServerLogon::AdminPassword);
        }
        // Requests awaiting approval of three employees, one decided request of Sean Kelly's.
        db->exec("insert into JOV_TRANSACT (TRANS_HID, EMP_HID, TRANS_CODE, START_DATE, END_DATE,"
                 " DURATION, TAKEN, COMMENTS) values"
                 " (901, ?, 1, '2027-01-04 00:00:00.000', '2027-01-04 00:00:00.000', 1, 'A', 'k'),"
                 " (902, ?, 1, '2027-01-05 00:00:00.000', '2027-01-05 00:00:00.000', 1, 'A', 'w'),"
                 " (903, ?, 2, '2027-01-06 00:00:00.000', '2027-01-06 00:00:00.000', 1, 'A', 'm'),"
                 " (904, ?, 1, '2027-01-07 00:00:00.000', '2027-01-07 00:00:00.000', 1, 'U', 'k'),"
                 " (905, ?, 3, '2027-01-08 00:00:00.000', '2027-01-08 00:00:00.000', 1, 'Y', 's')",
                 {kKelly, kWalsh, kMcCarthy, kKelly, kMurphy});
        // A submitted week of Sean Kelly's with its line.
        db->exec("insert into JOV_TIMESHEETS (TIMESHEETID, EMP_HID, WEEK_NUM, START_DATE,"
                 " END_DATE, STATUS) values (901, ?, 2, '2027-01-11 00:00:00.000',"
                 " '2027-01-17 00:00:00.000', 'S')",
                 {kKelly});
        db->exec("insert into JOV_SCHEDULE_ACTUAL (ACTUAL_ID, EMP_HID, PLANDATE) values"
                 " (901, ?, '2027-01-12 00:00:00.000')",
                 {kKelly});
    }

    std::unique_ptr<SocketConnection> session(const QString& user) {
        if (user == ServerLogon::AdminUser)
            return loggedOn();
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c, user, ServerLogon::AdminPassword, kJov);
        return c;
    }

    // The program's data module logged in as the user over TCP, as his desktop has it; the one
    // before is logged out (the data module is the program's one).
    TDM& desktop(const QString& user) {
        m_desktop.close();
        m_desktop.openWithoutDatabase(TDateTime::encodeDate(2026, 12, 16) + 0.5);
        return m_desktop.logIn(server->connection(), user, ServerLogon::AdminPassword);
    }
    void TearDown() override { m_desktop.close(); }

    static QString refusal(const std::function<void()>& run) { return ClientCalls::refusal(run); }
    static TDataPacket fetch(IAppServerCalls& c, const QString& sql) {
        return ClientCalls::fetch(c, sql);
    }
    static QStringList statementRefusals(IAppServerCalls& c, const QString& sql) {
        return ClientCalls::refusals(c, sql);
    }
    static QString applyRefusal(IAppServerCalls& c, const QString& sql, const QString& keyFields,
                                const QString& field, const QString& value) {
        return ClientCalls::applyRefusal(c, sql, keyFields, field, value);
    }

    // A crafted apply: a delta the client makes up, for a row it may not even read, found by its
    // key alone: a modified row (the fields as they will be), an inserted one (the key and the
    // fields) or a deleted one; through a provider for the table, or for a server relation. Its
    // refusal, empty when it was written.
    struct Crafted {
        const char* table = nullptr;
        const char* key = nullptr;
        int keyValue = 0;
        TUpdateKind kind = ukModify;
        QList<QPair<QString, Variant>> fields;
        const char* relation = nullptr;
    };
    QString craftedApply(IAppServerCalls& c, const Crafted& crafted) {
        const QString key = QString::fromLatin1(crafted.key);
        TFieldDefs defs = {{key, ftInteger, 0, false, false}};
        VariantList keyRow = {Variant(crafted.keyValue)};
        VariantList changed = {crafted.kind == ukModify ? Variant::unassigned()
                                                        : Variant(crafted.keyValue)};
        QStringList columns = {key};
        for (const auto& [name, value] : crafted.fields) {
            defs.append({name, typeOf(value), value.type() == Variant::Type::String ? 255 : 0,
                         false, false});
            keyRow.append(Variant::null());
            changed.append(value);
            columns << name;
        }
        TDataPacket delta(defs);
        if (crafted.kind == ukInsert) {
            delta.appendRow(changed, usInserted, 1);
        } else if (crafted.kind == ukDelete) {
            delta.appendRow(keyRow, usDeleted, 1);
        } else {
            delta.appendRow(keyRow, usUnmodified, 1);
            delta.appendRow(changed, usModified, 1);
        }
        Variant ownerData = requestContext(key);
        const Variant byKey(
            VariantList{QStringLiteral("[General]"), QStringLiteral("UseKeyFieldsOnUpdate=1")});
        const QString provider =
            crafted.relation ? c.RequestProvider(QString::fromLatin1(crafted.relation), {}, "dbJOV",
                                                 byKey, ownerData)
                             : c.RequestProvider("Rows",
                                                 QStringLiteral("select %1 from %2 where 1 = 0")
                                                     .arg(columns.join(QStringLiteral(", ")),
                                                          QString::fromLatin1(crafted.table)),
                                                 "dbJOV", byKey, ownerData);
        return refusal([&] {
            const ApplyResult result = c.applyUpdates(provider, delta, 0, ownerData);
            if (result.ErrorCount != 0)
                throw Exception(result.Errors.first().Message);
        });
    }
    QString craftedApply(IAppServerCalls& c, const QString& table, const QString& key, int keyValue,
                         const QString& field, const Variant& value) {
        const QByteArray tableName = table.toLatin1();
        const QByteArray keyName = key.toLatin1();
        return craftedApply(
            c, {tableName.constData(), keyName.constData(), keyValue, ukModify, {{field, value}}});
    }
    static TFieldType typeOf(const Variant& value) {
        switch (value.type()) {
        case Variant::Type::Integer:
            return ftInteger;
        case Variant::Type::Double:
            return ftFloat;
        case Variant::Type::DateTime:
            return ftDateTime;
        default:
            return ftString;
        }
    }

    int refusalAudits(const QString& user) const {
        return db
            ->value("select count(*) from JOV_AUDIT where AACTION = 'Refused' and lower(AUSER) ="
                    " lower(?) and ATYPE = 'S'",
                    {user})
            .toInt();
    }
    QStringList rowsOf(const QString& sql) const {
        QStringList rows;
        DbConnection own(db->location());
        for (const QVariantList& row : own.select(sql))
            rows << QVariant(row).toStringList().join(u'|');
        return rows;
    }

private:
    DataModuleStack m_desktop;
};
