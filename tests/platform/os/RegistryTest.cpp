/*
 * Exercises a store of keys and named values backed by INI files, one file per scope, where
 * ClassesRoot lives inside the machine file under SOFTWARE\Classes. The fixture points the user
 * and machine scopes at files in a temporary folder and removes the overrides afterwards, so no
 * test touches the default files. The tests cover lookups that ignore case but keep the first
 * spelling, the empty default value name, and typed reads that give nullopt for the wrong kind.
 * They also cover reads that leave the file untouched, deleting keys and values, and writes that
 * throw when the file cannot be made.
 */
#include "platform/os/Registry.h"

#include "TempFolder.h"
#include "platform/data/Exception.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// This path has a leading backslash, which openKey and createKey accept; key.path() later returns
// the path without it.
const QString AliasKey =
    QStringLiteral(R"(\SOFTWARE\Hovak Software\Shared\zrRazavoda\MBAliasConnections)");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the user and machine files are overridden, because ClassesRoot follows the machine
        // file, as the scope-file test shows.
        Registry::setScopeFile(Registry::Scope::CurrentUser, folder.file("user.ini"));
        Registry::setScopeFile(Registry::Scope::LocalMachine, folder.file("machine.ini"));
    }
    void TearDown() override {
        // An empty path removes the override, so later tests see the environment or the default
        // again.
        Registry::setScopeFile(Registry::Scope::CurrentUser, {});
        Registry::setScopeFile(Registry::Scope::LocalMachine, {});
    }

    TempFolder folder;
};

} // namespace

TEST_F(RegistryTest, MissingKeyIsToldApartFromMissingValue) {
    // Before any write the machine file does not exist, and openKey gives an empty result rather
    // than throwing.
    EXPECT_FALSE(Registry::openKey(Registry::Scope::LocalMachine, AliasKey));
    Registry::createKey(Registry::Scope::LocalMachine, AliasKey)
        .writeString("JOV", "Provider=X;Data Source=/srv/jov.db");
    const auto key = Registry::openKey(Registry::Scope::LocalMachine, AliasKey);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("JOV"), "Provider=X;Data Source=/srv/jov.db");
    // A key that exists but lacks the value gives nullopt, which differs from the key itself being
    // absent.
    EXPECT_EQ(key->readString("Other"), std::nullopt);
    EXPECT_FALSE(Registry::openKey(Registry::Scope::CurrentUser, AliasKey)) << "scopes are apart";
    // openKey does not create a deeper path under an existing key.
    EXPECT_FALSE(Registry::openKey(Registry::Scope::LocalMachine, AliasKey + "\\Deeper"));
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling) {
    Registry::createKey(Registry::Scope::LocalMachine, AliasKey).writeString("Prod", "one");
    // This path has different casing and a trailing backslash, yet it resolves to the key made
    // above, and the stored path keeps the first spelling.
    auto key =
        Registry::createKey(Registry::Scope::LocalMachine,
                            R"(software\HOVAK SOFTWARE\shared\ZRRAZAVODA\mbaliasconnections\)");
    EXPECT_EQ(key.path(), R"(SOFTWARE\Hovak Software\Shared\zrRazavoda\MBAliasConnections)");
    EXPECT_EQ(key.readString("PROD"), "one");
    // Writing under another casing replaces the value and keeps the name as first written, Prod.
    key.writeString("prod", "two");
    EXPECT_EQ(key.valueNames(), QStringList{"Prod"});
    const auto shared =
        Registry::openKey(Registry::Scope::LocalMachine, R"(Software\hovak software\SHARED)");
    ASSERT_TRUE(shared);
    // keyNames lists only the direct children, so here there is one entry for the next path level.
    EXPECT_EQ(shared->keyNames(), QStringList{"zrRazavoda"});
    EXPECT_EQ(Registry::openKey(Registry::Scope::LocalMachine, AliasKey)->readString("prod"),
              "two");
}

