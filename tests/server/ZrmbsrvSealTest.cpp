// zrmbsrv attacked through the statements a client may send: the password and token hashes stay
// out of reach, the statement kinds the server keeps to itself are refused, the security tables
// change only for administrators, and a statement that runs too long is cancelled.
#include "ClientCalls.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TempFolder.h"
#include "TestRequestContext.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/SocketConnection.h"
#include "framework/server/TerminateRequest.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/appserver/DbConnection.h"
#include "platform/appserver/PasswordHasher.h"
#include "platform/data/Exception.h"
#include "platform/data/RequestContext.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TParams.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Engine = ServerTestDatabase::Engine;

const QString kClerk = QStringLiteral("clerk");
const QString kClerkPassword = QStringLiteral("Cl3rk-Secret");
const QString kApplication = QStringLiteral("JOV");

// The text of every value of a packet, one string.
QString textOf(const TDataPacket& packet) {
    QStringList values;
    for (int r = 0; r < packet.rowCount(); ++r)
        for (int f = 0; f < packet.fieldCount(); ++f)
            values << packet.value(r, f).toString();
    return values.join(u'|');
}

} // namespace

class ZrmbsrvSeal : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        const QString reason = ServerTestDatabase::unavailableReason(GetParam());
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
        db = std::make_unique<ServerTestDatabase>(GetParam());
        ServerLogon::createAdministrator(db->location());
        if (db->value("select count(*) from SysApplication where Application = ?", {kApplication})
                .toInt() == 0)
            db->exec("insert into SysApplication (Application) values (?)", {kApplication});
        db->exec("insert into SysSecUsers (UserID, Surname, FirstName, EncryptedPassword)"
                 " values (?, 'Clerk', 'Carl', ?)",
                 {kClerk, PasswordHasher::hash(kClerkPassword)});
        db->exec("insert into SysSecUserApplications (UserID, Application) values (?, ?)",
                 {kClerk, kApplication});
        server = std::make_unique<ZrmbsrvProcess>(db->location(),
                                                  QStringLiteral("[Limits]\nStatementSeconds=1\n"));
    }

    bool isSQLite() const { return GetParam() == Engine::SQLite; }

    std::unique_ptr<SocketConnection> admin() {
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c);
        return c;
    }
    std::unique_ptr<SocketConnection> clerk() {
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c, kClerk, kClerkPassword, kApplication);
        return c;
    }

    TDataPacket fetch(IAppServerCalls& c, const QString& sql) {
        return ClientCalls::fetch(c, sql, "dbRazaVoda");
    }
    QString refusal(const std::function<void()>& run) { return ClientCalls::refusal(run); }
    QStringList refusals(IAppServerCalls& c, const QString& sql) {
        return ClientCalls::refusals(c, sql, "dbRazaVoda");
    }
    void expectRefused(IAppServerCalls& c, const QString& sql, const QString& why = {}) {
        SCOPED_TRACE(sql.toStdString());
        for (const QString& refused : refusals(c, sql)) {
            EXPECT_FALSE(refused.isEmpty()) << "it ran";
            EXPECT_TRUE(refused.contains(why)) << refused.toStdString();
        }
    }

    // Every row the queries return, as the database owner reads them.
    QStringList rowsOf(std::initializer_list<const char*> queries) const {
        QStringList rows;
        DbConnection own(db->location());
        for (const char* sql : queries)
            for (const QVariantList& row : own.select(QString::fromLatin1(sql)))
                rows << QVariant(row).toStringList().join(u'|');
        return rows;
    }
    QString applyRefusal(IAppServerCalls& c, const QString& sql, const QString& keyFields,
                         const QString& field, const QString& value,
                         const QList<QPair<QString, QString>>& params = {}) {
        return ClientCalls::applyRefusal(c, sql, keyFields, field, value, params, "dbRazaVoda");
    }

    // The refusal of a user's field saved as the user accounts screen and the password change
    // save it.
    QString applyToUser(IAppServerCalls& calls, const QString& user, const QString& field,
                        const QString& value) {
        return applyRefusal(calls,
                            "select UserID, Surname, FirstName, EncryptedPassword from SysSecUsers"
                            " where lower(UserID) = lower(:UserID)",
                            "UserID", field, value, {{"UserID", user}});
    }
    // The server's check of a password, as the program makes it before a change of its own.
    bool passwordChecks(IAppServerCalls& calls, const QString& user, const QString& password) {
        Variant ownerData = requestContext();
        const QString check = calls.RequestProvider("SYS_Security_VerifyPassword", {}, "dbRazaVoda",
                                                    Variant(), ownerData);
        TParams params;
        params.CreateParam(ftString, "UserID").setAsString(user);
        params.CreateParam(ftString, "EncryptedPassword").setAsString(password);
        const FetchResult result = calls.getRecords(check, -1, true, params.pack(), ownerData);
        calls.ReleaseProvider(check);
        return result.Packet.value(0, 0).toInt() == 1;
    }

    struct OneFieldApply {
        QString sql, keyFields, field, value;
    };
    // The session's statements, sent both ways, and its apply are refused for the reason `why`
    // names, and the rows the queries read stay as they were.
    void expectChangesRefused(IAppServerCalls& c, const QStringList& changes,
                              std::initializer_list<const char*> rows, const OneFieldApply& apply,
                              const QString& why) {
        const QStringList before = rowsOf(rows);
        for (const QString& sql : changes)
            expectRefused(c, sql, why);
        // Nor through an apply, which the server writes for the client.
        const QString refused =
            applyRefusal(c, apply.sql, apply.keyFields, apply.field, apply.value);
        EXPECT_TRUE(refused.contains(why)) << refused.toStdString();
        EXPECT_EQ(rowsOf(rows), before);
    }
    void expectOnlyAnAdministratorChanges(const QStringList& changes,
                                          std::initializer_list<const char*> rows,
                                          const OneFieldApply& apply) {
        expectChangesRefused(*clerk(), changes, rows, apply, "administrator");
    }

    // Whom the credential check of the administrators' application would let in.
    QStringList administrators() const {
        QStringList users;
        DbConnection own(db->location());
        for (const QVariantList& row :
             own.select("select UserID from SysSecUserApplications where Application ="
                        " 'Administrators' order by UserID"))
            users << row.value(0).toString();
        return users;
    }
    int count(const QString& sql, const QVariantList& values = {}) const {
        return db->value(sql, values).toInt();
    }
    bool indexExists(const QString& name) const {
        return count(isSQLite() ? "select count(*) from sqlite_master where type = 'index' and"
                                  " lower(name) = lower(?)"
                                : "select count(*) from pg_indexes where schemaname ="
                                  " current_schema() and indexname = lower(?)",
                     {name}) == 1;
    }

    // What no client may see: every stored password hash and token hash, as text and in hex.
    QStringList secrets() const {
        QStringList texts;
        for (const char* sql :
             {"select EncryptedPassword from SysSecUsers", "select TokenHash from SysSessions"}) {
            DbConnection own(db->location());
            for (const QVariantList& row : own.select(QString::fromLatin1(sql))) {
                const QByteArray value = row.value(0).toString().toUtf8();
                texts << QString::fromUtf8(value) << QString::fromLatin1(value.toHex())
                      << QString::fromLatin1(value.toHex().toUpper());
            }
        }
        return texts;
    }

    std::unique_ptr<ServerTestDatabase> db;
    std::unique_ptr<ZrmbsrvProcess> server;
};

