/*
 * Applies a client's delta to one table: changesOf pairs the delta's rows into inserts, modifies
 * and deletes, checkAllowed may refuse the whole delta, and apply runs every change inside one
 * DbTransaction. For each change, buildStatement records in a shape string which columns are set
 * and how originals are matched, textOf turns a shape into SQL kept in m_texts, and applyChange
 * runs it under a savepoint where a failure or a multi-row match must be undone. Table-policy row
 * checks run before and after each write, and a refusal throws out of the apply. A row that fails
 * becomes a reconcile error.
 */
#include "platform/appserver/DeltaApplier.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DbTransaction.h"
#include "platform/appserver/ERightRefused.h"
#include "platform/appserver/LogonSessions.h"
#include "platform/appserver/PasswordHasher.h"
#include "platform/appserver/SecurityChangeRule.h"
#include "platform/appserver/SecurityStore.h"
#include "platform/appserver/SecurityTables.h"
#include "platform/appserver/SqlValue.h"
#include "platform/data/Exception.h"
#include "platform/os/Clock.h"

// Error message for a modify or delete whose statement matched no row; addCurrentValues then adds
// the row's server values where its keys still find it.
const QString DeltaApplier::RecordChanged =
    QStringLiteral("Record not found or changed by another user");

namespace {

// Blank means no value or an empty string. For a password this leaves the column out of an insert
// and binds null on a modify, rather than hashing an empty text.
bool isBlankText(const Variant& value) {
    return !value.hasValue() || value.toString().isEmpty();
}

// What a user may change of their own row.
const QStringList kOwnUserColumns = {QStringLiteral("Surname"), QStringLiteral("FirstName"),
                                     SecurityStore::PasswordColumn};
// Matched case-insensitively, as every column name in this file is.
const QString kUserIdColumn = QStringLiteral("UserID");

// A statement's shape, one letter per column it could name.
constexpr char kSkipped = '-';
// Shape letters: a bound value, or an original that is null and is matched with an IS NULL term
// with no value bound; kSkipped marks a column the statement does not name.
constexpr char kValue = 'v';
constexpr char kNull = 'n';

} // namespace

// Members are initialised in declared order, which these calls rely on: m_table comes before
// primaryKeyInMatch, and m_match before m_keyInMatch.
DeltaApplier::DeltaApplier(DbConnection& db, const UpdateTarget& target,
                           const SecurityChangeRule& rule)
    : m_db(db), m_target(target), m_rule(rule), m_table(db.serverTable(target.table)),
      m_keys(findColumns()), m_match(matchColumns()), m_keyInMatch(primaryKeyInMatch()) {}

// Every kind other than insert and delete, ukModify included, is checked as an Update.
TablePolicy::Operation DeltaApplier::operationOf(TUpdateKind kind) {
    return kind == ukInsert   ? TablePolicy::Operation::Insert
           : kind == ukDelete ? TablePolicy::Operation::Delete
                              : TablePolicy::Operation::Update;
}

// Rows are checked only when a policy holds and restricts this table's operation; an administrator
// session is exempt unless the need says administratorsToo.
bool DeltaApplier::checksRows(TablePolicy::Operation operation) const {
    if (!m_rule.policyHolds() || !m_rule.policy()->restricts(m_target.table, operation))
        return false;
    return !m_rule.session().isAdministrator() ||
           m_rule.policy()->need(m_target.table, operation).administratorsToo;
}

QString DeltaApplier::rowCondition(const TDataPacket& delta, const Change& change,
                                   TablePolicy::Image image) const {
    // The condition refers to the row through the alias jov_row, which both check queries give the
    // table. For a modify it also receives the columns being written.
    return m_rule.policy()->condition(m_target.table, operationOf(change.kind), image,
                                      m_db.policyNames(QStringLiteral("jov_row")),
                                      writtenColumns(delta, change));
}

// Lists, in target column order, the columns that are in the delta and whose new value is
// assigned; for inserts and deletes it returns nullopt, meaning no column list is known.
std::optional<QStringList> DeltaApplier::writtenColumns(const TDataPacket& delta,
                                                        const Change& change) const {
    if (change.kind != ukModify)
        return std::nullopt;
    QStringList written;
    for (const UpdateTarget::Column& c : m_target.columns) {
        const int f = fieldOf(c);
        if (f >= 0 && !delta.value(change.newRow, f).isUnassigned())
            written << c.column;
    }
    return written;
}

