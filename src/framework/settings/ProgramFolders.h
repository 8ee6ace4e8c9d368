#pragma once

#include <QString>
#include <QStringList>

// Where the program finds its plug-in libraries and keeps its user's files. Run from the build
// tree or from a folder of its own, it works as it always has: its settings and logs in the folder
// it is started from, its plug-ins beside it. Run from an installation, recognised by the
// installation's library folder beside the program's (bin/ and lib/jov/ of one prefix), it cannot
// write where it lies: each user's settings go to his configuration folder and his logs and
// embedded database to his data folder (QStandardPaths, "JOV" in each).
class ProgramFolders {
public:
    // The folders of a program lying in programFolder, started in workingFolder.
    ProgramFolders(const QString& programFolder, const QString& workingFolder);
    // The running program's: its own folder and the current directory.
    static ProgramFolders ofThisProgram();

    bool installed() const { return m_installed; }
    // zrJOV.ini, zrmb.ini and the other settings files.
    QString settingsFolder() const;
    // The exception and debug logs, and the embedded database's file.
    QString dataFolder() const;
    // Where a plug-in library is loaded from, in this order: the program's folder, then the
    // installation's library folder. Never the system's library path: only the program's own
    // libraries are loaded into it.
    QStringList pluginFolders() const;
    // Creates the settings and data folders where they do not exist yet.
    void create() const;

private:
    QString m_programFolder;
    QString m_workingFolder;
    QString m_libraryFolder;
    bool m_installed = false;
};
