/*
 * Builds the data behind the About box's details tree. It gathers the settings and version data
 * from the globals and the computer facts from Qt and the environment, then arranges both into
 * three named top nodes. Every value passes through the password masking before it reaches a node.
 */
#include "zrShell/JOV_AboutDetails.h"

#include "platform/data/DelphiFormat.h"

#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVersionNumber>

namespace {

// Any password found in a value becomes these five asterisks, so its length is never shown.
const QString kMask = QStringLiteral("*****");

// Each leaf row is built here, so every value in the tree is masked.
TJOV_AboutNode row(const QString& name, const QString& value) {
    return {name, JOV_MaskPasswords(value), {}};
}

TJOV_AboutNode versionNode(const QString& name, const TFileVersionInfo& version) {
    // A missing file date shows as an empty row rather than a formatted empty date.
    const QString date =
        version.FileDate.isEmpty()
            ? QString()
            : DelphiFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy"), version.FileDate);
    return {name,
            QString(),
            {row(QStringLiteral("Version"), version.FileVersion), row(QStringLiteral("Date"), date),
             row(QStringLiteral("Description"), version.FileDescription),
             row(QStringLiteral("Copyright"), version.LegalCopyright),
             row(QStringLiteral("Product Name"), version.ProductName),
             row(QStringLiteral("File Path"), version.FileName)}};
}

} // namespace

// The server's version is read from the executable registered locally for
// zrmbsrv.zrRazavodaPooler; the program's comes from its own file name.
TJOV_AboutSettings TJOV_AboutSettings::fromGlobals(const TGlobals& globals) {
    return {globals.Alias,
            globals.DatabasePath,
            globals.ConnectionType,
            globals.ConnectionName,
            globals.HomeFolder,
            globals.ExceptionFile,
            globals.DebugFile,
            globals.DuriruziziConnectionName,
            TGlobals::GetFileVersionInfo(globals.VersionInfo.FileName),
            TGlobals::GetFileVersionInfo(
                globals.GetLocalServerPath(QStringLiteral("zrmbsrv.zrRazavodaPooler")))};
}

// Fills the rows that name Windows places with their nearest counterparts here. The root path
// stands for the Windows folder, and fixed /usr paths stand for the system, program and common
// files folders. The service pack is always empty.
TJOV_SystemFacts TJOV_SystemFacts::current() {
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    // USER is tried first; LOGNAME is used only when USER is empty.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    return {QSysInfo::machineHostName(),
            user,
            QDir::rootPath(),
            QStringLiteral("/usr/lib"),
            QDir::tempPath(),
            QStringLiteral("/usr/bin"),
            QStringLiteral("/usr/share"),
            QSysInfo::prettyProductName(),
            QSysInfo::kernelType(),
            QSysInfo::productType(),
            QSysInfo::productVersion(),
            QStringLiteral("%1.%2").arg(kernel.majorVersion()).arg(kernel.minorVersion()),
            QString(),
            QSysInfo::currentCpuArchitecture(),
            QSysInfo::kernelVersion()};
}

QList<TJOV_AboutNode> JOV_AboutTree(const TJOV_AboutSettings& settings,
                                    const TJOV_SystemFacts& facts) {
    TJOV_AboutNode program = versionNode(QStringLiteral("JOV System"), settings.Program);
    // The settings rows follow the six version rows under "JOV System".
    program.Children << row(QStringLiteral("Current Alias"), settings.Alias)
                     << row(QStringLiteral("Database Path"), settings.DatabasePath)
                     << row(QStringLiteral("Connection Type"), settings.ConnectionType)
                     << row(QStringLiteral("JOV Connection Name"), settings.ConnectionName)
                     << row(QStringLiteral("Home Folder"), settings.HomeFolder)
                     << row(QStringLiteral("Exception File"), settings.ExceptionFile)
                     << row(QStringLiteral("Debug File"), settings.DebugFile);

    TJOV_AboutNode server = versionNode(QStringLiteral("DuriRuzizi"), settings.Server);
    // The server node gets one extra row after its version rows.
    server.Children << row(QStringLiteral("Metebase Connection Name"),
                           settings.DuriruziziConnectionName);

    const TJOV_AboutNode system{
        QStringLiteral("System Information"),
        QString(),
        {{QStringLiteral("Computer & User"),
          QString(),
          {row(QStringLiteral("Computer name"), facts.ComputerName),
           row(QStringLiteral("User name"), facts.UserName)}},
         {QStringLiteral("Folders"),
          QString(),
          {row(QStringLiteral("Windows folder"), facts.WindowsFolder),
           row(QStringLiteral("System folder"), facts.SystemFolder),
           row(QStringLiteral("Temp folder"), facts.TempFolder),
           row(QStringLiteral("Program Files folder"), facts.ProgramFilesFolder),
           row(QStringLiteral("Common Files folder"), facts.CommonFilesFolder)}},
         {QStringLiteral("Operating System"),
          QString(),
          {row(QStringLiteral("Description"), facts.Description),
           row(QStringLiteral("Platform code"), facts.PlatformCode),
           row(QStringLiteral("Product name"), facts.ProductName),
           row(QStringLiteral("Product code"), facts.ProductCode),
           row(QStringLiteral("Version"), facts.Version),
           row(QStringLiteral("Service pack"), facts.ServicePack),
           row(QStringLiteral("Product type"), facts.ProductType),
           row(QStringLiteral("Build number"), facts.BuildNumber)}}}};
    return {program, server, system};
}

QString JOV_MaskPasswords(const QString& text) {
    static const QRegularExpression setting(
        QStringLiteral(R"((\b(?:password|pwd)\s*=\s*)('[^']*'|"[^"]*"|[^;\s]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression url(QStringLiteral(R"((://[^:/@\s]*:)[^@\s]*@)"));
    QString masked = text;
    masked.replace(setting, QStringLiteral("\\1") + kMask);
    masked.replace(url, QStringLiteral("\\1") + kMask + QLatin1Char('@'));
    return masked;
}