// The row as it is may be reached: none that the statement's originals find breaks the rule.
void DeltaApplier::checkRowsAsTheyAre(const TDataPacket& delta, const Change& change,
                                      const Statement& statement) {
    const TablePolicy::Operation operation = operationOf(change.kind);
    if (!checksRows(operation))
        return;
    // The matched-column letters; their bound values come after the SET values in
    // statement.values.
    const QByteArrayView where = QByteArrayView(statement.shape).sliced(statement.whereAt);
    qsizetype set = 0;
    // Counts the SET values so that they can be dropped. For example, shape "Uv-vvn" has whereAt
    // 4, so SET letters "v-v" give set = 2 and values.mid(2) keeps the one WHERE value; a delete
    // has whereAt 1 and an empty slice.
    for (const char letter : QByteArrayView(statement.shape).sliced(1, statement.whereAt - 1))
        set += letter == kValue ? 1 : 0;
    const QString found = whereText(m_match, where);
    // Counts the rows the statement would reach that fail the policy's old-image condition; any
    // such row refuses the change before anything is written.
    const qint64 refused =
        m_db.selectValue(QStringLiteral("SELECT count(*) FROM %1 AS jov_row WHERE %2 AND NOT (%3)")
                             .arg(m_table, found.isEmpty() ? QStringLiteral("1=1") : found,
                                  rowCondition(delta, change, TablePolicy::Image::Old)),
                         statement.values.mid(set))
            .toLongLong();
    if (refused > 0)
        throw ERightRefused(m_rule.rowRefusal(m_target.table, operation));
}

// The row as it is now written keeps the rule: found again by its keys.
void DeltaApplier::checkRowAsWritten(const TDataPacket& delta, const Change& change) {
    const TablePolicy::Operation operation = operationOf(change.kind);
    // A deleted row leaves nothing to check afterwards.
    if (change.kind == ukDelete || !checksRows(operation))
        return;
    QStringList terms;
    QVariantList values;
    // Each key column is found by its new value, or by its original when the modify leaves the key
    // unassigned.
    for (const UpdateTarget::Column* c : m_keys) {
        const int f = fieldOf(*c);
        Variant value = f < 0 ? Variant() : delta.value(change.newRow, f);
        if (value.isUnassigned() && change.oldRow >= 0 && f >= 0)
            value = delta.value(change.oldRow, f);
        const QVariant bound =
            f < 0 ? QVariant() : converted(delta.fieldDefs()[f].Name, c->type, value);
        if (bound.isNull())
            throw ERightRefused(m_rule.rowRefusal(m_target.table, operation) +
                                QStringLiteral("; the row has no key to check it by"));
        terms << c->column + QStringLiteral(" = ?");
        values << bound;
    }
    // With no key columns at all, the written row cannot be found again, so the change is refused
    // rather than passed.
    if (terms.isEmpty())
        throw ERightRefused(m_rule.rowRefusal(m_target.table, operation) +
                            QStringLiteral("; the row has no key to check it by"));
    // Counts the rows with these keys that fail the new-image condition; the write itself has
    // already run, and the throw abandons the apply with it.
    const qint64 refused =
        m_db.selectValue(QStringLiteral("SELECT count(*) FROM %1 AS jov_row WHERE %2 AND NOT (%3)")
                             .arg(m_table, terms.join(QStringLiteral(" AND ")),
                                  rowCondition(delta, change, TablePolicy::Image::New)),
                         values)
            .toLongLong();
    if (refused > 0)
        throw ERightRefused(m_rule.rowRefusal(m_target.table, operation));
}

void DeltaApplier::checkAllowed(const TDataPacket& delta, const QList<Change>& changes) const {
    // Server tables are refused before any change is looked at.
    if (SecurityTables::isServerTable(m_target.table))
        throw Exception(QStringLiteral("The table \"%1\" is the server's own").arg(m_target.table));
    // Each change's operation is checked by the rule, and the first refusal found refuses the
    // whole delta.
    for (const Change& change : changes)
        if (const QString refused =
                m_rule.refusalOfChange(m_target.table, operationOf(change.kind));
            !refused.isEmpty())
            throw ERightRefused(refused);
    // The administrators' tables may also be changed by a non-administrator, but only through
    // their own user row; takePasswordProof is asked once for each such change that sets a
    // password.
    if (!SecurityTables::isAdministratorsTable(m_target.table) || m_rule.mayChangeSecurity())
        return;
    for (const Change& change : changes) {
        if (!isOwnUserChange(delta, change))
            throw Exception(QStringLiteral("Only an administrator may change the table \"%1\"")
                                .arg(m_target.table));
        if (changesPassword(delta, change) && !m_rule.takePasswordProof())
            throw Exception(QStringLiteral("The password of \"%1\" changes only once the server"
                                           " has checked the old one")
                                .arg(m_rule.user()));
    }
}

