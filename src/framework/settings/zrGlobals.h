#pragma once

#include "framework/settings/LogSender.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/TDateTime.h"
#include "platform/data/TFontDescription.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

using TColor = qint32;

class TppReport;
class TppVariable;
class TppDBText;
class TppShape;

struct TFileVersionInfo {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTradeMark;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
    QString FileName;
    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;
    TDateTime FileDate;
};

struct TOrganisationDetails {
    QString Name;
    QString Address1;
    QString Address2a;
    QString Address2b;
    QString EmployerNumber;
};

// Opens help topics; there is no help viewer for the product's help file on this platform, so the
// default only remembers what was asked.
class THelpSystem {
public:
    virtual ~THelpSystem() = default;
    virtual void Open(const QString& helpFile) { m_file = helpFile; }
    virtual void ShowContext(int context) { m_lastContext = context; }
    virtual void Close() { m_file.clear(); }
    int LastContext() const { return m_lastContext; }

private:
    QString m_file;
    int m_lastContext = 0;
};

// The process-wide settings and diagnostics object: created first, freed last. Settings are read
// from zrJOV.ini and zrmb.ini in the home folder when it is created and the user-editable ones are
// written back when it is destroyed; the logs go to the data folder.
class TGlobals {
public:
    // The home and data folders are the program's (ProgramFolders: the current directory, or the
    // user's configuration and data folders for an installed program) unless a home folder is
    // given (tests), which then holds both.
    explicit TGlobals(const QString& homeFolder = QString());
    ~TGlobals();
    TGlobals(const TGlobals&) = delete;
    TGlobals& operator=(const TGlobals&) = delete;

    void LoadSettings();
    void SaveSettings();
    void SetAlias(const QString& alias);
    QString GetAliasDataSource(const QString& alias) const;
    QString GetLocalServerPath(const QString& progID) const;
    static TFileVersionInfo GetFileVersionInfo(const QString& fileName);
    static int TextWidth(const QString& text);
    // The report component of that kind whose user name is UserName (ignoring case), searched
    // band by band and component by component: the last match wins; null without one. In
    // jov_framework_report, which links the report engine.
    static TppVariable* FindReportVariable(TppReport& Report, const QString& UserName);
    static TppDBText* FindReportDBText(TppReport& Report, const QString& UserName);
    static TppShape* FindReportShape(TppReport& Report, const QString& UserName);
    void LoadFont();
    void SaveFont();

    // Shows coded user messages ("number|text") as warnings and logs every exception; never raises.
    void HandleException(const LogSender& sender, const std::exception& e) noexcept;
    // Runs the work of an event handler; what it raises goes to HandleException.
    void Guarded(const LogSender& sender, const std::function<void()>& work) noexcept;
    void LogException(const LogSender& sender, const std::exception& e);
    void DebugLog(const QList<LogSender>& objects, const QString& caption, const QString& detail);

    // Files and folders
    QString HomeFolder;
    QString DataFolder;
    QString HelpFile;
    std::unique_ptr<THelpSystem> HelpSystem;
    QString ExceptionFile;
    QString DebugFile;
    QString StyleFile;
    QString ComponentFile;

    TFileVersionInfo VersionInfo;

    // Server connection
    QString ConnectionType;
    QString ServerAddress;
    QStringList AliasList;
    QString Alias;
    QString DatabasePath;
    QString ConnectionName;
    QString DuriruziziConnectionName;
    QString ApplicationName;

    TzrStopWatch StopWatch;
    TFontDescription ExEmployeeFont;
    TOrganisationDetails OrganisationDetails;
    QString AbsenceNumberFormat;

    // zrJOV.ini settings; their keys and defaults are listed once, beside LoadSettings.
    // Colours
    TColor ColourAwaiting{};
    TColor ColourPlanned{};
    TColor ColourApproved{};
    TColor ColourFutureApproved{};
    TColor ColourRejected{};
    TColor ColourNotTaken{};
    // Message
    bool RecordChanged{};
    bool RecordDeleted{};
    bool DataChanged_LeaveNode{};
    bool DataChanged_LeaveDetail{};
    // PLUGIN
    int PluginActiveModule{};
    // Employee Settings
    QString LastKnownUser;
    int EmployeeNumberLength{};
    bool IncludeEx_Employees{};
    int Grade_Code{};
    int Department_Code{};
    int Security_Id{};
    int Location_Code{};
    int Stat_Code{};
    int Job_Code{};
    int Address_Type{};
    // Other Settings
    int First_Day{};
    int Scheme_Code{};
    bool Add_Closed_Year{};
    bool Allow_cached_ABS{};
    // The page "Check for updates" opens; empty: none.
    QString Updates_URL;
    QString FormatDateString;
    QString FormatDateSmallString;
    // TimeClock, TimeSheet
    bool Allow_TC_TO_ABS{};
    bool Allow_TC_TO_TMS{};
    bool Allow_TMS_TO_ABS{};
    // Absence Type, Year Type
    bool Absence_Hours{};
    bool Year_System_Aniversary{};
    // MainShell
    bool RemeberLastNode{};
    QString LastNode;
    // SMTP
    QString HeloName;
    QString SMTPUserName;
    QString SMTPPassword;
    QString SMTPHost;
    bool SMTPEnabled{};
    bool SMTPConfirmBeforeSending{};
    bool HTMLEmail{};
    bool Email_Auth_Type_Login{};
    int SMTPPort{};
    // TLS from the first byte (SMTPS) instead of STARTTLS when the server offers it.
    bool SMTPS{};
    // The password may cross the network without TLS; off, a server without TLS gets none.
    bool SMTPPasswordWithoutTLS{};
    // Timer
    int TimerInterval{};
    // Wizards
    bool Wizard_New_Year{};
    bool Wizard_DB_Migration{};
    bool Wizard_First_Use_JOV{};

private:
    QString IniPath(const QString& fileName) const;
    void LoadSMTPPassword(const QString& stored);
    QString StoredSMTPPassword() const;

    // The password as read, and the text it was read from, so an unchanged password that cannot be
    // decrypted here is written back as it was instead of being lost.
    QString m_loadedSMTPPassword;
    QString m_storedSMTPPassword;
};

// The one instance, set while a TGlobals exists.
extern TGlobals* Globals;
