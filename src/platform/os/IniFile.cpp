/*
 * Holds an ini file as a list of Line records, each keeping its original bytes and ending beside
 * the section or key name and value parsed from them. load splits the bytes into lines and settles
 * the encoding, byte order mark and newline. Reads search the lines through forEachKeyLine. Writes
 * replace, insert or remove single lines and set m_modified. Save joins the kept bytes and writes
 * them. Because output is built only from the kept bytes, lines no write touched come back byte
 * for byte.
 */
#include "platform/os/IniFile.h"

#include "platform/data/Convert.h"
#include "platform/data/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");
// The ANSI code page of Western European Windows, in which its programs write ini files.
const char Windows1252[] = "Windows-1252";

// The decoder is stateless, so a multi-byte sequence cut off at the end is an error rather than
// held back for more input.
bool isUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// Encoding into the code page reports a character it lacks as an error; the bytes themselves are
// thrown away.
bool fitsWindows1252(const QString& text) {
    QStringEncoder encoder(Windows1252);
    const QByteArray bytes = encoder(text);
    return !encoder.hasError();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// At least two characters are required, so a lone quote is not taken as both an opening and a
// closing one. "'x\"" is not quoted, since its ends differ.
bool isQuoted(const QString& value) {
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QString unquoted(const QString& value) {
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

// ` a` is stored as `" a"`, which trims to itself and unquotes to ` a`. `'x'` is stored as
// `"'x'"`, which unquotes once to `'x'`. A plain `a b` is stored bare.
QString storedForm(const QString& value) {
    if (value != value.trimmed() || isQuoted(value))
        return u'"' + value + u'"';
    return value;
}

bool hasLineBreak(const QString& text) {
    return text.contains(u'\n') || text.contains(u'\r');
}

// These rules make a written header parse back to the same name: blanks at the ends would be
// trimmed away, and a "]" would close the header early.
bool isValidSectionName(const QString& name) {
    return !name.isEmpty() && name == name.trimmed() && !hasLineBreak(name) && !name.contains(u']');
}

// A key starting with "[", ";" or "#" would parse back as a header or a comment, and an "=" would
// split the line at the wrong place.
bool isValidKeyName(const QString& name) {
    return !name.isEmpty() && name == name.trimmed() && !hasLineBreak(name) &&
           !name.contains(u'=') && !name.startsWith(u'[') && !name.startsWith(u';') &&
           !name.startsWith(u'#');
}

// Runs before any line changes, so a rejected write leaves the ini as it was.
void checkWritable(const QString& section, const QString& key, const QString& value) {
    if (!isValidSectionName(section) || !isValidKeyName(key))
        throw Exception(QStringLiteral("The key \"%1\" of section [%2] cannot be stored in an ini "
                                       "file: names must be single-line texts without blanks at "
                                       "their ends, \"]\" in a section or \"=\" in a key")
                            .arg(key, section));
    if (hasLineBreak(value))
        throw Exception(
            QStringLiteral("The value of key \"%1\" in section [%2] cannot be stored in "
                           "an ini file: it holds a line break")
                .arg(key, section));
}

bool isBlank(const QByteArray& raw) {
    return raw.trimmed().isEmpty();
}

Exception saveFailed(const QString& fileName, const QString& reason) {
    return Exception(QStringLiteral("Cannot save the ini file \"%1\": %2").arg(fileName, reason));
}

// False when no temporary file can be made beside the file, as in a folder the user may not
// write to.
bool saveAtomically(const QString& fileName, const QByteArray& contents) {
    QSaveFile file(fileName);
    // Unbuffered, so that a short write (a full disk) shows here: a buffered QSaveFile commits
    // the truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // An open error is the case passed back as false, so Save falls back to writing in place.
        // Any other failure ends the save.
        if (file.error() == QFileDevice::OpenError)
            return false;
        throw saveFailed(fileName, file.errorString());
    }
    // Cancelling discards the temporary file, so the file on disk keeps its old contents.
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        throw saveFailed(fileName, QStringLiteral("it could not be written completely"));
    }
    // Everything is written, so what can fail here is naming the temporary file beside the file
    // (Linux makes it without a name and names it only now).
    return file.commit();
}

// Overwrites the file where it is. What goes beyond its old end is written first, so that a full
// disk shows while the old contents are still whole.
void saveInPlace(const QString& fileName, const QByteArray& contents) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw saveFailed(fileName, file.errorString());
    const qint64 oldSize = file.size();
    const qint64 newSize = contents.size();
    // Take an old file of 100 bytes and new contents of 130. Bytes 100 to 129 are appended first;
    // if that fails, the file is cut back to 100 bytes with its old contents whole. Then the first
    // 100 bytes are overwritten and the size is set to 130.
    if (newSize > oldSize) {
        const QByteArrayView beyond = QByteArrayView(contents).sliced(oldSize);
        if (!file.seek(oldSize) || file.write(beyond.data(), beyond.size()) != beyond.size()) {
            const QString reason = file.errorString();
            file.resize(oldSize);
            throw saveFailed(fileName, reason);
        }
    }
    // When the new contents are shorter, only they are written over the head, and the resize cuts
    // off the old rest.
    const qint64 head = std::min(oldSize, newSize);
    if (!file.seek(0) || file.write(contents.constData(), head) != head || !file.resize(newSize))
        throw saveFailed(fileName, file.errorString());
}

} // namespace

