#pragma once

#include "platform/appserver/TablePolicy.h"
#include "platform/appserver/UpdateTarget.h"
#include "platform/data/IProviderCalls.h"

#include <QHash>
#include <QVariantList>
#include <optional>

class DbConnection;
class SecurityChangeRule;

// Writes a delta to its table inside one transaction. A modified or deleted row is found by its
// original values (see UpdateTarget); when no row or more than one matches, the change is not
// made and the row becomes a reconcile error carrying the server's current values of the fields
// that differ. A refused statement is an error of its row too, and so is a value that does not
// convert to its column's declared type (SqlValue::toColumn). The transaction commits when the
// number of errors is within maxErrors (-1: any number); otherwise it rolls back at the first
// error too many and nothing is written. Its statements are the server's own; a delta for the
// security tables is refused whole unless the rule lets the session change them. A user's
// password, id or account changed ends every log-on of that user, in the same transaction, but
// the session's own when it changed its own user.
class DeltaApplier {
public:
    static const QString RecordChanged;

    DeltaApplier(DbConnection& db, const UpdateTarget& target, const SecurityChangeRule& rule);

    ApplyResult apply(const TDataPacket& delta, int maxErrors);

private:
    struct Change {
        TUpdateKind kind = ukModify;
        int oldRow = -1; // the before-image, or the deleted row
        int newRow = -1; // the modified or inserted row
    };
    struct Statement {
        QString sql;
        QVariantList values;
        QByteArray shape;      // see textOf
        qsizetype whereAt = 0; // where the letters of the matched columns start in the shape
    };

    static QList<Change> changesOf(const TDataPacket& delta);
    static TablePolicy::Operation operationOf(TUpdateKind kind);
    // The rows of the change pass the table policy's rule of its operation (a refusal throws
    // ERightRefused, and the whole apply goes back).
    bool checksRows(TablePolicy::Operation operation) const;
    QString rowCondition(const TDataPacket& delta, const Change& change,
                         TablePolicy::Image image) const;
    // The columns a modified row gives values; none known for other changes.
    std::optional<QStringList> writtenColumns(const TDataPacket& delta, const Change& change) const;
    void checkRowsAsTheyAre(const TDataPacket& delta, const Change& change,
                            const Statement& statement);
    void checkRowAsWritten(const TDataPacket& delta, const Change& change);
    void checkAllowed(const TDataPacket& delta, const QList<Change>& changes) const;
    bool isOwnUserChange(const TDataPacket& delta, const Change& change) const;
    // A modified or inserted row that gives a password column a value.
    bool changesPassword(const TDataPacket& delta, const Change& change) const;
    // The user whose log-ons the change ends; empty when it ends none.
    QString userLoggedOffBy(const TDataPacket& delta, const Change& change) const;
    void endLogonsOf(const QStringList& users);
    // The delta's field of a target column, -1 when the delta has none.
    int fieldOf(const UpdateTarget::Column& column) const {
        return m_deltaField.value(&column, -1);
    }
    std::optional<TReconcileError> applyChange(const TDataPacket& delta, const Change& change);
    bool buildStatement(const TDataPacket& delta, const Change& change, Statement& statement);
    // The SQL text of a statement's shape, made once per apply.
    QString textOf(const QByteArray& shape);
    // The originals of the row that find it, as shape letters and values; false when none can
    // be used.
    bool whereClause(const TDataPacket& delta, int row,
                     const QList<const UpdateTarget::Column*>& by, QByteArray& shape,
                     QVariantList& values);
    // "a = ? AND b IS NULL ..." for the shape letters of `by`.
    QString whereText(const QList<const UpdateTarget::Column*>& by, QByteArrayView shape) const;
    static SqlColumnType originalType(const UpdateTarget::Column& column);
    QString nullTerm(const UpdateTarget::Column& column) const;
    QList<const UpdateTarget::Column*> matchColumns() const;
    QList<qsizetype> primaryKeyInMatch() const;
    bool needsSavepoint(const Change& change, const Statement& statement) const;
    QList<const UpdateTarget::Column*> findColumns() const;
    // A value as the column holds it; throws EConvertError naming the delta's field when it
    // does not convert.
    QVariant bound(const UpdateTarget::Column& column, const QString& field,
                   const Variant& value) const;
    static QVariant converted(const QString& field, const SqlColumnType& type,
                              const Variant& value);
    TReconcileError errorFor(const TDataPacket& delta, const Change& change, const QString& message,
                             int code);
    void addCurrentValues(const TDataPacket& delta, const Change& change, TReconcileError& error);

    DbConnection& m_db;
    const UpdateTarget& m_target;
    const SecurityChangeRule& m_rule;
    const QString m_table; // as the server's statements name it
    // Worked out once, not for every row.
    const QList<const UpdateTarget::Column*> m_keys;
    const QList<const UpdateTarget::Column*> m_match;
    const QList<qsizetype> m_keyInMatch;
    QHash<const UpdateTarget::Column*, int> m_deltaField;
    QHash<QByteArray, QString> m_texts;
};
