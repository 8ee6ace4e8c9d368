#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An ini file with the semantics of the Windows profile functions, kept line by line so that a
// write changes only the line it concerns: comments, blank lines, unknown sections, key spellings,
// line endings, a byte order mark and a missing final newline all survive a save untouched.
//
// A file is read as UTF-8, or as Windows-1252 when it is not valid UTF-8 (a Windows program's
// ANSI code page), and written back in the encoding it came in. A Windows-1252 file that is to
// hold a character its code page lacks is written as UTF-8 from then on.
//
// Sections and keys compare without regard to case. A value is trimmed, then one pair of matching
// double or single quotes around it is removed (as GetPrivateProfileString does), so "a b" and
// 'a b' both read as a b. A written value that would not read back as given (blanks at its ends,
// or quotes around it) is stored inside double quotes.
// Lines before the first section belong to none and are never read. A section that appears twice
// is read as one; a key that appears twice reads as its first line and is written there.
class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty ini.
    explicit IniFile(const QString& fileName);
    // In-memory ini over argument texts; it has no file to be saved to.
    static IniFile fromLines(const QStringList& lines);
    static IniFile fromText(const QString& text);

    const QString& fileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // A value that is not a number gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    // Any non-zero integer is true.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Every key line of the section in file order, duplicates included.
    QStringList ReadSection(const QString& section) const;
    // "key=value" for every key line of the section in file order, each with its own value.
    QStringList ReadSectionValues(const QString& section) const;
    // Section names in file order, each once, spelled as first seen.
    QStringList ReadSections() const;
    // True when the section's header is present, with or without keys.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    // Throw Exception for a name or value that cannot be stored on one line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value); // "1" or "0"
    // Removes every line of the key.
    void DeleteKey(const QString& section, const QString& key);
    // Removes the section's header and every line up to the next header.
    void EraseSection(const QString& section);

    bool isModified() const { return m_modified; }
    // Writes the file atomically when something changed, creating its folder when missing. Where
    // no temporary file can be made beside it (a folder the user may not write to) the file is
    // overwritten in place, after the bytes beyond its old end have been written.
    // Throws Exception naming the file on failure, and for a file that existed but could not be
    // read (saving would lose its contents).
    void Save();

    QStringList lines() const;
    QString text() const;

private:
    IniFile() = default;

    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray raw;    // the bytes of the line as read, without its ending
        QByteArray ending; // "\n", "\r\n" or empty for a last line without one
        Kind kind = Kind::Other;
        QString name;  // section or key name
        QString value; // a key's value, trimmed, quotes still on
    };

    enum class Encoding { Utf8, Windows1252 };

    Line parse(QByteArray raw, QByteArray ending) const;
    void load(const QByteArray& bytes);
    QString decoded(QByteArrayView raw) const;
    QByteArray encoded(const QString& text) const;
    // Turns a Windows-1252 file into UTF-8 when the text does not fit its code page.
    void makeEncodable(const QString& text);
    QByteArray bytes() const;

    // Calls visit(index, line) for each key line of the section; stops when it returns true.
    template <typename Visit> void forEachKeyLine(const QString& section, Visit visit) const;
    qsizetype findKey(const QString& section, const QString& key) const;
    qsizetype findSection(const QString& section) const;
    qsizetype sectionInsertionPoint(qsizetype header) const;
    void insertLine(qsizetype index, const QByteArray& raw);
    void removeLines(QList<qsizetype> indexes);

    QString m_fileName;
    QString m_readError; // why an existing file could not be read
    QByteArray m_bom;
    Encoding m_encoding = Encoding::Utf8;
    QByteArray m_newline = "\n";
    QList<Line> m_lines;
    bool m_modified = false;
};
