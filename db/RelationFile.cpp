/*
 * Parses relation files line by line with a small state machine. A "-- Relation:" header starts a
 * block, and further "-- Key: value" headers fill its fields until the first SQL line. The SQL
 * lines are collected and joined when the next block or the end of the text closes the block. Any
 * malformed input throws at once, naming the source and a line number.
 */
#include "db/RelationFile.h"

#include "platform/data/Exception.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// "-- Key: value" of a block's header.
const QRegularExpression kHeaderLine(QStringLiteral("^--\\s*(\\w+)\\s*:\\s*(.*)$"));

class BlockReader {
public:
    explicit BlockReader(const QString& source) : m_source(source) {}

    // Blank lines return before m_line is set, so an error points at the last non-blank line read,
    // or at 0 before any.
    void readLine(const QString& rawLine, int lineNumber) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            return;
        m_line = lineNumber;
        const QRegularExpressionMatch header = kHeaderLine.match(line);
        // A Relation header always closes the block before it, so a block holding only headers
        // fails here for having no SQL.
        if (header.hasMatch() && header.captured(1) == QLatin1String("Relation")) {
            finishBlock();
            m_block = RelationDefinition{};
            m_block.name = header.captured(2).trimmed();
            // KeyFields is "#" unless the block gives its own.
            m_block.keyFields = QStringLiteral("#");
            m_seen.clear();
            m_blockLine = lineNumber;
            m_inBlock = true;
            if (m_block.name.isEmpty())
                fail(QStringLiteral("a relation without a name"));
            return;
        }
        if (!m_inBlock) {
            if (!line.startsWith(QLatin1String("--")))
                fail(QStringLiteral("SQL before the first \"-- Relation:\" line"));
            return;
        }
        if (line.startsWith(QLatin1String("--"))) {
            // A header after the SQL has started, or any other comment, is refused. For example,
            // "SELECT a", "-- x", "FROM t" would join to "SELECT a -- x FROM t", hiding FROM t.
            if (!header.hasMatch() || !m_sql.isEmpty())
                fail(QStringLiteral("a comment inside the relation \"%1\"; its SQL lines are "
                                    "joined, so the comment would hide what follows")
                         .arg(m_block.name));
            readHeader(header.captured(1), header.captured(2).trimmed());
            return;
        }
        m_sql << line;
    }

    QList<RelationDefinition> finish() {
        finishBlock();
        return m_relations;
    }

private:
    void readHeader(const QString& key, const QString& value) {
        // Each key may appear once per block; m_seen is cleared by each Relation header.
        if (m_seen.contains(key))
            fail(QStringLiteral("\"%1\" given twice for the relation \"%2\"")
                     .arg(key, m_block.name));
        m_seen << key;
        if (key == QLatin1String("Description"))
            m_block.description = value;
        else if (key == QLatin1String("KeyFields"))
            m_block.keyFields = value;
        else if (key == QLatin1String("UpdateTable"))
            m_block.updateTable = value;
        else if (key == QLatin1String("OwnUser"))
            m_block.ownUserParameter = value;
        else
            fail(QStringLiteral("unknown header \"%1\" for the relation \"%2\" (Description, "
                                "KeyFields, UpdateTable and OwnUser are known)")
                     .arg(key, m_block.name));
    }

    void finishBlock() {
        if (!m_inBlock)
            return;
        if (m_sql.isEmpty()) {
            // The error points at the block's Relation line rather than the line that closed it.
            m_line = m_blockLine;
            fail(QStringLiteral("the relation \"%1\" has no SQL").arg(m_block.name));
        }
        // For example, "SELECT *" and "FROM t" become "SELECT * FROM t".
        m_block.sql = m_sql.join(QLatin1Char(' '));
        m_relations << m_block;
        m_sql.clear();
        m_inBlock = false;
    }

    [[noreturn]] void fail(const QString& what) const {
        throw Exception(QStringLiteral("%1:%2: %3").arg(m_source).arg(m_line).arg(what));
    }

    QString m_source;
    QList<RelationDefinition> m_relations;
    RelationDefinition m_block;
    QStringList m_seen;
    QStringList m_sql;
    bool m_inBlock = false;
    int m_line = 0;
    int m_blockLine = 0;
};

} // namespace

QList<RelationDefinition> RelationFile::parse(const QString& text, const QString& source) {
    BlockReader reader(source);
    // The text is split on \n only; trimmed() in readLine drops a trailing \r. Line numbers count
    // from 1.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i)
        reader.readLine(lines.at(i), i + 1);
    return reader.finish();
}

QList<RelationDefinition> RelationFile::read(const QString& fileName) {
    QFile file(fileName);
    // Text mode turns the file's line ends into \n as it reads.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Exception(
            QStringLiteral("Cannot read the relations %1: %2").arg(fileName, file.errorString()));
    return parse(QString::fromUtf8(file.readAll()), fileName);
}
