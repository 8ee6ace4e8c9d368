/*
 * Checks IniFile, which reads and writes INI text while keeping the file's own bytes. Reads ignore
 * case, trim blanks and drop one pair of quotes; the first of duplicate keys wins, and sections
 * sharing a name read as one. Writes change only the matching line or add a line or section where
 * it belongs, quote values that would not read back, and refuse names or values that would not fit
 * on one line. Save is tried against missing, unreadable and read-only places, a full disk and a
 * name too long for a temporary file. Files stay Windows-1252 or UTF-8 as they came, unless a
 * value needs UTF-8.
 */
#include "platform/os/IniFile.h"

#include "TempFolder.h"
#include "platform/data/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gathers what a real settings file holds: ';' and '#' comment lines, blank lines, blanks around
// '=' and after a value, a quoted value, a key written twice, and a line with no '='.
const QByteArray SettingsFile = "; JOV client settings\n"
                                "[General]\n"
                                "ConnectionName=dbJOV_NCHD\n"
                                "\n"
                                "# colours are BGR\n"
                                "[Colours]\n"
                                "Awaiting = 16711680\n"
                                "Planned=20480   \n"
                                "[SMTP]\n"
                                "Confirm before sending=1\n"
                                "HTML email=0\n"
                                "Host=\"mail.example.com\"\n"
                                "Host=second\n"
                                "[Unknown]\n"
                                "Whatever\n";

QString expectedText(const char* text) {
    return QString::fromUtf8(text);
}

} // namespace

TEST(IniFile, UnchangedContentSavesBackByteForByte) {
    // Each file gets a value changed and changed back, so it is really rewritten.
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* section;
        const char* key;
    } cases[] = {
        {"comments, General, blanks in keys, duplicates", SettingsFile, "Colours", "Awaiting"},
        {"CRLF", QByteArray(SettingsFile).replace("\n", "\r\n"), "SMTP", "HTML email"},
        {"no final newline", "[A]\nx = 1\n[B]\ny=2", "B", "y"},
        {"byte order mark", "\xEF\xBB\xBF[A]\nname=\xC3\xA9t\xC3\xA9\nx=1\n", "A", "x"},
        {"bytes that are not UTF-8", "[A]\nname=caf\xE9\nx=1\n", "A", "x"},
        {"mixed endings", "[A]\r\nx=1\n[B]\r\ny=2\r\n", "A", "x"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("a.ini", c.bytes);
        IniFile ini(folder.file("a.ini"));
        // The default must never be used here. Had the key been missing, "missing" would be
        // written back as a new line and the bytes would differ.
        const QString original = ini.ReadString(c.section, c.key, "missing");
        ini.WriteString(c.section, c.key, "changed");
        ini.WriteString(c.section, c.key, original);
        // The value is back to what it was, yet the file still counts as modified, so Save really
        // writes it.
        EXPECT_TRUE(ini.isModified()) << c.name;
        ini.Save();
        // Every byte must come back: line endings of either kind or mixed, a missing final
        // newline, a byte order mark, and bytes that are not UTF-8.
        EXPECT_EQ(folder.read("a.ini"), c.bytes) << c.name;
    }
}

