/*
 * Loads the absence and diagnostics plug-in libraries from a temporary program folder through
 * TAbsencePlugin, TDiagnosticsPlugin and TPluginLibrary, and checks what they report. Each test
 * copies a built library into that folder with install, builds a plug-in object on the folder, and
 * then drives it in the order the plug-ins expect: list modules, Initialise with a module index
 * and a connection, call Calculate or RunSystemDiagnostic, then Finalise. Messages the plug-ins
 * show go to the sandbox's scripted dialogs, and the tests read them back to see what a user would
 * have been shown. A missing library, or one without the expected entries, surfaces as an
 * EPluginError rather than as a dialog.
 */
#include "SettingsSandbox.h"
#include "TempFolder.h"
#include "datamodule/EPluginError.h"
#include "datamodule/TAbsencePlugin.h"
#include "datamodule/TDiagnosticsPlugin.h"
#include "framework/settings/zrGlobals.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Fixed clock handed to the settings sandbox; the exception log file checked in the diagnostics
// failure test carries this clock's day in its name.
const TDateTime kNow = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 7)));
// Bounds of the absence year passed to Calculate; the summary must echo them back as day numbers
// in START_DATE and END_DATE.
const TDateTime kYearStart = TDateTime::encodeDate(2026, 1, 1);
const TDateTime kYearEnd = TDateTime::encodeDate(2026, 12, 31);

// Number of leading bytes of a summary that are compared after recalculation: every field laid out
// before CLOSED plus the first byte of CLOSED. Anything placed after it is left out of the memcmp.
constexpr size_t kSummaryBytes = offsetof(TAbsenceSummaryRecord, CLOSED) + 1;

// A dcom connection whose last value is the connection name the diagnostics report prints.
// Clearing that name, or the server address of a socket connection, is what makes initialisation
// fail in the tests below.
const TPluginConnection kConnection{true, QStringLiteral("localhost"), QStringLiteral("JOV"),
                                    QStringLiteral("dbJOV_NCHD")};

// A program folder holding copies of the built libraries, a home folder as the current
// directory, settings, a fixed clock and scripted dialogs.
class PluginLoadingTest : public ::testing::Test {
protected:
    // TGlobals is built only once the members have made home the current directory and set up the
    // sandbox. It is destroyed in TearDown, so it goes before the directory guard restores the
    // previous current directory.
    void SetUp() override { globals = std::make_unique<TGlobals>(home.path()); }
    void TearDown() override { globals.reset(); }
    // Copies a built library into the program folder under the name a plug-in is looked for by.
    void install(const char* builtFile, const QString& baseName) const {
        // Plug-ins are looked for as lib<base name>.so in the program folder, so the copy is
        // renamed to that form whatever the built file is called.
        const QString target = program.file(QStringLiteral("lib%1.so").arg(baseName));
        // The ASSERT only returns from this helper: the failure is recorded with the target path,
        // and the calling test carries on.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(builtFile), target)) << target.toStdString();
    }
    // Texts of every message the plug-ins asked the scripted dialogs to show, in the order they
    // were asked, so a test can compare the whole list.
    QStringList shownTexts() const {
        QStringList texts;
        for (const MessageRequest& request : dialogs->asked())
            texts << request.text;
        return texts;
    }

    // Member order matters. The sandbox must exist before dialogs takes its address, and home must
    // exist before inHome makes it current. Members are destroyed in reverse order, so the
    // directory is restored before the folders go.
    SettingsSandbox sandbox{kNow};
    ScriptedDialogs* dialogs = &sandbox.dialogs();
    TempFolder program;
    TempFolder home;
    CurrentDirGuard inHome{home.path()};
    std::unique_ptr<TGlobals> globals;
};

} // namespace

// The absence library has exactly one module, at index 0. Listing modules does not select one, so
// ActiveModule stays at -1.
TEST_F(PluginLoadingTest, AbsenceLibraryListsItsModule) {
    install(JOV_ABSENCE_PLUGIN, TAbsencePlugin::LibraryName);
    TAbsencePlugin plugin(program.path());
    const QList<TPluginModuleInfo> modules = plugin.Modules();
    ASSERT_EQ(modules.size(), 1);
    EXPECT_EQ(modules[0].Index, 0);
    EXPECT_EQ(modules[0].Name, "Pro rata entitlement");
    EXPECT_EQ(modules[0].Version, 1);
    EXPECT_TRUE(modules[0].Description.startsWith("20 days (150 hours) a year"));
    EXPECT_EQ(plugin.ActiveModule(), -1);
}