bool DeltaApplier::changesPassword(const TDataPacket& delta, const Change& change) const {
    for (const UpdateTarget::Column& c : m_target.columns) {
        const int f = fieldOf(c);
        // Only a password column with an assigned new value counts. Inserts and modifies are meant
        // here, since a delete has no new row.
        if (f >= 0 && c.password && !delta.value(change.newRow, f).isUnassigned())
            return true;
    }
    return false;
}

// The row is found by the session's own user id, and only the name and password change.
bool DeltaApplier::isOwnUserChange(const TDataPacket& delta, const Change& change) const {
    // Only a modify of the users table by a session with a user name can qualify.
    if (change.kind != ukModify || m_rule.user().isEmpty() ||
        m_target.table.compare(SecurityStore::UsersTable, Qt::CaseInsensitive) != 0)
        return false;
    bool foundByOwnId = false;
    // The UserID column must be one of the match columns, and its original must equal the
    // session's user, compared case-insensitively. If UserID is not matched on, the change is not
    // the user's own.
    for (const UpdateTarget::Column* c : m_match) {
        const int f = fieldOf(*c);
        if (f >= 0 && c->column.compare(kUserIdColumn, Qt::CaseInsensitive) == 0)
            foundByOwnId = delta.value(change.oldRow, f).hasValue() &&
                           delta.value(change.oldRow, f)
                                   .toString()
                                   .compare(m_rule.user(), Qt::CaseInsensitive) == 0;
    }
    if (!foundByOwnId)
        return false;
    // Every column the modify assigns must be the surname, first name or password.
    for (const UpdateTarget::Column& c : m_target.columns) {
        const int f = fieldOf(c);
        if (f >= 0 && !delta.value(change.newRow, f).isUnassigned() &&
            !kOwnUserColumns.contains(c.column, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString DeltaApplier::userLoggedOffBy(const TDataPacket& delta, const Change& change) const {
    // Only the users table has log-ons to end, and only when the delta carries its UserID field.
    if (m_target.table.compare(SecurityStore::UsersTable, Qt::CaseInsensitive) != 0)
        return {};
    const UpdateTarget::Column* id = m_target.find(kUserIdColumn);
    const int idField = id ? fieldOf(*id) : -1;
    if (idField < 0)
        return {};
    if (change.kind == ukInsert) // a new account starts with no log-on of an old one
        return delta.value(change.newRow, idField).toString();
    // Deletes and modifies name the user by the original id, which is the id the log-ons were made
    // under.
    const QString user = delta.value(change.oldRow, idField).toString();
    if (change.kind == ukDelete)
        return user;
    const bool idChanges = !delta.value(change.newRow, idField).isUnassigned();
    // A modify that changes neither the id nor a password ends no log-ons.
    return idChanges || changesPassword(delta, change) ? user : QString();
}

void DeltaApplier::endLogonsOf(const QStringList& users) {
    LogonSessions sessions(m_db);
    // One time stamp is used for every user this apply logs off.
    const TDateTime now = Clock::instance().now();
    for (const QString& user : users)
        sessions.endAllOf(user, now,
                          user.compare(m_rule.user(), Qt::CaseInsensitive) == 0
                              ? m_rule.logonToken()
                              : QString());
}

// A modified row pairs with the latest unmodified row, which must carry the same row id. For
// example, rows [unmodified 7, modified 7, inserted 9, deleted 3] give modify(0,1), insert(-1,2)
// and delete(3,-1). An unmodified row with no modified row after it yields no change.
QList<DeltaApplier::Change> DeltaApplier::changesOf(const TDataPacket& delta) {
    QList<Change> changes;
    int before = -1;
    for (int row = 0; row < delta.rowCount(); ++row) {
        switch (delta.status(row)) {
        case usUnmodified:
            before = row;
            break;
        case usModified:
            if (before < 0 || delta.rowId(before) != delta.rowId(row))
                throw Exception(QStringLiteral("A modified row of the delta has no original"));
            changes.append({ukModify, before, row});
            before = -1;
            break;
        case usInserted:
            changes.append({ukInsert, -1, row});
            break;
        case usDeleted:
            changes.append({ukDelete, row, -1});
            break;
        }
    }
    return changes;
}

ApplyResult DeltaApplier::apply(const TDataPacket& delta, int maxErrors) {
    ApplyResult result;
    const QList<Change> changes = changesOf(delta);
    if (changes.isEmpty())
        return result;
    // Fields are looked up by column address for every apply, since each delta may order or omit
    // fields differently; fieldOf reads this map.
    m_deltaField.clear();
    for (const UpdateTarget::Column& c : m_target.columns)
        m_deltaField.insert(&c, delta.fieldIndex(c.field));
    // Checked before the transaction opens; a refusal throws and nothing is written.
    checkAllowed(delta, changes);
    const DbConnection::Scope server(m_db, DbConnection::StatementOwner::Server);
    // An exception that leaves this function, from a row check or a lost transaction, is undone by
    // the transaction's destructor.
    DbTransaction transaction(m_db);
    QStringList loggedOff;
    // Only changes that succeeded log users off.
    for (const Change& change : changes) {
        std::optional<TReconcileError> error = applyChange(delta, change);
        if (!error) {
            if (const QString user = userLoggedOffBy(delta, change); !user.isEmpty())
                loggedOff << user;
            continue;
        }
        error->RowId = delta.rowId(change.newRow >= 0 ? change.newRow : change.oldRow);
        result.Errors.append(*error);
        // With maxErrors 0, the first error makes the size 1 > 0 and rolls back; -1 never rolls
        // back for errors.
        if (maxErrors >= 0 && result.Errors.size() > maxErrors) {
            transaction.rollback();
            result.Committed = false;
            break;
        }
    }
    if (result.Committed) {
        // Log-ons end before the commit, so they end in the same transaction as the change that
        // caused them.
        endLogonsOf(loggedOff);
        transaction.commit();
    }
    result.ErrorCount = int(result.Errors.size());
    return result;
}

std::optional<TReconcileError> DeltaApplier::applyChange(const TDataPacket& delta,
                                                         const Change& change) {
    Statement statement;
    bool located = false;
    try {
        // A value that does not convert is an error of this row alone, with code 2.
        located = buildStatement(delta, change, statement);
    } catch (const EConvertError& e) {
        return errorFor(delta, change, e.message(), 2);
    }
    if (!located) {
        if (statement.sql.isEmpty())
            return std::nullopt; // nothing of this table changed
        return errorFor(
            delta, change,
            QStringLiteral("The record cannot be found: it has no values to find it by"), 1);
    }
    // Inserts have no existing row to check; for others, a refusal throws before the write.
    if (change.kind != ukInsert)
        checkRowsAsTheyAre(delta, change, statement);
    const bool guarded = needsSavepoint(change, statement);
    if (guarded)
        m_db.savepoint();
    // Takes the change back when it ran under a savepoint; unguarded, a failed SQLite statement
    // has already undone itself.
    const auto undo = [&] {
        if (!guarded)
            return;
        m_db.rollbackToSavepoint();
        m_db.releaseSavepoint();
    };
    qint64 affected = 0;
    try {
        affected = m_db.execute(statement.sql, statement.values);
    } catch (const Exception& e) {
        // The engine ended the whole transaction: nothing after it may run on its own.
        if (!guarded && m_db.transactionLost())
            throw;
        undo();
        TReconcileError error = errorFor(delta, change, e.message(), 2);
        // A failed insert may have collided with an existing row, so that row's current values are
        // added when its keys find it.
        if (change.kind == ukInsert)
            addCurrentValues(delta, change, error);
        return error;
    }
    // An insert is taken as written whatever count comes back; other changes must reach exactly
    // one row.
    if (change.kind == ukInsert || affected == 1) {
        if (guarded)
            m_db.releaseSavepoint();
        // Runs after the savepoint is gone, so a refusal here throws and ends the whole apply.
        checkRowAsWritten(delta, change);
        return std::nullopt;
    }
    // Zero or several rows matched: the change is undone, which on SQLite needs the savepoint that
    // needsSavepoint takes whenever several rows might match.
    undo();
    if (affected > 1)
        return errorFor(
            delta, change,
            QStringLiteral("%1 records match this row, so it was not changed").arg(affected), 1);
    TReconcileError error = errorFor(delta, change, RecordChanged, 1);
    addCurrentValues(delta, change, error);
    return error;
}

// On SQLite a statement that fails undoes itself, and one that finds its row by the whole primary
// key changes one row at most: only a change that may match several rows needs a savepoint to be
// taken back. On PostgreSQL a failed statement spoils the transaction, so every change has one.
bool DeltaApplier::needsSavepoint(const Change& change, const Statement& statement) const {
    if (!m_db.isSQLite())
        return true;
    // An insert neither matches rows nor needs undoing after a failure on SQLite.
    if (change.kind == ukInsert)
        return false;
    if (m_keyInMatch.isEmpty())
        return true;
    const QByteArrayView where = QByteArrayView(statement.shape).sliced(statement.whereAt);
    // For example, with key ID at match position 0, where "v-v" needs no savepoint, but an ID
    // original that is null ("n") or absent ("-") could match several rows.
    for (const qsizetype at : m_keyInMatch)
        if (where.at(at) != kValue)
            return true;
    return false;
}

QVariant DeltaApplier::bound(const UpdateTarget::Column& column, const QString& field,
                             const Variant& value) const {
    // Passwords are bound hashed; a blank one binds null.
    if (column.password)
        return isBlankText(value) ? QVariant() : QVariant(PasswordHasher::hash(value.toString()));
    return converted(field, column.type, value);
}

// The value never goes into the message: it may be anything a client sent.
QVariant DeltaApplier::converted(const QString& field, const SqlColumnType& type,
                                 const Variant& value) {
    // SqlValue::toColumn returns nullopt when the value does not fit the type, and that case
    // throws.
    const std::optional<QVariant> converted = SqlValue::toColumn(value, type);
    if (!converted)
        throw EConvertError(
            QStringLiteral("The value of field %1 is not %2").arg(field, type.description()));
    return *converted;
}

// False with an empty statement when there is nothing to write; false with a statement when the
// row cannot be located. The values decide the statement's shape (which columns it names, which
// originals are null); its text is made once per shape, as most rows of a delta share one.
bool DeltaApplier::buildStatement(const TDataPacket& delta, const Change& change,
                                  Statement& statement) {
    // Shape: a kind letter, then one letter per target column for inserts and modifies, then one
    // per match column for modifies and deletes. For example, columns A,B,C with a modify
    // assigning A and C, matched on A and a null B, gives "Uv-vvn".
    QByteArray shape(1, change.kind == ukInsert ? 'I' : change.kind == ukModify ? 'U' : 'D');
    shape.reserve(1 + m_target.columns.size() + m_match.size());
    statement.values.reserve(m_target.columns.size() + m_match.size());
    if (change.kind != ukDelete) {
        bool any = false;
        for (const UpdateTarget::Column& c : m_target.columns) {
            const int f = fieldOf(c);
            const Variant value = f < 0 ? Variant() : delta.value(change.newRow, f);
            QVariant v;
            if (change.kind == ukInsert) {
                // Columns the row leaves empty get the table's default.
                if (value.hasValue() && !(c.password && isBlankText(value)))
                    v = bound(c, delta.fieldDefs()[f].Name, value);
                if (v.isNull()) {
                    shape += kSkipped;
                    continue;
                }
            } else if (value.isUnassigned()) {
                shape += kSkipped;
                continue;
            } else {
                v = bound(c, delta.fieldDefs()[f].Name, value);
            }
            shape += kValue;
            statement.values << v;
            any = true;
        }
        // An insert is always located and has no WHERE part.
        if (change.kind == ukInsert) {
            statement.sql = textOf(shape);
            return true;
        }
        // A modify that assigns nothing returns false with empty sql, which applyChange treats as
        // nothing to do.
        if (!any)
            return false;
    }
    // For a delete this is 1, right after the kind letter.
    statement.whereAt = shape.size();
    const bool located = whereClause(delta, change.oldRow, m_match, shape, statement.values);
    statement.sql = textOf(shape);
    statement.shape = shape;
    return located;
}

QString DeltaApplier::textOf(const QByteArray& shape) {
    // Texts are kept by shape in m_texts, so rows with the same shape reuse the SQL.
    auto it = m_texts.constFind(shape);
    if (it != m_texts.constEnd())
        return *it;
    const char kind = shape.at(0);
    qsizetype at = 1;
    QStringList named;
    // A delete has no column letters, so at stays 1 and the rest of the shape is the WHERE part.
    if (kind != 'D')
        for (const UpdateTarget::Column& c : m_target.columns)
            if (shape.at(at++) == kValue)
                named << c.column;
    QString sql;
    if (kind == 'I') {
        sql = named.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(m_table, named.join(QStringLiteral(", ")),
                                         QStringList(named.size(), QStringLiteral("?"))
                                             .join(QStringLiteral(", ")));
    } else {
        // Joining with " = ?, " and appending the last " = ?" turns named [A, C] into "SET A = ?,
        // C = ?".
        if (kind == 'U')
            sql = QStringLiteral("UPDATE %1 SET %2 = ?")
                      .arg(m_table, named.join(QStringLiteral(" = ?, ")));
        else
            sql = QStringLiteral("DELETE FROM %1").arg(m_table);
        const QString where = whereText(m_match, QByteArrayView(shape).sliced(at));
        // The WHERE is empty only when every original was skipped, and buildStatement then reports
        // the row as not located, so applyChange never runs that statement.
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
    }
    m_texts.insert(shape, sql);
    return sql;
}

bool DeltaApplier::whereClause(const TDataPacket& delta, int row,
                               const QList<const UpdateTarget::Column*>& by, QByteArray& shape,
                               QVariantList& values) {
    bool any = false;
    for (const UpdateTarget::Column* c : by) {
        const int f = fieldOf(*c);
        const Variant value = f < 0 ? Variant() : delta.value(row, f);
        // An unassigned original is not matched on; a null one still counts as usable and makes
        // any true.
        if (value.isUnassigned()) {
            shape += kSkipped;
            continue;
        }
        any = true;
        // Converted as it was read (originalType), so a date original keeps its time; a failure
        // throws EConvertError.
        const QVariant original = converted(delta.fieldDefs()[f].Name, originalType(*c), value);
        if (original.isNull()) {
            shape += kNull;
            continue;
        }
        shape += kValue;
        values << original;
    }
    return any;
}

QString DeltaApplier::whereText(const QList<const UpdateTarget::Column*>& by,
                                QByteArrayView shape) const {
    QStringList terms;
    // shape must hold one letter for each column of by, in the same order; only v and n letters
    // produce terms.
    for (qsizetype i = 0; i < by.size(); ++i) {
        const UpdateTarget::Column& c = *by.at(i);
        if (shape.at(i) == kNull)
            terms << nullTerm(c);
        else if (shape.at(i) != kValue)
            continue;
        // SQLite compares texts: the stored form is brought to the bound one first.
        else if (m_db.isSQLite() && originalType(c).isDateTime())
            terms << QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1) = ?").arg(c.column);
        else
            terms << c.column + QStringLiteral(" = ?");
    }
    return terms.join(QStringLiteral(" AND "));
}

// An original is matched as it was read: a date column's value keeps its time.
SqlColumnType DeltaApplier::originalType(const UpdateTarget::Column& column) {
    // A date column is matched as a timestamp, so an original read with a time part still equals
    // the stored value.
    SqlColumnType type = column.type;
    if (type.isDateTime())
        type.domain = SqlColumnType::Domain::Timestamp;
    return type;
}

// A date the fetch could not read reached the client as null (see UnconvertedValues), and null
// finds it again, or its row could never be changed.
QString DeltaApplier::nullTerm(const UpdateTarget::Column& column) const {
    using Domain = SqlColumnType::Domain;
    // On SQLite the null test goes through the same strftime as the value test.
    if (m_db.isSQLite() && column.type.isDateTime())
        return QStringLiteral("strftime('%Y-%m-%d %H:%M:%f', %1) IS NULL").arg(column.column);
    // On PostgreSQL a null original also finds an infinite date or timestamp.
    if (!m_db.isSQLite() &&
        (column.type.domain == Domain::Date || column.type.domain == Domain::Timestamp))
        return QStringLiteral("(%1 IS NULL OR NOT isfinite(%1))").arg(column.column);
    return column.column + QStringLiteral(" IS NULL");
}

QList<const UpdateTarget::Column*> DeltaApplier::findColumns() const {
    QList<const UpdateTarget::Column*> columns;
    // In findFields order; names not in the target and password columns are dropped.
    for (const QString& field : m_target.findFields)
        if (const UpdateTarget::Column* c = m_target.find(field); c && !c->password)
            columns << c;
    return columns;
}

// Where the table's primary key stands among the matched columns, when all of it does and is
// compared as it is stored (a date goes through strftime on SQLite, which can make two stored
// texts equal); empty otherwise.
QList<qsizetype> DeltaApplier::primaryKeyInMatch() const {
    QList<qsizetype> positions;
    // For each key column, the first position of a non-date column of that name in m_match. For
    // example, key (ID, Line) with match [Line, ID, Name] gives [1, 0]; if any key column is
    // missing, the result is empty.
    for (const QString& key : m_db.primaryKey(m_table)) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_match.size() && at < 0; ++i)
            if (m_match[i]->column.compare(key, Qt::CaseInsensitive) == 0 &&
                !m_match[i]->type.isDateTime())
                at = i;
        if (at < 0)
            return {};
        positions << at;
    }
    return positions;
}

QList<const UpdateTarget::Column*> DeltaApplier::matchColumns() const {
    // Key columns are used when asked for and any exist; otherwise every non-password, non-blob
    // column is matched.
    if (m_target.matchOnKeys) {
        QList<const UpdateTarget::Column*> keys = findColumns();
        if (!keys.isEmpty())
            return keys;
    }
    QList<const UpdateTarget::Column*> columns;
    for (const UpdateTarget::Column& c : m_target.columns)
        if (!c.password && !isBlobFieldType(c.type.type))
            columns << &c;
    return columns;
}

TReconcileError DeltaApplier::errorFor(const TDataPacket& delta, const Change& change,
                                       const QString& message, int code) {
    TReconcileError error;
    error.Message = message;
    error.ErrorCode = code;
    error.UpdateKind = change.kind;
    // One entry per delta field, in delta order, so error.Fields[f] is delta field f, which
    // addCurrentValues relies on.
    for (int f = 0; f < delta.fieldCount(); ++f) {
        const QString& name = delta.fieldDefs()[f].Name;
        const UpdateTarget::Column* column = m_target.find(name);
        // Password fields keep their names but carry no values.
        const bool secret = column && column->password;
        TReconcileError::FieldValues values;
        values.FieldName = name;
        if (!secret && change.newRow >= 0)
            values.NewValue = delta.value(change.newRow, f);
        if (!secret && change.oldRow >= 0)
            values.OldValue = delta.value(change.oldRow, f);
        error.Fields.append(values);
    }
    return error;
}

void DeltaApplier::addCurrentValues(const TDataPacket& delta, const Change& change,
                                    TReconcileError& error) {
    // The row is looked up by its key originals, or by the inserted values for an insert.
    const int row = change.oldRow >= 0 ? change.oldRow : change.newRow;
    QByteArray shape;
    QVariantList values;
    try {
        // Without keys, or with keys that are all unassigned, no current values are added.
        if (m_keys.isEmpty() || !whereClause(delta, row, m_keys, shape, values))
            return;
    } catch (const EConvertError&) {
        return; // keys that cannot find a row
    }
    const QString where = whereText(m_keys, shape);
    QList<const UpdateTarget::Column*> shown;
    QStringList names;
    for (const UpdateTarget::Column& c : m_target.columns)
        if (!c.password) {
            shown << &c;
            names << c.column;
        }
    const QList<QVariantList> rows =
        m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(names.join(QStringLiteral(", ")), m_table, where),
                    values);
    // Current values are given only when the keys find exactly one row.
    if (rows.size() != 1)
        return;
    for (int i = 0; i < shown.size(); ++i) {
        const int f = fieldOf(*shown[i]);
        if (f < 0)
            continue;
        // A stored value that does not convert is read as null, as a fetch reads it.
        const Variant current = SqlValue::fromDatabase(rows.first().value(i), shown[i]->type.type)
                                    .value_or(Variant::null());
        // CurValue is set only on fields whose server value differs from the delta row's value.
        if (!Variant::sameValue(current, delta.value(row, f)))
            error.Fields[f].CurValue = current;
    }
}
