/*
 * TGlobals holds the program's settings. The constructor picks the settings and data folders,
 * opens the help file, and reads zrJOV.ini, zrmb.ini and the component font file before it
 * publishes itself as Globals. The destructor writes the saved keys back and clears Globals. The
 * kSettings table drives both LoadSettings and SaveSettings through member pointers. The class
 * also reads database aliases and server paths from the registry and the program's version
 * resource. It is also where exceptions are shown to the user and written to the exception and
 * debug logs.
 */
#include "framework/settings/zrGlobals.h"

#include "framework/settings/ProgramFolders.h"
#include "framework/settings/zrLogEntries.h"
#include "framework/settings/zrLogFile.h"
#include "platform/data/Convert.h"
#include "platform/data/Exception.h"
#include "platform/os/Clock.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "platform/os/SecretProtector.h"
#include "platform/os/VersionResource.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <variant>

// Null until the first TGlobals is fully built and again after it is destroyed. Callers such as
// MinutesToHRS test it before logging.
TGlobals* Globals = nullptr;

namespace {

const QString kSettingsFile = QStringLiteral("zrJOV.ini");
const QString kConnectionFile = QStringLiteral("zrmb.ini");
// A local-machine registry key whose values map alias names to connection strings.
// GetAliasDataSource reads it.
const QString kAliasKey =
    QStringLiteral("\\SOFTWARE\\Hovak Software\\Shared\\zrRazavoda\\MBAliasConnections");
// The section of the component file that holds the ex-employee font.
const QString kFontComponent = QStringLiteral("Global_Ex_Employee_Font");

using Field = std::variant<QString TGlobals::*, int TGlobals::*, bool TGlobals::*>;

// One ini key: its section, its name, the member it fills and its default as text. saved false
// makes it read-only, never written back.
struct SettingKey {
    const char* section;
    const char* key;
    Field field;
    // For ints the default goes through toInt. For bools any text other than "0" means true.
    const char* defaultValue;
    bool saved;
};

// Every zrJOV.ini key in reading order. Allow_cached_ABS appears twice: [Absence Type] is read
// last and wins, and the value is written to both sections.
const SettingKey kSettings[] = {
    {"General", "ConnectionName", &TGlobals::ConnectionName, "dbJOV_NCHD", false},
    {"General", "ApplicationName", &TGlobals::ApplicationName, "JOV", false},
    {"General", "ExceptionFile", &TGlobals::ExceptionFile, "zrExcept_JOV.log", false},
    {"General", "DebugFile", &TGlobals::DebugFile, "zrDebug_JOV.log", false},
    {"General", "StyleFile", &TGlobals::StyleFile, "zrJOV_Style.ini", false},
    {"General", "ComponentFile", &TGlobals::ComponentFile, "zrJOV_Component.ini", false},
    {"Duriruzizi", "ConnectionName", &TGlobals::DuriruziziConnectionName, "dbRazaVoda", false},
    {"Colours", "Awaiting", &TGlobals::ColourAwaiting, "16711680", true},
    {"Colours", "Planned", &TGlobals::ColourPlanned, "20480", true},
    {"Colours", "Approved", &TGlobals::ColourApproved, "32768", true},
    {"Colours", "FutureApproved", &TGlobals::ColourFutureApproved, "128", true},
    {"Colours", "Rejected", &TGlobals::ColourRejected, "255", true},
    {"Colours", "NotTaken", &TGlobals::ColourNotTaken, "20480", true},
    {"Message", "RecordChanged", &TGlobals::RecordChanged, "0", true},
    {"Message", "RecordDeleted", &TGlobals::RecordDeleted, "1", true},
    {"Message", "DataChanged_LeaveNode", &TGlobals::DataChanged_LeaveNode, "1", true},
    {"Message", "DataChanged_LeaveDetail", &TGlobals::DataChanged_LeaveDetail, "1", true},
    {"PLUGIN", "PluginActiveModule", &TGlobals::PluginActiveModule, "-1", true},
    {"Employee Settings", "LastKnownUser", &TGlobals::LastKnownUser, "", true},
    {"Employee Settings", "EmployeeNumberLength", &TGlobals::EmployeeNumberLength, "4", true},
    {"Employee Settings", "IncludeEx_Employees", &TGlobals::IncludeEx_Employees, "0", true},
    {"Employee Settings", "Grade_Code", &TGlobals::Grade_Code, "1", true},
    {"Employee Settings", "Department_Code", &TGlobals::Department_Code, "1", true},
    {"Employee Settings", "Security_Id", &TGlobals::Security_Id, "1", true},
    {"Employee Settings", "Location_Code", &TGlobals::Location_Code, "1", true},
    {"Employee Settings", "Stat_Code", &TGlobals::Stat_Code, "1", true},
    {"Employee Settings", "Job_Code", &TGlobals::Job_Code, "1", true},
    {"Employee Settings", "Address_Type", &TGlobals::Address_Type, "1", true},
    {"Other Settings", "First_Day", &TGlobals::First_Day, "1", true},
    {"Other Settings", "Scheme_Code", &TGlobals::Scheme_Code, "1", true},
    {"Other Settings", "Add_Closed_Year", &TGlobals::Add_Closed_Year, "1", true},
    {"Other Settings", "Allow_cached_ABS", &TGlobals::Allow_cached_ABS, "1", true},
    {"Other Settings", "Updates_URL", &TGlobals::Updates_URL, "", true},
    {"Other Settings", "FormatDateString", &TGlobals::FormatDateString, "dd/mm/yyyy", true},
    {"Other Settings", "FormatDateSmallString", &TGlobals::FormatDateSmallString, "dd/mm/yy", true},
    {"TimeClock", "Allow_TC_TO_ABS", &TGlobals::Allow_TC_TO_ABS, "1", true},
    {"TimeClock", "Allow_TC_TO_TMS", &TGlobals::Allow_TC_TO_TMS, "1", true},
    {"TimeSheet", "Allow_TMS_TO_ABS", &TGlobals::Allow_TMS_TO_ABS, "1", true},
    {"Absence Type", "Absence_Hours", &TGlobals::Absence_Hours, "0", true},
    {"Absence Type", "Allow_cached_ABS", &TGlobals::Allow_cached_ABS, "1", true},
    {"Year Type", "Year_System_Aniversary", &TGlobals::Year_System_Aniversary, "0", true},
    {"MainShell", "RemeberLastNode", &TGlobals::RemeberLastNode, "0", true},
    {"MainShell", "LastNode", &TGlobals::LastNode, "", true},
    {"SMTP", "HeloName", &TGlobals::HeloName, "JOV", true},
    {"SMTP", "UserName", &TGlobals::SMTPUserName, "", true},
    // [SMTP] Password is kept protected: LoadSMTPPassword / StoredSMTPPassword.
    {"SMTP", "Host", &TGlobals::SMTPHost, "", true},
    {"SMTP", "Enabled", &TGlobals::SMTPEnabled, "0", true},
    {"SMTP", "Confirm before sending", &TGlobals::SMTPConfirmBeforeSending, "0", true},
    {"SMTP", "HTML email", &TGlobals::HTMLEmail, "0", true},
    {"SMTP", "Email_Auth_Type_Login", &TGlobals::Email_Auth_Type_Login, "0", true},
    {"SMTP", "Port", &TGlobals::SMTPPort, "25", true},
    {"SMTP", "SMTPS", &TGlobals::SMTPS, "0", true},
    {"SMTP", "Password_Without_TLS", &TGlobals::SMTPPasswordWithoutTLS, "0", true},
    {"Timer", "Interval", &TGlobals::TimerInterval, "300", true},
    {"Wizards", "Wizard_New_Year", &TGlobals::Wizard_New_Year, "0", true},
    {"Wizards", "Wizard_DB_Migration", &TGlobals::Wizard_DB_Migration, "0", true},
    {"Wizards", "Wizard_First_Use_JOV", &TGlobals::Wizard_First_Use_JOV, "1", true},
};

// The password stays out of the table because it is stored protected, not as plain text.
const char kPasswordSection[] = "SMTP";
const char kPasswordKey[] = "Password";

// Parts of a connection string that hold a password are never shown.
QString withoutPasswords(QString connection) {
    // This matches "password=" or "pwd=", with optional spaces before the '=', and everything up
    // to the next ';'. It is static, so it is compiled once.
    static const QRegularExpression secret(QStringLiteral("((?:password|pwd)\\s*=)[^;]*"),
                                           QRegularExpression::CaseInsensitiveOption);
    // "user id=a;pwd=x;" becomes "user id=a;pwd=***;".
    return connection.replace(secret, QStringLiteral("\\1***"));
}

} // namespace