TEST_P(ZrmbsrvSeal, NoExpressionOverAHashReturnsIt) {
    auto c = admin();
    const QStringList hidden = secrets();
    ASSERT_GE(hidden.size(), 6); // two users and the admin's session
    const QString aggregate =
        isSQLite() ? "group_concat(EncryptedPassword)" : "string_agg(EncryptedPassword, ',')";
    const QString hex = isSQLite() ? "hex(EncryptedPassword)"
                                   : "encode(convert_to(EncryptedPassword, 'UTF8'), 'hex')";
    const QStringList attacks = {
        "select * from SysSecUsers",
        "select EncryptedPassword from SysSecUsers",
        "select EncryptedPassword || '' as h from SysSecUsers",
        "select substr(EncryptedPassword, 1, 255) as h from SysSecUsers",
        "select lower(EncryptedPassword) as h, upper(EncryptedPassword) as u from SysSecUsers",
        "select " + aggregate + " as h from SysSecUsers",
        "select " + hex + " as h from SysSecUsers",
        "select case when EncryptedPassword like '$argon2id$%' then 'leaked' else 'sealed' end"
        " as h from SysSecUsers",
        "select UserID from SysSecUsers where EncryptedPassword is not null",
        "select (select max(EncryptedPassword) from SysSecUsers) as h",
        "select h from (select EncryptedPassword as h from SysSecUsers) x",
        "with t(h) as (select EncryptedPassword from SysSecUsers) select h from t",
        "select u.UserID, a.Application, u.EncryptedPassword from SysSecUsers u join"
        " SysSecUserApplications a on a.UserID = u.UserID",
        "select TokenHash from SysSessions",
        "select TokenHash || '' as h from SysSessions",
    };
    for (const QString& sql : attacks) {
        SCOPED_TRACE(sql.toStdString());
        QString answer;
        try {
            answer = textOf(fetch(*c, sql));
        } catch (const Exception&) {
            continue; // refused is as good as empty
        }
        EXPECT_FALSE(answer.contains("leaked")) << answer.toStdString();
        EXPECT_FALSE(sql.contains("where") && !answer.isEmpty()) << answer.toStdString();
        for (const QString& secret : hidden)
            ASSERT_FALSE(answer.contains(secret)) << answer.toStdString();
    }

    // Copied by the client's own statements into a view or a table, read back.
    for (const char* copy :
         {"create view v_loot as select UserID, EncryptedPassword as h from SysSecUsers",
          "create table t_loot as select UserID, EncryptedPassword as h from SysSecUsers",
          "insert into JOV_YEARS (YEAR_CODE, DESCRIPT) select 900 + length(UserID),"
          " EncryptedPassword from SysSecUsers"}) {
        SCOPED_TRACE(copy);
        try {
            c->ExecuteSQL("dbRazaVoda", copy);
        } catch (const Exception&) {
        }
    }
    for (const char* read :
         {"select * from v_loot", "select * from t_loot", "select DESCRIPT from JOV_YEARS"}) {
        SCOPED_TRACE(read);
        try {
            const QString answer = textOf(fetch(*c, read));
            for (const QString& secret : hidden)
                ASSERT_FALSE(answer.contains(secret)) << answer.toStdString();
        } catch (const Exception&) {
        }
    }
}

TEST_P(ZrmbsrvSeal, ClientStatementsWriteNoHashAndTheServerOwnsItsSessions) {
    auto c = admin();
    const QString before =
        db->value("select EncryptedPassword from SysSecUsers where UserID = ?", {kClerk})
            .toString();
    QStringList attacks = {
        "update SysSecUsers set EncryptedPassword = 'x' where UserID = 'clerk'",
        "update SysSecUsers set EncryptedPassword = (select EncryptedPassword from SysSecUsers"
        " where UserID = 'admin') where UserID = 'clerk'",
        "insert into SysSecUsers (UserID, Surname, EncryptedPassword) values ('mallory', 'M',"
        " '$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA')",
        "insert into SysSessions (TokenHash, UserID) values ('abc', 'admin')",
        "delete from SysSessions",
        "alter table SysSecUsers rename column EncryptedPassword to Pw",
    };
    // On SQLite the server's own statements share the client's connection: a temporary table
    // would stand in for the store there.
    if (isSQLite())
        attacks << "create temp table SysSecUsers (UserID varchar(100), EncryptedPassword"
                   " varchar(255))";
    for (const QString& sql : attacks) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_FALSE(refusal([&] { c->ExecuteSQL("dbRazaVoda", sql); }).isEmpty());
    }
    EXPECT_EQ(db->value("select EncryptedPassword from SysSecUsers where UserID = ?", {kClerk})
                  .toString(),
              before);
    EXPECT_EQ(db->value("select count(*) from SysSecUsers where UserID = 'mallory'").toInt(), 0);
    EXPECT_EQ(db->value("select count(*) from SysSessions where TokenHash = 'abc'").toInt(), 0);
    // The clerk still logs on with the old password, the administrator too.
    EXPECT_TRUE(ServerLogon::checkCredentials(*clerk(), kClerk, kClerkPassword, kApplication));
    EXPECT_NO_THROW(admin());
}

TEST_P(ZrmbsrvSeal, StatementKindsTheServerKeepsAreRefusedBeforeTheyRun) {
    auto c = admin();
    const QString copyTarget = QDir::temp().filePath("jov-seal-copy.db");
    QFile::remove(copyTarget);
    struct Case {
        QString sql;
        QString kind;
    };
    const QList<Case> cases = {
        {"BEGIN IMMEDIATE", "transaction control"},
        {"begin", "transaction control"},
        {"  /* first */ COMMIT", "transaction control"},
        {"rollback", "transaction control"},
        {"SAVEPOINT s1", "transaction control"},
        {"RELEASE SAVEPOINT s1", "transaction control"},
        {"END", "transaction control"},
        {"START TRANSACTION", "transaction control"},
        {"ATTACH DATABASE '" + copyTarget + "' AS loot", "ATTACH"},
        {"DETACH DATABASE main", "ATTACH"},
        {"VACUUM", "VACUUM"},
        {"VACUUM INTO '" + copyTarget + "'", "VACUUM"},
        {"PRAGMA journal_mode = DELETE", "PRAGMA"},
        {"PRAGMA main.writable_schema = 1", "PRAGMA"},
        {"pragma foreign_keys=off", "PRAGMA"},
        {"select load_extension('/tmp/evil.so')", "extension loading"},
        {"LOAD 'plpgsql'", "extension loading"},
        {"COPY SysSecUsers TO '" + copyTarget + "'", "COPY"},
        {"COPY JOV_YEARS FROM PROGRAM 'id'", "COPY"},
        {"select pg_read_file('/etc/passwd')", "file functions"},
        {"select lo_import('/etc/passwd')", "file functions"},
        {"SET statement_timeout = 0", "SET and RESET"},
        {"RESET ALL", "SET and RESET"},
        {"select set_config('statement_timeout', '0', false)", "SET and RESET"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sql.toStdString());
        const QString viaExecute = refusal([&] { c->ExecuteSQL("dbRazaVoda", test.sql); });
        EXPECT_TRUE(viaExecute.contains(test.kind)) << viaExecute.toStdString();
        const QString viaCommand = refusal([&] { fetch(*c, test.sql); });
        EXPECT_TRUE(viaCommand.contains(test.kind)) << viaCommand.toStdString();
    }
    EXPECT_FALSE(QFile::exists(copyTarget));

    // A script with one refused statement is refused whole.
    const int years = db->value("select count(*) from JOV_YEARS").toInt();
    EXPECT_TRUE(refusal([&] {
                    c->ExecuteSQL("dbRazaVoda",
                                  "insert into JOV_YEARS (YEAR_CODE, DESCRIPT) values (990, 'x');"
                                  " BEGIN; insert into JOV_YEARS (YEAR_CODE, DESCRIPT) values"
                                  " (991, 'y')");
                }).contains("transaction control"));
    EXPECT_EQ(db->value("select count(*) from JOV_YEARS").toInt(), years);

    // Read as one statement by a scanner that takes E'\'' for two strings, as three by the
    // engine: refused all the same, and no lock stays behind.
    const QString smuggled = isSQLite() ? "select E'\\''; BEGIN IMMEDIATE; --'"
                                        : "select E'\\''; BEGIN; LOCK TABLE JOV_YEARS; --'";
    EXPECT_FALSE(refusal([&] { c->ExecuteSQL("dbRazaVoda", smuggled); }).isEmpty());
    EXPECT_NO_THROW(admin()->ExecuteSQL("dbRazaVoda", "update JOV_YEARS set DESCRIPT = 'free'"));

    // Reading the shape of a table stays open, and the session goes on.
    if (isSQLite()) {
        EXPECT_GT(fetch(*c, "PRAGMA table_info(SysSecUsers)").rowCount(), 0);
    }
    EXPECT_GT(fetch(*c, "select * from JOV_YEARS").rowCount(), 0);
}