TEST(IniFile, WriteChangesOnlyItsLineOrAppendsWhereItBelongs) {
    struct Case {
        QByteArray before;
        const char* section;
        const char* key;
        const char* value;
        QByteArray after;
    } cases[] = {
        // the key keeps its spelling and the blanks around "="
        {"[SMTP]\nConfirm before sending = 0\nPort=25\n", "smtp", "CONFIRM BEFORE SENDING", "1",
         "[SMTP]\nConfirm before sending = 1\nPort=25\n"},
        {"[A]\nk=first\nk=second\n", "A", "k", "new", "[A]\nk=new\nk=second\n"},
        {"[A]\r\nx=1\r\n[B]\r\ny=2\r\n", "B", "y", "3", "[A]\r\nx=1\r\n[B]\r\ny=3\r\n"},
        // a new key goes after the section's last key, before what leads into the next section
        {"[A]\nx=1\n\n; the B part\n[B]\ny=2\n", "a", "z", "3",
         "[A]\nx=1\nz=3\n\n; the B part\n[B]\ny=2\n"},
        {"[A]\r\nx=1\r\n[B]\r\n", "A", "z", "3", "[A]\r\nx=1\r\nz=3\r\n[B]\r\n"},
        {"[A]\n[B]\ny=2\n", "A", "z", "3", "[A]\nz=3\n[B]\ny=2\n"},
        {"[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2"},
        {"[A]\nx=1\n[a]\nw=0\n", "A", "z", "3", "[A]\nx=1\nz=3\n[a]\nw=0\n"},
        // a new section goes at the end
        {"[A]\nx=1\n", "New Section", "k", "v", "[A]\nx=1\n\n[New Section]\nk=v\n"},
        {"[A]\nx=1\n\n", "New", "k", "v", "[A]\nx=1\n\n[New]\nk=v\n"},
        {"[A]\r\nx=1", "New", "k", "v", "[A]\r\nx=1\r\n\r\n[New]\r\nk=v"},
        {"", "New", "k", "v", "[New]\nk=v\n"},
        {"\xEF\xBB\xBF", "New", "k", "v", "\xEF\xBB\xBF[New]\nk=v\n"},
        // values that would not read back as written are quoted
        {"[A]\nx=1\n", "A", "x", " padded ", "[A]\nx=\" padded \"\n"},
        {"[A]\nx=1\n", "A", "x", "'quoted'", "[A]\nx=\"'quoted'\"\n"},
        {"[A]\nx=1\n", "A", "x", "'a','b'", "[A]\nx=\"'a','b'\"\n"},
        {"[A]\nx=1\n", "A", "x", "", "[A]\nx=\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("a.ini", c.before);
        IniFile ini(folder.file("a.ini"));
        // Section and key are matched without regard to case. Of two equal keys, the first is the
        // one rewritten, which is also the one a read returns.
        ini.WriteString(c.section, c.key, QString::fromUtf8(c.value));
        // Reading back must give the exact value, so " padded " and values that begin and end with
        // quotes are written inside double quotes. A bare 'a','b' would read as a','b.
        EXPECT_EQ(ini.ReadString(c.section, c.key, "missing"), QString::fromUtf8(c.value))
            << c.before.constData();
        ini.Save();
        // Traced with z=3: the new line goes after x=1, so the blank line and comment stay with
        // [B]. A new section gets a blank line before it unless the text is empty or already ends
        // in one, and it takes the file's line ending.
        EXPECT_EQ(folder.read("a.ini"), c.after) << c.before.constData();
    }
}

TEST(IniFile, WritingTheValueAlreadyThereChangesNothing) {
    TempFolder folder;
    folder.write("a.ini", "[A]\nx =  1  \ny=\"two\"\n");
    IniFile ini(folder.file("a.ini"));
    // x holds 1 with blanks around it and y holds two in quotes. After the read rules both already
    // match, and names differing only in case find the same lines, so nothing is modified.
    ini.WriteInteger("A", "x", 1);
    ini.WriteString("a", "Y", "two");
    EXPECT_FALSE(ini.isModified());
}

TEST(IniFile, ReadsIgnoreCaseTrimAndDropOnePairOfQuotes) {
    const IniFile ini = IniFile::fromText(QString::fromUtf8("top=before any section\n"
                                                            "[Colours]\n"
                                                            "  Awaiting  =  16711680  \n"
                                                            "[SMTP]\n"
                                                            "Confirm before sending=1\n"
                                                            "double=\"  inside  \"\n"
                                                            "single='x'\n"
                                                            "unmatched=\"x'\n"
                                                            "twice=\"\"x\"\"\n"
                                                            "list='a','b'\n"
                                                            "empty=\n"
                                                            "equals=a=b\n"
                                                            "dup=first\n"
                                                            "dup=second\n"
                                                            "; commented=1\n"
                                                            "[Other]\n"
                                                            "Host=other\n"
                                                            "[smtp]\n"
                                                            "Host=merged\n"
                                                            "dup=third\n"));
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"colours", "AWAITING", "16711680"}, {"SMTP", "confirm BEFORE sending", "1"},
        {"SMTP", "double", "  inside  "},    {"SMTP", "single", "x"},
        {"SMTP", "unmatched", "\"x'"},       {"SMTP", "twice", "\"x\""},
        {"SMTP", "list", "a','b"},           {"SMTP", "empty", ""},
        {"SMTP", "equals", "a=b"},           {"SMTP", "dup", "first"},
        {"SMTP", "Host", "merged"}, // a section written twice reads as one
        {"SMTP", "; commented", "default"},  {"", "top", "default"},
        {"Missing", "Host", "default"},
    };
    // Traced: blanks outside quotes go, but those inside double quotes stay. One matching pair of
    // ' or " is dropped, so ""x"" gives "x" and 'a','b' gives a','b, while unmatched quotes stay.
    // A value splits at its first '=', and dup gives first even though a later [smtp] has third.
    // top, before any section, is not read with an empty section name.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), QString::fromUtf8(c.value))
            << c.section << "/" << c.key;
    // An empty value still exists, but a key of another section does not count.
    EXPECT_TRUE(ini.ValueExists("smtp", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("SMTP", "missing"));
    EXPECT_FALSE(ini.ValueExists("Other", "dup"));
}

