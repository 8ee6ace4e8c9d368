/*
 * Loads a JSON table policy into per-table rules, one rule for each of read, insert, update and
 * delete plus one for withheld columns, and checks names and shapes as it goes, throwing Exception
 * on the first fault. Each rule holds alternatives, and any one of them lets a session through.
 * The query methods find a table by case-insensitive name and answer from its rule: need gives the
 * rights required before rows are seen, condition and withheldCondition compile the alternatives
 * into an SQL text, and wholeRights/withheldRights list the rights that cover every row.
 * Compilation ORs the alternatives and ANDs the terms inside each, then substitutes row, column,
 * table and function names.
 */
#include "platform/appserver/TablePolicy.h"

#include "platform/appserver/SqlIdentifier.h"
#include "platform/data/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Indexed by int(Operation), so the order must match the enum: Read, Insert, Update, Delete.
const char* const kOperations[] = {"read", "insert", "update", "delete"};

[[noreturn]] void refuse(const QString& why) {
    throw Exception(QStringLiteral("The table policy is not valid: %1").arg(why));
}

// Takes one value or an array of them; each must be a string passing isSqlIdentifier, or the whole
// policy is refused.
QStringList namesOf(const QJsonValue& value, const QString& where) {
    QStringList names;
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    for (const QJsonValue& v : list) {
        if (!v.isString() || !isSqlIdentifier(v.toString()))
            refuse(QStringLiteral("%1 names \"%2\", which is not a plain name")
                       .arg(where, v.toVariant().toString()));
        names << v.toString();
    }
    return names;
}

// A string is a shorthand: "all" gives an alternative with no conditions, "own" or "scope" a row
// limit, and any other text a single required right. An object spells the alternative out with the
// six known keys.
TablePolicy::Alternative alternativeOf(const QJsonValue& value, const QString& where) {
    TablePolicy::Alternative alternative;
    if (value.isString()) {
        const QString text = value.toString();
        // An empty alternative compiles to "1=1" and makes need() ask for nothing, so it lets
        // every session through.
        if (text == u"all")
            return alternative;
        if (text == u"own" || text == u"scope") {
            alternative.rows = text;
            return alternative;
        }
        alternative.rights = namesOf(value, where);
        return alternative;
    }
    if (!value.isObject())
        refuse(QStringLiteral("%1 holds something that is neither a name nor a rule").arg(where));
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!QStringList{"rows", "right", "where", "old", "new", "columns"}.contains(it.key()))
            refuse(QStringLiteral("%1 has the unknown key \"%2\"").arg(where, it.key()));
    alternative.rows = object.value(u"rows").toString();
    // A missing "rows" reads as an empty string, which means any row; any other value besides own
    // and scope is refused.
    if (!alternative.rows.isEmpty() && alternative.rows != u"own" && alternative.rows != u"scope")
        refuse(QStringLiteral("%1 has rows \"%2\"").arg(where, alternative.rows));
    if (object.contains(u"right"))
        alternative.rights = namesOf(object.value(u"right"), where);
    // where, old and new are kept as raw SQL text, and placeholders in them are replaced only at
    // compile time.
    alternative.where = object.value(u"where").toString();
    alternative.oldWhere = object.value(u"old").toString();
    alternative.newWhere = object.value(u"new").toString();
    if (object.contains(u"columns"))
        alternative.columns = namesOf(object.value(u"columns"), where);
    return alternative;
}

// A list of alternatives; "nobody" is none.
QList<TablePolicy::Alternative> alternativesOf(const QJsonValue& value, const QString& where) {
    QList<TablePolicy::Alternative> alternatives;
    // An empty list compiles to "1=0" for a strict rule, or to the administrator test alone for a
    // non-strict one.
    if (value.isString() && value.toString() == u"nobody")
        return alternatives;
    const QJsonArray list = value.isArray() ? value.toArray() : QJsonArray{value};
    for (const QJsonValue& v : list)
        alternatives << alternativeOf(v, where);
    return alternatives;
}