// A missing file leaves the ini empty and lets Save create it. An unreadable one keeps its reason
// in m_readError, so Save refuses to overwrite it.
IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = file.errorString();
        return;
    }
    load(file.readAll());
}

// Each line gets "\n", so even the last one ends in a newline. m_fileName stays empty, which Save
// rejects.
IniFile IniFile::fromLines(const QStringList& lines) {
    IniFile ini;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    ini.load(bytes);
    return ini;
}

// The text becomes UTF-8 bytes, so the ini is UTF-8. A text that does not end in a newline keeps
// its last line without one.
IniFile IniFile::fromText(const QString& text) {
    IniFile ini;
    ini.load(text.toUtf8());
    return ini;
}

// Comment lines come before the other tests. In a header the name is the trimmed text between "["
// and the first "]", and anything after it is ignored: "[a] x" is section "a". A "[" without a "]"
// falls through to the key test, so "[a=b" is key "[a".
IniFile::Line IniFile::parse(QByteArray raw, QByteArray ending) const {
    Line line;
    line.raw = std::move(raw);
    line.ending = std::move(ending);
    const QString text = decoded(line.raw);
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return line;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
            return line;
        }
    }
    // The key is everything before the first "=", and the value is everything after it: "a=b=c"
    // gives key "a" with value "b=c". A line starting with "=", or whose key trims to nothing,
    // stays Other.
    const qsizetype equals = text.indexOf(u'=');
    if (equals > 0) {
        const QString key = text.left(equals).trimmed();
        if (!key.isEmpty()) {
            line.kind = Kind::Key;
            line.name = key;
            line.value = text.mid(equals + 1).trimmed();
        }
    }
    return line;
}

void IniFile::load(const QByteArray& bytes) {
    QByteArrayView rest(bytes);
    // The byte order mark is kept as it is and cut from the bytes so the first line parses. A file
    // with a mark is taken as UTF-8 unchecked. Without one, a single invalid sequence anywhere
    // makes the whole file Windows-1252.
    if (rest.startsWith(Utf8Bom)) {
        m_bom = Utf8Bom;
        rest = rest.sliced(Utf8Bom.size());
    } else if (!isUtf8(rest)) {
        m_encoding = Encoding::Windows1252;
    }
    // The first ending found sets m_newline for inserted lines. "a\r\nb\nc" gives lines a with
    // "\r\n", b with "\n" and c with none, and m_newline becomes "\r\n".
    bool newlineKnown = false;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf('\n');
        QByteArray raw = (end < 0 ? rest : rest.first(end)).toByteArray();
        QByteArray ending;
        if (end >= 0) {
            ending = "\n";
            // Only a "\r" directly before "\n" counts as part of the ending; a lone "\r" stays in
            // the raw bytes.
            if (raw.endsWith('\r')) {
                raw.chop(1);
                ending = "\r\n";
            }
            if (!newlineKnown) {
                m_newline = ending;
                newlineKnown = true;
            }
        }
        m_lines.append(parse(std::move(raw), std::move(ending)));
        // After a final "\n" the rest is empty, so a file ending in a newline gets no empty
        // trailing Line.
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
    }
}

QString IniFile::decoded(QByteArrayView raw) const {
    if (m_encoding == Encoding::Utf8)
        return QString::fromUtf8(raw);
    QStringDecoder decoder(Windows1252);
    return decoder(raw);
}

