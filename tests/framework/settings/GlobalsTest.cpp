/*
 * Tests TGlobals, the settings object that loads the application's ini file from a home folder
 * when constructed, writes it back when destroyed, and is published through the global pointer
 * Globals while it exists. Each test gets a SettingsSandbox and an empty TempFolder as home. The
 * sandbox supplies a fixed clock, a private configuration folder holding the secret key and
 * registry data, and scripted dialogs. Tests usually build a TGlobals in an inner scope so its
 * destructor writes the file, then read the result with IniFile, the raw text or a new TGlobals.
 * Other tests cover the connection file zrmb.ini, the protected SMTP password, registry lookups,
 * exception handling and the dated logs.
 */
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "framework/settings/zrGlobals.h"
#include "platform/data/Exception.h"
#include "platform/os/IniFile.h"
#include "platform/os/Registry.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The sandbox clock: the dated log file names the tests expect are built from this day.
const TDateTime kNow = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 7)));

// A home folder, a private configuration folder (secret key, registry), a fixed clock and
// scripted dialogs for each test.
class GlobalsTest : public ::testing::Test {
protected:
    // Raw text lets tests check comments and order, which IniFile does not expose.
    QString iniText() const { return QString::fromUtf8(home.read("zrJOV.ini")); }
    // The log name carries the application name and the sandbox clock's day.
    QString exceptionLog() const {
        return QString::fromUtf8(home.read("zrExcept_JOV_2026_12_14.log"));
    }

    // Declared before config and dialogs because both are initialised from it, and members
    // initialise in declaration order.
    SettingsSandbox sandbox{kNow};
    const TempFolder& config = sandbox.config();
    ScriptedDialogs* dialogs = &sandbox.dialogs();
    // A fresh empty folder for each test, used as the home folder.
    TempFolder home;
};
} // namespace

// A fresh folder gives the built-in defaults. Destruction clears Globals and writes only the
// editable sections, in a fixed order, and never creates zrmb.ini. Booleans are stored as 1 and
// colours in decimal: 0xFF0000 becomes 16711680.
TEST_F(GlobalsTest, FreshFolderGivesDefaultsAndSavesOnlyTheEditableKeys) {
    {
        TGlobals g(home.path());
        EXPECT_EQ(Globals, &g);
        EXPECT_EQ(g.ConnectionName, "dbJOV_NCHD");
        EXPECT_EQ(g.DuriruziziConnectionName, "dbRazaVoda");
        EXPECT_EQ(g.ApplicationName, "JOV");
        EXPECT_EQ(g.ExceptionFile, "zrExcept_JOV.log");
        EXPECT_EQ(g.ComponentFile, "zrJOV_Component.ini");
        EXPECT_EQ(g.ColourAwaiting, 0xFF0000);
        EXPECT_EQ(g.ColourNotTaken, 0x5000);
        EXPECT_FALSE(g.RecordChanged);
        EXPECT_TRUE(g.RecordDeleted);
        EXPECT_EQ(g.PluginActiveModule, -1);
        EXPECT_EQ(g.EmployeeNumberLength, 4);
        EXPECT_EQ(g.FormatDateSmallString, "dd/mm/yy");
        EXPECT_TRUE(g.Allow_cached_ABS);
        EXPECT_EQ(g.HeloName, "JOV");
        EXPECT_EQ(g.SMTPPort, 25);
        EXPECT_EQ(g.TimerInterval, 300);
        EXPECT_TRUE(g.Wizard_First_Use_JOV);
        EXPECT_EQ(g.ConnectionType, "socket");
        EXPECT_EQ(g.ServerAddress, "127.0.0.1");
        EXPECT_TRUE(g.AliasList.isEmpty());
        EXPECT_EQ(g.Alias, "");
        // HelpFile is resolved against the home folder, not left as a bare name.
        EXPECT_EQ(g.HelpFile, QDir(home.path()).filePath("JOVHELP.CHM"));
    }
    EXPECT_EQ(Globals, nullptr);
    EXPECT_FALSE(home.exists("zrmb.ini"));
    const IniFile saved(home.file("zrJOV.ini"));
    EXPECT_EQ(saved.ReadSections(),
              QStringList({"Colours", "Message", "PLUGIN", "Employee Settings", "Other Settings",
                           "TimeClock", "TimeSheet", "Absence Type", "Year Type", "MainShell",
                           "SMTP", "Timer", "Wizards"}));
    EXPECT_EQ(saved.ReadSection("SMTP"),
              QStringList({"HeloName", "UserName", "Host", "Enabled", "Confirm before sending",
                           "HTML email", "Email_Auth_Type_Login", "Port", "SMTPS",
                           "Password_Without_TLS", "Password"}));
    EXPECT_EQ(saved.ReadSection("MainShell"), QStringList({"RemeberLastNode", "LastNode"}));
    EXPECT_EQ(saved.ReadSection("Year Type"), QStringList({"Year_System_Aniversary"}));
    EXPECT_EQ(saved.ReadString("Colours", "Awaiting", ""), "16711680");
    EXPECT_EQ(saved.ReadString("Message", "RecordDeleted", ""), "1");
    EXPECT_EQ(saved.ReadString("Absence Type", "Allow_cached_ABS", ""), "1");
    // Allow_cached_ABS is written under both sections with the same value.
    EXPECT_EQ(saved.ReadString("Other Settings", "Allow_cached_ABS", ""), "1");
}

