#pragma once

#include "platform/data/Variant.h"

#include <QList>
#include <QPair>
#include <QString>

// Named values for the parameters of a query.
using TParamValues = QList<QPair<QString, Variant>>;

// An approver's scope in the program's shared text form, "( 3 ,7 ,12 )", and back. Queries never
// see the text: they get its numbers, each as an integer parameter of an IN condition.
class TSecurityScope {
public:
    // The scope that holds no group.
    static QString None() { return QStringLiteral("( -1 )"); }
    // "( " + the numbers joined by " ," + " )"; None() for no number.
    static QString Format(const QList<int>& groups);
    // The numbers of a scope text; raises EConvertError for any text that is not a parenthesised
    // list of integers.
    static QList<int> Parse(const QString& scope);

    struct Condition {
        QString sql; // "<column> in (:<prefix>0 ,:<prefix>1)"
        TParamValues params;
    };
    // An IN condition on `column` for the numbers of the scope text, one integer parameter each.
    static Condition InCondition(const QString& column, const QString& scope,
                                 const QString& paramPrefix = QStringLiteral("SCOPE_GROUP_"));
};
