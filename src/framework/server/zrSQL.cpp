/*
 * Builds a SELECT statement line by line from its clause lists. BuildSQL emits each non-empty
 * clause in SELECT, FROM, WHERE, GROUP BY, HAVING, ORDER BY order, or else only the override
 * lines. It then joins the lines into SQLText. Filters append to Where and FilterDescription, so
 * they belong after Clear and before BuildSQL.
 */
#include "framework/server/zrSQL.h"

#include "platform/data/Convert.h"
#include "platform/data/Exception.h"

TzrSQL::TzrSQL(QObject* owner) : QObject(owner) {}

void TzrSQL::setSequenceComboBox(IzrComboBox* comboBox) {
    // The old drop-down is emptied before the new one is filled from SequenceDescription, with its
    // first caption chosen.
    if (m_sequenceComboBox) {
        m_sequenceComboBox->setCurrentIndex(-1);
        m_sequenceComboBox->clear();
    }
    m_sequenceComboBox = comboBox;
    if (!m_sequenceComboBox)
        return;
    m_sequenceComboBox->clear();
    m_sequenceComboBox->addItems(m_sequenceDescription);
    if (!m_sequenceDescription.isEmpty())
        m_sequenceComboBox->setCurrentIndex(0);
}

void TzrSQL::Clear() {
    m_columns.clear();
    m_from.clear();
    m_where.clear();
    m_having.clear();
    m_orderBy.clear();
    m_groupBy.clear();
    m_overrideSQL.clear();
    m_lines.clear();
    m_filterDescription.clear();
}

QChar TzrSQL::quoteChar() const {
    // Advantage gets a single quote, every other type a double quote.
    return m_tableType == zrttAdvantage ? u'\'' : u'"';
}

void TzrSQL::addClause(const QString& keyword, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // Example: WHERE {"a = 1", "b = 2"} gives the lines "WHERE a = 1" and "AND b = 2"; other
    // clauses add their later lines unchanged.
    const bool conditions = keyword == QLatin1String("WHERE") || keyword == QLatin1String("HAVING");
    m_lines.append(keyword + u' ' + lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i)
        m_lines.append(conditions ? QStringLiteral("AND ") + lines[i] : lines[i]);
}

void TzrSQL::BuildSQL() {
    m_lines.clear();
    if (!m_overrideSQL.isEmpty()) {
        addClause(QString(), m_overrideSQL);
    } else {
        if (m_columns.isEmpty())
            m_lines.append(QStringLiteral("SELECT *"));
        else
            addClause(QStringLiteral("SELECT"), m_columns);

        // For Advantage, a Where line a = "x" becomes a = 'x'; for the other types the replacement
        // leaves it as it is.
        for (QString& line : m_where)
            line.replace(u'"', quoteChar());

        addClause(QStringLiteral("FROM"), m_from);
        addClause(QStringLiteral("WHERE"), m_where);
        addClause(QStringLiteral("GROUP BY"), m_groupBy);
        addClause(QStringLiteral("HAVING"), m_having);

        // An index of -1 or one past Sequence leaves ORDER BY out.
        if (m_sequenceComboBox && m_orderBy.isEmpty()) {
            const int index = m_sequenceComboBox->currentIndex();
            if (index >= 0 && index < m_sequence.size())
                m_orderBy = QStringList{m_sequence[index]};
        }
        addClause(QStringLiteral("ORDER BY"), m_orderBy);
    }

    m_sqlText.clear();
    // Each line is followed by one space, so SQLText ends with a space.
    for (const QString& line : std::as_const(m_lines))
        m_sqlText += line + u' ';
}

void TzrSQL::AddFilter(const QString& value, const QString& displayName, const QString& fieldName,
                       const QString& displayValue) {
    if (value.isEmpty())
        return;
    // Only the number read back reaches the statement, never the caller's text.
    const int code = Convert::StrToInt(value);
    // Example: value "12" adds "Dept = 12"; a value read as 0 or less adds no condition but still
    // adds its description.
    if (code > 0)
        m_where.append(QStringLiteral("%1 = %2").arg(fieldName, QString::number(code)));
    m_filterDescription.append(QStringLiteral("%1 is %2").arg(displayName, displayValue));
}

void TzrSQL::AddInList(const QStringList& values, const QString& /*description*/,
                       const QString& fieldName) {
    if (values.isEmpty())
        return;
    QStringList keys;
    keys.reserve(values.size());
    for (const QString& value : values) {
        const auto key = Convert::tryStrToInt64(value);
        if (!key)
            throw EConvertError(QStringLiteral("AddInList - value is not an integer : %1 = %2")
                                    .arg(fieldName, value));
        keys.append(QString::number(*key));
    }
    // One IN list, not a chain of ORs: SQLite refuses an expression nested 1,000 deep, so a chain
    // could not list a thousand employees.
    m_where.append(QStringLiteral("%1 IN (%2)").arg(fieldName, keys.join(u',')));
}