TEST(IniFile, NumbersAndBooleansFallBackToTheDefault) {
    struct Case {
        const char* text;
        int integer;  // default 42
        bool boolean; // default true
        double real;  // default -1.0
    } cases[] = {
        {"12", 12, true, 12.0},  {" -7 ", -7, true, -7.0},
        {"0", 0, false, 0.0},    {"0x1F", 31, true, -1.0},
        {"2", 2, true, 2.0},     {"1.5", 42, true, 1.5},
        {"1,5", 42, true, -1.0}, {"True", 42, true, -1.0},
        {"abc", 42, true, -1.0}, {"", 42, true, -1.0},
        {"\"5\"", 5, true, 5.0}, {"99999999999", 42, true, 99999999999.0},
    };
    // Integers accept blanks, a sign, 0x hex and one pair of quotes. They fall back to the default
    // on decimals, commas, words, empty text and 99999999999, which does not fit an int. Floats
    // accept a decimal point but not a comma or hex. Only "0" reads false, and with a default of
    // true the table cannot tell the other rows' true from a fallback.
    for (const auto& c : cases) {
        const IniFile ini = IniFile::fromLines({"[S]", QStringLiteral("k=") + c.text});
        EXPECT_EQ(ini.ReadInteger("S", "k", 42), c.integer) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "k", true), c.boolean) << c.text;
        EXPECT_EQ(ini.ReadFloat("S", "k", -1.0), c.real) << c.text;
    }
    const IniFile ini = IniFile::fromLines({"[S]", "zero=0"});
    // A missing key gives the default, while "0" gives false even against a default of true.
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
}

TEST(IniFile, BooleansAndIntegersAreWrittenAsDecimalText) {
    IniFile ini = IniFile::fromText("");
    ini.WriteBool("Message", "RecordChanged", true);
    ini.WriteBool("Message", "RecordDeleted", false);
    ini.WriteInteger("PLUGIN", "PluginActiveModule", -1);
    // Booleans are written as 1 and 0. The second, new section follows a blank line, while the
    // first needs none in empty text.
    EXPECT_EQ(ini.text(), expectedText("[Message]\nRecordChanged=1\nRecordDeleted=0\n\n"
                                       "[PLUGIN]\nPluginActiveModule=-1\n"));
}

TEST(IniFile, ListsSectionsAndKeysInFileOrder) {
    const IniFile ini = IniFile::fromText("k=outside\n"
                                          "[Razavoda]\n"
                                          "b=test\n"
                                          "; a comment\n"
                                          "a = prod\n"
                                          "quoted=\"x y\"\n"
                                          "b=again\n"
                                          "[Empty]\n"
                                          "[razavoda]\n"
                                          "c=later\n");
    // Keys come in file order, including duplicates and the keys of the later [razavoda]. The
    // comment line and the key before any section are skipped.
    EXPECT_EQ(ini.ReadSection("RAZAVODA"), QStringList({"b", "a", "quoted", "b", "c"}));
    // Values come trimmed and unquoted, so "a = prod" reads as a=prod.
    EXPECT_EQ(ini.ReadSectionValues("Razavoda"),
              QStringList({"b=test", "a=prod", "quoted=x y", "b=again", "c=later"}));
    // Each name appears once, spelt as it first appears.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Razavoda", "Empty"}));
    EXPECT_TRUE(ini.SectionExists("empty"));
    EXPECT_TRUE(ini.ReadSection("Empty").isEmpty());
    EXPECT_FALSE(ini.SectionExists("Missing"));
    EXPECT_TRUE(ini.ReadSectionValues("Missing").isEmpty());
}

