/*
 * Makes every certificate in the constructor by running the openssl program in the temporary
 * folder. It makes a CA, two certificates signed by it through signedByTheCa, a self-signed EC
 * certificate, and a passphrase-locked copy of the server key. Each step goes through openssl(),
 * which throws on any failure, so a constructed object has all its files. The CA has to come first
 * because signing reads ca.pem and ca.key. locked.key reads server.key, so it comes last.
 */
#include "TestCertificates.h"

#include "platform/data/Exception.h"

#include <QProcess>

TestCertificates::TestCertificates() {
    // -nodes leaves the CA key unencrypted, so the later signing steps need no password.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
             "/CN=JOV Test CA", "-keyout", "ca.key", "-out", "ca.pem", "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign"});
    signedByTheCa(QStringLiteral("server"), QStringLiteral("IP:127.0.0.1,DNS:localhost"));
    signedByTheCa(QStringLiteral("elsewhere"), QStringLiteral("DNS:elsewhere.example"));
    openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-days", "2", "-subj", "/CN=127.0.0.1", "-keyout", "pinned.key", "-out", "pinned.pem",
             "-addext", "subjectAltName=IP:127.0.0.1"});
    // Encrypts the existing server.key with Passphrase, so it has to run after the "server"
    // certificate is made.
    openssl({"pkey", "-in", "server.key", "-aes256", "-passout", "pass:" + Passphrase, "-out",
             "locked.key"});
}

void TestCertificates::signedByTheCa(const QString& name, const QString& alternativeNames) const {
    // The extensions go in a file because the signing step takes them through -extfile.
    m_folder.write(name + ".ext", QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\n"
                                                 "extendedKeyUsage=serverAuth\n")
                                      .arg(alternativeNames)
                                      .toUtf8());
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-keyout",
             name + ".key", "-out", name + ".csr"});
    // -CAcreateserial makes the CA's serial file on the first signing, and later signings reuse
    // it.
    openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem"});
}

QString TestCertificates::listenSettings(const QString& name) const {
    return QStringLiteral("[Listen]\nCertificate=%1\nKey=%2\n").arg(certificate(name), key(name));
}

QString TestCertificates::fingerprint(const QString& name) const {
    // "sha256 Fingerprint=AB:CD:..."
    return openssl({"x509", "-noout", "-fingerprint", "-sha256", "-in", certificate(name)})
        .section('=', 1)
        .trimmed();
}

QString TestCertificates::openssl(const QStringList& arguments) const {
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(QStringLiteral("openssl"), arguments);
    // Closing stdin gives openssl end-of-input if it prompts, instead of a hang until the
    // 60-second limit.
    process.closeWriteChannel();
    // A timeout, a crash or a non-zero exit each throw, with the command line and openssl's
    // stderr.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw Exception(
            QStringLiteral("openssl %1 failed: %2")
                .arg(arguments.join(' '), QString::fromUtf8(process.readAllStandardError())));
    return QString::fromUtf8(process.readAllStandardOutput());
}