QByteArray IniFile::encoded(const QString& text) const {
    if (m_encoding == Encoding::Utf8)
        return text.toUtf8();
    QStringEncoder encoder(Windows1252);
    return encoder(text);
}

// UTF-8 rather than characters lost: the lines keep their text, only their bytes change.
void IniFile::makeEncodable(const QString& text) {
    // The text checked is section, key and value together, so a character from any of them
    // triggers the switch. All lines are converted at once, keeping one encoding for the whole
    // file.
    if (m_encoding == Encoding::Utf8 || fitsWindows1252(text))
        return;
    for (Line& line : m_lines)
        line.raw = decoded(line.raw).toUtf8();
    m_encoding = Encoding::Utf8;
    m_modified = true;
}

QByteArray IniFile::bytes() const {
    // The byte order mark comes first, then each line's bytes with its own ending, so mixed
    // endings and a missing final newline come back as read.
    QByteArray result = m_bom;
    for (const Line& line : m_lines)
        result += line.raw + line.ending;
    return result;
}

template <typename Visit> void IniFile::forEachKeyLine(const QString& section, Visit visit) const {
    // inSection is set again at each header, so a section written in two places is visited in both
    // blocks. Lines before the first header are never visited.
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (line.kind == Kind::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Kind::Key && visit(i, line))
            return;
    }
}

// The search stops at the first matching line, which is why a duplicated key reads, and is
// written, at its first occurrence.
qsizetype IniFile::findKey(const QString& section, const QString& key) const {
    qsizetype found = -1;
    forEachKeyLine(section, [&](qsizetype i, const Line& line) {
        if (!sameName(line.name, key))
            return false;
        found = i;
        return true;
    });
    return found;
}

qsizetype IniFile::findSection(const QString& section) const {
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return i;
    return -1;
}