// Values in the file replace defaults. When Allow_cached_ABS appears in two sections, the [Absence
// Type] value 1 wins over 0. A key that is not a number keeps its default. The leading comment,
// the General and Duriruzizi keys and unknown sections are written back unchanged, even after
// ConnectionName is changed in memory.
TEST_F(GlobalsTest, ReadsTheFileAndKeepsLockedAndUnknownSectionsUntouched) {
    home.write("zrJOV.ini", "; site settings\r\n"
                            "[General]\r\n"
                            "ConnectionName=dbOther\r\n"
                            "ExceptionFile=site_errors.txt\r\n"
                            "[Duriruzizi]\r\n"
                            "ConnectionName=dbSecurity\r\n"
                            "[Vendor]\r\n"
                            "Anything=kept as it is\r\n"
                            "[Other Settings]\r\n"
                            "Allow_cached_ABS=0\r\n"
                            "EmployeeNumberLength=x\r\n"
                            "[Absence Type]\r\n"
                            "Allow_cached_ABS=1\r\n"
                            "Absence_Hours=2\r\n"
                            "[Employee Settings]\r\n"
                            "EmployeeNumberLength=six\r\n"
                            "Grade_Code=7\r\n");
    {
        TGlobals g(home.path());
        EXPECT_EQ(g.ConnectionName, "dbOther");
        EXPECT_EQ(g.ExceptionFile, "site_errors.txt");
        EXPECT_EQ(g.DuriruziziConnectionName, "dbSecurity");
        EXPECT_TRUE(g.Allow_cached_ABS);      // [Absence Type] wins
        EXPECT_TRUE(g.Absence_Hours);         // any non-zero integer is true
        EXPECT_EQ(g.EmployeeNumberLength, 4); // not a number: the default
        EXPECT_EQ(g.Grade_Code, 7);
        // Absence_Hours is saved as 0 on destruction, while the in-memory ConnectionName must not
        // reach the file.
        g.Absence_Hours = false;
        g.ConnectionName = "changed in memory";
    }
    const QString text = iniText();
    EXPECT_TRUE(
        text.startsWith("; site settings\r\n[General]\r\nConnectionName=dbOther\r\n"
                        "ExceptionFile=site_errors.txt\r\n[Duriruzizi]\r\n"
                        "ConnectionName=dbSecurity\r\n[Vendor]\r\nAnything=kept as it is\r\n"))
        << text.toStdString();
    const IniFile saved(home.file("zrJOV.ini"));
    EXPECT_EQ(saved.ReadString("Other Settings", "Allow_cached_ABS", ""), "1");
    EXPECT_EQ(saved.ReadString("Absence Type", "Allow_cached_ABS", ""), "1");
    EXPECT_EQ(saved.ReadString("Absence Type", "Absence_Hours", ""), "0");
    // A second instance reads the saved 0 back as false.
    TGlobals again(home.path());
    EXPECT_FALSE(again.Absence_Hours);
}

