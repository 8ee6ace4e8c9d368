/*
 * Tests a protector that turns a secret into printable one-line text with a fixed prefix, and back
 * again. It uses a 32-byte key file, which it makes on the first protect with owner-only
 * permissions. unprotect gives nullopt for plain, damaged or foreign text, and also when the key
 * file is missing or refused. protect throws an Exception naming the key path when the key file is
 * refused. Each test keeps its keys in a temporary folder.
 */
#include "platform/os/SecretProtector.h"

#include "TempFolder.h"
#include "platform/data/Exception.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Returns the permission and special bits of path; if stat fails, the test is marked failed and 0
// comes back from the zeroed struct.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

class SecretProtectorTest : public ::testing::Test {
protected:
    // The nested folders do not exist yet, so the tests see the protector create them.
    QString keyFile() const { return folder.file("config/JOV/secret.key"); }

    TempFolder folder;
};

} // namespace

TEST_F(SecretProtectorTest, ProtectedFormsReadBackAndHideTheSecret) {
    const SecretProtector protector(keyFile());
    const QString secrets[] = {
        "s3cret",
        "",
        QString::fromUtf8("pässwörd ✓ 密码"),
        QString(2000, u'x'),
        "jovsb1:looks protected",
        "line\nbreak;and=equals",
    };
    // The cases cover an empty secret, multibyte text, a long value, a value already starting with
    // the prefix, and newline, semicolon and equals characters; each must read back exactly.
    for (const QString& secret : secrets) {
        const QString stored = protector.protect(secret);
        EXPECT_TRUE(SecretProtector::isProtected(stored));
        // After the prefix the text uses only the base64 alphabet on one line.
        EXPECT_TRUE(QRegularExpression("^jovsb1:[A-Za-z0-9+/=]+$").match(stored).hasMatch())
            << "printable, one line: " << stored.toStdString();
        if (!secret.isEmpty()) {
            // sliced(7) skips the seven-character prefix, and up to the first six characters of
            // the secret must not appear after it; for "s3cret" that is the whole secret.
            EXPECT_FALSE(
                stored.sliced(7).contains(secret.first(std::min<qsizetype>(secret.size(), 6))));
        }
        EXPECT_EQ(protector.unprotect(stored), secret);
    }
    EXPECT_FALSE(SecretProtector::isProtected("s3cret"));
    EXPECT_EQ(protector.unprotect("s3cret"), std::nullopt)
        << "a plain value is not a protected one";
}

TEST_F(SecretProtectorTest, EachProtectionIsFresh) {
    const SecretProtector protector(keyFile());
    const QString first = protector.protect("s3cret");
    const QString second = protector.protect("s3cret");
    // Two protections of one secret differ, yet fresh protectors reading the same key file decode
    // both, so the key lives in the file and not in the object.
    EXPECT_NE(first, second);
    EXPECT_EQ(SecretProtector(keyFile()).unprotect(first), "s3cret");
    EXPECT_EQ(SecretProtector(keyFile()).unprotect(second), "s3cret");
}

TEST_F(SecretProtectorTest, KeyIsMadeOnFirstProtectOnlyForItsUser) {
    const SecretProtector protector(keyFile());
    EXPECT_EQ(protector.unprotect(protector.protect("x")), "x");
    ASSERT_TRUE(QFile::exists(keyFile()));
    // The key file is readable by its owner only, and the folders made for it are too.
    EXPECT_EQ(modeOf(keyFile()), mode_t(0600));
    EXPECT_EQ(modeOf(folder.file("config/JOV")), mode_t(0700));
    EXPECT_EQ(QFile(keyFile()).size(), 32);
    const QByteArray key = folder.read("config/JOV/secret.key");
    protector.protect("y");
    EXPECT_EQ(folder.read("config/JOV/secret.key"), key) << "the key is made once";
    // Only the key file is left in the folder, with no temporary files from writing it.
    EXPECT_EQ(QDir(folder.file("config/JOV")).entryList(QDir::Files), QStringList{"secret.key"});
}

TEST_F(SecretProtectorTest, DamagedFormsAndOtherKeysGiveNothing) {
    const SecretProtector protector(keyFile());
    const QString stored = protector.protect("s3cret");
    QString flipped = stored;
    // Swaps the middle character for another base64 character, so the text stays in the alphabet
    // yet must still be rejected.
    flipped[stored.size() / 2] = flipped[stored.size() / 2] == u'A' ? u'B' : u'A';
    const QString fromOtherKey = SecretProtector(folder.file("other/secret.key")).protect("s3cret");
    // The cases are an empty payload, characters outside the alphabet, a short payload, truncated
    // and extended text, one changed character, another key's output, a prefix with a changed
    // letter, and a trailing non-ASCII character.
    const QString damaged[] = {
        "jovsb1:",          "jovsb1:!!!!", "jovsb1:AAAA", stored.chopped(4),
        stored + "AAAA",    flipped,       fromOtherKey,  QString(stored).replace(0, 1, "J"),
        stored + u'\u00e9',
    };
    for (const QString& text : damaged)
        EXPECT_EQ(protector.unprotect(text), std::nullopt) << text.toStdString();

    const SecretProtector withoutKey(folder.file("none/secret.key"));
    // A protector whose key file is absent cannot unprotect, and it must not create the folder
    // while trying.
    EXPECT_EQ(withoutKey.unprotect(stored), std::nullopt);
    EXPECT_FALSE(folder.exists("none")) << "reading makes no key";
}

TEST_F(SecretProtectorTest, RefusesAKeyFileOthersCouldReadOrOfTheWrongSize) {
    struct Case {
        const char* name;
        mode_t mode;
        qsizetype size; // bytes kept of the real key, or more with padding
    } cases[] = {
        {"readable by the group", 0640, 32},
        {"readable by all", 0644, 32},
        {"too short", 0600, 31},
        {"too long", 0600, 33},
    };
    for (const auto& c : cases) {
        TempFolder home;
        const QString path = home.file("JOV/secret.key");
        const SecretProtector protector(path);
        const QString stored = protector.protect("s3cret");
        QByteArray key = home.read("JOV/secret.key");
        // Truncates the key to size bytes or pads it with 'k': 31 keeps the first 31 bytes, and 33
        // appends one 'k' to the 32.
        key = c.size <= key.size() ? key.first(c.size) : key + QByteArray(c.size - key.size(), 'k');
        home.write("JOV/secret.key", key);
        // The mode is set after the rewrite, so each case ends with exactly the refused size and
        // mode.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);

        // Both loose permissions and a wrong size make unprotect give nullopt, even for text this
        // same key produced.
        EXPECT_EQ(protector.unprotect(stored), std::nullopt) << c.name;
        try {
            // protect must throw rather than replace the refused key, and the message names the
            // path but never the secret.
            protector.protect("s3cret");
            ADD_FAILURE() << c.name << ": protected with a refused key";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains("s3cret"));
        }
        // After a refusal the key file keeps both its bytes and its mode.
        EXPECT_EQ(home.read("JOV/secret.key"), key) << c.name << ": never overwritten";
        EXPECT_EQ(modeOf(path), c.mode) << c.name;
    }
}
