/*
 * Checks the logging helpers through their public calls. TzrLogFile builds a per-day path by
 * inserting the date before the first dot of the file name. It writes a framed banner when a day's
 * file is new, appends to it after that, and raises EInOutError when it cannot make its folder.
 * zrLogEntries formats exception entries with the sender's chain of owners, and debug entries with
 * a caller and a callee. TzrStopWatch formats elapsed milliseconds and freezes its time on Stop.
 * Every test uses the fixed kNow, so the expected texts never change.
 */
#include "TempFolder.h"
#include "framework/settings/LogSender.h"
#include "framework/settings/zrLogEntries.h"
#include "framework/settings/zrLogFile.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/Exception.h"
#include "platform/os/Component.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// A fixed moment keeps file names and time stamps predictable; adding 1 to it gives the next
// calendar day, as the test of a new day's file relies on.
const TDateTime kNow = TDateTime::fromDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 7)));

// These empty Q_OBJECT subclasses give the entries known class names to print.
class TDM : public QObject {
    Q_OBJECT
};
class TJOV_frmYears : public QObject {
    Q_OBJECT
};
class TcxButton : public QObject {
    Q_OBJECT
};
// Not a QObject, so exception entries show it as Not Component and debug entries show its type
// name with no object name.
struct TPlainHelper {};
} // namespace

// Only the first dot of the file part counts. 'logs.d/app.log' keeps the folder's dot and dates
// before '.log', 'trace.old.txt' gets the date before '.old', and a name without a dot gets the
// date at its end.
TEST(zrLogFile, DailyNameInsertsTheDateBeforeTheFirstDot) {
    struct Case {
        const char* configured;
        const char* expected;
    } cases[] = {
        {"zrExcept_JOV.log", "/home/zrExcept_JOV_2026_12_14.log"},
        {"zrDebug_JOV.log", "/home/zrDebug_JOV_2026_12_14.log"},
        {"trace.old.txt", "/home/trace_2026_12_14.old.txt"},
        {"noext", "/home/noext_2026_12_14"},
        {"logs.d/app.log", "/home/logs.d/app_2026_12_14.log"},
    };
    // Each case builds its own log under the same home folder; the configured name is streamed so
    // a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(TzrLogFile(TzrLogFile::Kind::Debug, "/home", c.configured).PathFor(kNow),
                  QString(c.expected))
            << c.configured;
}

TEST(zrLogFile, NewFileStartsWithTheBannerAndLaterEntriesAppend) {
    TempFolder home;
    // The configured name has a subfolder that does not exist yet, so Append must create it before
    // the first write.
    const TzrLogFile log(TzrLogFile::Kind::Exception, home.path(), "sub/zrExcept_JOV.log");
    // The first append finds no file for the day and writes the banner before the entry; the
    // second finds the file and only appends.
    log.Append("first\n", kNow);
    log.Append("second\n", kNow);
    // The exception banner is a frame with title lines and a Created line giving the long day and
    // month names and the time, followed by a blank line before the entries.
    const QString expected = "+-------------------------------------------------------+\n"
                             "|         Hovak Software Application Exception Log      |\n"
                             "|         JOV2005  - Win. App.                          |\n"
                             "| Created Mon 14 December 2026 09:07\t\t\t|\n"
                             "+-------------------------------------------------------+\n"
                             "\n"
                             "first\nsecond\n";
    EXPECT_EQ(QString::fromUtf8(home.read("sub/zrExcept_JOV_2026_12_14.log")), expected);
    // The next day gets a file of its own.
    log.Append("third\n", kNow + 1);
    EXPECT_TRUE(home.exists("sub/zrExcept_JOV_2026_12_15.log"));
}

// Only the frame lines and the two title lines are measured; the Created line is padded with tabs
// and so has no fixed width.
TEST(zrLogFile, DebugBannerAndEveryFrameLineIs57Characters) {
    const QStringList lines = TzrLogFile::Banner(TzrLogFile::Kind::Debug, kNow).split('\n');
    EXPECT_EQ(lines[1], "|         Hovak Software Application Debug Log          |");
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(lines[i].size(), 57) << i;
}

TEST(zrLogFile, UnwritableFolderRaises) {
    TempFolder home;
    // A regular file stands where the log's home folder should be, so the folder cannot be created
    // and Append throws.
    home.write("blocker", "a file where a folder should be");
    const TzrLogFile log(TzrLogFile::Kind::Debug, home.file("blocker"), "zrDebug_JOV.log");
    EXPECT_THROW(log.Append("x\n", kNow), EInOutError);
}