TGlobals::TGlobals(const QString& homeFolder) {
    VersionInfo = GetFileVersionInfo(QCoreApplication::applicationFilePath());
    // An empty homeFolder takes the folders from ProgramFolders and creates them. A given one
    // serves as both the settings and the data folder.
    if (homeFolder.isEmpty()) {
        const ProgramFolders folders = ProgramFolders::ofThisProgram();
        folders.create();
        HomeFolder = folders.settingsFolder();
        DataFolder = folders.dataFolder();
    } else {
        HomeFolder = DataFolder = homeFolder;
    }
    HelpFile = QDir(HomeFolder).filePath(QStringLiteral("JOVHELP.CHM"));
    HelpSystem = std::make_unique<THelpSystem>();
    HelpSystem->Open(HelpFile);
    // This must come after DataFolder is set. An unreadable SMTP password is written to the
    // exception log during loading, using the ExceptionFile name that the table loop has just
    // read.
    LoadSettings();
    // Only a finished object is published: a throw above leaves the global as it was.
    Globals = this;
}

TGlobals::~TGlobals() {
    // The help system is closed before saving. A failed save is logged, and if the logging fails
    // too, the message goes to stderr.
    HelpSystem->Close();
    try {
        SaveSettings();
    } catch (const std::exception& e) {
        // Nothing above us can take an error while the program ends; keep it in the log.
        try {
            LogException(this, e);
        } catch (...) {
            QTextStream(stderr) << messageOf(e) << Qt::endl;
        }
    }
    // Globals is cleared only when it points at this object, so another TGlobals that is still
    // published stays reachable.
    if (Globals == this)
        Globals = nullptr;
}