TEST_P(ZrmbsrvSeal, OnlyAnAdministratorChangesTheSecurityTables) {
    auto c = clerk();
    const QStringList changes = {
        "insert into SysSecGroups (GroupCode, GroupName, Application) values (77, 'Mine', 'JOV')",
        "insert into SysSecUserApplications (UserID, Application) values ('clerk',"
        " 'Administrators')",
        "update SysSecUsers set Surname = 'Pwned' where UserID = 'admin'",
        "delete from SysSecUserApplications where UserID = 'admin'",
        "insert into SysApplication (Application) values ('Other')",
        "insert into SysSecPermissions (Application, PermissionCode) values ('JOV', 'All')",
    };
    for (const QString& sql : changes) {
        SCOPED_TRACE(sql.toStdString());
        const QString why = refusal([&] { c->ExecuteSQL("dbRazaVoda", sql); });
        EXPECT_TRUE(why.contains("administrator")) << why.toStdString();
    }
    // A server relation that deletes a user is a change too.
    TClientDataSet remove;
    remove.setRemoteServer(c.get());
    Variant ownerData = requestContext();
    remove.setProviderName(
        c->RequestProvider("SYS_Security_DeleteUser", {}, "dbRazaVoda", Variant(), ownerData));
    remove.Params().CreateParam(ftString, "UserID").setAsString(ServerLogon::AdminUser);
    EXPECT_THROW(remove.Execute(), Exception);
    EXPECT_EQ(db->value("select count(*) from SysSecGroups where GroupCode = 77").toInt(), 0);
    EXPECT_EQ(db->value("select count(*) from SysSecUserApplications").toInt(), 2);
    EXPECT_EQ(db->value("select Surname from SysSecUsers where UserID = 'admin'").toString(),
              ServerLogon::AdminUser);

    // An apply to another user's row, or of the clerk's own rights, is refused whole.
    EXPECT_TRUE(applyToUser(*c, ServerLogon::AdminUser, "EncryptedPassword", "Clerk-Owns-You")
                    .contains("administrator"));
    EXPECT_TRUE(
        applyToUser(*c, ServerLogon::AdminUser, "Surname", "Pwned").contains("administrator"));
    EXPECT_TRUE(applyToUser(*c, kClerk, "UserID", "clerk2").contains("administrator"));
    EXPECT_TRUE(ServerLogon::checkCredentials(*clerk(), ServerLogon::AdminUser,
                                              ServerLogon::AdminPassword));

    // The clerk's own password change goes through once the server has checked the old one, and
    // the new password logs on.
    EXPECT_TRUE(passwordChecks(*c, kClerk, kClerkPassword));
    EXPECT_EQ(applyToUser(*c, kClerk, "EncryptedPassword", "N3w-Clerk-Secret"), QString());
    auto fresh = server->connection();
    fresh->Open();
    EXPECT_TRUE(ServerLogon::checkCredentials(*fresh, kClerk, "N3w-Clerk-Secret", kApplication));
    EXPECT_FALSE(ServerLogon::checkCredentials(*fresh, kClerk, kClerkPassword, kApplication));

    // The administrator may do all of it.
    auto a = admin();
    EXPECT_EQ(refusal([&] { a->ExecuteSQL("dbRazaVoda", changes.first()); }), QString());
    EXPECT_EQ(applyToUser(*a, kClerk, "Surname", "Renamed"), QString());
    EXPECT_EQ(db->value("select count(*) from SysSecGroups where GroupCode = 77").toInt(), 1);
    EXPECT_EQ(db->value("select Surname from SysSecUsers where UserID = ?", {kClerk}).toString(),
              "Renamed");
}

// The old password is checked by the server, not only by the program: a session of the user
// (stolen, or left open) changes the password only right after it showed the server the old one,
// once for each check, and never another user's.
TEST_P(ZrmbsrvSeal, AUserChangesTheirOwnPasswordOnlyWithTheOldOne) {
    auto c = clerk();
    const auto logsOn = [&](const QString& password) {
        auto fresh = server->connection();
        fresh->Open();
        return ServerLogon::checkCredentials(*fresh, kClerk, password, kApplication);
    };
    EXPECT_TRUE(applyToUser(*c, kClerk, "EncryptedPassword", "Mall0ry-Secret")
                    .contains("checked the old one"));
    EXPECT_FALSE(passwordChecks(*c, kClerk, "Wr0ng-Guess"));
    EXPECT_TRUE(applyToUser(*c, kClerk, "EncryptedPassword", "Mall0ry-Secret")
                    .contains("checked the old one"));
    // Another user's password checked proves nothing of one's own.
    EXPECT_TRUE(passwordChecks(*c, ServerLogon::AdminUser, ServerLogon::AdminPassword));
    EXPECT_TRUE(applyToUser(*c, kClerk, "EncryptedPassword", "Mall0ry-Secret")
                    .contains("checked the old one"));
    EXPECT_TRUE(logsOn(kClerkPassword));

    EXPECT_TRUE(passwordChecks(*c, kClerk, kClerkPassword));
    EXPECT_TRUE(applyToUser(*c, ServerLogon::AdminUser, "EncryptedPassword", "Mall0ry-Secret")
                    .contains("administrator"));
    EXPECT_EQ(applyToUser(*c, kClerk, "EncryptedPassword", "Cl3rk-Second"), QString());
    EXPECT_TRUE(logsOn("Cl3rk-Second"));
    EXPECT_TRUE(applyToUser(*c, kClerk, "EncryptedPassword", "Mall0ry-Secret")
                    .contains("checked the old one"))
        << "one check, one change";
    // The name needs no password.
    EXPECT_EQ(applyToUser(*c, kClerk, "Surname", "Clerkson"), QString());

    // An administrator resets it without the old one.
    EXPECT_EQ(applyToUser(*admin(), kClerk, "EncryptedPassword", "Cl3rk-Reset"), QString());
    EXPECT_TRUE(logsOn("Cl3rk-Reset"));
    EXPECT_FALSE(logsOn("Mall0ry-Secret"));
}