TEST(IniFile, DeletesKeysAndErasesSections) {
    struct Case {
        QByteArray before;
        bool erase; // else delete key k
        const char* section;
        QByteArray after;
    } cases[] = {
        {"[A]\nk=1\nx=2\nK=3\n[B]\nk=4\n", false, "a", "[A]\nx=2\n[B]\nk=4\n"},
        {"[A]\r\nx=1\r\nk=2", false, "A", "[A]\r\nx=1"},
        {"[A]\nk=1\n", false, "Missing", "[A]\nk=1\n"},
        {"[A]\nx=1\n\n; B\n[B]\ny=2\n[C]\nz=3\n[b]\nw=4", true, "B", "[A]\nx=1\n\n; B\n[C]\nz=3"},
        {"[A]\nx=1\n", true, "A", ""},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromText(QString::fromUtf8(c.before));
        if (c.erase)
            ini.EraseSection(c.section);
        else
            ini.DeleteKey(c.section, "k");
        // DeleteKey removes every line of the key in that section, k and K alike, and removing a
        // file's last, unterminated line also takes the line ending before it. EraseSection
        // removes the header and keys of both [B] and [b] but keeps the blank line and comment
        // before [B]. Erasing [b] at the unterminated end likewise takes the line ending before
        // it.
        EXPECT_EQ(ini.text(), QString::fromUtf8(c.after)) << c.before.constData();
        // The modified flag is set exactly when the text changed, so deleting from a missing
        // section leaves it clear.
        EXPECT_EQ(ini.isModified(), c.before != c.after) << c.before.constData();
    }
}

TEST(IniFile, RefusesNamesAndValuesThatDoNotFitOnOneLine) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "k", "line\n[General]\nConnectionName=other"},
        {"A", "k", "carriage\rreturn"},
        {"A", "a=b", "v"},
        {"A", "", "v"},
        {"A", " k", "v"},
        {"A", ";k", "v"},
        {"A", "[k]", "v"},
        {"A]", "k", "v"},
        {"", "k", "v"},
        {"A\nB", "k", "v"},
    };
    for (const auto& c : cases) {
        IniFile ini = IniFile::fromText("[A]\nk=1\n");
        // Each case would read back as something else or break the line: a line break in a value
        // or section name, or '=', a leading blank, ';' or brackets in a key. The same holds for
        // ']' in a section name, an empty key or an empty section name.
        EXPECT_THROW(ini.WriteString(c.section, c.key, c.value), Exception) << c.key << c.value;
        // A refused write throws before touching either the text or the modified flag.
        EXPECT_EQ(ini.text(), "[A]\nk=1\n");
        EXPECT_FALSE(ini.isModified());
    }
}

TEST(IniFile, ArgumentTextsAreInMemoryIniFiles) {
    const IniFile args = IniFile::fromLines({"[Options]", "Caption=Grades"});
    EXPECT_EQ(args.ReadString("Options", "Caption", ""), "Grades");
    EXPECT_TRUE(IniFile::fromText("").ReadSections().isEmpty());

    IniFile options = IniFile::fromText("[Control]\nModalMode=0\n[Params]\nParameterMode=1");
    options.WriteBool("Control", "ModalMode", true);
    EXPECT_EQ(options.text(), "[Control]\nModalMode=1\n[Params]\nParameterMode=1");
    // lines() gives the text split into lines without their endings.
    EXPECT_EQ(options.lines(),
              QStringList({"[Control]", "ModalMode=1", "[Params]", "ParameterMode=1"}));
    // An instance built from text has no file, so Save throws.
    EXPECT_THROW(options.Save(), Exception);
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedWithItsFolderOnSave) {
    TempFolder folder;
    const QString path = folder.file("home/sub/zrJOV.ini");
    IniFile ini(path);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    EXPECT_EQ(ini.ReadInteger("Timer", "Interval", 300), 300);
    // With nothing modified, Save creates neither the file nor its folders.
    ini.Save();
    EXPECT_FALSE(folder.exists("home")) << "nothing to save";
    ini.WriteInteger("Timer", "Interval", 500);
    // After a write, Save creates the missing folders and the file, and clears the modified flag.
    ini.Save();
    EXPECT_FALSE(ini.isModified());
    EXPECT_EQ(folder.read("home/sub/zrJOV.ini"), "[Timer]\nInterval=500\n");
}

