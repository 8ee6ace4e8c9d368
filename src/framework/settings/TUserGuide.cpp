/*
 * Builds an ordered list of candidate doc folders and returns the first one that holds a given
 * page. Nothing is cached, so each Find checks the file system again.
 */
#include "framework/settings/TUserGuide.h"

#include <QDir>
#include <QFileInfo>

const QString TUserGuide::ContentsPage = QStringLiteral("user-guide.html");
const QString TUserGuide::IndexPage = QStringLiteral("user-guide-index.html");

QStringList TUserGuide::Folders(const QString& HomeFolder, const QString& ProgramFolder) {
    const QString doc = QStringLiteral("doc");
    QStringList folders;
    if (!HomeFolder.isEmpty())
        folders << QDir(HomeFolder).absoluteFilePath(doc);
    // Without a program folder, only the home folder's doc/ is tried.
    if (ProgramFolder.isEmpty())
        return folders;
    QDir up(QDir(ProgramFolder).absolutePath());
    // This ends with the root's doc/, when cdUp fails.
    do
        folders << up.absoluteFilePath(doc);
    while (up.cdUp());
    // Where an installation keeps it: prefix/share/jov/doc beside prefix/bin.
    folders << QDir::cleanPath(
        QDir(ProgramFolder).absoluteFilePath(QStringLiteral("../share/jov/doc")));
    return folders;
}

QString TUserGuide::Find(const QString& Page, const QStringList& Folders) {
    for (const QString& folder : Folders) {
        const QFileInfo page(QDir(folder), Page);
        // Only a regular file counts. A folder with the page's name is skipped.
        if (page.isFile())
            return page.absoluteFilePath();
    }
    return {};
}
