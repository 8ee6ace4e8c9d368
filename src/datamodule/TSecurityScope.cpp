/*
 * Converts between a list of group numbers and the scope text, and turns a scope text into an SQL
 * IN condition with one bound parameter per number, so the text never reaches a query.
 */
#include "datamodule/TSecurityScope.h"

#include "platform/data/Exception.h"

#include <QRegularExpression>

QString TSecurityScope::Format(const QList<int>& groups) {
    if (groups.isEmpty())
        return None();
    QStringList numbers;
    numbers.reserve(groups.size());
    for (int group : groups)
        numbers << QString::number(group);
    return QStringLiteral("( ") + numbers.join(QStringLiteral(" ,")) + QStringLiteral(" )");
}

QList<int> TSecurityScope::Parse(const QString& scope) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^\s*\(\s*-?\d+(\s*,\s*-?\d+)*\s*\)\s*$)"));
    if (!shape.match(scope).hasMatch())
        throw EConvertError(QStringLiteral("'%1' is not a list of security groups").arg(scope));
    // e.g. " ( 3 ,7 ) " trims to "( 3 ,7 )" and loses its parentheses, leaving " 3 ,7 "; each part
    // is trimmed below.
    const QString inner = scope.trimmed().mid(1).chopped(1);
    QList<int> groups;
    for (const QString& part : inner.split(QLatin1Char(','))) {
        bool ok = false;
        const int group = part.trimmed().toInt(&ok);
        // The pattern admits any run of digits, so a number beyond the int range still fails here.
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a security group").arg(part.trimmed()));
        groups << group;
    }
    return groups;
}

TSecurityScope::Condition TSecurityScope::InCondition(const QString& column, const QString& scope,
                                                      const QString& paramPrefix) {
    const QList<int> groups = Parse(scope);
    Condition condition;
    QStringList names;
    // [3, 7] with the default prefix gives ":SCOPE_GROUP_0 ,:SCOPE_GROUP_1", bound to 3 and 7.
    for (int i = 0; i < groups.size(); ++i) {
        const QString name = paramPrefix + QString::number(i);
        names << QLatin1Char(':') + name;
        condition.params.append({name, Variant(groups[i])});
    }
    condition.sql =
        column + QStringLiteral(" in (") + names.join(QStringLiteral(" ,")) + QLatin1Char(')');
    return condition;
}