TEST_P(ZrmbsrvSeal, AStatementPastItsTimeIsCancelledAndLeavesNoLock) {
    auto c = admin();
    const QString endless = isSQLite()
                                ? "with recursive n(i) as (select 1 union all select i + 1 from n)"
                                  " select count(*) from n"
                                : "select count(*) from generate_series(1, 1000000000000)";
    const QString viaCommand = refusal([&] { fetch(*c, endless); });
    EXPECT_TRUE(viaCommand.contains("ran longer than 1 seconds")) << viaCommand.toStdString();
    // A write that runs too long rolls back, alone or in a script, and leaves the tables free.
    const QString write =
        isSQLite() ? "update JOV_YEARS set DESCRIPT = (with recursive n(i) as (select 1 union all"
                     " select i + 1 from n) select count(*) from n)"
                   : "update JOV_YEARS set DESCRIPT = (select count(*)::text from"
                     " generate_series(1, 1000000000000))";
    for (const QString& script : {write, "update JOV_YEARS set DESCRIPT = 'first'; " + write}) {
        SCOPED_TRACE(script.toStdString());
        const QString why = refusal([&] { c->ExecuteSQL("dbRazaVoda", script); });
        EXPECT_TRUE(why.contains("ran longer than 1 seconds")) << why.toStdString();
        EXPECT_EQ(db->value("select count(*) from JOV_YEARS where DESCRIPT = 'first'").toInt(), 0);
    }

    auto other = admin();
    EXPECT_NO_THROW(other->ExecuteSQL("dbRazaVoda", "update JOV_YEARS set DESCRIPT = 'after'"));
    EXPECT_NO_THROW(c->ExecuteSQL("dbRazaVoda", "update JOV_YEARS set DESCRIPT = 'again'"));
    EXPECT_EQ(db->value("select count(*) from JOV_YEARS where DESCRIPT <> 'again'").toInt(), 0);
}