TEST_F(GlobalsTest, ConnectionFile) {
    struct Case {
        const char* file;
        const char* type;
        const char* address;
        QStringList aliases;
    } cases[] = {
        {"[AppServer_Settings]\nConnectionType=DCOM\n[DCOM_Configuration]\nAppServer_ComputerName="
         "appsrv\n"
         "[Socket_Configuration]\nzrRazavodaServerAddress=10.0.0.9\n",
         "dcom",
         "appsrv",
         {}},
        {"[Socket_Configuration]\nzrRazavodaServerAddress=10.0.0.9\n[Razavoda]\nz=prod\na=test\n",
         "socket",
         "10.0.0.9",
         {"prod", "test"}},
        {"[AppServer_Settings]\nConnectionType=pipe\n[Socket_Configuration]"
         "\nzrRazavodaServerAddress=x\n",
         "pipe",
         "",
         {}},
        {"[AppServer_Settings]\nConnectionType=dcom\n", "dcom", "127.0.0.1", {}},
    };
    for (const auto& c : cases) {
        home.write("zrmb.ini", c.file);
        TGlobals g(home.path());
        EXPECT_EQ(g.ConnectionType, c.type) << c.file;
        EXPECT_EQ(g.ServerAddress, c.address) << c.file;
        EXPECT_EQ(g.AliasList, c.aliases) << c.file;
        // value(0) gives an empty string for an empty list, matching Alias when there are no
        // aliases.
        EXPECT_EQ(g.Alias, c.aliases.value(0)) << c.file;
    }
    // The file is only read: after every TGlobals is gone it still holds exactly the bytes the
    // test wrote.
    EXPECT_EQ(home.read("zrmb.ini"), QByteArray(cases[3].file)); // never written
}

// A plain password in the file is accepted on load and saved in a protected, non-empty form. A
// later load decodes it back, and a new value is not saved as plain text either.
TEST_F(GlobalsTest, SMTPPasswordIsStoredProtectedAndPlainValuesStillRead) {
    home.write("zrJOV.ini", "[SMTP]\nPassword=s3cret-plain\n");
    {
        TGlobals g(home.path());
        EXPECT_EQ(g.SMTPPassword, "s3cret-plain");
    }
    EXPECT_FALSE(iniText().contains("s3cret-plain"));
    EXPECT_TRUE(IniFile(home.file("zrJOV.ini")).ReadString("SMTP", "Password", "") != "");
    {
        TGlobals g(home.path());
        EXPECT_EQ(g.SMTPPassword, "s3cret-plain");
        g.SMTPPassword = "n3w";
    }
    EXPECT_FALSE(iniText().contains("n3w"));
    TGlobals g(home.path());
    EXPECT_EQ(g.SMTPPassword, "n3w");
}

// Without the secret key the stored form cannot be decoded. The load clears SMTPPassword and logs
// an entry naming the SMTP password but not its value. The destructor writes the stored form back
// unchanged instead of an empty value.
TEST_F(GlobalsTest, UnreadableProtectedPasswordIsClearedLoggedAndKeptOnDisk) {
    QString stored;
    {
        TGlobals g(home.path());
        g.SMTPPassword = "top";
    }
    // Captured while the key still exists, to compare after the failing load.
    stored = IniFile(home.file("zrJOV.ini")).ReadString("SMTP", "Password", "");
    // Another account's key: the value can no longer be read here.
    QFile::remove(config.file("JOV/secret.key"));
    {
        TGlobals g(home.path());
        EXPECT_EQ(g.SMTPPassword, "");
        EXPECT_TRUE(exceptionLog().contains("SMTP password"));
        EXPECT_FALSE(exceptionLog().contains("top"));
    }
    EXPECT_EQ(IniFile(home.file("zrJOV.ini")).ReadString("SMTP", "Password", ""), stored);
}

// With the key gone, loading must log the undecodable password. ExceptionFile now points below a
// plain file, so that log write raises EInOutError out of the constructor. Globals must stay as it
// was: null with nothing running, or the running instance when one exists.
TEST_F(GlobalsTest, FailedConstructionLeavesTheGlobalAsItWas) {
    {
        TGlobals g(home.path());
        g.SMTPPassword = "top";
    }
    // Loading now has to log an unreadable password to a log that cannot be written.
    QFile::remove(config.file("JOV/secret.key"));
    home.write("blocked", "a file, not a folder");
    IniFile ini(home.file("zrJOV.ini"));
    ini.WriteString("General", "ExceptionFile", "blocked/zrExcept_JOV.log");
    ini.Save();

    ASSERT_EQ(Globals, nullptr);
    EXPECT_THROW(TGlobals{home.path()}, EInOutError);
    EXPECT_EQ(Globals, nullptr);

    const TempFolder otherHome;
    // A separate home folder, so the running instance does not use the blocked ini file.
    TGlobals running(otherHome.path());
    EXPECT_THROW(TGlobals{home.path()}, EInOutError);
    EXPECT_EQ(Globals, &running);
}