namespace {

// One pro-rata case: the employment dates, where an empty TDateTime end means no end, and the
// expected annual days and annual minutes.
struct ProRataCase {
    const char* name;
    TDateTime empStart;
    TDateTime empEnd;
    double annual;
    double annualMinutes;
};

// Lets gtest show a case by its name in test names and failure messages, instead of dumping its
// bytes.
void PrintTo(const ProRataCase& c, std::ostream* os) {
    *os << c.name;
}

class AbsencePluginCalculateTest : public PluginLoadingTest,
                                   public ::testing::WithParamInterface<ProRataCase> {};

} // namespace

// The module's summary must carry the pro-rata entitlement, the year bounds and the as-of date.
// The program's own Calculate on that record must change none of the compared bytes. With nothing
// taken, the remaining balances equal the entitlement.
TEST_P(AbsencePluginCalculateTest, ReturnsAWholeSummaryThatCalculateKeeps) {
    const ProRataCase& c = GetParam();
    install(JOV_ABSENCE_PLUGIN, TAbsencePlugin::LibraryName);
    TAbsencePlugin plugin(program.path());
    // Initialising module 0 with a working connection must show no message at all.
    ASSERT_TRUE(plugin.Initialise(0, kConnection));
    EXPECT_TRUE(dialogs->asked().isEmpty());
    const TDateTime asOf = TDateTime::encodeDate(2026, 6, 15);
    auto summary = plugin.Calculate(7, 3, c.empStart, c.empEnd, kYearStart, kYearEnd, asOf, false,
                                    true, false);
    ASSERT_TRUE(summary);
    EXPECT_DOUBLE_EQ(summary->ANNUAL, c.annual);
    EXPECT_DOUBLE_EQ(summary->ANNUALHRS, c.annualMinutes);
    EXPECT_EQ(summary->START_DATE, kYearStart.days());
    EXPECT_EQ(summary->END_DATE, kYearEnd.days());
    EXPECT_EQ(summary->CALC_DATE, asOf.days());
    EXPECT_FALSE(summary->ALTERNATE);
    // Copied before recalculating, so the module's values can be compared byte for byte with what
    // the program derives.
    const TAbsenceSummaryRecord returned = *summary;
    summary->Calculate();
    EXPECT_EQ(std::memcmp(&returned, summary.get(), kSummaryBytes), 0)
        << "the module's totals differ from the program's derivation";
    EXPECT_DOUBLE_EQ(summary->REMAINING, c.annual);
    EXPECT_DOUBLE_EQ(summary->REMAINING_HRS, c.annualMinutes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbsencePluginCalculateTest,
    ::testing::Values(
        ProRataCase{"WholeYear", TDateTime::encodeDate(2020, 3, 1), TDateTime(), 20, 9000},
        // 183 of 365 days: 10.027 days, 4512.3 minutes.
        ProRataCase{"StartedInJuly", TDateTime::encodeDate(2026, 7, 2), TDateTime(), 10.03, 4512},
        ProRataCase{"LeftAtTheEndOfJanuary", TDateTime::encodeDate(2019, 1, 1),
                    TDateTime::encodeDate(2026, 1, 31), 1.7, 764},
        ProRataCase{"LeftTheYearBefore", TDateTime::encodeDate(2019, 1, 1),
                    TDateTime::encodeDate(2025, 12, 31), 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed Initialise shows one message and leaves the requested index as ActiveModule, but the
// plug-in is not ready and Calculate returns nothing. A later Initialise recovers. Finalise then
// clears the active module, so Calculate fails again.
TEST_F(PluginLoadingTest, AFailedInitialisationIsShownAndTheModuleIsNotAskedForBalances) {
    install(JOV_ABSENCE_PLUGIN, TAbsencePlugin::LibraryName);
    TAbsencePlugin plugin(program.path());
    TPluginConnection withoutName = kConnection;
    // The empty connection name is what makes this initialisation fail.
    withoutName.ConnectionName.clear();
    EXPECT_FALSE(plugin.Initialise(0, withoutName));
    EXPECT_EQ(shownTexts(), QStringList{"Plugin inic. failed."});
    EXPECT_EQ(plugin.ActiveModule(), 0);
    EXPECT_FALSE(plugin.IsReady());
    EXPECT_FALSE(plugin.Calculate(7, 3, kYearStart, TDateTime(), kYearStart, kYearEnd, kNow, false,
                                  true, false));
    // The next choice finalises it and starts afresh.
    EXPECT_TRUE(plugin.Initialise(0, kConnection));
    EXPECT_TRUE(plugin.Calculate(7, 3, kYearStart, TDateTime(), kYearStart, kYearEnd, kNow, false,
                                 true, false));
    plugin.Finalise();
    EXPECT_EQ(plugin.ActiveModule(), -1);
    EXPECT_FALSE(plugin.Calculate(7, 3, kYearStart, TDateTime(), kYearStart, kYearEnd, kNow, false,
                                  true, false));
}

TEST_F(PluginLoadingTest, AModuleIndexOutsideTheCountIsRefused) {
    install(JOV_ABSENCE_PLUGIN, TAbsencePlugin::LibraryName);
    TAbsencePlugin plugin(program.path());
    // Only index 0 exists, so every other value, negative or large, is refused. The refusal
    // selects no module and, unlike a failed initialisation, shows no message.
    for (int index : {1, 2, -1, -2, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(plugin.Initialise(index, kConnection));
        EXPECT_EQ(plugin.ActiveModule(), -1);
        EXPECT_FALSE(plugin.Calculate(7, 3, kYearStart, TDateTime(), kYearStart, kYearEnd, kNow,
                                      false, true, false));
    }
    EXPECT_TRUE(dialogs->asked().isEmpty());
    // The library object answers the same question directly: Module gives null for an index past
    // the count and a module for index 0.
    TPluginLibrary library(QString::fromLatin1(TAbsencePlugin::LibraryName), program.path());
    EXPECT_EQ(library.Module(1), nullptr);
    EXPECT_NE(library.Module(0), nullptr);
}

// The library is loaded on first use rather than in the constructors, so both constructors succeed
// and it is Modules and RunSystemDiagnostic that throw. Neither failure goes to the dialogs.
TEST_F(PluginLoadingTest, AMissingLibraryIsAClearError) {
    TAbsencePlugin absence(program.path());
    try {
        absence.Modules();
        FAIL() << "no error";
    } catch (const EPluginError& e) {
        // The message names the program folder joined with the bare library name, and further text
        // follows the colon.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("The plug-in library %1 cannot be loaded: ")
                .arg(program.file(QString::fromLatin1(TAbsencePlugin::LibraryName)))))
            << e.message().toStdString();
    }
    TDiagnosticsPlugin diagnostics(program.path());
    EXPECT_THROW(diagnostics.RunSystemDiagnostic(kConnection), EPluginError);
    EXPECT_TRUE(dialogs->asked().isEmpty());
}

// The no-entries library loads but lacks the exported functions. Initialise therefore throws an
// error naming the missing GetModuleCount entry, and no module becomes active.
TEST_F(PluginLoadingTest, ALibraryWithoutTheEntriesIsAClearError) {
    install(JOV_NO_ENTRIES_LIBRARY, TAbsencePlugin::LibraryName);
    TAbsencePlugin plugin(program.path());
    try {
        plugin.Initialise(0, kConnection);
        FAIL() << "no error";
    } catch (const EPluginError& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" has no entry GetModuleCount.")))
            << e.message().toStdString();
    }
    EXPECT_EQ(plugin.ActiveModule(), -1);
}