// After the section's last key, so that blank lines and comments leading into the next section
// stay with it.
qsizetype IniFile::sectionInsertionPoint(qsizetype header) const {
    // With a header at 3, keys at 4 and 5, a blank line at 6, a comment at 7 and the next header
    // at 8, the result is 6. A header without keys gives header + 1. Only the block after this
    // header is scanned, not later blocks of the same section.
    qsizetype last = header;
    for (qsizetype i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
        if (m_lines[i].kind == Kind::Key)
            last = i;
    return last + 1;
}

// Appending after a last line that has no ending gives that line m_newline and the new line none,
// so the file still lacks a final newline. The raw bytes are parsed, so the new line gets its
// kind, name and value.
void IniFile::insertLine(qsizetype index, const QByteArray& raw) {
    QByteArray ending = m_newline;
    if (index == m_lines.size() && !m_lines.isEmpty() && m_lines.last().ending.isEmpty()) {
        m_lines.last().ending = m_newline;
        ending.clear();
    }
    m_lines.insert(index, parse(raw, ending));
    m_modified = true;
}

void IniFile::removeLines(QList<qsizetype> indexes) {
    // Removing from the highest index down keeps the indexes still to go valid. When the removed
    // line was the last and had no ending, the new last line loses its ending, so the missing
    // final newline stays missing.
    std::sort(indexes.begin(), indexes.end(), std::greater<>());
    for (qsizetype index : indexes) {
        const bool lastWithoutEnding =
            index == m_lines.size() - 1 && m_lines[index].ending.isEmpty();
        m_lines.removeAt(index);
        if (lastWithoutEnding && !m_lines.isEmpty())
            m_lines.last().ending.clear();
        m_modified = true;
    }
}

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const qsizetype index = findKey(section, key);
    // `k =  "a b"  ` reads as `a b`: parse trims the value, and unquoted strips one pair of
    // quotes.
    return index < 0 ? defaultValue : unquoted(m_lines[index].value);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const qsizetype index = findKey(section, key);
    if (index < 0)
        return defaultValue;
    return Convert::StrToIntDef(unquoted(m_lines[index].value), defaultValue);
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    const qsizetype index = findKey(section, key);
    if (index < 0)
        return defaultValue;
    return Convert::tryStrToFloat(unquoted(m_lines[index].value)).value_or(defaultValue);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    // The default is passed to ReadInteger as 1 or 0, and the stored value goes through the same
    // integer conversion.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Keys come back in their own spelling, from every block of the section, duplicates included.
QStringList IniFile::ReadSection(const QString& section) const {
    QStringList keys;
    forEachKeyLine(section, [&](qsizetype, const Line& line) {
        keys.append(line.name);
        return false;
    });
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const {
    QStringList pairs;
    forEachKeyLine(section, [&](qsizetype, const Line& line) {
        pairs.append(line.name + u'=' + unquoted(line.value));
        return false;
    });
    return pairs;
}

QStringList IniFile::ReadSections() const {
    QStringList sections;
    for (const Line& line : m_lines)
        if (line.kind == Kind::Section && !sections.contains(line.name, Qt::CaseInsensitive))
            sections.append(line.name);
    return sections;
}

bool IniFile::SectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return findKey(section, key) >= 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    checkWritable(section, key, value);
    const qsizetype index = findKey(section, key);
    // Writing the value that is already there returns without setting m_modified, so Save does not
    // write the file. This comparison is case-sensitive.
    if (index >= 0 && unquoted(m_lines[index].value) == value)
        return;
    // This runs before encoded, because encoding into Windows-1252 would lose the characters the
    // code page lacks.
    makeEncodable(section + key + value);
    const QByteArray entry = encoded(storedForm(value));
    if (index >= 0) {
        Line& line = m_lines[index];
        // Keep the key's spelling and the blanks around "=" as they were.
        qsizetype valueStart = line.raw.indexOf('=') + 1;
        while (valueStart < line.raw.size() &&
               (line.raw[valueStart] == ' ' || line.raw[valueStart] == '\t'))
            ++valueStart;
        line = parse(line.raw.left(valueStart) + entry, line.ending);
        m_modified = true;
        return;
    }
    // A new key line uses the caller's spelling, with no blanks around "=".
    const QByteArray keyLine = encoded(key) + '=' + entry;
    const qsizetype header = findSection(section);
    if (header >= 0) {
        insertLine(sectionInsertionPoint(header), keyLine);
        return;
    }
    // A new section goes at the end, after a blank line unless the ini is empty or already ends in
    // a blank line.
    if (!m_lines.isEmpty() && !isBlank(m_lines.last().raw))
        insertLine(m_lines.size(), QByteArray());
    insertLine(m_lines.size(), '[' + encoded(section) + ']');
    insertLine(m_lines.size(), keyLine);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Matching lines are collected from every block of the section. A missing key leaves the list
// empty, and m_modified stays as it was.
void IniFile::DeleteKey(const QString& section, const QString& key) {
    QList<qsizetype> indexes;
    forEachKeyLine(section, [&](qsizetype i, const Line& line) {
        if (sameName(line.name, key))
            indexes.append(i);
        return false;
    });
    removeLines(indexes);
}

// Marks every block headed by the section, including its comments and blank lines up to the next
// header.
void IniFile::EraseSection(const QString& section) {
    QList<qsizetype> indexes;
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section)
            inSection = sameName(m_lines[i].name, section);
        if (inSection)
            indexes.append(i);
    }
    removeLines(indexes);
}

// The file name is checked before m_modified, so an ini with no file throws even when unchanged.
// An unchanged ini whose file could not be read returns quietly. m_modified is cleared only after
// a write succeeded.
void IniFile::Save() {
    if (m_fileName.isEmpty())
        throw Exception(QStringLiteral("This ini text has no file to be saved to"));
    if (!m_modified)
        return;
    if (!m_readError.isEmpty())
        throw Exception(QStringLiteral("The ini file \"%1\" could not be read (%2), so it is not "
                                       "overwritten")
                            .arg(m_fileName, m_readError));
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create the folder \"%1\" for the ini file \"%2\"")
                            .arg(folder, m_fileName));
    const QByteArray contents = bytes();
    if (!saveAtomically(m_fileName, contents))
        saveInPlace(m_fileName, contents);
    m_modified = false;
}

// Each line is decoded without its ending; the byte order mark is not part of any line.
QStringList IniFile::lines() const {
    QStringList result;
    result.reserve(m_lines.size());
    for (const Line& line : m_lines)
        result.append(decoded(line.raw));
    return result;
}

QString IniFile::text() const {
    // The byte order mark is cut from the bytes before decoding, so the text starts with the first
    // line.
    return decoded(bytes().sliced(m_bom.size()));
}