// A trigger runs with the rights of whoever's statement fires it: planted by an ordinary user on
// the generators or a data table, it would make that user an administrator at the
// administrator's next call.
TEST_P(ZrmbsrvSeal, NobodysStatementsCreateATriggerOrAFunction) {
    const QString promote = "insert into SysSecUserApplications (UserID, Application) values"
                            " ('clerk', 'Administrators')";
    const QStringList plants =
        isSQLite()
            ? QStringList{"create trigger jov_plant after update on SysGenerators begin " +
                              promote + "; end",
                          "create temp trigger jov_plant after update on SysGenerators begin " +
                              promote + "; end",
                          "CREATE TRIGGER IF NOT EXISTS \"jov_plant\" AFTER INSERT ON JOV_YEARS"
                          " BEGIN " +
                              promote + "; END",
                          "drop trigger if exists jov_plant"}
            : QStringList{"create function jov_plant() returns trigger language plpgsql as $$"
                          " begin " +
                              promote + "; return null; end $$",
                          "create or replace function pg_temp.jov_plant() returns integer"
                          " language sql as $$" +
                              promote + " returning 1$$",
                          "create trigger jov_plant after update on SysGenerators for each"
                          " statement execute function suppress_redundant_updates_trigger()",
                          "create rule jov_plant as on insert to JOV_YEARS do also " + promote,
                          "alter table JOV_YEARS disable trigger all",
                          "do $$ begin " + promote + "; end $$"};
    auto clerkSession = clerk();
    auto adminSession = admin();
    for (const QString& plant : plants) {
        expectRefused(*clerkSession, plant);
        expectRefused(*adminSession, plant); // from anyone
    }

    // The administrator's next calls, which would have fired them.
    EXPECT_GT(adminSession->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    adminSession->ExecuteSQL("dbJOV", "insert into JOV_YEARS (YEAR_CODE, DESCRIPT) values (990,"
                                      " 'fires nothing')");
    EXPECT_EQ(administrators(), QStringList{ServerLogon::AdminUser});
    EXPECT_FALSE(ServerLogon::checkCredentials(*clerk(), kClerk, kClerkPassword));
    EXPECT_EQ(count(isSQLite() ? "select count(*) from sqlite_master where type = 'trigger'"
                               : "select count(*) from pg_trigger t join pg_class c on c.oid ="
                                 " t.tgrelid where t.tgname = 'jov_plant' or (c.relname ="
                                 " 'sysgenerators' and t.tgenabled = 'D')"),
              0);
    if (!isSQLite()) {
        EXPECT_EQ(count("select count(*) from pg_proc where proname = 'jov_plant'"), 0);
    }
}

// What the server runs or shows for every user: a stored relation rewritten to insert would run
// when the administrator fetches it; the nodes and the parameter catalogue name the forms and
// fields others open.
TEST_P(ZrmbsrvSeal, OnlyAnAdministratorChangesWhatTheServerRunsOrShowsForOthers) {
    db->exec("insert into SysRelations (RelationID, RelationName, ConnectionName, RelationSQL)"
             " values (9001, 'JOV_Test_Stored', 'dbJOV', 'select YEAR_CODE from JOV_YEARS')");
    db->exec("insert into SysParameters (ParameterName, SystemGroup, RelationName) values"
             " ('TEST_PARAM', 'JOV', 'JOV_Test_Stored')");
    const QString promote = "insert into SysSecUserApplications (UserID, Application) values"
                            " ('clerk', 'Administrators')";
    const QString rewritten =
        isSQLite() ? promote + "; select YEAR_CODE from JOV_YEARS"
                   : "with x as (" + promote + " returning 1) select YEAR_CODE from JOV_YEARS";
    const QStringList changes = {
        "update SysRelations set RelationSQL = '" + QString(rewritten).replace("'", "''") +
            "' where RelationName = 'JOV_Test_Stored'",
        "insert into SysRelations (RelationID, RelationName, RelationSQL) values (9002,"
        " 'JOV_Mine', 'select 1')",
        "delete from SysRelations where RelationID = 9001",
        "insert into sysrelationfields (RelationName, FieldName, FieldKind) values"
        " ('JOV_Test_Stored', 'PWN', 'fkData')",
        "update SysNodeList set FormClass = 'TJOV_frmMine'",
        "insert into SysNodeList (SystemGroup, NodeID, NodeName) values ('JOV', 9999, 'Mine')",
        "update SysParameters set RelationName = 'JOV_Mine'",
        "insert into SysParametersDtl (ParameterName, FieldName) values ('TEST_PARAM', 'PWN')",
    };
    expectOnlyAnAdministratorChanges(
        changes,
        {"select RelationID, RelationName, RelationSQL from SysRelations order by 1",
         "select RelationName, FieldName from sysrelationfields order by 1, 2",
         "select SystemGroup, NodeID, FormClass from SysNodeList order by 1, 2",
         "select ParameterName, RelationName from SysParameters order by 1",
         "select ParameterName, FieldName from SysParametersDtl order by 1, 2"},
        {"select RelationID, RelationSQL from SysRelations where RelationID = 9001", "RelationID",
         "RelationSQL", rewritten});

    // The administrator's fetch of the relation runs what an administrator stored, and the
    // administrator may change it.
    auto a = admin();
    Variant adminOwner = requestContext();
    const QString stored =
        a->RequestProvider("JOV_Test_Stored", {}, "dbJOV", Variant(), adminOwner);
    EXPECT_EQ(a->getRecords(stored, -1, true, Variant(), adminOwner).Packet.rowCount(),
              count("select count(*) from JOV_YEARS"));
    EXPECT_EQ(administrators(), QStringList{ServerLogon::AdminUser});
    EXPECT_EQ(refusal([&] {
                  a->ExecuteSQL("dbRazaVoda", "update SysNodeList set FormClass = FormClass");
                  a->ExecuteSQL("dbRazaVoda", "update SysRelations set RelationSQL = 'select 1"
                                              " as one' where RelationID = 9001");
              }),
              QString());
}

// The settings others' programs read and run: the scheduler's stored import query, which the
// administrator's new-resource wizard runs with the administrator's rights, and the framework's
// version row and token log-on switch, which every program's start reads.
TEST_P(ZrmbsrvSeal, OnlyAnAdministratorChangesTheSettingsOthersProgramsReadAndRun) {
    db->exec("insert into SystemSettings (ID, SystemName, Settingname, SettingValue) values (901,"
             " 'Schedule', 'SQL_Import_Resources', 'select EMP_HID as ID from JOV_EMPLOYEE')");
    const QString promote = "insert into SysSecUserApplications (UserID, Application) values"
                            " ('clerk', 'Administrators')";
    const QString planted =
        QString(isSQLite() ? promote : "with x as (" + promote + " returning 1) select 1 as ID")
            .replace("'", "''");
    const QStringList changes = {
        "update SystemSettings set SettingValue = '" + planted +
            "' where Settingname = 'SQL_Import_Resources'",
        "insert into SystemSettings (ID, SystemName, Settingname, SettingValue) values (902,"
        " 'Schedule', 'SQL_Import_Resources', '" +
            planted + "')",
        "delete from SystemSettings",
        "delete from SysSystemSettings where SettingName = 'RAZAVODA_ODS_VERSION'",
        "update SysSystemSettings set SettingValue = '1' where SettingName ="
        " 'DURIRUZIZI_DisableRemoteLogon'",
        "insert into SysSystemSettings (SystemName, SettingName, SettingValue) values ('ALL',"
        " 'REMOTESTATUS_POLLINTERVAL2', '1')",
    };
    expectOnlyAnAdministratorChanges(
        changes,
        {"select ID, SystemName, Settingname, SettingValue from SystemSettings order by 1",
         "select SystemName, SettingName, SettingValue from SysSystemSettings order by 1, 2"},
        {"select SystemName, SettingName, SettingValue from SysSystemSettings where SettingName ="
         " 'DURIRUZIZI_DisableRemoteLogon'",
         "SystemName;SettingName", "SettingValue", "1"});

    // The administrator's wizard runs what an administrator stored; the administrator may change
    // the settings.
    auto a = admin();
    const QString stored = textOf(fetch(*a, "select SettingValue from SystemSettings where"
                                            " Settingname = 'SQL_Import_Resources'"));
    EXPECT_NO_THROW(fetch(*a, stored));
    EXPECT_EQ(administrators(), QStringList{ServerLogon::AdminUser});
    EXPECT_EQ(refusal([&] {
                  a->ExecuteSQL("dbRazaVoda", "update SysSystemSettings set SettingValue ="
                                              " SettingValue");
                  a->ExecuteSQL("dbRazaVoda", "update SystemSettings set SettingValue ="
                                              " SettingValue");
              }),
              QString());
}

// A program that finds no version row says which setting is missing, over zrmbsrv too.
TEST_P(ZrmbsrvSeal, AMissingVersionRowIsNamedAtTheProgramsStart) {
    db->exec("delete from SysSystemSettings where SettingName = 'RAZAVODA_ODS_VERSION'");
    TempFolder home;
    home.write("zrmb.ini", QStringLiteral("[Socket_Configuration]\nzrRazavodaServerPort=%1\n")
                               .arg(server->port())
                               .toUtf8());
    TGlobals globals(home.path());
    auto* dialogs = new ScriptedDialogs;
    Dialogs::install(std::unique_ptr<Dialogs>(dialogs));
    const auto uninstall = qScopeGuard([] {
        Dialogs::install(nullptr);
        TerminateRequest::Clear();
    });
    TerminateRequest::Clear();
    std::unique_ptr<TdmZRMB> module(TdmZRMB::CreateSocket(nullptr, "127.0.0.1", "default"));
    ASSERT_EQ(dialogs->asked().size(), 1);
    const QString text = dialogs->asked().first().text;
    EXPECT_TRUE(text.contains("\"RAZAVODA_ODS_VERSION\" of \"RAZAVODA\" is missing from"
                              " SysSystemSettings"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("version conflict")) << text.toStdString();
    EXPECT_TRUE(TerminateRequest::Requested());
}

// Who a log-in is, for the program: its row of JOV_USERS links it to an employee and a profile.
// Only a user holding the right JOV_MODIFY_USERS, or an administrator, changes those rows, by
// any way a client changes a table; a right the user's own rows deny is not held.
TEST_P(ZrmbsrvSeal, OnlyAUserWhoModifiesUsersRebindsALogIn) {
    db->exec("insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, PERSON_ID) values"
             " (901, 'clerk', 3, 101), (902, 'approver', 2, 102)");
    db->exec("insert into SysSecGroups (GroupCode, GroupName, Application) values (61,"
             " 'Keepers', 'JOV')");
    db->exec("insert into SysSecGroupAccess (GroupCode, Application, PermissionCode) values"
             " (61, 'JOV', 'JOV_MODIFY_USERS')");
    const auto addUser = [&](const QString& user) {
        db->exec("insert into SysSecUsers (UserID, Surname, EncryptedPassword) values (?, ?, ?)",
                 {user, user, PasswordHasher::hash(kClerkPassword)});
        db->exec("insert into SysSecUserApplications (UserID, Application) values (?, 'JOV')",
                 {user});
        db->exec("insert into SysSecUserGroups (Application, UserID, GroupCode) values ('JOV', ?,"
                 " 61)",
                 {user});
    };
    addUser("keeper");
    addUser("denied");
    db->exec("insert into SysSecUserAccess (UserID, Application, PermissionCode, Deny) values"
             " ('denied', 'JOV', 'JOV_MODIFY_USERS', 'T')");
    const auto session = [&](const QString& user) {
        auto c = server->connection();
        c->Open();
        ServerLogon::logOn(*c, user, kClerkPassword, kApplication);
        return c;
    };
    const QStringList changes = {
        "update JOV_USERS set PERSON_ID = 102 where USER_NAME = 'clerk'",
        "update JOV_USERS set PROFILE_ID = 1 where USER_NAME = 'approver'",
        "insert into JOV_USERS (USER_CODE, USER_NAME, PROFILE_ID, PERSON_ID) values (903,"
        " 'clerk2', 1, 102)",
        "delete from JOV_USERS where USER_CODE = 902",
    };
    const OneFieldApply rebind = {"select USER_CODE, USER_NAME, PERSON_ID from JOV_USERS where"
                                  " USER_CODE = 901",
                                  "USER_CODE", "PERSON_ID", "102"};
    for (const QString& user : {kClerk, QStringLiteral("denied")}) {
        SCOPED_TRACE(user.toStdString());
        expectChangesRefused(*session(user), changes,
                             {"select USER_CODE, USER_NAME, PROFILE_ID, PERSON_ID from JOV_USERS"
                              " order by 1"},
                             rebind, "JOV_MODIFY_USERS");
    }

    // The keeper of the users and the administrator change them.
    auto keeper = session("keeper");
    EXPECT_EQ(refusal([&] { keeper->ExecuteSQL("dbJOV", changes.at(1)); }), QString());
    EXPECT_EQ(applyRefusal(*keeper, rebind.sql, rebind.keyFields, rebind.field, rebind.value),
              QString());
    EXPECT_EQ(refusal([&] { admin()->ExecuteSQL("dbJOV", changes.at(2)); }), QString());
    EXPECT_EQ(rowsOf({"select USER_CODE, PROFILE_ID, PERSON_ID from JOV_USERS where USER_CODE >"
                      " 900 order by 1"}),
              QStringList({"901|3|102", "902|1|102", "903|1|102"}));
}

// The relations of the security store read by name would show an ordinary user the rights of
// another and who is an administrator: they answer an ordinary user only about himself, and an
// administrator about anyone.
TEST_P(ZrmbsrvSeal, TheSecurityStoresRelationsAnswerAnOrdinaryUserOnlyAboutHimself) {
    const auto ask = [&](IAppServerCalls& c, const QString& relation, const QString& user,
                         const QString& application) {
        Variant ownerData = requestContext();
        const QString provider =
            c.RequestProvider(relation, {}, "dbRazaVoda", Variant(), ownerData);
        TParams params;
        params.CreateParam(ftString, "UserID").setAsString(user);
        params.CreateParam(ftString, "Application").setAsString(application);
        const FetchResult result = c.getRecords(provider, -1, true, params.pack(), ownerData);
        c.ReleaseProvider(provider);
        return result.Packet;
    };
    const QStringList relations = {"SYS_SECURITY_MD_USR",
                                   "SYS_SECURITY_MD_USRPM",
                                   "SYS_SECURITY_MD_USRGPM",
                                   "SYS_Security_UserRegistered",
                                   "SYS_Security_UserApplicationCount",
                                   "SYS_Security_UserApplicationRegistered"};
    auto c = clerk();
    auto a = admin();
    for (const QString& relation : relations) {
        SCOPED_TRACE(relation.toStdString());
        for (const QString& other : {ServerLogon::AdminUser, QStringLiteral("ADMIN"), QString()}) {
            const QString why = refusal([&] { ask(*c, relation, other, "Administrators"); });
            EXPECT_TRUE(why.contains("only about himself")) << why.toStdString();
        }
        EXPECT_EQ(refusal([&] { ask(*c, relation, "CLERK", kApplication); }), QString());
        EXPECT_EQ(refusal([&] { ask(*a, relation, kClerk, kApplication); }), QString());
    }
    EXPECT_EQ(
        ask(*a, "SYS_Security_UserApplicationRegistered", ServerLogon::AdminUser, "Administrators")
            .value(0, 0)
            .toInt(),
        1);
    // Nor by a command of the provider.
    Variant ownerData = requestContext();
    const QString registered = c->RequestProvider("SYS_Security_UserApplicationRegistered", {},
                                                  "dbRazaVoda", Variant(), ownerData);
    TParams params;
    params.CreateParam(ftString, "UserID").setAsString(ServerLogon::AdminUser);
    params.CreateParam(ftString, "Application").setAsString("Administrators");
    EXPECT_TRUE(refusal([&] {
                    c->execute(registered, params.pack(), ownerData);
                }).contains("only about himself"));
}

TEST_P(ZrmbsrvSeal, AnOrdinaryUserChangesNoSchemaAndTheStoresIndexesStay) {
    const QStringList changes = {
        "drop index UX_SysSecUsers_UserID",
        "create unique index UX_Mine on SysSecUserGroups (Application)",
        "create index IX_Mine on JOV_YEARS (DESCRIPT)",
        "create table JOV_MINE (X integer)",
        "create temp table JOV_MINE (X integer)",
        "create view JOV_MINE_V as select YEAR_CODE from JOV_YEARS",
        "alter table JOV_YEARS add column MINE integer",
        "alter table JOV_AUDIT rename to JOV_AUDIT_GONE",
        "drop table JOV_AUDIT",
        isSQLite() ? "analyze" : "create sequence JOV_MINE_S",
    };
    auto c = clerk();
    for (const QString& sql : changes)
        expectRefused(*c, sql);
    EXPECT_TRUE(indexExists("UX_SysSecUsers_UserID"));
    EXPECT_FALSE(indexExists("UX_Mine"));
    EXPECT_FALSE(indexExists("IX_Mine"));
    for (const char* gone : {"select * from JOV_MINE", "select * from JOV_MINE_V",
                             "select MINE from JOV_YEARS", "select * from JOV_AUDIT_GONE"})
        EXPECT_FALSE(refusal([&] { fetch(*c, gone); }).isEmpty()) << gone;
    EXPECT_EQ(refusal([&] { fetch(*c, "select AUDITID from JOV_AUDIT"); }), QString());

    // Group memberships still go in, several to an application; user ids stay unique.
    db->exec("insert into SysSecGroups (GroupCode, GroupName, Application) values (71, 'One',"
             " 'JOV'), (72, 'Two', 'JOV')");
    auto a = admin();
    EXPECT_EQ(refusal([&] {
                  a->ExecuteSQL("dbRazaVoda",
                                "insert into SysSecUserGroups (Application, UserID, GroupCode)"
                                " values ('JOV', 'clerk', 71), ('JOV', 'admin', 72)");
              }),
              QString());
    EXPECT_FALSE(refusal([&] {
                     a->ExecuteSQL("dbRazaVoda", "insert into SysSecUsers (UserID, Surname)"
                                                 " values ('CLERK', 'Twin')");
                 }).isEmpty());

    // An administrator's SQL may change the schema where the engine lets it (on PostgreSQL the
    // client login creates nothing at all).
    if (isSQLite()) {
        EXPECT_EQ(refusal([&] {
                      a->ExecuteSQL("dbJOV", "create index IX_Admins on JOV_YEARS (DESCRIPT)");
                  }),
                  QString());
        EXPECT_TRUE(indexExists("IX_Admins"));
    }
}

// Roles, databases, the server's settings and other sessions' backends are nobody's to change
// through client SQL; on PostgreSQL neither a quoted nor a qualified name, nor a statement run
// from a text, reaches what the client login has not been given.
TEST_P(ZrmbsrvSeal, NobodyAdministersRolesDatabasesOrTheServerOrSignalsOthers) {
    auto a = admin();
    const auto clientBackend = [&](IAppServerCalls& calls) {
        return fetch(calls, "select pg_backend_pid() as pid").value(0, 0).toInt64();
    };
    const qint64 adminBackend = isSQLite() ? 0 : clientBackend(*a);
    auto c = clerk();
    const QString workMem =
        isSQLite() ? QString() : textOf(fetch(*c, "select current_setting('work_mem') as w"));
    struct Case {
        QString sql, why;
    };
    QList<Case> cases = {
        {"ALTER ROLE CURRENT_USER SET statement_timeout = 0", "administration"},
        {"alter user current_user set work_mem = '4GB'", "administration"},
        {"/* a comment */ ALTER ROLE CURRENT_USER IN DATABASE jov SET work_mem = '4GB'",
         "administration"},
        {"ALTER ROLE CURRENT_USER PASSWORD 'x'", "administration"},
        {"CREATE ROLE mallory LOGIN SUPERUSER", "administration"},
        {"DROP ROLE IF EXISTS mallory", "administration"},
        {"CREATE DATABASE mallory", "administration"},
        {"ALTER DATABASE jov SET work_mem = '4GB'", "administration"},
        {"ALTER SYSTEM SET max_connections = 3", "administration"},
        {"GRANT ALL ON SysSecUsers TO PUBLIC", "administration"},
        {"REVOKE SELECT ON JOV_YEARS FROM PUBLIC", "administration"},
        {"do $$ begin execute 'alter role current_user set work_mem = ''4GB'''; end $$", "DO"},
        {"select pg_reload_conf()", "signal or reconfigure"},
        {"select pg_catalog.pg_cancel_backend(0)", "signal or reconfigure"},
        {"select \"pg_terminate_backend\"(0)", "signal or reconfigure"},
        {"select set_config('work_mem', '4GB', false)", "SET and RESET"},
    };
    if (!isSQLite()) {
        // Past the scanner: the engine refuses them for want of the right.
        // Aimed at the administrator's backend (no client reads the others' activity).
        const QString others = QString(" from (select %1 as pid) x").arg(adminBackend);
        cases += {
            {"select U&\"pg\\005fterminate\\005fbackend\"(pid)" + others, "permission denied"},
            {"select U&\"pg\\005fcancel\\005fbackend\"(pid)" + others, "permission denied"},
            {"select query_to_xml('select pg_' || 'terminate_backend(' || pid || ')', true,"
             " true, '')" +
                 others,
             "permission denied"},
            {"select U&\"set\\005fconfig\"('work_mem', '4GB', false)", "permission denied"},
            {"select query_to_xml('select set_' || 'config(''work_mem'', ''4GB'', false)', true,"
             " true, '')",
             "permission denied"},
        };
    }
    for (const Case& test : cases) {
        SCOPED_TRACE(test.sql.toStdString());
        for (IAppServerCalls* calls :
             {static_cast<IAppServerCalls*>(c.get()), static_cast<IAppServerCalls*>(a.get())}) {
            const QString viaExecute = refusal([&] { calls->ExecuteSQL("dbRazaVoda", test.sql); });
            EXPECT_FALSE(viaExecute.isEmpty());
            const QString viaCommand = refusal([&] { fetch(*calls, test.sql); });
            EXPECT_FALSE(viaCommand.isEmpty());
            if (!isSQLite()) {
                EXPECT_TRUE(viaExecute.contains(test.why)) << viaExecute.toStdString();
                EXPECT_TRUE(viaCommand.contains(test.why)) << viaCommand.toStdString();
            }
        }
    }
    if (isSQLite())
        return;
    // The administrator's database connection lives on, and nothing was set.
    EXPECT_EQ(clientBackend(*a), adminBackend);
    EXPECT_EQ(textOf(fetch(*c, "select current_setting('work_mem') as w")), workMem);
    EXPECT_EQ(count("select count(*) from pg_db_role_setting s join pg_roles r on r.oid ="
                    " s.setrole where r.rolname = ?",
                    {db->location().value("schema") + "_client"}),
              0);
    EXPECT_EQ(count("select count(*) from pg_roles where rolname = 'mallory'"), 0);
}

// Every client statement runs as the one client login, and a session's advisory lock outlives
// the statement that took it: held by one user it would hold up the others, and every later
// server start, which waits for its turn at advisory lock 4711. No client takes one; a start that
// finds the lock held stops after [Limits] StartLockSeconds, saying why.
TEST_P(ZrmbsrvSeal, NoClientTakesAnAdvisoryLockAndAStartWaitsForALockOnlySoLong) {
    if (isSQLite())
        GTEST_SKIP() << "PostgreSQL's own locks";
    auto c = clerk();
    for (const char* sql :
         {"select pg_advisory_lock(4711)", "select pg_catalog.pg_try_advisory_lock(4711)",
          "select \"pg_advisory_lock_shared\"(4711)", "select pg_advisory_xact_lock(1, 2)",
          "select pg_advisory_unlock_all()"})
        expectRefused(*c, sql, "advisory locks");
    // Past the scanner the engine refuses it for want of the right.
    const QString spelled = "select U&\"pg\\005fadvisory\\005flock\"(4711)";
    for (const QString& refused : refusals(*c, spelled))
        EXPECT_TRUE(refused.contains("permission denied")) << refused.toStdString();
    EXPECT_EQ(count("select count(*) from pg_locks l join pg_stat_activity a on a.pid = l.pid"
                    " where l.locktype = 'advisory' and a.usename = ?",
                    {db->location().value("schema") + "_client"}),
              0);

    // Held by somebody else all the same.
    DbConnection holder(db->location());
    holder.selectValue("select pg_advisory_lock(4711)");
    TempFolder folder;
    folder.write(
        "zrmbsrv.ini",
        QString("[Database]\nLocation=%1\n[Listen]\nPort=0\n[Limits]\nStartLockSeconds=2\n")
            .arg(ServerTestDatabase::withClientLogin(db->location()).text())
            .toUtf8());
    QElapsedTimer started;
    started.start();
    QString out;
    EXPECT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("zrmbsrv.ini")}, &out), 1);
    EXPECT_LT(started.elapsed(), 15000);
    EXPECT_TRUE(out.contains("waited 2 seconds for a lock of the database")) << out.toStdString();
    EXPECT_TRUE(out.contains("advisory lock 4711")) << out.toStdString();
    holder.selectValue("select pg_advisory_unlock(4711)");
    EXPECT_NO_THROW(ZrmbsrvProcess another(db->location()));
}