QString TGlobals::IniPath(const QString& fileName) const {
    // Every ini file resolves in HomeFolder, never in DataFolder.
    return QDir(HomeFolder).filePath(fileName);
}

void TGlobals::LoadSettings() {
    const IniFile ini(IniPath(kSettingsFile));
    // Table order matters. When a key is listed twice, the later read wins.
    for (const SettingKey& s : kSettings) {
        const QString section = QLatin1String(s.section);
        const QString key = QLatin1String(s.key);
        const QString def = QString::fromLatin1(s.defaultValue);
        // std::visit picks the member's type at compile time, so each field is read with the
        // matching typed IniFile call.
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    this->*member = ini.ReadString(section, key, def);
                else if constexpr (std::is_same_v<T, int>)
                    this->*member = ini.ReadInteger(section, key, def.toInt());
                else
                    this->*member = ini.ReadBool(section, key, def != QLatin1String("0"));
            },
            s.field);
    }
    // The password is read after the table, so that a failure to read it can already be logged.
    LoadSMTPPassword(
        ini.ReadString(QLatin1String(kPasswordSection), QLatin1String(kPasswordKey), {}));
    // The organisation details are read only. SaveSettings never writes them.
    const QString organisation = QStringLiteral("Organisation");
    OrganisationDetails.Name = ini.ReadString(organisation, QStringLiteral("Name"), {});
    OrganisationDetails.Address1 = ini.ReadString(organisation, QStringLiteral("Address1"), {});
    OrganisationDetails.Address2a = ini.ReadString(organisation, QStringLiteral("Address2a"), {});
    OrganisationDetails.Address2b = ini.ReadString(organisation, QStringLiteral("Address2b"), {});
    OrganisationDetails.EmployerNumber =
        ini.ReadString(organisation, QStringLiteral("EmployerNumber"), {});

    const IniFile connection(IniPath(kConnectionFile));
    // Lowercased so that "DCOM" and "Socket" match. A type other than socket or dcom leaves
    // ServerAddress empty.
    ConnectionType = connection
                         .ReadString(QStringLiteral("AppServer_Settings"),
                                     QStringLiteral("ConnectionType"), QStringLiteral("socket"))
                         .toLower();
    if (ConnectionType == QLatin1String("socket"))
        ServerAddress = connection.ReadString(QStringLiteral("Socket_Configuration"),
                                              QStringLiteral("zrRazavodaServerAddress"),
                                              QStringLiteral("127.0.0.1"));
    else if (ConnectionType == QLatin1String("dcom"))
        ServerAddress = connection.ReadString(QStringLiteral("DCOM_Configuration"),
                                              QStringLiteral("AppServer_ComputerName"),
                                              QStringLiteral("127.0.0.1"));
    else
        ServerAddress.clear();
    AliasList.clear();
    for (const QString& line : connection.ReadSectionValues(QStringLiteral("Razavoda")))
        AliasList.append(line.mid(line.indexOf(u'=') + 1));
    // The first alias, or empty when the section has none. DatabasePath is left to SetAlias.
    Alias = AliasList.value(0);

    // This comes last because ComponentFile is only known after the table loop.
    LoadFont();
}