// The report is shown as one message equal to the returned text. It tells which companion
// libraries and ini files exist, gives the connection and includes the home path. The password
// written into the home settings must not appear in it.
TEST_F(PluginLoadingTest, DiagnosticsReportIsShownWithoutSecrets) {
    install(JOV_DIAGNOSTICS_PLUGIN, TDiagnosticsPlugin::LibraryName);
    // Written into the current home folder so the report finds it; its password value is what the
    // report must leave out.
    home.write("zrJOV.ini", "[SMTP]\nPassword=Sekrit-42\n");
    TDiagnosticsPlugin plugin(program.path());
    const QString report = plugin.RunSystemDiagnostic(kConnection);
    ASSERT_EQ(shownTexts(), QStringList{report});
    for (const char* line :
         {"JOV system diagnostic report", "Diagnostics library version: 5.",
          "  libzrLogPlug.so: found", "  libZudezezAviz.so: not found", "  zrJOV.ini: found",
          "  zrmb.ini: not found", "  zrSchedule.ini: not found", "Connection type: dcom",
          "Connection name: dbJOV_NCHD", "Server: in process (dcom)"})
        EXPECT_TRUE(report.contains(QString::fromUtf8(line))) << line << "\n"
                                                              << report.toStdString();
    EXPECT_TRUE(report.contains(home.path()));
    EXPECT_FALSE(report.contains(QStringLiteral("Sekrit")));
}