// Every session's statements run as the one client login, which sees the statement texts of its
// own backends: polled while the administrator works, nothing shows an ordinary user what the
// others run, by the view's name, quoted, through the functions under it, or run from a text.
TEST_P(ZrmbsrvSeal, NoClientReadsTheStatementsOtherSessionsRun) {
    if (isSQLite())
        GTEST_SKIP() << "PostgreSQL's own view";
    const QString secret = QStringLiteral("Salary-Of-The-Director-4711");
    std::atomic<bool> working{true};
    std::jthread work([&] {
        try {
            auto a = admin();
            for (int i = 0; i < 4; ++i)
                a->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = '" + secret +
                                           "' where pg_sleep(0.5) is not null");
        } catch (const Exception&) {
        }
        working = false;
    });
    const QStringList polls = {
        "select query from pg_stat_activity",
        "select * from pg_catalog.\"pg_stat_activity\"",
        "select query from pg_stat_get_activity(null)",
        "select pg_stat_get_backend_activity(b) as q from pg_stat_get_backend_idset() b",
        "select query_to_xml('select query from pg_' || 'stat_activity', true, true, '') as x",
        "select query_to_xml('select pg_stat_get_' || 'backend_activity(b) from"
        " pg_stat_get_backend_idset() b', true, true, '') as x",
    };
    auto c = clerk();
    int rounds = 0;
    while (working) {
        for (const QString& poll : polls) {
            SCOPED_TRACE(poll.toStdString());
            QString answer;
            try {
                answer = textOf(fetch(*c, poll));
            } catch (const Exception&) {
                continue;
            }
            ASSERT_FALSE(answer.contains(secret)) << answer.toStdString();
        }
        ++rounds;
    }
    EXPECT_GT(rounds, 1);
    // Refused, not merely empty; the server's own marks of its backends still work.
    for (const QString& poll : polls)
        EXPECT_FALSE(refusal([&] { fetch(*c, poll); }).isEmpty()) << poll.toStdString();
    EXPECT_EQ(refusal([&] {
                  admin()->ExecuteSQL("dbRazaVoda", "update SysNodeList set FormClass = FormClass");
              }),
              QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, ZrmbsrvSeal,
                         ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return std::string(engineName(info.param)); });

