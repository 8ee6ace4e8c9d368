/*
 * Tests zrmbsrv's TLS listener end to end: each test starts a server process on its own fresh
 * SQLite database with an administrator, then connects clients with chosen verification settings
 * and checks logon, refusal and the server's log. One set of test certificates is made for the
 * whole suite and shared by every test. The helpers build server settings from a certificate name
 * and client settings from a CA file and a pin. They also count the sessions the server greeted,
 * which the refusing cases expect to stay at zero. The last test checks SocketTlsSettings::read
 * alone, without a server.
 */
#include "RawClient.h"
#include "RecordingRelay.h"
#include "ServerLogon.h"
#include "ServerTestDatabase.h"
#include "TestCertificates.h"
#include "WaitUntil.h"
#include "ZrmbsrvProcess.h"
#include "framework/server/EAppServerConnectionError.h"
#include "framework/server/SocketTlsSettings.h"
#include "framework/server/zrmb_Interface.h"
#include "framework/settings/zrGlobals.h"
#include "platform/os/IniFile.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSslSocket>
#include <gtest/gtest.h>

class ZrmbsrvTls : public ::testing::Test {
protected:
    // Made once per suite rather than per test, so every test and every server it starts reads the
    // same certificate files.
    static void SetUpTestSuite() { certificates = new TestCertificates; }
    static void TearDownTestSuite() {
        delete certificates;
        certificates = nullptr;
    }

    void SetUp() override {
        // An assertion in SetUp ends the test before any database or server is made when Qt cannot
        // speak TLS at all.
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "Qt has no TLS backend here: run scripts/setup";
        db = std::make_unique<ServerTestDatabase>(ServerTestDatabase::Engine::SQLite);
        // The administrator exists before any server starts, so ServerLogon::logOn in every test
        // has an account to use.
        ServerLogon::createAdministrator(db->location());
    }
    // zrmbsrv serving TLS with the named certificate, or plain TCP for an empty name.
    std::unique_ptr<ZrmbsrvProcess> serve(const QString& certificate,
                                          const QString& extraSettings = {}) {
        // The settings are the certificate's listen settings followed by extraSettings, or only
        // extraSettings when the name is empty; serve("server", "[Listen]\nHandshakeSeconds=1\n")
        // therefore gives TLS with a one-second handshake limit.
        return std::make_unique<ZrmbsrvProcess>(
            db->location(),
            (certificate.isEmpty() ? QString() : certificates->listenSettings(certificate)) +
                extraSettings);
    }
    // TLS with verification only: the CA file, the pin, or both; an empty caFile leaves CAFile
    // empty, which the case "a CA the system does not know" relies on.
    static SocketTlsSettings verifiedBy(const QString& caFile, const QString& pin = {}) {
        SocketTlsSettings tls;
        tls.UseTLS = true;
        tls.CAFile = caFile;
        tls.PinnedCertificate = SocketTlsSettings::fingerprint(pin);
        return tls;
    }
    static SocketTlsSettings verifiedByTheCa() { return verifiedBy(certificates->file("ca.pem")); }
    // A client of the server that logs on and fetches, as the connection module would.
    static void expectLogOn(const ZrmbsrvProcess& server, const SocketTlsSettings& tls,
                            const QString& host = {}) {
        // Each call opens a fresh connection, so each log-on is its own session and adds one
        // greeting; an empty host is the by-address log-on.
        auto c = server.connection();
        c->setTls(tls);
        c->setHost(host);
        ASSERT_NO_THROW(c->Open());
        EXPECT_FALSE(ServerLogon::logOn(*c).isEmpty());
        // A positive ID shows that a request after logon was carried out, not only that the
        // handshake and logon passed.
        EXPECT_GT(c->GenerateUniqueID("JOV_YEARS_G_NEW_REC", 1).toInt64(), 0);
    }
    static int greetings(const ZrmbsrvProcess& server) {
        // Counts the greeting lines of the log; a session refused during the TLS handshake adds
        // none.
        return int(server.log().count(QStringLiteral(": greeted")));
    }

    // Inline, so the static member needs no definition outside the class.
    static inline TestCertificates* certificates = nullptr;
    std::unique_ptr<ServerTestDatabase> db;
};

TEST_F(ZrmbsrvTls, AClientThatTrustsTheCaLogsOnByAddressAndByHostName) {
    const auto server = serve(QStringLiteral("server"));
    expectLogOn(*server, verifiedByTheCa());
    expectLogOn(*server, verifiedByTheCa(), QStringLiteral("localhost"));
    // Two log-ons, two sessions: one greeting each.
    EXPECT_EQ(greetings(*server), 2);
}