TEST_F(RegistryTest, ReadingNeverCreatesOrChangesTheFile) {
    // No file: reads leave none behind.
    EXPECT_FALSE(
        Registry::openKey(Registry::Scope::CurrentUser, R"(Software\Hovak Software\JOV\Ver 1)"));
    // keyExists, like openKey, must not create the file even for a top-level key.
    EXPECT_FALSE(Registry::keyExists(Registry::Scope::CurrentUser, "Software"));
    EXPECT_FALSE(folder.exists("user.ini"));

    auto key =
        Registry::createKey(Registry::Scope::CurrentUser, R"(Software\Hovak Software\JOV\Ver 1)");
    key.writeString("OutlookVisible", "1");
    // Both the content and the modification time are captured, so a rewrite with equal bytes would
    // still be caught.
    const QByteArray before = folder.read("user.ini");
    const QDateTime modified = QFileInfo(folder.file("user.ini")).lastModified();
    const auto opened =
        Registry::openKey(Registry::Scope::CurrentUser, R"(Software\Hovak Software\JOV\Ver 1)");
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->readString("OutlookVisible"), "1");
    EXPECT_EQ(opened->readInteger("TreeViewWidth"), std::nullopt);
    // A key with values but no subkeys lists no key names.
    EXPECT_TRUE(opened->keyNames().isEmpty());
    EXPECT_FALSE(Registry::openKey(Registry::Scope::CurrentUser,
                                   R"(Software\Hovak Software\JOV\Ver 1\shellSideBar)"));
    EXPECT_FALSE(Registry::openKey(Registry::Scope::CurrentUser, R"(Software\Other)"));
    EXPECT_EQ(folder.read("user.ini"), before);
    EXPECT_EQ(QFileInfo(folder.file("user.ini")).lastModified(), modified);
}

TEST_F(RegistryTest, DefaultValueHasTheEmptyName) {
    auto key =
        Registry::createKey(Registry::Scope::ClassesRoot, R"(zrmbsrv.zrRazavodaPooler\Clsid)");
    // The empty name is the default value, absent until written; the literal name @ is a separate
    // value.
    EXPECT_EQ(key.readString(QString()), std::nullopt);
    key.writeString(QString(), "{1234}");
    key.writeString("@", "a value named @");
    EXPECT_EQ(key.readString(QString()), "{1234}");
    EXPECT_EQ(key.readString("@"), "a value named @");
    QStringList names = key.valueNames();
    names.sort();
    // valueNames gives no guaranteed order, hence the sort, which puts the empty name first.
    EXPECT_EQ(names, QStringList({"", "@"}));
    // deleteValue returns true when it removed something; only the default goes, and @ remains.
    EXPECT_TRUE(key.deleteValue(QString()));
    EXPECT_EQ(key.readString(QString()), std::nullopt);
    EXPECT_EQ(key.readString("@"), "a value named @");
}

TEST_F(RegistryTest, ClassesRootIsTheMachinesSoftwareClasses) {
    // The value is written through ClassesRoot and read back through LocalMachine under
    // SOFTWARE\Classes, and its leading quote must survive.
    Registry::createKey(Registry::Scope::ClassesRoot, R"(CLSID\{1234}\LocalServer32)")
        .writeString({}, "\"/opt/jov/zrmbsrv");
    const auto key = Registry::openKey(Registry::Scope::LocalMachine,
                                       R"(SOFTWARE\Classes\CLSID\{1234}\LocalServer32)");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString({}), "\"/opt/jov/zrmbsrv");
    // Nothing written through ClassesRoot lands in the user file.
    EXPECT_FALSE(folder.exists("user.ini"));
}

