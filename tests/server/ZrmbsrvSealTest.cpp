// zrmbsrv attacked through the statements a client may send: the password and token hashes stay
// out of reach, the statement kinds the server keeps to itself are refused, the security tables
// change only for administrators, and a statement that runs too long is cancelled.
#include "DbConnection.h"
#include "Exception.h"
#include "PasswordHasher.h"
#include "RequestContext.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "SocketConnection.h"
#include "TClientDataSet.h"
#include "TParams.h"
#include "TestRequestContext.h"
#include "ZrmbsrvProcess.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
        Variant ownerData = requestContext();
        const QString provider = c.RequestProvider({}, sql, "dbRazaVoda", Variant(), ownerData);
        const FetchResult result = c.getRecords(provider, -1, true, Variant(), ownerData);
        c.ReleaseProvider(provider);
        return result.Packet;
    }

    // The error text of a statement the server must refuse; empty when it ran.
    QString refusal(const std::function<void()>& run) {
        try {
            run();
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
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
    const QString users = "select UserID, Surname, FirstName, EncryptedPassword from SysSecUsers"
                          " where lower(UserID) = lower(:UserID)";
    const auto applyToUser = [&](IAppServerCalls& calls, const QString& user, const QString& field,
                                 const QString& value) {
        TClientDataSet ds;
        ds.setRemoteServer(&calls);
        Variant owner = requestContext();
        owner.setAt(RequestContext::KeyFields, QStringLiteral("UserID"));
        ds.setProviderName(
            calls.RequestProvider("zrSecsrv_AddUpdateUser", users, "dbRazaVoda", Variant(), owner));
        ds.Params().CreateParam(ftString, "UserID").setAsString(user);
        ds.Open();
        if (ds.RecordCount() != 1)
            return QStringLiteral("no row");
        ds.Edit();
        ds.FieldByName(field)->setAsString(value);
        ds.Post();
        return refusal([&] {
            if (ds.ApplyUpdates(0) != 0)
                throw Exception(QStringLiteral("the row was not written"));
        });
    };
    EXPECT_TRUE(applyToUser(*c, ServerLogon::AdminUser, "EncryptedPassword", "Clerk-Owns-You")
                    .contains("administrator"));
    EXPECT_TRUE(
        applyToUser(*c, ServerLogon::AdminUser, "Surname", "Pwned").contains("administrator"));
    EXPECT_TRUE(applyToUser(*c, kClerk, "UserID", "clerk2").contains("administrator"));
    EXPECT_TRUE(ServerLogon::checkCredentials(*clerk(), ServerLogon::AdminUser,
                                              ServerLogon::AdminPassword));

    // The clerk's own password change goes through, and the new password logs on.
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
    DbConnection own(db.location());
    own.execute("CREATE ROLE " + member + " LOGIN IN ROLE " + superuser);
    struct Case {
        QString login, message;
    };
    const QList<Case> cases = {{QString(), "clientuser"},
                               {superuser, "does not seal"},
                               {member, "act as the server's login"}};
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
}
