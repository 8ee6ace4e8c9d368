/*
 * Decides once, at construction, whether the program runs from an installation, by checking that
 * the plug-in library folder exists relative to the program's folder. Every folder question is
 * then answered from that one flag.
 */
#include "framework/settings/ProgramFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kUserFolder = QStringLiteral("JOV");

QString userFolder(QStandardPaths::StandardLocation location) {
    // The per-user folder of this program under the given standard location.
    return QDir(QStandardPaths::writableLocation(location)).filePath(kUserFolder);
}

} // namespace

ProgramFolders::ProgramFolders(const QString& programFolder, const QString& workingFolder)
    : m_programFolder(programFolder), m_workingFolder(workingFolder),
      m_libraryFolder(QDir::cleanPath(
          QDir(programFolder).filePath(QStringLiteral(JOV_PLUGIN_FOLDER_FROM_PROGRAM)))),
      m_installed(QFileInfo(m_libraryFolder).isDir()) {}

ProgramFolders ProgramFolders::ofThisProgram() {
    return ProgramFolders(QCoreApplication::applicationDirPath(), QDir::currentPath());
}

QString ProgramFolders::settingsFolder() const {
    return m_installed ? userFolder(QStandardPaths::GenericConfigLocation) : m_workingFolder;
}

QString ProgramFolders::dataFolder() const {
    return m_installed ? userFolder(QStandardPaths::GenericDataLocation) : m_workingFolder;
}

QStringList ProgramFolders::pluginFolders() const {
    return {m_programFolder, m_libraryFolder};
}

void ProgramFolders::create() const {
    for (const QString& folder : {settingsFolder(), dataFolder()})
        QDir().mkpath(folder);
}