// The first line holds the time, the sender's class and name, and the message. Below it comes one
// line per owner, from the outermost one that owns components down to the sender; the first is
// marked '+-' and the rest '|-'.
TEST(zrLogEntries, ExceptionEntryNamesTheSenderThenItsOwnersFromTheOutermost) {
    QObject window;
    // The window owns components, but the screen is later detached from it as owner, so the chain
    // stops at the screen.
    Component::setOwnsComponents(&window);
    auto* screen = new TJOV_frmYears;
    screen->setParent(&window);
    screen->setObjectName("JOV_frmYears");
    Component::setOwnsComponents(screen);
    auto* panel = new QObject(screen); // a panel between does not own the button
    auto* button = new TcxButton;
    button->setParent(panel);
    button->setObjectName("btnSave");

    // The screen lives in the window but, unlike components, belongs to nobody.
    Component::setOwner(screen, nullptr);
    EXPECT_EQ(zrLogEntries::ExceptionEntry(button, "10010|Year is overlapping.", kNow),
              "\n14/12/2026 09:07\tTcxButton\t(btnSave) 10010|Year is overlapping.\n"
              "\t\t\t+- TJOV_frmYears\t(JOV_frmYears)\n"
              "\t\t\t|- TcxButton\t(btnSave)\n");

    // Three levels.
    auto* grid = new QObject(panel);
    grid->setObjectName("grid");
    // The grid owns components and sits between the panel and the button, so it joins the chain
    // while the panel, which owns none, is still left out.
    Component::setOwnsComponents(grid);
    button->setParent(grid);
    EXPECT_EQ(zrLogEntries::ExceptionEntry(button, "m", kNow),
              "\n14/12/2026 09:07\tTcxButton\t(btnSave) m\n"
              "\t\t\t+- TJOV_frmYears\t(JOV_frmYears)\n"
              "\t\t\t|- QObject\t(grid)\n"
              "\t\t\t|- TcxButton\t(btnSave)\n");
}

// A null sender prints N/A in both fields and a non-QObject prints Not Component; neither gets an
// owner chain.
TEST(zrLogEntries, ExceptionEntryForMissingAndPlainSenders) {
    const TPlainHelper helper;
    EXPECT_EQ(zrLogEntries::ExceptionEntry(nullptr, "boom", kNow),
              "\n14/12/2026 09:07\tN/A\t(N/A) boom\n");
    EXPECT_EQ(zrLogEntries::ExceptionEntry(&helper, "boom", kNow),
              "\n14/12/2026 09:07\tNot Component\t(Not Component) boom\n");
}

// Entries join the time, the elapsed text and then caller and callee as Class(name), separated by
// ' --> |', followed by the message with its spaces kept. With {&helper, nullptr} the arrow stays
// and the message follows it directly. A null caller or an empty list leaves only the time stamp.
TEST(zrLogEntries, DebugEntries) {
    TDM dm;
    dm.setObjectName("DM");
    QObject other;
    other.setObjectName("cDS_Years");
    const TPlainHelper helper;
    EXPECT_EQ(zrLogEntries::DebugEntry({&dm}, " Audit_Message ", "0:0:0:050", kNow),
              "14/12/2026 09:07\t|0:0:0:050\t|TDM(DM) | Audit_Message \n");
    EXPECT_EQ(zrLogEntries::DebugEntry({&dm, &other}, " Get_Years ", "0:0:1:123", kNow),
              "14/12/2026 09:07\t|0:0:1:123\t|TDM(DM)  --> |QObject(cDS_Years) | Get_Years \n");
    EXPECT_EQ(zrLogEntries::DebugEntry({&helper, nullptr}, "c", "d", kNow),
              "14/12/2026 09:07\t|d\t|TPlainHelper --> |c\n");
    EXPECT_EQ(zrLogEntries::DebugEntry({nullptr, nullptr}, "c", "d", kNow), "14/12/2026 09:07\n");
    EXPECT_EQ(zrLogEntries::DebugEntry({}, "c", "d", kNow), "14/12/2026 09:07\n");
}

// Hours, minutes and seconds print unpadded and milliseconds with at least two digits, so 5 ms
// gives '05' and 50 gives '050'. A whole day is dropped, so a day plus 61.5 s prints as 0:1:1:500.
TEST(TzrStopWatch, ElapsedTextTable) {
    struct Case {
        qint64 msecs;
        const char* text;
    } cases[] = {
        {5, "0:0:0:05"},
        {50, "0:0:0:050"},
        {123, "0:0:0:123"},
        {((1 * 60 + 2) * 60 + 3) * 1000 + 4, "1:2:3:04"},
        {TDateTime::MSecsPerDay + 61 * 1000 + 500, "0:1:1:500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TzrStopWatch::FormatElapsed(c.msecs), QString(c.text)) << c.msecs;
}

TEST(TzrStopWatch, StopFreezesTheElapsedTime) {
    TzrStopWatch watch;
    EXPECT_FALSE(watch.Stopped);
    // Stop returns the elapsed time and marks the watch stopped; Elapsed then returns that same
    // value, and Restart clears the flag.
    const double stopped = watch.Stop();
    EXPECT_TRUE(watch.Stopped);
    EXPECT_GE(stopped, 0.0);
    EXPECT_EQ(watch.Elapsed(), stopped);
    watch.Restart();
    EXPECT_FALSE(watch.Stopped);
}

#include "LogsTest.moc"