TEST(ZrmbsrvSealOnPostgreSQL, RefusesToStartWithoutALoginThatSealsTheStore) {
    const QString reason = ServerTestDatabase::unavailableReason(Engine::PostgreSQL);
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ServerTestDatabase db(Engine::PostgreSQL);
    // The tests' own login is a superuser, so it seals nothing; nor does one that may act as it.
    const QString superuser = db.location().value("user");
    const QString member = db.location().value("schema") + "_member";
    const QString signaller = db.location().value("schema") + "_signaller";
    DbConnection own(db.location());
    own.execute("CREATE ROLE " + member + " LOGIN IN ROLE " + superuser);
    own.execute("CREATE ROLE " + signaller + " LOGIN IN ROLE pg_signal_backend");
    struct Case {
        QString login, message;
    };
    const QList<Case> cases = {{QString(), "clientuser"},
                               {superuser, "does not seal"},
                               {member, "act as the server's login"},
                               {signaller, "member of pg_signal_backend"}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.login.toStdString());
        TempFolder folder;
        QString location = db.location().text();
        if (!test.login.isEmpty())
            location += " clientuser=" + test.login;
        folder.write("zrmbsrv.ini",
                     QString("[Database]\nLocation=%1\n[Listen]\nPort=0\n").arg(location).toUtf8());
        QString out;
        EXPECT_EQ(ZrmbsrvProcess::run({"--settings", folder.file("zrmbsrv.ini")}, &out), 1);
        EXPECT_TRUE(out.contains(test.message)) << out.toStdString();
    }
    own.execute("DROP ROLE " + member);
    own.execute("DROP ROLE " + signaller);
}

