/*
 * Serves a client's SQL query or command against the database: binds its ":name" parameters, opens
 * cursors or executes, keeps the result columns, and works out where applied changes go. Each
 * statement runs under a DbConnection::Scope owned by the client and through typed(), which
 * retries with casts when PostgreSQL cannot type a parameter; the casts found stay in m_casts for
 * later runs. target() builds the update target once from the kept columns and the table's
 * catalogue, and applyUpdates hands it to DeltaApplier. Password columns are recognised by their
 * origin, listed by maskedColumns and flagged in the target.
 */
#include "platform/appserver/SqlProvider.h"

#include "platform/appserver/DbConnection.h"
#include "platform/appserver/DeltaApplier.h"
#include "platform/appserver/ESqlError.h"
#include "platform/appserver/PasswordColumns.h"
#include "platform/appserver/SqlIdentifier.h"
#include "platform/appserver/SqlValue.h"
#include "platform/data/Exception.h"

#include <QRegularExpression>

namespace {

// The list's own spelling of a name matched without regard to case; empty when the list lacks it,
// which callers read as "no such column".
QString spelledAs(const QStringList& names, const QString& name) {
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

} // namespace

SqlProvider::SqlProvider(const SqlProviderContext& context, const QString& sql,
                         ProviderSettings settings)
    : Provider(settings.keyFields), m_context(context), m_db(context.statements),
      m_passwords(context.passwords), m_command(sql), m_settings(std::move(settings)) {}

// A parameter converts by its type as an applied value does by its column's.
QVariantList SqlProvider::values(const TParams& params) const {
    // One value per "?" in order, so a parameter used twice is bound twice, and a name missing
    // from params binds null. When SqlValue::toColumn gives nothing, an ftInteger parameter fails
    // with "is not an integer from -2147483648 to 2147483647".
    QVariantList bound;
    bound.reserve(m_command.placeholderParameters().size());
    for (int index : m_command.placeholderParameters()) {
        const QString& name = m_command.parameterNames().at(index);
        const TParam* p = params.FindParam(name);
        if (!p) {
            bound << QVariant();
            continue;
        }
        const SqlColumnType type = SqlColumnType::fromFieldType(p->DataType());
        const std::optional<QVariant> value = SqlValue::toColumn(p->Value(), type);
        if (!value)
            throw EConvertError(QStringLiteral("The value of parameter %1 is not %2")
                                    .arg(name, type.description()));
        bound << *value;
    }
    return bound;
}

// The declared data type decides first, by storage kind; only a parameter whose kind is Any, or
// one absent from params, is cast by its current value. Integers are widened to bigint, and
// anything else, null included, is cast as text.
QString SqlProvider::castType(const TParams& params, int placeholder) const {
    const TParam* p = params.FindParam(
        m_command.parameterNames().at(m_command.placeholderParameters().at(placeholder)));
    const TFieldType type = p ? p->DataType() : ftUnknown;
    switch (storageKindOf(type)) {
    case TStorageKind::Int32:
        return QStringLiteral("integer");
    case TStorageKind::Int64:
        return QStringLiteral("bigint");
    case TStorageKind::Double:
        return QStringLiteral("double precision");
    case TStorageKind::DateTime:
        return QStringLiteral("timestamp");
    case TStorageKind::Boolean:
        return QStringLiteral("boolean");
    case TStorageKind::Bytes:
        return QStringLiteral("bytea");
    case TStorageKind::Text:
        return QStringLiteral("text");
    case TStorageKind::Any:
        break;
    }
    switch (p ? p->Value().type() : Variant::Type::Null) {
    case Variant::Type::Integer:
        return QStringLiteral("bigint");
    case Variant::Type::Double:
        return QStringLiteral("double precision");
    case Variant::Type::DateTime:
        return QStringLiteral("timestamp");
    case Variant::Type::Boolean:
        return QStringLiteral("boolean");
    case Variant::Type::Bytes:
        return QStringLiteral("bytea");
    default:
        return QStringLiteral("text");
    }
}

// PostgreSQL types every parameter when it prepares a statement; one it cannot tell the type of
// (":P IS NULL") gets a cast from its value and the statement is tried again.
template <typename Run> auto SqlProvider::typed(const TParams& params, Run run) {
    // The message names the parameter as "$n" counted from 1, so n - 1 is the placeholder's index.
    static const QRegularExpression parameter(QStringLiteral(R"(\$(\d+))"));
    for (;;) {
        try {
            return run(m_command.positionalText(m_casts));
        } catch (const ESqlError& e) {
            if (e.code() != u"42P18")
                throw;
            // A message with no "$n" captures empty text, giving index -1 and a rethrow.
            const int placeholder = parameter.match(e.message()).captured(1).toInt() - 1;
            // Each retry adds a cast for a new placeholder and a repeated one rethrows, so the
            // loop ends after at most one retry per placeholder.
            if (placeholder < 0 || placeholder >= m_command.placeholderParameters().size() ||
                m_casts.contains(placeholder))
                throw;
            m_casts.insert(placeholder, castType(params, placeholder));
        }
    }
}

std::unique_ptr<DbCursor> SqlProvider::open(const TParams& params) {
    const DbConnection::Scope client(m_db, DbConnection::StatementOwner::Client);
    std::unique_ptr<DbCursor> cursor =
        typed(params, [&](const QString& sql) { return m_db.openCursor(sql, values(params)); });
    // Only the first cursor's columns are kept; target() builds on them.
    if (!m_columns)
        m_columns = cursor->columns();
    return cursor;
}

std::unique_ptr<DbCursor> SqlProvider::openStructure(const TParams& params) {
    // The PostgreSQL driver reads a whole result at once: ask for no rows instead.
    if (!m_db.isSQLite() && m_command.firstFromTable().size() > 0) {
        const DbConnection::Scope client(m_db, DbConnection::StatementOwner::Client);
        try {
            std::unique_ptr<DbCursor> cursor = typed(params, [&](const QString& sql) {
                return m_db.openCursor(
                    QStringLiteral("SELECT * FROM (%1) AS jov_structure LIMIT 0").arg(sql),
                    values(params));
            });
            if (!m_columns)
                m_columns = cursor->columns();
            return cursor;
        } catch (const ESqlError&) {
            // Not a plain query (a command, a WITH clause): read it as it is.
        }
    }
    return open(params);
}

TParams SqlProvider::getParams() {
    TParams params;
    // One untyped parameter per distinct name, in order of first use.
    for (const QString& name : m_command.parameterNames())
        params.CreateParam(ftUnknown, name);
    return params;
}

TParams SqlProvider::execute(const TParams& params) {
    const DbConnection::Scope client(m_db, DbConnection::StatementOwner::Client);
    typed(params, [&](const QString& sql) { return m_db.execute(sql, values(params)); });
    // The parameters come back as they were given.
    return params;
}

bool SqlProvider::isPassword(const ResultColumn& column) const {
    if (column.originTable.isEmpty())
        return false;
    if (m_db.isSQLite())
        return m_passwords.contains(column.originTable, column.originColumn);
    // PostgreSQL names the table but not the column: a column of a password table under a name
    // that is not one of the table's columns may be the password renamed.
    if (!m_passwords.hasTable(column.originTable))
        return false;
    // A password table's column selected as "pw AS secret" counts, since "secret" is not one of
    // the table's columns; so does any column of such a table shown under a name the table lacks.
    return m_passwords.contains(column.originTable, column.name) ||
           spelledAs(m_context.server.tableColumns(column.originTable), column.name).isEmpty();
}

QList<int> SqlProvider::maskedColumns(const ResultColumns& columns) const {
    QList<int> masked;
    for (int c = 0; c < columns.size(); ++c)
        if (isPassword(columns[c]))
            masked << c;
    return masked;
}

const UpdateTarget& SqlProvider::target() {
    // Built once; later calls return the same target.
    if (m_target)
        return *m_target;
    // The columns come from a structure read with the last parameters when no cursor has been
    // opened yet.
    if (!m_columns)
        openStructure(lastParams());
    UpdateTarget target;
    target.table =
        m_settings.updateTable.isEmpty() ? m_command.firstFromTable() : m_settings.updateTable;
    if (target.table.isEmpty() || !isSqlIdentifier(target.table))
        throw Exception(QStringLiteral("Unable to find the table to update for this query"));
    const QStringList tableColumns =
        m_context.server.tableColumns(m_context.server.serverTable(target.table));
    if (tableColumns.isEmpty())
        throw Exception(QStringLiteral("Table \"%1\" not found").arg(target.table));
    const QHash<QString, SqlColumnType> declared = m_db.columnTypes(target.table);
    for (const ResultColumn& c : *m_columns) {
        // A password column reads as null without an origin; its name still tells it, and a
        // value written to it is hashed whatever the field held.
        const bool password = c.originTable.isEmpty() && m_passwords.contains(target.table, c.name);
        if (!password && c.originTable.compare(target.table, Qt::CaseInsensitive) != 0)
            continue;
        // A password column is matched by its result name, any other by its origin column, and in
        // the catalogue's spelling; a column the table lacks or with an irregular name cannot be
        // written.
        const QString column = spelledAs(tableColumns, password ? c.name : c.originColumn);
        if (column.isEmpty() || !isSqlIdentifier(column))
            continue;
        // The first result column for a table column wins: in "select a, a as b" the field b also
        // has origin column a and is skipped.
        bool taken = false;
        for (const UpdateTarget::Column& other : target.columns)
            taken = taken || other.column == column;
        if (taken)
            continue;
        // A column the catalogue does not show takes the type its values were read as.
        const auto type = declared.constFind(column.toLower());
        target.columns.append(
            {c.name, column,
             type != declared.constEnd() ? *type : SqlColumnType::fromFieldType(c.type),
             password || isPassword(c)});
    }
    QStringList keys;
    for (const QString& field : m_settings.keyFields)
        if (target.find(field))
            keys << field;
    // Matching on keys needs the setting and at least one key field that is a target column.
    target.matchOnKeys = m_settings.useKeyFieldsOnUpdate && !keys.isEmpty();
    // With no usable key fields, the primary key columns found in the target give the find fields,
    // while matchOnKeys stays false.
    if (keys.isEmpty()) {
        // The primary key still finds the server's current row after a conflict.
        for (const QString& key :
             m_context.server.primaryKey(m_context.server.serverTable(target.table)))
            for (const UpdateTarget::Column& c : target.columns)
                if (c.column.compare(key, Qt::CaseInsensitive) == 0)
                    keys << c.field;
    }
    target.findFields = keys;
    m_target = target;
    return *m_target;
}

ApplyResult SqlProvider::applyUpdates(const TDataPacket& delta, int maxErrors) {
    // A new DeltaApplier per call, working on the cached target.
    return DeltaApplier(m_context.server, target(), m_context.securityChanges)
        .apply(delta, maxErrors);
}
