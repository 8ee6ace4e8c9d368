#pragma once

#include "framework/server/IzrComboBox.h"

#include <QObject>
#include <QString>
#include <QStringList>

// How the target engine quotes text literals.
enum TZrSQLTableType {
    zrttBDE = 0,
    zrttAdvantage = 1,
    zrttADOExpress = 2,
    zrttInterBaseExpress = 3,
};

// Assembles one SELECT statement from clause lists. Callers Clear it, fill the lists, call
// BuildSQL and hand SQLText to a provider request.
class TzrSQL : public QObject {
    Q_OBJECT

public:
    explicit TzrSQL(QObject* owner = nullptr);

    QStringList& Columns() { return m_columns; }
    QStringList& From() { return m_from; }
    QStringList& Where() { return m_where; }
    QStringList& Having() { return m_having; }
    QStringList& GroupBy() { return m_groupBy; }
    QStringList& OrderBy() { return m_orderBy; }
    // When it has lines they are the whole statement.
    QStringList& OverrideSQL() { return m_overrideSQL; }
    // ORDER BY expressions the drop-down chooses from, and their captions in the same order.
    QStringList& Sequence() { return m_sequence; }
    QStringList& SequenceDescription() { return m_sequenceDescription; }

    void setColumns(const QStringList& lines) { m_columns = lines; }
    void setFrom(const QStringList& lines) { m_from = lines; }
    void setWhere(const QStringList& lines) { m_where = lines; }
    void setHaving(const QStringList& lines) { m_having = lines; }
    void setGroupBy(const QStringList& lines) { m_groupBy = lines; }
    void setOrderBy(const QStringList& lines) { m_orderBy = lines; }
    void setOverrideSQL(const QStringList& lines) { m_overrideSQL = lines; }
    void setSequence(const QStringList& lines) { m_sequence = lines; }
    void setSequenceDescription(const QStringList& lines) { m_sequenceDescription = lines; }

    // Not owned; the caller unlinks it (null) before it goes away.
    IzrComboBox* SequenceComboBox() const { return m_sequenceComboBox; }
    void setSequenceComboBox(IzrComboBox* comboBox);

    // Kept for the caller; the builder does not use it.
    const QString& DataBaseName() const { return m_dataBaseName; }
    void setDataBaseName(const QString& name) { m_dataBaseName = name; }

    TZrSQLTableType TableType() const { return m_tableType; }
    void setTableType(TZrSQLTableType type) { m_tableType = type; }

    const QString& SQLText() const { return m_sqlText; }
    // One "<name> is <value>" line per AddFilter call, for report headings.
    const QStringList& FilterDescription() const { return m_filterDescription; }

    // Keeps Sequence, SequenceDescription, the drop-down and SQLText.
    void Clear();
    // Writes the quote replacement back into Where and the drop-down's choice into OrderBy.
    void BuildSQL();
    // A Value above 0 adds "FieldName = Value"; 0 and below only describe. Throws EConvertError
    // for a Value that is not an integer, before changing anything.
    void AddFilter(const QString& value, const QString& displayName, const QString& fieldName,
                   const QString& displayValue);
    // One bracketed OR condition on FieldName. Every value must be an integer key: anything else
    // throws EConvertError before Where changes.
    void AddInList(const QStringList& values, const QString& description, const QString& fieldName);

private:
    void addClause(const QString& keyword, const QStringList& lines);
    QChar quoteChar() const;

    QStringList m_columns;
    QStringList m_from;
    QStringList m_where;
    QStringList m_having;
    QStringList m_groupBy;
    QStringList m_orderBy;
    QStringList m_overrideSQL;
    QStringList m_sequence;
    QStringList m_sequenceDescription;
    IzrComboBox* m_sequenceComboBox = nullptr;
    QString m_dataBaseName;
    TZrSQLTableType m_tableType = zrttBDE;

    QStringList m_lines;
    QString m_sqlText;
    QStringList m_filterDescription;
};
