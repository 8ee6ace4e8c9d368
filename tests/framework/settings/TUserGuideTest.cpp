/*
 * Checks where TUserGuide looks for its pages. Folders lists the home folder's doc, then the
 * program folder's doc, then doc in each folder above the program, followed by further folders.
 * Find returns the first listed copy of a page, or an empty string when no folder has one.
 */
#include "framework/settings/TUserGuide.h"

#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(UserGuide, ThePagesAreLookedForInTheHomeFolderThenBesideTheProgramAndAboveIt) {
    TempFolder root;
    QDir(root.path()).mkpath(QStringLiteral("build/src/app"));
    QDir(root.path()).mkpath(QStringLiteral("home"));
    const QString program = root.file(QStringLiteral("build/src/app"));
    const QString home = root.file(QStringLiteral("home"));
    const QStringList folders = TUserGuide::Folders(home, program);
    // Only the first five folders are checked by position; later ones, such as an installation's
    // share/jov/doc, are shown only by the Find cases below.
    ASSERT_GE(folders.size(), 5);
    EXPECT_EQ(folders.mid(0, 5),
              QStringList({home + "/doc", program + "/doc", root.file("build/src/doc"),
                           root.file("build/doc"), root.file("doc")}));

    struct Case {
        const char* what;
        QStringList copies; // where the guide's contents page is
        QString found;
    };
    const Case cases[] = {
        {"nowhere", {}, {}},
        {"in the source tree above the build", {"doc"}, root.file("doc/user-guide.html")},
        {"the home folder's first", {"doc", "home/doc"}, root.file("home/doc/user-guide.html")},
        {"in an installation's data folder",
         {"build/src/share/jov/doc"},
         root.file("build/src/share/jov/doc/user-guide.html")},
        {"beside the program before the sources",
         {"doc", "build/src/app/doc"},
         root.file("build/src/app/doc/user-guide.html")},
    };
    // Each case builds a fresh tree, so copies made for one case never reach another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tree;
        QDir(tree.path()).mkpath(QStringLiteral("build/src/app"));
        QDir(tree.path()).mkpath(QStringLiteral("home"));
        for (const QString& copy : c.copies) {
            QDir(tree.path()).mkpath(copy);
            tree.write(copy + "/" + TUserGuide::ContentsPage, "<html></html>");
        }
        const QString found =
            TUserGuide::Find(TUserGuide::ContentsPage,
                             TUserGuide::Folders(tree.file("home"), tree.file("build/src/app")));
        // Expected paths are written under root and moved to this case's tree by replacing the
        // prefix.
        EXPECT_EQ(found, c.found.isEmpty() ? QString()
                                           : QString(c.found).replace(root.path(), tree.path()));
    }
}
