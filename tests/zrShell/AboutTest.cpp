/*
 * Tests the About window's details: the tree built from settings, two version infos and system
 * facts, the masking of passwords in connection text, and the settings read from globals in a
 * sandbox where no server is registered. It also tests the window's Details toggle, which shows or
 * hides the tree. The tree is rebuilt through an injected filler on each expansion, and the filler
 * is never called while the window opens or collapses.
 */
#include "Screenshot.h"
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "zrShell/JOV_frm_About_Unit.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Description and file name both come from `path`, so the program's and the server's subtrees can
// be told apart in the expected listing; both share one date, which the tree shows day first.
TFileVersionInfo version(const QString& number, const QString& path) {
    TFileVersionInfo info;
    info.FileVersion = number;
    info.FileDescription = QStringLiteral("Description of ") + path;
    info.LegalCopyright = QStringLiteral("(c) Hovak Software");
    info.ProductName = QStringLiteral("JOV");
    info.FileName = path;
    info.FileDate = TDateTime::encodeDate(2026, 3, 9);
    return info;
}

// The values follow the aggregate's declaration order, and the expected listing shows where each
// one lands: the third under Connection Type, the eighth under the server's connection name, the
// last two as the program's and the server's version infos.
TJOV_AboutSettings settings() {
    return {QStringLiteral("Main"),
            QStringLiteral("/srv/jov/jov.db"),
            QStringLiteral("dcom"),
            QStringLiteral("dbJOV_NCHD"),
            QStringLiteral("/home/clerk/jov"),
            QStringLiteral("zrExcept_JOV.log"),
            QStringLiteral("zrDebug_JOV.log"),
            QStringLiteral("dbRazaVoda"),
            version(QStringLiteral("5.0.1.17"), QStringLiteral("/opt/jov/JOV")),
            version(QStringLiteral("5.0.0.3"), QStringLiteral("/opt/jov/zrmbsrv"))};
}

// Fifteen facts in declaration order; the empty thirteenth one is the service pack, which the tree
// still lists with an empty value.
TJOV_SystemFacts facts() {
    return {"desk7", "clerk",  "/",  "/usr/lib", "/tmp", "/usr/bin", "/usr/share", "Debian 12",
            "linux", "debian", "12", "6.1",      "",     "x86_64",   "6.1.0-18"};
}

// Renders the tree depth first as "Name = Value" lines, indenting two spaces per level, so a group
// node shows an empty value, as in "System Information = ".
QStringList flatten(const QList<TJOV_AboutNode>& nodes, const QString& indent = {}) {
    QStringList lines;
    for (const TJOV_AboutNode& node : nodes) {
        lines << indent + node.Name + QStringLiteral(" = ") + node.Value;
        lines << flatten(node.Children, indent + QStringLiteral("  "));
    }
    return lines;
}

} // namespace

TEST(AboutDetails, ListTheSettingsVersionsAndSystemFacts) {
    const QStringList expected{
        "JOV System = ",
        "  Version = 5.0.1.17",
        "  Date = 09/03/2026",
        "  Description = Description of /opt/jov/JOV",
        "  Copyright = (c) Hovak Software",
        "  Product Name = JOV",
        "  File Path = /opt/jov/JOV",
        "  Current Alias = Main",
        "  Database Path = /srv/jov/jov.db",
        "  Connection Type = dcom",
        "  JOV Connection Name = dbJOV_NCHD",
        "  Home Folder = /home/clerk/jov",
        "  Exception File = zrExcept_JOV.log",
        "  Debug File = zrDebug_JOV.log",
        "DuriRuzizi = ",
        "  Version = 5.0.0.3",
        "  Date = 09/03/2026",
        "  Description = Description of /opt/jov/zrmbsrv",
        "  Copyright = (c) Hovak Software",
        "  Product Name = JOV",
        "  File Path = /opt/jov/zrmbsrv",
        "  Metebase Connection Name = dbRazaVoda",
        "System Information = ",
        "  Computer & User = ",
        "    Computer name = desk7",
        "    User name = clerk",
        "  Folders = ",
        "    Windows folder = /",
        "    System folder = /usr/lib",
        "    Temp folder = /tmp",
        "    Program Files folder = /usr/bin",
        "    Common Files folder = /usr/share",
        "  Operating System = ",
        "    Description = Debian 12",
        "    Platform code = linux",
        "    Product name = debian",
        "    Product code = 12",
        "    Version = 6.1",
        "    Service pack = ",
        "    Product type = x86_64",
        "    Build number = 6.1.0-18",
    };
    // Three top-level groups: program, server and system information, the last nesting three
    // groups one level deeper.
    EXPECT_EQ(flatten(JOV_AboutTree(settings(), facts())), expected);
}