TEST_F(RegistryTest, ValuesOfEachKindReadBack) {
    auto key =
        Registry::createKey(Registry::Scope::CurrentUser, R"(Software\Hovak Software\JOV\Ver 1)");
    key.writeString("OutlookWidth", "180");
    key.writeInteger("TreeViewWidth", -25);
    key.writeBool("Flag", true);
    key.writeString("menuBarPosition", "top");
    // The explicit length of 10 keeps the leading zero byte, which a plain C string would cut off.
    key.writeBinary("Bytes", QByteArray("\0\x01\xFFsidebar", 10));
    key.writeString(R"(a/b\c)", "slashes stay in the name");
    key.writeString("List", "a, b;c");

    // A second look through the file itself, as another process would have it.
    const QByteArray file = folder.read("user.ini");
    // The number is written as plain name=value text, readable by any process that opens the file.
    EXPECT_TRUE(file.contains("OutlookWidth=180")) << file.constData();

    EXPECT_EQ(key.readInteger("OutlookWidth"), 180);
    // Integers are kept as text, so readString gives "-25" and readInteger parses it back.
    EXPECT_EQ(key.readString("TreeViewWidth"), "-25");
    EXPECT_EQ(key.readInteger("TreeViewWidth"), -25);
    EXPECT_EQ(key.readBool("Flag"), true);
    // Text that is not a number gives nullopt from readInteger and readBool instead of 0 or false.
    EXPECT_EQ(key.readInteger("menuBarPosition"), std::nullopt); // not a number
    EXPECT_EQ(key.readBool("menuBarPosition"), std::nullopt);
    EXPECT_EQ(key.readBinary("Bytes"), QByteArray("\0\x01\xFFsidebar", 10));
    // Binary and string kinds do not read as each other.
    EXPECT_EQ(key.readString("Bytes"), std::nullopt);
    EXPECT_EQ(key.readBinary("OutlookWidth"), std::nullopt);
    EXPECT_EQ(key.readString(R"(A/B\C)"), "slashes stay in the name");
    EXPECT_EQ(key.readString("List"), "a, b;c");
    EXPECT_TRUE(key.keyNames().isEmpty()) << "a slash in a value name makes no subkey";
}

TEST_F(RegistryTest, ReadsAFileWrittenByHand) {
    // The first path component is the INI section and the rest is joined with single backslashes,
    // with spaces written as %20. The quotes around the first value are stripped on read, and its
    // commas and semicolons stay inside one string.
    folder.write("machine.ini",
                 "[SOFTWARE]\n"
                 "Hovak%20Software\\Shared\\zrRazavoda\\MBAliasConnections\\prod="
                 "\"Provider=X;Data Source=/srv/prod.db;User=a,b\"\n"
                 "Hovak%20Software\\Shared\\zrRazavoda\\MBAliasConnections\\test=plain text\n");
    const auto key = Registry::openKey(Registry::Scope::LocalMachine, AliasKey);
    ASSERT_TRUE(key);
    // Value names are also matched ignoring case in a hand-written file.
    EXPECT_EQ(key->readString("PROD"), "Provider=X;Data Source=/srv/prod.db;User=a,b");
    EXPECT_EQ(key->readString("test"), "plain text");
}