void TGlobals::SaveSettings() {
    IniFile ini(IniPath(kSettingsFile));
    for (const SettingKey& s : kSettings) {
        // Only keys marked saved are written. Allow_cached_ABS goes to both of its sections with
        // the same value.
        if (!s.saved)
            continue;
        const QString section = QLatin1String(s.section);
        const QString key = QLatin1String(s.key);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    ini.WriteString(section, key, this->*member);
                else if constexpr (std::is_same_v<T, int>)
                    ini.WriteInteger(section, key, this->*member);
                else
                    ini.WriteBool(section, key, this->*member);
            },
            s.field);
    }
    ini.WriteString(QLatin1String(kPasswordSection), QLatin1String(kPasswordKey),
                    StoredSMTPPassword());
    // The settings file is saved before the font file. If Save throws, the font file is not
    // written.
    ini.Save();
    SaveFont();
}

void TGlobals::LoadSMTPPassword(const QString& stored) {
    // The raw stored text is kept so that StoredSMTPPassword can write it back unchanged.
    m_storedSMTPPassword = stored;
    const SecretProtector protector;
    if (!protector.isProtected(stored)) {
        SMTPPassword = stored; // an older plain value; protected on the next save
    } else if (const auto plain = protector.unprotect(stored)) {
        SMTPPassword = *plain;
    } else {
        // A password that cannot be unprotected is cleared and logged, so the user is asked for it
        // rather than given garbage.
        SMTPPassword.clear();
        LogException(
            this,
            Exception(QStringLiteral(
                          "The SMTP password in %1 cannot be read on this account; enter it again.")
                          .arg(kSettingsFile)));
    }
    // This records what was loaded, so that a later change by the user can be detected.
    m_loadedSMTPPassword = SMTPPassword;
}

QString TGlobals::StoredSMTPPassword() const {
    const SecretProtector protector;
    // An unchanged password that was already protected is written back exactly as it was read. A
    // changed one, or an older plain one, is protected now. An empty one stays empty.
    if (SMTPPassword == m_loadedSMTPPassword && protector.isProtected(m_storedSMTPPassword))
        return m_storedSMTPPassword;
    return SMTPPassword.isEmpty() ? QString() : protector.protect(SMTPPassword);
}

void TGlobals::SetAlias(const QString& alias) {
    Alias = alias;
    // DatabasePath follows the alias. It may also receive "not defined" or an empty text from
    // GetAliasDataSource.
    DatabasePath = GetAliasDataSource(alias);
}