TEST(IniFile, UnreadableFileReadsEmptyAndIsNotOverwritten) {
    TempFolder folder;
    folder.write("zrJOV.ini", "[Timer]\nInterval=900\n");
    const QString path = folder.file("zrJOV.ini");
    // Takes away every permission. The probe then shows whether this account can read the file
    // anyway; if so, the permissions are restored and the test is skipped.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        GTEST_SKIP() << "this account reads files whatever their permissions";
    }
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Timer", "Interval", 300), 300);
    ini.WriteInteger("Timer", "Interval", 500);
    // A file that could not be read is treated as empty, so saving over it would drop its
    // contents. Save throws instead and names the path.
    try {
        ini.Save();
        ADD_FAILURE() << "saved over a file it could not read";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
    }
    // Permissions are restored before the file is read back to show it untouched.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(folder.read("zrJOV.ini"), "[Timer]\nInterval=900\n");
}

namespace {
// Makes writes beyond a few bytes fail as on a full disk, for every account (root included).
class FileSizeLimit {
public:
    // Lowers only the soft file-size limit, for the whole process. The destructor restores the
    // saved limit and signal handler, so the limit lasts only for the object's scope.
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit; while it is ignored,
        // the write fails with an error instead.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};
} // namespace

TEST(IniFile, FailedSaveLeavesTheOldFileWhole) {
    TempFolder folder;
    const QByteArray old = "[Timer]\nInterval=900\n";
    folder.write("zrJOV.ini", old);
    IniFile ini(folder.file("zrJOV.ini"));
    // 4096 characters of value make the new text far longer than the 64-byte limit set below.
    ini.WriteString("Other Settings", "FormatDateString", QString(4096, u'd'));
    {
        FileSizeLimit limit(64);
        try {
            ini.Save();
            ADD_FAILURE() << "the save should have failed";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(folder.file("zrJOV.ini")))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(folder.read("zrJOV.ini"), old);
    // No temporary file is left beside the old one after the failure.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"zrJOV.ini"});
    ini.Save(); // the changes are still there to be saved
    EXPECT_EQ(
        IniFile(folder.file("zrJOV.ini")).ReadString("Other Settings", "FormatDateString", ""),
        QString(4096, u'd'));
}

TEST(IniFile, SaveKeepsTheFilePermissions) {
    TempFolder folder;
    folder.write("zrJOV.ini", "[A]\nx=1\n");
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(folder.file("zrJOV.ini"), permissions);
    IniFile ini(folder.file("zrJOV.ini"));
    ini.WriteInteger("A", "x", 2);
    ini.Save();
    // 0x7077 keeps QFileDevice's owner, group and other flags and leaves out the user flags, which
    // depend on the account running the test. The group read bit set above must survive the save.
    EXPECT_EQ(QFile::permissions(folder.file("zrJOV.ini")) & 0x7077, permissions & 0x7077);
}

namespace {
// A name one short of the longest a file may have, so that the temporary name ".XXXXXX" added to
// it is too long: no temporary file can be made beside it, for any account (root included).
QString nameWithoutRoomForATemporaryFile() {
    // 251 characters plus ".ini" make a 255-character name.
    return QString(255 - 4, u'z') + ".ini";
}

qint64 inode(const QString& path) {
    struct stat status {};
    // Returns -1 when stat fails, as for a file not there yet. The same inode before and after
    // shows the file was written in place rather than replaced.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_ino) : -1;
}
} // namespace

TEST(IniFile, WithoutATemporaryFileTheFileIsOverwrittenInPlace) {
    struct Case {
        const char* name;
        QByteArray before; // empty: no file yet
        const char* value;
        QByteArray after;
    } cases[] = {
        {"longer", "[Timer]\nInterval=900\n; end\n", "1200000",
         "[Timer]\nInterval=1200000\n; end\n"},
        {"shorter", "[Timer]\nInterval=900\n; end\n", "5", "[Timer]\nInterval=5\n; end\n"},
        {"same size", "[Timer]\nInterval=900\n", "100", "[Timer]\nInterval=100\n"},
        {"new file", "", "5", "[Timer]\nInterval=5\n"},
    };
    const QString name = nameWithoutRoomForATemporaryFile();
    for (const auto& c : cases) {
        TempFolder folder;
        // The new-file case writes nothing here, so Save must create the file without a temporary
        // one.
        if (!c.before.isEmpty())
            folder.write(name, c.before);
        const qint64 before = inode(folder.file(name));
        IniFile ini(folder.file(name));
        ini.WriteString("Timer", "Interval", c.value);
        EXPECT_NO_THROW(ini.Save()) << c.name;
        EXPECT_FALSE(ini.isModified()) << c.name;
        // The shorter case shows the file is cut to its new length instead of keeping old bytes at
        // its end.
        EXPECT_EQ(folder.read(name), c.after) << c.name;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name})
            << c.name;
        if (!c.before.isEmpty()) {
            EXPECT_EQ(inode(folder.file(name)), before) << c.name << ": not in place";
        }
    }
}