TEST_F(PluginLoadingTest, DiagnosticsReportTellsWhetherTheServerAnswers) {
    install(JOV_DIAGNOSTICS_PLUGIN, TDiagnosticsPlugin::LibraryName);
    // Two local ports: one with a server still listening, and one freed by closing its server, so
    // nothing answers there.
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();

    TPluginConnection socket = kConnection;
    socket.IsDcom = false;
    socket.ServerAddress = QStringLiteral("127.0.0.1");
    TDiagnosticsPlugin plugin(program.path());
    // The port is read from home's zrmb.ini on each run, so rewriting the file between runs
    // switches the report between the answering server and the closed one. An unreachable server's
    // line continues with text in parentheses.
    for (const auto& [port, state] : {std::pair{listening.serverPort(), "reachable"},
                                      std::pair{closedPort, "not reachable ("}}) {
        home.write(
            "zrmb.ini",
            QStringLiteral("[Socket_Configuration]\nzrRazavodaServerPort=%1\n").arg(port).toUtf8());
        const QString report = plugin.RunSystemDiagnostic(socket);
        const QString expected = QStringLiteral("Server: 127.0.0.1:%1 %2").arg(port).arg(state);
        EXPECT_TRUE(report.contains(expected)) << expected.toStdString() << "\n"
                                               << report.toStdString();
    }
}

// Initialising the diagnostics module over a socket connection with no address fails. The run
// returns an empty report, shows a single warning and writes the message with its code into the
// day's exception log in home. The module is finalised after the failure, so a later run with a
// good connection succeeds and shows only its report.
TEST_F(PluginLoadingTest, DiagnosticsInitialisationFailureGoesToTheExceptionHandler) {
    install(JOV_DIAGNOSTICS_PLUGIN, TDiagnosticsPlugin::LibraryName);
    TDiagnosticsPlugin plugin(program.path());
    TPluginConnection socketWithoutAddress = kConnection;
    socketWithoutAddress.IsDcom = false;
    socketWithoutAddress.ServerAddress.clear();
    EXPECT_TRUE(plugin.RunSystemDiagnostic(socketWithoutAddress).isEmpty());
    ASSERT_EQ(dialogs->asked().size(), 1);
    EXPECT_EQ(dialogs->asked()[0].text, "Plugin initialization failed.");
    EXPECT_EQ(dialogs->asked()[0].kind, DialogKind::Warning);
    // The exception log's name carries the day of the fixed clock.
    EXPECT_TRUE(QString::fromUtf8(home.read("zrExcept_JOV_2026_12_14.log"))
                    .contains(QStringLiteral("10365|Plugin initialization failed.")));
    // Finalised: the next run starts from a clean module.
    dialogs->clear();
    EXPECT_FALSE(plugin.RunSystemDiagnostic(kConnection).isEmpty());
    EXPECT_EQ(dialogs->asked().size(), 1);
}

// FromGlobals copies the address, alias and connection name as they are. Both dcom and DCOM count
// as a dcom connection, and socket does not.
TEST(PluginConnectionTest, TakesTheConnectionFromTheSettings) {
    for (const auto& [type, dcom] :
         {std::pair{"dcom", true}, std::pair{"DCOM", true}, std::pair{"socket", false}}) {
        SCOPED_TRACE(type);
        // Each type gets its own sandbox, home folder and TGlobals, so no setting carries over
        // from one iteration to the next.
        const SettingsSandbox sandbox(kNow);
        TempFolder home;
        TGlobals globals(home.path());
        globals.ConnectionType = QString::fromLatin1(type);
        globals.ServerAddress = QStringLiteral("server1");
        globals.Alias = QStringLiteral("Main");
        globals.ConnectionName = QStringLiteral("dbJOV");
        const TPluginConnection c = TPluginConnection::FromGlobals(globals);
        EXPECT_EQ(c.IsDcom, dcom);
        EXPECT_EQ(c.ServerAddress, "server1");
        EXPECT_EQ(c.Alias, "Main");
        EXPECT_EQ(c.ConnectionName, "dbJOV");
    }
}