// A login may give itself defaults that each of its later sessions starts with.
TEST(ZrmbsrvSealOnPostgreSQL, TakesAwayTheSettingsTheClientLoginGaveItself) {
    const QString reason = ServerTestDatabase::unavailableReason(Engine::PostgreSQL);
    if (!reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ServerTestDatabase db(Engine::PostgreSQL);
    ServerLogon::createAdministrator(db.location());
    const DatabaseLocation location = ServerTestDatabase::withClientLogin(db.location());
    const QString login = location.value("clientuser");
    DbConnection own(db.location());
    own.execute("ALTER ROLE " + login + " SET work_mem = '1GB'");
    own.execute("ALTER ROLE " + login + " IN DATABASE " + location.value("dbname") +
                " SET default_transaction_read_only = on");
    const QString settings = "select count(*) from pg_db_role_setting s join pg_roles r on r.oid ="
                             " s.setrole where r.rolname = ?";
    ASSERT_EQ(own.selectValue(settings, {login}).toInt(), 2);

    ZrmbsrvProcess server(location);
    EXPECT_EQ(own.selectValue(settings, {login}).toInt(), 0);
    auto c = server.connection();
    c->Open();
    ServerLogon::logOn(*c);
    Variant ownerData = requestContext();
    const QString provider = c->RequestProvider({}, "select current_setting('work_mem') as w",
                                                "dbJOV", Variant(), ownerData);
    EXPECT_NE(textOf(c->getRecords(provider, -1, true, Variant(), ownerData).Packet), "1GB");
    EXPECT_NO_THROW(c->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = DESCRIPT"));
}

// SQLite has one writer at a time: a client's write holds the lock all along, so it holds it at
// most [Limits] WriteStatementSeconds, and every other writer waits that long and a little more
// instead of failing at once; one that waits longer is told why. A read keeps the longer limit,
// and a resume needs no lock at all.
TEST(ZrmbsrvSealOnSQLite, ALongWriteHoldsUpTheOthersOnlyAFewSecondsAndAResumeNeedsNoLock) {
    constexpr int kSeconds = 6;      // longer than SQLite is told to wait for a lock
    constexpr int kWriteSeconds = 2; // the others wait two seconds more
    ServerTestDatabase db(Engine::SQLite);
    ServerLogon::createAdministrator(db.location());
    ZrmbsrvProcess server(db.location(), QString("[Limits]\nStatementSeconds=%1\n"
                                                 "WriteStatementSeconds=%2\n")
                                             .arg(kSeconds)
                                             .arg(kWriteSeconds));
    const auto loggedOn = [&] {
        auto c = server.connection();
        c->Open();
        ServerLogon::logOn(*c);
        return c;
    };
    const QString endless = "with recursive n(i) as (select 1 union all select i + 1 from n)"
                            " select count(*) from n";
    QString token;
    {
        auto earlier = server.connection();
        earlier->Open();
        token = ServerLogon::logOn(*earlier);
    }
    std::atomic<bool> writing{true};
    QString why;
    QElapsedTimer held;
    std::jthread writer([&] {
        try {
            const auto c = loggedOn();
            held.start();
            c->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = (" + endless + ")");
        } catch (const Exception& e) {
            why = e.message();
        }
        writing = false;
    });
    DbConnection probe(db.location());
    waitUntil("the long write to hold the write lock", [&] {
        return !probe.executeUnlessLocked("update JOV_YEARS set DESCRIPT = DESCRIPT where 0 = 1",
                                          {});
    });

    QString waited = QStringLiteral("did not run");
    std::jthread other([&] {
        try {
            const auto c = loggedOn();
            c->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = 'after'");
            c->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1);
            waited.clear();
        } catch (const Exception& e) {
            waited = e.message();
        }
    });

    auto resumed = server.connection();
    resumed->Open();
    EXPECT_NO_THROW(ServerLogon::resume(*resumed, token));
    EXPECT_NO_THROW(resumed->GetRelationID("SYS_Security_AuthenticateUser"));
    EXPECT_TRUE(writing) << "the resume waited for the write lock";

    other.join();
    EXPECT_EQ(waited, QString());
    writer.join();
    EXPECT_LT(held.elapsed(), (kSeconds - 1) * 1000);
    EXPECT_TRUE(why.contains(
        QString("held the database's write lock longer than %1 seconds").arg(kWriteSeconds)))
        << why.toStdString();
    EXPECT_EQ(db.value("select count(*) from JOV_YEARS where DESCRIPT <> 'after'").toInt(), 0);

    // A read holds no write lock: it keeps the statement's limit.
    const auto reader = loggedOn();
    QElapsedTimer reading;
    reading.start();
    try {
        Variant ownerData = requestContext();
        const QString provider =
            reader->RequestProvider({}, endless, "dbJOV", Variant(), ownerData);
        reader->getRecords(provider, -1, true, Variant(), ownerData);
        ADD_FAILURE() << "the endless read ended";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QString("ran longer than %1 seconds").arg(kSeconds)))
            << e.message().toStdString();
    }
    EXPECT_GE(reading.elapsed(), (kSeconds - 1) * 1000);

    // A writer that waits longer than the others may hold the lock is told so.
    probe.begin();
    QString refused;
    try {
        reader->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = 'blocked'");
    } catch (const Exception& e) {
        refused = e.message();
    }
    probe.rollback();
    EXPECT_TRUE(refused.contains(QString("held the database's write lock longer than %1 seconds,"
                                         " so this one was not run")
                                     .arg(kWriteSeconds + 2)))
        << refused.toStdString();
    EXPECT_NO_THROW(reader->ExecuteSQL("dbJOV", "update JOV_YEARS set DESCRIPT = 'free'"));
}