namespace {
// Root writes wherever it likes, so a test of what a user may not do is run again as one who may
// not, and its result reported here.
void runAsAnotherAccount() {
    // As root, permissions are no obstacle, so this runs the same test binary again as nobody
    // through runuser. --gtest_filter names just the current test.
    const QString runuser = QStandardPaths::findExecutable("runuser");
    if (runuser.isEmpty())
        GTEST_SKIP() << "root ignores permissions, and runuser is missing";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        runuser,
        {"-u", "nobody", "--", QCoreApplication::applicationFilePath(),
         QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    // With no "Running 1 test" line, the child never started the test, for instance because nobody
    // may not run this binary, so the test is skipped rather than failed.
    if (!output.contains("[==========] Running 1 test"))
        GTEST_SKIP() << "root ignores permissions, and nobody cannot run this program: "
                     << output.constData();
    // Both the exit code and the PASSED line must show that the child's run passed.
    EXPECT_TRUE(child.exitCode() == 0 && output.contains("[  PASSED  ] 1 test."))
        << output.constData();
}
} // namespace

TEST(IniFile, InAFolderTheUserCannotWriteToTheirFileIsSavedInPlace) {
    // geteuid() of 0 means root, so the test is handed to runAsAnotherAccount and its result
    // becomes the child's.
    if (geteuid() == 0)
        return runAsAnotherAccount();
    TempFolder folder;
    const QByteArray old = "[Timer]\nInterval=900\n";
    folder.write("zrJOV.ini", old);
    const qint64 before = inode(folder.file("zrJOV.ini"));
    const auto writable = QFile::permissions(folder.path());
    // With only read and search left on the folder, no file can be created in it, so Save must
    // write the existing file in place.
    ASSERT_TRUE(
        QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    IniFile ini(folder.file("zrJOV.ini"));
    ini.WriteString("Other Settings", "FormatDateString", QString(4096, u'd'));
    {
        // A full disk shows before the old contents are touched.
        FileSizeLimit limit(64);
        EXPECT_THROW(ini.Save(), Exception);
    }
    EXPECT_EQ(folder.read("zrJOV.ini"), old);
    ini.Save();
    // The same inode and no other file show that the save went into the existing file.
    EXPECT_EQ(inode(folder.file("zrJOV.ini")), before);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zrJOV.ini"});
    ini.WriteString("Other Settings", "FormatDateString", "dd/mm/yy");
    // The value shrinks from 4096 characters to eight, so the file must be cut short for the check
    // below to match.
    ini.Save();
    // Write permission goes back on the folder, since files can only be removed from a folder that
    // has it.
    QFile::setPermissions(folder.path(), writable);
    EXPECT_EQ(folder.read("zrJOV.ini"), old + "\n[Other Settings]\nFormatDateString=dd/mm/yy\n");
}

namespace {
// What Windows-1252 has in 0x80..0x9F; its five unassigned bytes stand for the C1 controls, as
// Windows reads them. The rest of the upper half is Latin-1.
const char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte from 0x80 to 0xFF once, 128 in all.
QByteArray upperHalfBytes() {
    QByteArray bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes += char(b);
    return bytes;
}

// The text those bytes read as, one character per byte, in the same order.
QString upperHalfText() {
    QString text;
    for (int b = 0x80; b <= 0xFF; ++b)
        text += b < 0xA0 ? QChar(Windows1252High[b - 0x80]) : QChar(b);
    return text;
}
} // namespace

TEST(IniFile, FileThatIsNotUtf8IsReadAndWrittenAsWindows1252) {
    TempFolder folder;
    // The upper-half bytes are not valid UTF-8, so the whole file, comment and section name
    // included, is read as Windows-1252.
    folder.write("a.ini", "; f\xFCr die Lohnbuchhaltung\r\n"
                          "[Stra\xDF"
                          "e]\r\n"
                          "Name=M\xFCller\r\n"
                          "All=" +
                              upperHalfBytes() +
                              "\r\n"
                              "x=1\r\n");
    IniFile ini(folder.file("a.ini"));
    EXPECT_EQ(ini.ReadString("Straße", "Name", ""), "Müller");
    EXPECT_EQ(ini.ReadString("Straße", "All", ""), upperHalfText());
    EXPECT_EQ(ini.ReadSections(), QStringList{"Straße"});
    EXPECT_EQ(ini.lines().first(), "; für die Lohnbuchhaltung");

    ini.WriteString("Straße", "Name", "Jürgen");
    ini.WriteString("Straße", "x", upperHalfText());
    ini.WriteString("Größe", "Maß", "½ €");
    // Every value written fits the code page, so the file stays Windows-1252 with CRLF endings and
    // the new section comes after a blank line. The upper half comes back byte for byte.
    ini.Save();
    EXPECT_EQ(folder.read("a.ini"), "; f\xFCr die Lohnbuchhaltung\r\n"
                                    "[Stra\xDF"
                                    "e]\r\n"
                                    "Name=J\xFCrgen\r\n"
                                    "All=" +
                                        upperHalfBytes() +
                                        "\r\n"
                                        "x=" +
                                        upperHalfBytes() +
                                        "\r\n"
                                        "\r\n"
                                        "[Gr\xF6\xDF"
                                        "e]\r\n"
                                        "Ma\xDF=\xBD \x80\r\n");
}

TEST(IniFile, Windows1252FileBecomesUtf8ForAValueItsCodePageLacks) {
    TempFolder folder;
    folder.write("a.ini", "[A]\nName=M\xFCller\nCity=K\xF6ln\n");
    IniFile ini(folder.file("a.ini"));
    // This value has characters outside Windows-1252, so on Save the whole file is written as
    // UTF-8, earlier lines too.
    ini.WriteString("A", "City", "Łódź");
    EXPECT_EQ(ini.text(), "[A]\nName=Müller\nCity=Łódź\n");
    ini.Save();
    EXPECT_EQ(folder.read("a.ini"), "[A]\nName=M\xC3\xBCller\nCity=\xC5\x81\xC3\xB3"
                                    "d\xC5\xBA\n");
    IniFile again(folder.file("a.ini"));
    EXPECT_EQ(again.ReadString("A", "Name", ""), "Müller");
    // Read again, the file is UTF-8 and stays so even for a value the code page could hold.
    again.WriteString("A", "Name", "Jürgen");
    again.Save();
    EXPECT_EQ(folder.read("a.ini"), "[A]\nName=J\xC3\xBCrgen\nCity=\xC5\x81\xC3\xB3"
                                    "d\xC5\xBA\n");
}

TEST(IniFile, Utf8FileStaysUtf8) {
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"plain ASCII", "[A]\nx=1\n", "[A]\nx=M\xC3\xBCller\n"},
        {"UTF-8", "[A]\nx=\xC3\xA9t\xC3\xA9\n", "[A]\nx=M\xC3\xBCller\n"},
        {"byte order mark", "\xEF\xBB\xBF[A]\nx=1\n", "\xEF\xBB\xBF[A]\nx=M\xC3\xBCller\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write("a.ini", c.before);
        IniFile ini(folder.file("a.ini"));
        // ASCII-only text counts as UTF-8, so the value goes out in UTF-8 rather than the code
        // page, and a byte order mark is kept.
        ini.WriteString("A", "x", "Müller");
        ini.Save();
        EXPECT_EQ(folder.read("a.ini"), c.after) << c.name;
    }
}