// Wraps in parentheses only when there are several terms: {"a","b"} with " OR " gives "(a OR b)",
// {"a"} gives "a", and {} gives `empty`.
QString parenthesised(const QStringList& terms, const QString& joint, const QString& empty) {
    if (terms.isEmpty())
        return empty;
    if (terms.size() == 1)
        return terms.first();
    return u'(' + terms.join(joint) + u')';
}

} // namespace

QString TablePolicy::nameOf(Operation operation) {
    return QString::fromLatin1(kOperations[int(operation)]);
}

TablePolicy TablePolicy::fromJson(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        refuse(error.errorString());
    const QJsonObject root = document.object();
    TablePolicy policy;
    // Raw SQL that takes the place of every "scope" row limit in a compiled condition.
    policy.m_scope = root.value(u"scope").toString();
    const QJsonObject context = root.value(u"context").toObject();
    policy.m_context.employee = context.value(u"employee").toString();
    policy.m_context.approves = context.value(u"approves").toString();
    policy.m_context.groups = context.value(u"groups").toString();
    policy.m_context.tables = namesOf(context.value(u"tables"), QStringLiteral("context"));
    const QJsonObject audit = root.value(u"refusal").toObject();
    RefusalAudit& a = policy.m_audit;
    // Each audit column name must pass the identifier check, because the server builds the
    // refusal's audit row from these names.
    for (auto [field, key] : {std::pair{&a.table, "table"},
                              {&a.generator, "generator"},
                              {&a.key, "key"},
                              {&a.date, "date"},
                              {&a.time, "time"},
                              {&a.user, "user"},
                              {&a.what, "what"}}) {
        *field = audit.value(QLatin1String(key)).toString();
        if (!isSqlIdentifier(*field))
            refuse(QStringLiteral("the refusal's %1 is not a plain name").arg(key));
    }
    const QJsonObject fixed = audit.value(u"fixed").toObject();
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        if (!isSqlIdentifier(it.key()))
            refuse(QStringLiteral("the refusal's column %1 is not a plain name").arg(it.key()));
        // Only the column names are checked here; the values are kept as text.
        a.fixed.insert(it.key(), it.value().toString());
    }

    const QJsonObject tables = root.value(u"tables").toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (!isSqlIdentifier(it.key()))
            refuse(QStringLiteral("the table %1 is not a plain name").arg(it.key()));
        const QJsonObject rules = it.value().toObject();
        Table table;
        table.name = it.key();
        table.employeeColumn = rules.value(u"employee").toString();
        if (!table.employeeColumn.isEmpty() && !isSqlIdentifier(table.employeeColumn))
            refuse(QStringLiteral("the employee column of %1").arg(it.key()));
        // Lists operation names whose rule administrators do not pass automatically; the list is
        // applied after every key of the table has been read.
        const QStringList strict = rules.value(u"strict").toVariant().toStringList();
        for (auto r = rules.begin(); r != rules.end(); ++r) {
            const QString where = QStringLiteral("%1.%2").arg(it.key(), r.key());
            // These two keys were read above and are not operations.
            if (r.key() == u"employee" || r.key() == u"strict")
                continue;
            // "columns" names the withheld columns and gives the read rule that reveals them; this
            // marks the withheld rule restricted, even when the "read" key is absent and so yields
            // an alternative with no conditions.
            if (r.key() == u"columns") {
                const QJsonObject columns = r.value().toObject();
                table.withheld = namesOf(columns.value(u"names"), where);
                table.withheldRule.restricted = true;
                table.withheldRule.alternatives = alternativesOf(columns.value(u"read"), where);
                continue;
            }
            QList<int> operations;
            // "write" is shorthand for the three changing operations. A later key naming the same
            // operation replaces its alternatives, because each key assigns rather than appends.
            if (r.key() == u"write")
                operations = {int(Operation::Insert), int(Operation::Update),
                              int(Operation::Delete)};
            for (int o = 0; o < 4; ++o)
                if (r.key() == QLatin1String(kOperations[o]))
                    operations = {o};
            if (operations.isEmpty())
                refuse(QStringLiteral("%1 is no operation").arg(where));
            for (int o : operations) {
                table.rules[o].restricted = true;
                table.rules[o].alternatives = alternativesOf(r.value(), where);
            }
        }
        // Strict is set even on an operation with no rule, but condition() and need() look at it
        // only when the rule is restricted.
        for (int o = 0; o < 4; ++o)
            table.rules[o].strict = strict.contains(QLatin1String(kOperations[o]));
        for (int o = 0; o < 4; ++o)
            for (const Alternative& alternative : table.rules[o].alternatives) {
                // An own or scope alternative compiles to "{row}.{employee}", so it needs the
                // table's employee column.
                if (!alternative.rows.isEmpty() && table.employeeColumn.isEmpty())
                    refuse(QStringLiteral("%1 has rows of an employee but no employee column")
                               .arg(it.key()));
                // A column limit makes sense only for an update, where compile compares it against
                // the columns the change writes.
                if (!alternative.columns.isEmpty() && o != int(Operation::Update))
                    refuse(QStringLiteral("%1.%2 limits the columns of a change that is no update")
                               .arg(it.key(), QLatin1String(kOperations[o])));
            }
        policy.m_tables << table;
    }
    return policy;
}