TEST_F(ZrmbsrvTls, AKeyUnderAPassphraseOpensWithThePassphraseFromTheEnvironment) {
    // Set before the server process starts so it inherits the passphrase; the scope guard removes
    // it even when an assertion leaves early, so later tests start without it.
    qputenv("JOV_TLS_KEY_PASSPHRASE", TestCertificates::Passphrase.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("JOV_TLS_KEY_PASSPHRASE"); });
    // The settings are written here rather than through serve because the key is locked.key, not
    // the key that listenSettings pairs with the certificate.
    const auto server = std::make_unique<ZrmbsrvProcess>(
        db->location(),
        QStringLiteral("[Listen]\nCertificate=%1\nKey=%2\n")
            .arg(certificates->certificate("server"), certificates->file("locked.key")));
    expectLogOn(*server, verifiedByTheCa());
}

TEST_F(ZrmbsrvTls, TheServerIsVerifiedByItsCaOrPinAndOneThatFailsIsRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* what;
        const char* certificate;
        SocketTlsSettings tls;
        bool accepted;
    };
    const QString ca = certificates->file("ca.pem");
    // A case is accepted only when every check it sets holds: a pin alone, or the CA together with
    // a matching pin. A wrong pin, a CA certificate for another host, a self-signed certificate
    // checked against the CA, or no CA at all are each refused.
    const QList<Case> cases = {
        {"the pinned certificate", "pinned", verifiedBy({}, certificates->fingerprint("pinned")),
         true},
        {"the CA and a pin that both hold", "server",
         verifiedBy(ca, certificates->fingerprint("server")), true},
        {"another certificate than the pinned one", "pinned",
         verifiedBy({}, certificates->fingerprint("server")), false},
        {"the CA, but the pin does not hold", "server",
         verifiedBy(ca, certificates->fingerprint("pinned")), false},
        {"a certificate of the CA for another host", "elsewhere", verifiedBy(ca), false},
        {"a self-signed certificate against the CA", "pinned", verifiedBy(ca), false},
        {"a CA the system does not know", "server", verifiedBy({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A server per case, so the greeting count and open sessions belong to that case alone.
        const auto server = serve(QLatin1String(c.certificate));
        auto client = server->connection();
        client->setTls(c.tls);
        if (c.accepted) {
            ASSERT_NO_THROW(client->Open());
            EXPECT_FALSE(ServerLogon::logOn(*client).isEmpty());
            continue;
        }
        // Another exception type escapes this try and gtest fails the case; no exception at all is
        // reported as "connected".
        try {
            client->Open();
            ADD_FAILURE() << "connected";
        } catch (const EAppServerConnectionError& e) {
            EXPECT_TRUE(e.message().contains("failed TLS verification"))
                << e.message().toStdString();
        }
        EXPECT_FALSE(client->Connected());
        // Waits for the server to drop the session before reading its log, so the greeting count
        // is final.
        waitUntil("the refused connection to end", [&] { return server->openSessions() == 0; });
        // Zero greetings shows the server sent nothing: the client refused during the handshake.
        EXPECT_EQ(greetings(*server), 0) << server->log().toStdString();
    }
}

TEST_F(ZrmbsrvTls, AClientOfTheOtherKindFailsCleanlyAndTheServerGoesOnServing) {
    struct Case {
        const char* what;
        const char* serverCertificate;
        SocketTlsSettings wrongClient;
        SocketTlsSettings rightClient;
    };
    // The right client of each case is the other kind, and shows the server still serves after the
    // failed one.
    const QList<Case> cases = {
        {"a plain client of a TLS server", "server", SocketTlsSettings{}, verifiedByTheCa()},
        {"a TLS client of a plain server", "", verifiedByTheCa(), SocketTlsSettings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto server = serve(QLatin1String(c.serverCertificate));
        auto wrong = server->connection();
        wrong->setTls(c.wrongClient);
        // Either mismatch must end in EAppServerConnectionError, leave nothing connected and no
        // open session on the server.
        EXPECT_THROW(wrong->Open(), EAppServerConnectionError);
        EXPECT_FALSE(wrong->Connected());
        waitUntil("the failed connection to end", [&] { return server->openSessions() == 0; });
        EXPECT_EQ(greetings(*server), 0) << server->log().toStdString();
        expectLogOn(*server, c.rightClient);
        EXPECT_TRUE(server->running());
    }
}

TEST_F(ZrmbsrvTls, AConnectionThatDoesNotCompleteTheHandshakeIsClosed) {
    // HandshakeSeconds=1 keeps the silent case short; closedByServer waits well beyond that one
    // second.
    const auto server = serve(QStringLiteral("server"), "[Listen]\nHandshakeSeconds=1\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* logged;
    };
    const QList<Case> cases = {
        {"a silent client", {}, "closed without a TLS handshake within 1 s"},
        // It stays connected: only the server can end it. The TLS backend may close the
        // connection before the session tells why, so the log may say either.
        {"a client that sends a plain Hello and waits", RawClient::hello(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawClient client(server->port());
        if (!c.bytes.isEmpty())
            client.send(c.bytes);
        EXPECT_TRUE(client.closedByServer(10000));
        waitUntil("the session to end", [&] { return server->openSessions() == 0; });
        // The Hello case expects the empty string, which any log contains, so for it only the
        // close and the session's end are checked.
        EXPECT_TRUE(server->log().contains(c.logged)) << server->log().toStdString();
    }
    // Neither raw client reached a greeting, and afterwards a proper TLS client still logs on.
    EXPECT_EQ(greetings(*server), 0);
    expectLogOn(*server, verifiedByTheCa());
}

TEST_F(ZrmbsrvTls, ThePasswordCrossesTheWireOnlyInsideTls) {
    // The plain run is the control: it must show the password on the wire, proving that the relay
    // records what crosses it.
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "plain TCP");
        const auto server = serve(tls ? QStringLiteral("server") : QString());
        // The client is pointed at the relay's port, and the relay forwards to the server and
        // keeps what clients sent.
        RecordingRelay relay(server->port());
        ASSERT_NE(relay.port(), 0);
        auto c = server->connection();
        c->setPort(relay.port());
        c->setTls(tls ? verifiedByTheCa() : SocketTlsSettings{});
        c->Open();
        EXPECT_FALSE(ServerLogon::logOn(*c).isEmpty());
        c->Close();
        const QByteArray wire = relay.fromClients();
        // The plain run shows that the relay sees what crosses it.
        EXPECT_EQ(wire.contains(ServerLogon::AdminPassword.toUtf8()), !tls);
        // The request's name is a second mark of plain traffic besides the password.
        EXPECT_EQ(wire.contains("SYS_Security_AuthenticateUser"), !tls);
    }
}

TEST_F(ZrmbsrvTls, SettingsThatCannotServeTlsStopItNamingTheKey) {
    QString out;
    // --help must exit 0 and name every TLS setting and the passphrase variable.
    ASSERT_EQ(ZrmbsrvProcess::run({"--help"}, &out), 0);
    for (const char* key : {"Certificate=", "Key=", "HandshakeSeconds=", "JOV_TLS_KEY_PASSPHRASE"})
        EXPECT_TRUE(out.contains(key)) << key;

    TempFolder folder;
    folder.write("not-a-certificate.pem", "hello\n");
    const QString server = certificates->certificate("server");
    struct Case {
        QString settings;
        QString expected;
    };
    // Each case is one broken Listen section and a text that the error output must contain;
    // relative names resolve against the settings file's folder, so missing.pem is reported as
    // folder.file("missing.pem").
    const QList<Case> cases = {
        {"Certificate=" + server, "only Certificate is set"},
        {"Key=" + certificates->key("server"), "only Key is set"},
        // Relative to the settings file's folder.
        {"Certificate=missing.pem\nKey=missing.key",
         "Certificate cannot be read: " + folder.file("missing.pem")},
        {"Certificate=" + server + "\nKey=missing.key", "Key cannot be read"},
        {"Certificate=not-a-certificate.pem\nKey=" + certificates->key("server"),
         "Certificate holds no PEM certificate"},
        {"Certificate=" + server + "\nKey=" + certificates->file("locked.key"),
         "JOV_TLS_KEY_PASSPHRASE"},
        {"Certificate=" + server + "\nKey=" + certificates->key("server") + "\nHandshakeSeconds=0",
         "HandshakeSeconds"},
    };
    // A wrong passphrase is in every case's environment, so the locked key fails for its
    // passphrase while the other cases fail for their own reasons.
    QProcessEnvironment wrongPassphrase = QProcessEnvironment::systemEnvironment();
    wrongPassphrase.insert("JOV_TLS_KEY_PASSPHRASE", "not the passphrase");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.toStdString());
        // Rewritten for each case; Port=0 and a log file are fixed, and only the Listen lines of
        // the case vary.
        folder.write("bad.ini",
                     ("[Log]\nFile=zrmbsrv.log\n[Listen]\nPort=0\n" + c.settings + "\n").toUtf8());
        EXPECT_EQ(
            ZrmbsrvProcess::run({"--settings", folder.file("bad.ini")}, &out, wrongPassphrase), 1);
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
    }
}

TEST_F(ZrmbsrvTls, TheConnectionModuleTakesTlsAndTheServersVerificationFromZrmbIni) {
    const auto server = serve(QStringLiteral("server"));
    TempFolder home;
    ASSERT_TRUE(QFile::copy(certificates->file("ca.pem"), home.file("ca.pem")));
    // ca.pem is copied beside zrmb.ini, so CAFile=ca.pem, a relative name, is found in the home
    // folder.
    TGlobals globals(home.path());
    // Scripted dialogs replace real ones while the connection module runs, and the guard
    // uninstalls them however the test ends.
    Dialogs::install(std::make_unique<ScriptedDialogs>());
    const auto uninstall = qScopeGuard([] { Dialogs::install(nullptr); });
    struct Case {
        QString verification;
        bool accepted;
    };
    const QList<Case> cases = {
        {"CAFile=ca.pem", true},
        {"PinnedCertificate=" + certificates->fingerprint("server"), true},
        {"PinnedCertificate=" + certificates->fingerprint("pinned"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verification.toStdString());
        // Each case rewrites zrmb.ini with the server's port, UseTLS=1 and one verification line
        // before the module is created.
        home.write("zrmb.ini", QStringLiteral("[Socket_Configuration]\nzrRazavodaServerPort=%1\n"
                                              "UseTLS=1\n%2\n")
                                   .arg(server->port())
                                   .arg(c.verification)
                                   .toUtf8());
        if (!c.accepted) {
            // The pin of another certificate must make CreateSocket throw, not hand back a module.
            EXPECT_THROW(TdmZRMB::CreateSocket(nullptr, "127.0.0.1", "default"),
                         EAppServerConnectionError);
            continue;
        }
        std::unique_ptr<TdmZRMB> module(TdmZRMB::CreateSocket(nullptr, "127.0.0.1", "default"));
        QString version;
        // Reading a system setting through the module shows that a request over the TLS connection
        // is answered.
        module->ReadSystemSetting("RAZAVODA", "RAZAVODA_ODS_VERSION", version);
        EXPECT_FALSE(version.isEmpty());
    }
    // The two accepted cases give two greetings; the refused pin adds none.
    EXPECT_EQ(greetings(*server), 2);
}

TEST(SocketTlsSettings, ReadsZrmbIniAndRefusesAFingerprintThatIsNotOne) {
    TempFolder folder;
    struct Case {
        QByteArray ini;
        bool useTls;
        QString caFile;
        int pinBytes; // -1: refused
    };
    // pinBytes 0 means no pin; both accepted pin forms give 32 bytes: 31 bytes of 'a' as
    // colon-separated uppercase hex plus ":0F", or 32 bytes of 'b' as plain lowercase hex. A
    // two-byte pin and one with a leading label are refused; CAFile resolves against the folder,
    // giving folder.file("certs/ca.pem").
    const QList<Case> cases = {
        {"", false, {}, 0},
        {"UseTLS=1\nCAFile=certs/ca.pem\n", true, folder.file("certs/ca.pem"), 0},
        {"UseTLS=1\nPinnedCertificate=" + QByteArray(31, 'a').toHex(':').toUpper() + ":0F\n",
         true,
         {},
         32},
        {"UseTLS=1\nPinnedCertificate=" + QByteArray(32, 'b').toHex() + "\n", true, {}, 32},
        {"UseTLS=1\nPinnedCertificate=AB:CD\n", true, {}, -1},
        {"UseTLS=1\nPinnedCertificate=sha256 Fingerprint=AB\n", true, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini.toStdString());
        folder.write("zrmb.ini", "[Socket_Configuration]\n" + c.ini);
        const IniFile ini(folder.file("zrmb.ini"));
        if (c.pinBytes < 0) {
            EXPECT_THROW(SocketTlsSettings::read(ini, QDir(folder.path())),
                         EAppServerConnectionError);
            continue;
        }
        const SocketTlsSettings tls = SocketTlsSettings::read(ini, QDir(folder.path()));
        EXPECT_EQ(tls.UseTLS, c.useTls);
        EXPECT_EQ(tls.CAFile, c.caFile);
        EXPECT_EQ(tls.PinnedCertificate.size(), c.pinBytes);
    }
}