TEST_F(RegistryTest, KeysAreListedCreatedAndDeleted) {
    const QString base = QStringLiteral(R"(Software\Hovak Software\JOV\Ver 1)");
    // createKey with no values still leaves a key that keyNames lists.
    Registry::createKey(Registry::Scope::CurrentUser, base + R"(\shellSideBar\Group 1)");
    Registry::createKey(Registry::Scope::CurrentUser, base + R"(\shellSideBar\Group 2)")
        .writeString("Caption", " ");
    auto sideBar = Registry::openKey(Registry::Scope::CurrentUser, base + R"(\shellSideBar)");
    ASSERT_TRUE(sideBar);
    EXPECT_EQ(sideBar->keyNames(), QStringList({"Group 1", "Group 2"})) << "an empty key persists";

    EXPECT_TRUE(
        Registry::deleteKey(Registry::Scope::CurrentUser, base + R"(\SHELLSIDEBAR\group 2)"));
    EXPECT_FALSE(
        Registry::deleteKey(Registry::Scope::CurrentUser, base + R"(\shellSideBar\Group 2)"));
    // sideBar was opened before the delete and still sees it, so keyNames reads the current store
    // rather than a snapshot taken at openKey.
    EXPECT_EQ(sideBar->keyNames(), QStringList{"Group 1"});

    // Deleting a key removes its subkeys as well.
    EXPECT_TRUE(Registry::deleteKey(Registry::Scope::CurrentUser, base + R"(\shellSideBar)"));
    EXPECT_FALSE(
        Registry::keyExists(Registry::Scope::CurrentUser, base + R"(\shellSideBar\Group 1)"));
    const auto parent = Registry::openKey(Registry::Scope::CurrentUser, base);
    ASSERT_TRUE(parent) << "the parent stays, now without subkeys";
    EXPECT_TRUE(parent->keyNames().isEmpty());

    auto key = Registry::createKey(Registry::Scope::CurrentUser, base);
    key.writeString("OutlookVisible", "0");
    // deleteValue also ignores case, and it returns false once the value is gone.
    EXPECT_TRUE(key.deleteValue("outlookvisible"));
    EXPECT_FALSE(key.deleteValue("OutlookVisible"));
    EXPECT_TRUE(Registry::keyExists(Registry::Scope::CurrentUser, base))
        << "a key outlives its values";
    EXPECT_TRUE(key.valueNames().isEmpty());
}

TEST_F(RegistryTest, WritesThatCannotReachTheFileThrow) {
    // A plain file sits where the scope file's parent folder must be, so the scope file can never
    // be created.
    folder.write("not-a-folder", "x");
    Registry::setScopeFile(Registry::Scope::LocalMachine, folder.file("not-a-folder/machine.ini"));
    try {
        // createKey writes at once, so the failure surfaces here as an Exception whose message
        // names the file path.
        Registry::createKey(Registry::Scope::LocalMachine, AliasKey);
        ADD_FAILURE() << "created a key in a file that cannot exist";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(folder.file("not-a-folder/machine.ini")))
            << e.message().toStdString();
    }
}

TEST(RegistryFiles, ComeFromTheSetterThenTheEnvironmentThenTheDefault) {
    // Both variables are cleared first so the defaults show: a per-user path ending in
    // /JOV/registry-user.ini, and a fixed machine path under /etc.
    qunsetenv("JOV_REGISTRY_USER");
    qunsetenv("JOV_REGISTRY_MACHINE");
    EXPECT_TRUE(
        Registry::scopeFile(Registry::Scope::CurrentUser).endsWith("/JOV/registry-user.ini"));
    EXPECT_EQ(Registry::scopeFile(Registry::Scope::LocalMachine), "/etc/JOV/registry-machine.ini");
    qputenv("JOV_REGISTRY_USER", "/tmp/env-user.ini");
    qputenv("JOV_REGISTRY_MACHINE", "/tmp/env-machine.ini");
    EXPECT_EQ(Registry::scopeFile(Registry::Scope::CurrentUser), "/tmp/env-user.ini");
    // ClassesRoot has no variable of its own and resolves to the machine file.
    EXPECT_EQ(Registry::scopeFile(Registry::Scope::ClassesRoot), "/tmp/env-machine.ini");
    // Setting the file for ClassesRoot sets it for LocalMachine too, and clearing it falls back to
    // the environment, not to the default.
    Registry::setScopeFile(Registry::Scope::ClassesRoot, "/tmp/set-machine.ini");
    EXPECT_EQ(Registry::scopeFile(Registry::Scope::LocalMachine), "/tmp/set-machine.ini");
    Registry::setScopeFile(Registry::Scope::LocalMachine, {});
    EXPECT_EQ(Registry::scopeFile(Registry::Scope::LocalMachine), "/tmp/env-machine.ini");
    // Unsetting the variables keeps them from leaking into other tests in the same process.
    qunsetenv("JOV_REGISTRY_USER");
    qunsetenv("JOV_REGISTRY_MACHINE");
}