// A linear search that returns the first table whose name matches without regard to case, or null.
const TablePolicy::Table* TablePolicy::find(const QString& table) const {
    for (const Table& t : m_tables)
        if (t.name.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList TablePolicy::tables() const {
    QStringList names;
    for (const Table& t : m_tables)
        names << t.name;
    return names;
}

bool TablePolicy::restricts(const QString& table, Operation operation) const {
    const Table* t = find(table);
    return t && t->rules[int(operation)].restricted;
}

// A default Need (no rights, nobody false) means nothing can be refused before rows are looked at.
// That is the result when there is no rule, or when some alternative needs no right, because then
// a row condition alone may let the session through.
TablePolicy::Need TablePolicy::need(const QString& table, Operation operation) const {
    Need need;
    const Table* t = find(table);
    if (!t || !t->rules[int(operation)].restricted)
        return need;
    const Rule& rule = t->rules[int(operation)];
    need.administratorsToo = rule.strict;
    need.nobody = rule.alternatives.isEmpty();
    // Otherwise the rights of all alternatives are merged, with case-insensitive duplicates left
    // out: {A},{a,B} gives {A,B}.
    for (const Alternative& alternative : rule.alternatives) {
        if (alternative.rights.isEmpty())
            return {};
        for (const QString& right : alternative.rights)
            if (!need.rights.contains(right, Qt::CaseInsensitive))
                need.rights << right;
    }
    return need;
}

QString TablePolicy::condition(const QString& table, Operation operation, Image image,
                               const Names& names,
                               const std::optional<QStringList>& written) const {
    const Table* t = find(table);
    if (!t || !t->rules[int(operation)].restricted)
        return QStringLiteral("1=1");
    return compile(*t, t->rules[int(operation)], operation, image, names, written);
}

QStringList TablePolicy::withheldColumns(const QString& table) const {
    const Table* t = find(table);
    return t ? t->withheld : QStringList();
}

QString TablePolicy::withheldCondition(const QString& table, const Names& names) const {
    const Table* t = find(table);
    if (!t || t->withheld.isEmpty())
        return QStringLiteral("1=1");
    // Withheld columns are only ever read, so the condition applies to the row as it is.
    return compile(*t, t->withheldRule, Operation::Read, Image::Old, names, std::nullopt);
}

// Only alternatives with no row limit, no conditions and no column limit grant every row, and
// their rights are collected. An unconditional alternative with no rights adds nothing to the
// list.
QStringList TablePolicy::rightsOfWhole(const Rule& rule) {
    QStringList rights;
    for (const Alternative& alternative : rule.alternatives)
        if (alternative.rows.isEmpty() && alternative.where.isEmpty() &&
            alternative.oldWhere.isEmpty() && alternative.newWhere.isEmpty() &&
            alternative.columns.isEmpty())
            rights << alternative.rights;
    return rights;
}

QStringList TablePolicy::withheldRights(const QString& table) const {
    const Table* t = find(table);
    return t ? rightsOfWhole(t->withheldRule) : QStringList();
}

QStringList TablePolicy::wholeRights(const QString& table, Operation operation) const {
    const Table* t = find(table);
    return t ? rightsOfWhole(t->rules[int(operation)]) : QStringList();
}

// An alternative limited to columns takes part only when the change is known to keep to them.
QString TablePolicy::compile(const Table& table, const Rule& rule, Operation operation, Image image,
                             const Names& names, const std::optional<QStringList>& written) const {
    // Example: written {"a"} keeps to {"A","B"}; unknown written columns (nullopt) keep to none,
    // so a column-limited alternative is dropped for a statement.
    const auto keepsTo = [&written](const QStringList& columns) {
        if (columns.isEmpty())
            return true;
        if (!written)
            return false;
        for (const QString& column : *written)
            if (!columns.contains(column, Qt::CaseInsensitive))
                return false;
        return true;
    };
    QStringList alternatives;
    // A non-strict rule always lets administrators through, so the OR below is never empty for it.
    if (!rule.strict)
        alternatives << QStringLiteral("jov_administrator()");
    for (const Alternative& alternative : rule.alternatives) {
        if (!keepsTo(alternative.columns))
            continue;
        QStringList terms;
        // Placeholders such as {row} and {employee} stay in the text until substituted() runs at
        // the end.
        if (alternative.rows == u"own")
            terms << QStringLiteral("{row}.{employee} = jov_employee()");
        else if (alternative.rows == u"scope")
            terms << u'(' + m_scope + u')';
        QStringList rights;
        for (const QString& right : alternative.rights)
            rights << QStringLiteral("jov_holds('%1')").arg(right);
        if (!rights.isEmpty())
            terms << parenthesised(rights, QStringLiteral(" OR "), QString());
        if (!alternative.where.isEmpty())
            terms << u'(' + alternative.where + u')';
        // Read, delete and an update's before-image test the row as it is; insert and an update's
        // after-image test it as it will be.
        const bool old = operation == Operation::Read || operation == Operation::Delete ||
                         (operation == Operation::Update && image == Image::Old);
        const QString& imageWhere = old ? alternative.oldWhere : alternative.newWhere;
        if (!imageWhere.isEmpty())
            terms << u'(' + imageWhere + u')';
        // Example: rows "own" with rights {A,B} gives "({row}.{employee} = jov_employee() AND
        // (jov_holds('A') OR jov_holds('B')))".
        alternatives << parenthesised(terms, QStringLiteral(" AND "), QStringLiteral("1=1"));
    }
    // With no alternative surviving and no administrator term, the condition is "1=0" and no row
    // passes.
    return substituted(
        table, parenthesised(alternatives, QStringLiteral(" OR "), QStringLiteral("1=0")), names);
}

// "{row}", "{employee}" and "{TABLE}" stand for the row, its employee column and a table; the
// context functions take their schema.
QString TablePolicy::substituted(const Table& table, QString text, const Names& names) const {
    // Only these four function names get the prefix; other identifiers in the rule text are left
    // as written.
    static const QRegularExpression functions(
        QStringLiteral(R"(\bjov_(administrator|holds|employee|in_scope)\()"));
    static const QRegularExpression tables(QStringLiteral(R"(\{([A-Za-z_][A-Za-z0-9_]*)\})"));
    // {employee} and {row} go first; otherwise the generic {NAME} pattern would take them for
    // tables and give them the table prefix.
    text.replace(QLatin1String("{employee}"), table.employeeColumn);
    text.replace(QLatin1String("{row}"), names.row);
    text.replace(functions, names.functionPrefix + QStringLiteral("jov_\\1("));
    // Example: with tablePrefix "main.", "{Orders}" becomes "main.Orders".
    text.replace(tables, names.tablePrefix + QStringLiteral("\\1"));
    return text;
}