// GetAliasDataSource looks the alias up under the registry key, matching its name regardless of
// case. It returns the Data Source part in lower case, whether or not ';' ends it. A value with no
// Data Source comes back whole, lower-cased, with the Password value masked as ***. An unknown
// alias gives an empty string and a missing key gives "not defined".
TEST_F(GlobalsTest, AliasDataSource) {
    TGlobals g(home.path());
    EXPECT_EQ(g.GetAliasDataSource("JOV"), "not defined"); // the key is missing
    auto key =
        Registry::createKey(Registry::Scope::LocalMachine,
                            "\\SOFTWARE\\Hovak Software\\Shared\\zrRazavoda\\MBAliasConnections");
    key.writeString("JOV", "Provider=X;Data Source=C:\\DATA\\JOV.GDB;User=SYSDBA");
    key.writeString("NoSemicolon", "Data Source=Server:/db/Jov.fdb");
    key.writeString("Plain", "Host=DB1;Password=Secret;Port=5432");
    struct Case {
        const char* alias;
        const char* expected;
    } cases[] = {
        {"JOV", "c:\\data\\jov.gdb"},
        {"jov", "c:\\data\\jov.gdb"},
        {"NoSemicolon", "server:/db/jov.fdb"},
        {"Plain", "host=db1;password=***;port=5432"}, // never shows a password
        {"Missing", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.GetAliasDataSource(c.alias), QString(c.expected)) << c.alias;
    // SetAlias also stores that alias's data source in DatabasePath.
    g.SetAlias("JOV");
    EXPECT_EQ(g.Alias, "JOV");
    EXPECT_EQ(g.DatabasePath, "c:\\data\\jov.gdb");
}

// The ProgID leads through its Clsid to the LocalServer32 default value, returned without its
// leading quote. A failed lookup returns empty and must not create keys, which the test checks by
// comparing the configuration folder's machine.ini before and after.
TEST_F(GlobalsTest, LocalServerPathFollowsTheClassIdWithoutCreatingKeys) {
    TGlobals g(home.path());
    const QByteArray before = config.read("machine.ini");
    EXPECT_EQ(g.GetLocalServerPath("zrmbsrv.zrRazavodaPooler"), "");
    EXPECT_EQ(config.read("machine.ini"), before);
    Registry::createKey(Registry::Scope::ClassesRoot, "zrmbsrv.zrRazavodaPooler\\Clsid")
        .writeString(QString(), "{1234}");
    Registry::createKey(Registry::Scope::ClassesRoot, "CLSID\\{1234}\\LocalServer32")
        .writeString(QString(), "\"/opt/jov/zrmbsrv --automation");
    EXPECT_EQ(g.GetLocalServerPath("zrmbsrv.zrRazavodaPooler"), "/opt/jov/zrmbsrv --automation");
}

// Expected widths: one character gives 8 and ten give 76, so width does not grow in proportion to
// length; empty text gives 0.
TEST_F(GlobalsTest, TextWidth) {
    EXPECT_EQ(TGlobals::TextWidth(QString(10, 'x')), 76);
    EXPECT_EQ(TGlobals::TextWidth("x"), 8);
    EXPECT_EQ(TGlobals::TextWidth(""), 0);
}

// Font fields set in memory are saved on destruction and restored by the next load; Bold, never
// set, stays false.
TEST_F(GlobalsTest, ExEmployeeFontSurvivesARestart) {
    {
        TGlobals g(home.path());
        g.ExEmployeeFont.Name = "DejaVu Sans";
        g.ExEmployeeFont.Size = 11;
        g.ExEmployeeFont.Italic = true;
        g.ExEmployeeFont.Color = 0x808080;
    }
    TGlobals g(home.path());
    EXPECT_EQ(g.ExEmployeeFont.Name, "DejaVu Sans");
    EXPECT_EQ(g.ExEmployeeFont.Size, 11);
    EXPECT_TRUE(g.ExEmployeeFont.Italic);
    EXPECT_FALSE(g.ExEmployeeFont.Bold);
    EXPECT_EQ(g.ExEmployeeFont.Color, 0x808080);
}

// With no folder argument the current directory becomes the home folder; CurrentDirGuard switches
// to the test folder for this scope. DebugLog writes a log named with the clock's day there.
TEST_F(GlobalsTest, StartedFromAnotherFolderUsesThatFolder) {
    CurrentDirGuard cwd(home.path());
    {
        TGlobals g;
        EXPECT_EQ(QDir(g.HomeFolder), QDir(home.path()));
        g.DebugLog({&g}, " Start ", "");
    }
    EXPECT_TRUE(home.exists("zrJOV.ini"));
    EXPECT_TRUE(home.exists("zrDebug_JOV_2026_12_14.log"));
}

// A message of the form "number|text" shows a warning with the text and a help context, and every
// call adds one log entry whether or not it shows a dialog. From the table: a preset context such
// as 55 is kept, 1000200 maps to 17160, and 65536 gets context 0 and so only an Ok button. A
// prefix that is missing or not a number shows no dialog.
TEST_F(GlobalsTest, HandleExceptionShowsCodedMessagesAndLogsEveryOne) {
    struct Case {
        const char* message;
        int presetContext;
        bool shown;
        const char* text;
        int helpContext;
    } cases[] = {
        {"10010|Year is overlapping.", 0, true, "Year is overlapping.", 10010},
        {"1000200|x", 0, true, "x", 17160},
        {"10010|kept", 55, true, "kept", 55},
        {"100|", 0, true, "", 100},
        {"65536|x", 0, true, "x", 0},
        {"abc|x", 0, false, "", 0},
        {"no bar at all", 0, false, "", 0},
    };
    TGlobals g(home.path());
    int entries = 0;
    for (const auto& c : cases) {
        dialogs->clear();
        g.HandleException(nullptr, Exception(c.message, c.presetContext));
        ++entries;
        // Counting this marker checks that exactly one entry is added per call made with a null
        // sender.
        EXPECT_EQ(exceptionLog().count("\tN/A\t(N/A) "), entries) << c.message;
        EXPECT_TRUE(exceptionLog().contains(QString("(N/A) ") + c.message)) << c.message;
        ASSERT_EQ(dialogs->asked().size(), c.shown ? 1 : 0) << c.message;
        if (!c.shown)
            continue;
        const MessageRequest& box = dialogs->asked().first();
        EXPECT_EQ(box.kind, DialogKind::Warning);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.helpContext, c.helpContext);
        // A non-zero help context adds the Help button.
        const DialogButtons expected =
            c.helpContext ? DialogButton::Ok | DialogButton::Help : DialogButtons(DialogButton::Ok);
        EXPECT_EQ(box.buttons, expected) << c.message;
    }
}

// Answering Help on the warning opens the help system at the message's context number.
TEST_F(GlobalsTest, HelpButtonOpensTheContext) {
    TGlobals g(home.path());
    dialogs->answerNext(DialogButton::Help);
    g.HandleException(nullptr, Exception("10010|Year is overlapping."));
    EXPECT_EQ(g.HelpSystem->LastContext(), 10010);
}

// Home is a plain file, so no log can be written. HandleException must swallow that failure for
// both coded and plain exceptions. The coded message still shows its dialog and the plain one
// shows none, while DebugLog passes EInOutError on to its caller.
TEST_F(GlobalsTest, HandleExceptionNeverRaisesWhenTheLogCannotBeWritten) {
    home.write("blocked", "a file, not a folder");
    TGlobals g(home.file("blocked"));
    EXPECT_NO_THROW(g.HandleException(nullptr, Exception("10010|Year is overlapping.")));
    EXPECT_NO_THROW(g.HandleException(&g, std::runtime_error("plain")));
    EXPECT_EQ(dialogs->asked().size(), 1);
    EXPECT_THROW(g.DebugLog({&g}, "c", "d"), EInOutError); // the debug log raises to its caller
}
