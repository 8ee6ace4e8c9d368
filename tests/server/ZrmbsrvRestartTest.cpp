#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestRequestContext.h"
#include "ZrmbsrvOverEngine.h"
#include "platform/appserver/DbConnection.h"
#include "platform/data/Exception.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

// zrmbsrv's open sessions while the PostgreSQL server under them stops and starts again. The
// cluster is the one JOV_TEST_PG names, so these tests run alone (RUN_SERIAL). An SQLite file has
// no server that could restart: there they are skipped.
namespace {

using Engine = ServerTestDatabase::Engine;

// The PostgreSQL cluster a database lives in, stopped and started as its owner would.
class PostgresCluster {
public:
    explicit PostgresCluster(const DatabaseLocation& database) {
        DbConnection admin(database);
        m_dataDir = admin.selectValue("select current_setting('data_directory')").toString();
        QFile opts(QDir(m_dataDir).filePath("postmaster.opts"));
        if (!opts.open(QIODevice::ReadOnly)) {
            m_unavailable = "the cluster's data folder cannot be read from here";
            return;
        }
        // The command line it was started with: the program, then its options.
        QStringList command = QProcess::splitCommand(QString::fromLocal8Bit(opts.readAll()));
        m_pgCtl = QFileInfo(command.takeFirst()).dir().filePath("pg_ctl");
        for (int i = 0; i < command.size(); ++i)
            if (command[i] == "-D")
                ++i;
            else
                m_options << command[i];
        if (!QFileInfo(m_pgCtl).isExecutable())
            m_unavailable = "pg_ctl is not beside the cluster's postgres";
    }

    const QString& unavailableReason() const { return m_unavailable; }
    void stop() { pgCtl({"stop", "-m", "fast"}); }
    void start() {
        pgCtl({"start", "-l", QDir(m_dataDir).filePath("restart.log"), "-o", m_options.join(' ')});
    }

private:
    void pgCtl(QStringList arguments) {
        arguments = QStringList{m_pgCtl, "-D", m_dataDir, "-w", "-t", "60"} + arguments;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // PostgreSQL runs as the owner of its data, never as root.
        if (::geteuid() == 0)
            process.start("runuser",
                          QStringList{"-u", QFileInfo(m_dataDir).owner(), "--"} + arguments);
        else
            process.start(arguments.takeFirst(), arguments);
        if (!process.waitForFinished(90000) || process.exitCode() != 0)
            throw Exception("pg_ctl " + arguments.join(' ') + ": " +
                            QString::fromLocal8Bit(process.readAll()));
    }

    QString m_dataDir;
    QString m_pgCtl;
    QStringList m_options;
    QString m_unavailable;
};

QString currentUser(SocketConnection& c) {
    TClientDataSet ds;
    ds.setRemoteServer(&c);
    Variant ownerData = requestContext();
    ds.setProviderName(
        c.RequestProvider({}, "select current_user as WHO", "dbJOV", Variant(), ownerData));
    ds.Open();
    return ds.FieldByName("WHO")->AsString();
}

QString failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.message().isEmpty() ? "an empty message" : e.message();
    }
    return "no error";
}

} // namespace

class ZrmbsrvRestart : public ZrmbsrvOverEngine {
protected:
    void SetUp() override {
        if (GetParam() == Engine::SQLite)
            GTEST_SKIP() << "an SQLite file has no server that restarts";
        ZrmbsrvOverEngine::SetUp();
        if (IsSkipped())
            return;
        cluster = std::make_unique<PostgresCluster>(db->location());
        if (!cluster->unavailableReason().isEmpty())
            GTEST_SKIP() << cluster->unavailableReason().toStdString();
    }
    QString settings() const override { return "[Limits]\nStatementSeconds=1\n"; }
    void TearDown() override {
        if (cluster && stopped)
            cluster->start();
    }

    std::unique_ptr<PostgresCluster> cluster;
    bool stopped = false;
};

TEST_P(ZrmbsrvRestart, AnOpenSessionSaysTheDatabaseIsAwayAndServesAgainWhenItIsBack) {
    const auto admin = loggedOn();
    const QString login = currentUser(*admin);
    EXPECT_NE(login, "jov");

    cluster->stop();
    stopped = true;
    const QString whileAway = failure([&] { admin->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1); });
    EXPECT_TRUE(whileAway.contains("database is not available")) << whileAway.toStdString();
    cluster->start();
    stopped = false;

    // The same session, on connections opened again as before: the client login, its time limit
    // and the administrator's right to the security tables.
    EXPECT_GT(admin->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    EXPECT_EQ(currentUser(*admin), login);
    const QString timedOut = failure([&] { admin->ExecuteSQL("dbJOV", "select pg_sleep(10)"); });
    EXPECT_TRUE(timedOut.contains("longer than 1 seconds")) << timedOut.toStdString();
    EXPECT_NO_THROW(
        admin->ExecuteSQL("dbJOV", "update SysSecUsers set Surname = Surname where 1 = 0"));
    // A restart the session did not see coming is no different.
    cluster->stop();
    cluster->start();
    EXPECT_NO_THROW(
        admin->ExecuteSQL("dbJOV", "update SysSecUsers set Surname = Surname where 1 = 0"));
    EXPECT_FALSE(server->log().contains("database not open")) << server->log().toStdString();
}

JOV_INSTANTIATE_ZRMBSRV_ENGINES(ZrmbsrvRestart);