QString TGlobals::GetAliasDataSource(const QString& alias) const {
    const auto key = Registry::openKey(Registry::Scope::LocalMachine, kAliasKey);
    // There are three outcomes besides a data source. A missing key gives "not defined". A missing
    // alias gives an empty text. A string without "data source=" gives the whole lowercased string
    // with its passwords masked.
    if (!key)
        return QStringLiteral("not defined");
    const auto value = key->readString(alias);
    if (!value)
        return QString();
    const QString connection = value->toLower();
    const QString marker = QStringLiteral("data source=");
    const int at = connection.indexOf(marker);
    if (at < 0)
        return withoutPasswords(connection);
    const int from = at + marker.size();
    const int end = connection.indexOf(u';', from);
    // "Provider=X;Data Source=C:\DB\a.fdb;User=y" gives "c:\db\a.fdb". The result is lowercased
    // and runs to the next ';', or to the end when there is none.
    return connection.mid(from, end < 0 ? -1 : end - from);
}

QString TGlobals::GetLocalServerPath(const QString& progID) const {
    // ProgID\Clsid gives the class id. Its LocalServer32 key's default value is the server's path.
    // Any missing key gives an empty text.
    const auto classKey =
        Registry::openKey(Registry::Scope::ClassesRoot, progID + QStringLiteral("\\Clsid"));
    if (!classKey)
        return QString();
    const QString clsid = classKey->readString(QString()).value_or(QString());
    const auto serverKey =
        Registry::openKey(Registry::Scope::ClassesRoot,
                          QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"));
    if (!serverKey)
        return QString();
    QString path = serverKey->readString(QString()).value_or(QString());
    // Only an opening quote without a closing one is removed. A path quoted at both ends is
    // returned with both quotes.
    if (path.startsWith(u'"') && !path.endsWith(u'"'))
        path.remove(0, 1);
    return path;
}

TFileVersionInfo TGlobals::GetFileVersionInfo(const QString& fileName) {
    TFileVersionInfo info;
    const auto resource = VersionResource::read(fileName);
    const auto text = [&](const char* name) {
        const QString value = resource ? resource->value(QLatin1String(name)) : QString();
        // A missing resource, or an empty field, reads "Not defined".
        return value.isEmpty() ? QStringLiteral("Not defined") : value;
    };
    info.CompanyName = text("CompanyName");
    info.FileDescription = text("FileDescription");
    info.FileVersion = text("FileVersion");
    info.InternalName = text("InternalName");
    info.LegalCopyright = text("LegalCopyright");
    info.LegalTradeMark = text("LegalTrademarks");
    info.OriginalFileName = text("OriginalFilename");
    info.ProductName = text("ProductName");
    info.ProductVersion = text("ProductVersion");
    info.Comments = text("Comments");
    if (resource) {
        const QStringList parts = info.FileVersion.split(u'.');
        info.Build = Convert::StrToIntDef(parts.last(), 0);
        int* const numbers[] = {&info.Major, &info.Minor, &info.Release};
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            *numbers[std::min<qsizetype>(i, 2)] = Convert::StrToIntDef(parts[i], 0);
    }
    const QFileInfo file(fileName);
    info.FileDate =
        file.exists() ? TDateTime::fromDateTime(file.lastRead().toLocalTime()) : TDateTime();
    info.FileName = fileName;
    return info;
}

int TGlobals::TextWidth(const QString& text) {
    // An estimate at 7.6 per character, rounded: 10 characters give 76.
    return int(std::lround(text.size() * 7.6));
}

void TGlobals::LoadFont() {
    const IniFile file(IniPath(ComponentFile));
    const TFontDescription defaults;
    const auto key = [](const char* property) {
        return QStringLiteral("Font.") + QLatin1String(property);
    };
    ExEmployeeFont.Name = file.ReadString(kFontComponent, key("Name"), defaults.Name);
    ExEmployeeFont.Size = file.ReadInteger(kFontComponent, key("Size"), defaults.Size);
    ExEmployeeFont.Color = file.ReadInteger(kFontComponent, key("Color"), defaults.Color);
    // The style is stored as text such as "[fsBold,fsItalic]". contains is used, so the order and
    // the brackets do not matter.
    const QString style = file.ReadString(kFontComponent, key("Style"), QString());
    ExEmployeeFont.Bold = style.contains(QLatin1String("fsBold"));
    ExEmployeeFont.Italic = style.contains(QLatin1String("fsItalic"));
    ExEmployeeFont.Underline = style.contains(QLatin1String("fsUnderline"));
    ExEmployeeFont.StrikeOut = style.contains(QLatin1String("fsStrikeOut"));
}

void TGlobals::SaveFont() {
    IniFile file(IniPath(ComponentFile));
    const auto key = [](const char* property) {
        return QStringLiteral("Font.") + QLatin1String(property);
    };
    QStringList style;
    if (ExEmployeeFont.Bold)
        style << QStringLiteral("fsBold");
    if (ExEmployeeFont.Italic)
        style << QStringLiteral("fsItalic");
    if (ExEmployeeFont.Underline)
        style << QStringLiteral("fsUnderline");
    if (ExEmployeeFont.StrikeOut)
        style << QStringLiteral("fsStrikeOut");
    file.WriteString(kFontComponent, key("Name"), ExEmployeeFont.Name);
    file.WriteInteger(kFontComponent, key("Size"), ExEmployeeFont.Size);
    file.WriteInteger(kFontComponent, key("Color"), ExEmployeeFont.Color);
    // No styles give "[]". Bold and italic give "[fsBold,fsItalic]", the form LoadFont reads back.
    file.WriteString(kFontComponent, key("Style"), u'[' + style.join(u',') + u']');
    file.Save();
}

void TGlobals::Guarded(const LogSender& sender, const std::function<void()>& work) noexcept {
    try {
        work();
    } catch (const EAbort&) {
        // stopped on purpose: nothing to tell or log
    } catch (const std::exception& e) {
        HandleException(sender, e);
    }
}

void TGlobals::HandleException(const LogSender& sender, const std::exception& e) noexcept {
    try {
        const QString message = messageOf(e);
        const int bar = message.indexOf(u'|');
        // Only messages of the form "number|text" show a box. "1234|Record locked" shows "Record
        // locked". Other messages are only logged.
        const auto number = bar < 0 ? std::nullopt : Convert::tryStrToInt(message.left(bar));
        if (number) {
            const auto* ex = dynamic_cast<const Exception*>(&e);
            int helpContext = ex ? ex->helpContext() : 0;
            if (helpContext == 0)
                helpContext = int(quint32(*number) & 0xFFFFu);
            MessageRequest box;
            box.kind = DialogKind::Warning;
            box.text = message.mid(bar + 1);
            // The Help button appears only when there is a nonzero help context.
            box.buttons = helpContext != 0 ? DialogButton::Ok | DialogButton::Help
                                           : DialogButtons(DialogButton::Ok);
            box.defaultButton = DialogButton::Ok;
            box.helpContext = helpContext;
            box.helpFile = HelpFile;
            if (Dialogs::instance().message(box) == DialogButton::Help)
                HelpSystem->ShowContext(helpContext);
        }
    } catch (...) {
        // Showing the box failed; the entry below still records the error.
    }
    try {
        // Logging is tried whether or not the box was shown. If logging fails, the message goes to
        // stderr instead.
        LogException(sender, e);
    } catch (const std::exception& logError) {
        QTextStream(stderr) << messageOf(e) << " (" << messageOf(logError) << ")" << Qt::endl;
    } catch (...) {
        QTextStream(stderr) << messageOf(e) << Qt::endl;
    }
}

void TGlobals::LogException(const LogSender& sender, const std::exception& e) {
    const TDateTime now = Clock::instance().now();
    // The same timestamp goes into the entry and into the append. The log file is opened afresh in
    // DataFolder for each call.
    TzrLogFile(TzrLogFile::Kind::Exception, DataFolder, ExceptionFile)
        .Append(zrLogEntries::ExceptionEntry(sender, messageOf(e), now), now);
}

void TGlobals::DebugLog(const QList<LogSender>& objects, const QString& caption,
                        const QString& detail) {
    const TDateTime now = Clock::instance().now();
    // Like LogException, but written to DebugFile, and the entry lists every sender given.
    TzrLogFile(TzrLogFile::Kind::Debug, DataFolder, DebugFile)
        .Append(zrLogEntries::DebugEntry(objects, caption, detail, now), now);
}
