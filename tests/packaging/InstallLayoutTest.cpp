#include "TempFolder.h"
#include "framework/settings/ProgramFolders.h"
#include "framework/settings/TUserGuide.h"
#include "platform/os/IniFile.h"
#include "server/ServerSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Runs a program to its end; its standard output, or the reason it failed.
QByteArray run(const QString& program, const QStringList& arguments, bool* ok) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
          process.exitCode() == 0;
    return process.readAll() + process.errorString().toUtf8();
}

// One component of the build installed into a fresh temporary prefix, stripped as the packages
// are.
class InstallLayout : public ::testing::Test {
protected:
    void install(const char* component) {
        bool ok = false;
        const QByteArray output =
            run(QStringLiteral(JOV_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(JOV_BUILD_DIR),
                 QStringLiteral("--prefix"), prefix.path(), QStringLiteral("--component"),
                 QLatin1String(component), QStringLiteral("--strip")},
                &ok);
        ASSERT_TRUE(ok) << output.toStdString();
    }
    QString installed(const QString& path) const { return prefix.file(path); }
    // A key of an installed file in ini form (a desktop entry, a unit).
    QString value(const char* file, const char* section, const char* key) const {
        const QString path = installed(QLatin1String(file));
        EXPECT_TRUE(QFileInfo::exists(path)) << file;
        return IniFile(path).ReadString(QLatin1String(section), QLatin1String(key), {});
    }
    // A program a desktop entry or a unit names: an executable file inside the prefix.
    static void expectInstalledProgram(const QString& program, const QString& prefixPath) {
        const QFileInfo file(program);
        EXPECT_TRUE(file.isFile() && file.isExecutable()) << program.toStdString();
        EXPECT_TRUE(program.startsWith(prefixPath + u'/')) << program.toStdString();
    }

    TempFolder prefix;
};

} // namespace

// The desktop entry starts the installed program with the icon theme's picture in every size the
// theme has, and the program, run from there, finds its plug-ins and has its man page.
TEST_F(InstallLayout, TheDesktopEntryNamesTheInstalledProgramItsIconAndItsPlugins) {
    install("client");
    const char* desktop = "share/applications/jov.desktop";
    const QString program = value(desktop, "Desktop Entry", "Exec").section(u' ', 0, 0);
    expectInstalledProgram(program, prefix.path());

    const QString icon = value(desktop, "Desktop Entry", "Icon");
    ASSERT_FALSE(icon.isEmpty());
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString picture =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
        EXPECT_EQ(QImageReader(picture).size(), QSize(size, size)) << picture.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(installed("share/icons/hicolor/scalable/apps/" + icon + ".svg")));

    const ProgramFolders folders(QFileInfo(program).absolutePath(), prefix.path());
    EXPECT_TRUE(folders.installed());
    for (const char* plugin : {"libZudezezAviz.so", "libzrLogPlug.so"}) {
        const QStringList candidates = folders.pluginFolders();
        EXPECT_TRUE(std::any_of(candidates.begin(), candidates.end(), [&](const QString& folder) {
            return QFileInfo::exists(QDir(folder).filePath(plugin));
        })) << plugin;
    }
    EXPECT_TRUE(
        QFileInfo::exists(installed("share/man/man1/" + QFileInfo(program).fileName() + ".1.gz")));
    // Help "Contents" and "Index" find the user guide from the installed program.
    for (const QString& page : {TUserGuide::ContentsPage, TUserGuide::IndexPage})
        EXPECT_FALSE(
            TUserGuide::Find(page, TUserGuide::Folders({}, QFileInfo(program).absolutePath()))
                .isEmpty())
            << page.toStdString();
}

// The service unit runs the installed server with the installed settings, whose database lies in
// the unit's state directory (the one folder the hardened service may write); the server finds
// its database scripts, and its man page names every option its --help lists.
TEST_F(InstallLayout, TheServiceUnitNamesTheInstalledServerItsSettingsAndItsManPage) {
    install("server");
    const char* unit = "lib/systemd/system/zrmbsrv.service";
    const QStringList command = value(unit, "Service", "ExecStart").split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(command.size(), 3);
    const QString server = command[0];
    expectInstalledProgram(server, prefix.path());
    ASSERT_EQ(command[1], QStringLiteral("--settings"));
    const QString settingsFile = command[2];
    ASSERT_TRUE(QFileInfo::exists(settingsFile)) << settingsFile.toStdString();
    EXPECT_TRUE(settingsFile.startsWith(prefix.path() + u'/'));

    const ServerSettings settings = ServerSettings::load(settingsFile);
    const QString stateFolder = "/var/lib/" + value(unit, "Service", "StateDirectory");
    EXPECT_TRUE(settings.Database.isSQLite());
    EXPECT_EQ(QFileInfo(settings.Database.fileName()).absolutePath(), stateFolder);
    EXPECT_TRUE(QFileInfo::exists(
        QDir(QFileInfo(server).absolutePath()).filePath("../share/jov/db/schema.sql")));

    bool ok = false;
    const QString help = QString::fromUtf8(run(server, {QStringLiteral("--help")}, &ok));
    ASSERT_TRUE(ok) << help.toStdString();
    const QString page = QString::fromUtf8(
        run(QStringLiteral("gzip"),
            {QStringLiteral("-dc"), installed("share/man/man8/zrmbsrv.8.gz")}, &ok));
    ASSERT_TRUE(ok) << page.toStdString();
    // The man page writes a hyphen of an option as "\-".
    const QString text = QString(page).remove(u'\\');
    static const QRegularExpression option(QStringLiteral("(?:^|[\\s,])(--?[a-z][a-z-]*)"));
    QStringList options;
    for (const QRegularExpressionMatch& m :
         option.globalMatch(help.section(QStringLiteral("Options:"), 1)))
        options << m.captured(1);
    EXPECT_GE(options.size(), 6) << help.toStdString();
    for (const QString& name : options)
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
}