TEST(AboutDetails, NeverShowAConnectionPassword) {
    struct Case {
        QString text;
        QString shown;
    };
    // Masking keeps each key and separator and replaces only the secret: a quoted value with a
    // space, PWD in a semicolon list, the password part of a URL. Plain paths, and a key that
    // merely begins with "password", pass unchanged.
    const Case cases[] = {
        {"host=db password=s3cret dbname=jov", "host=db password=***** dbname=jov"},
        {"data source=db;PWD=s3cret;user id=x", "data source=db;PWD=*****;user id=x"},
        {"Password = 's3 cret' dbname=jov", "Password = ***** dbname=jov"},
        {"postgresql://jov:s3cret@db/jov", "postgresql://jov:*****@db/jov"},
        {"/srv/jov/jov.db", "/srv/jov/jov.db"},
        {"passwordless=1", "passwordless=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JOV_MaskPasswords(c.text), c.shown) << c.text.toStdString();

    // Then the tree itself must mask the database path, and the secret must appear nowhere in the
    // joined listing.
    TJOV_AboutSettings withPassword = settings();
    withPassword.DatabasePath = QStringLiteral("host=db password=s3cret dbname=jov");
    const QStringList lines = flatten(JOV_AboutTree(withPassword, facts()));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("  Database Path = host=db password=***** dbname=jov")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("s3cret")));
}

// Read from the real settings: a program started in another folder, no server registered.
TEST(AboutDetails, UnregisteredServerIsNotDefinedAndTheHomeFolderIsTheWorkingFolder) {
    // The sandbox keeps what is read here away from the user's own configuration and fixes the
    // clock; with no server registered, the server's version reads "Not defined" and its file name
    // is empty.
    const SettingsSandbox sandbox(TDateTime::encodeDate(2026, 12, 16));
    const TempFolder home;
    const TGlobals globals(home.path());
    const TJOV_AboutSettings read = TJOV_AboutSettings::fromGlobals(globals);
    EXPECT_EQ(read.HomeFolder, home.path());
    EXPECT_EQ(read.Server.FileVersion, QStringLiteral("Not defined"));
    EXPECT_EQ(read.Server.FileName, QString());
    EXPECT_EQ(read.Program.FileName, globals.VersionInfo.FileName);
    const QList<TJOV_AboutNode> tree = JOV_AboutTree(read, TJOV_SystemFacts::current());
    ASSERT_EQ(tree.size(), 3);
    // The second top-level node is the server's, and its first child is the version row.
    EXPECT_EQ(tree[1].Children.first().Value, QStringLiteral("Not defined"));
}

TEST(About, DetailsOpenFilledAndCloseKeepingTheirContent) {
    const SettingsSandbox sandbox(TDateTime::encodeDate(2026, 12, 16));
    const TempFolder home;
    TGlobals globals(home.path());
    globals.VersionInfo.FileVersion = QStringLiteral("5.0.1.17");
    int filled = 0;
    // The filler counts its calls, so the test can tell when the tree is built.
    TJOV_frm_About about(nullptr, [&filled] {
        ++filled;
        return JOV_AboutTree(settings(), facts());
    });
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(about.lbVersion->text(), QStringLiteral("5.0.1.17"));
    EXPECT_FALSE(about.Expanded);
    // The window opens collapsed, with the tree hidden.
    EXPECT_FALSE(about.cxTWInfo->isVisible());

    about.btnDetails->click();
    EXPECT_TRUE(about.Expanded);
    EXPECT_TRUE(about.cxTWInfo->isVisible());
    EXPECT_GE(about.height(), TJOV_frm_About::ExpandedHeight);
    // The first expansion fills the tree with the three groups.
    ASSERT_EQ(about.cxTWInfo->topLevelItemCount(), 3);
    // Each value whole: the columns are as wide as their contents.
    const QTreeWidgetItem* path = about.cxTWInfo
                                      ->findItems(QStringLiteral("Description of /opt/jov/zrmbsrv"),
                                                  Qt::MatchExactly | Qt::MatchRecursive, 1)
                                      .value(0);
    ASSERT_NE(path, nullptr);
    // Column 1 is measured against the value's width in the tree's own font.
    EXPECT_GE(about.cxTWInfo->columnWidth(1),
              about.cxTWInfo->fontMetrics().horizontalAdvance(path->text(1)));
    EXPECT_GE(about.cxTWInfo->columnWidth(0), 140);
    saveScreenshot(about);

    about.btnDetails->click();
    EXPECT_FALSE(about.Expanded);
    EXPECT_FALSE(about.cxTWInfo->isVisible());
    // Collapsing shrinks the window below the expanded height but keeps the items.
    EXPECT_LT(about.height(), TJOV_frm_About::ExpandedHeight);
    EXPECT_EQ(about.cxTWInfo->topLevelItemCount(), 3);
    EXPECT_EQ(filled, 1);

    // Expanding again calls the filler a second time, and the top-level count stays at three, so
    // the items are replaced rather than added to.
    about.btnDetails->click();
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(about.cxTWInfo->topLevelItemCount(), 3);
}
