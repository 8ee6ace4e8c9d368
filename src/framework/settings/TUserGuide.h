#pragma once

#include <QString>
#include <QStringList>

// The user guide: HTML pages under a doc/ folder, found in the first folder that holds them.
class TUserGuide {
public:
    static const QString ContentsPage;
    static const QString IndexPage;

    // Where the guide is looked for, the first first: the home folder's doc/, then doc/ in the
    // program's folder and in each folder above it (a build tree inside the sources). Another
    // place, such as an installed copy, is one more entry.
    static QStringList Folders(const QString& HomeFolder, const QString& ProgramFolder);
    // The page's path in the first folder that has it; empty when none has.
    static QString Find(const QString& Page, const QStringList& Folders);
};
