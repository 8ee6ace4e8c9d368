/*
 * Parses an aggregate field's expression into a function and a column once, then computes its
 * value over a list of record numbers of a TRecordStore. value caches the result and computes it
 * again only when the caller's change count differs from the stored one. Callers must therefore
 * pass a different count after any change to the rows.
 */
#include "platform/data/TAggregate.h"

#include "platform/data/EDatabaseError.h"
#include "platform/data/TField.h"
#include "platform/data/TRecordStore.h"

#include <QHash>
#include <QRegularExpression>

TAggregate::TAggregate(const TField& field, const ColumnOf& columnOf) : m_field(&field) {
    // The whole expression must be one function name, in any case, with one argument inside
    // parentheses. Anything there other than "*" is taken as a single field name for columnOf.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(SUM|COUNT|MIN|MAX|AVG)\s*\(\s*([^)]*?)\s*\)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(field.Expression);
    if (!m.hasMatch())
        throw EDatabaseError(
            QStringLiteral("Invalid aggregate expression '%1'").arg(field.Expression));
    static const QHash<QString, Function> functions = {{QStringLiteral("SUM"), Function::Sum},
                                                       {QStringLiteral("COUNT"), Function::Count},
                                                       {QStringLiteral("MIN"), Function::Min},
                                                       {QStringLiteral("MAX"), Function::Max},
                                                       {QStringLiteral("AVG"), Function::Avg}};
    // The name matched one of the five alternatives of the pattern, so this lookup always finds
    // it.
    m_function = functions.value(m.captured(1).toUpper());
    const QString argument = m.captured(2);
    // COUNT(*) leaves m_column at -1, which compute reads as counting every record.
    if (argument == u"*")
        return;
    m_column = columnOf(argument);
    if (m_column < 0)
        throw EDatabaseError(QStringLiteral("Aggregate field '%1': field '%2' not found")
                                 .arg(field.FieldName(), argument));
}

Variant TAggregate::value(const TRecordStore& store, const std::vector<qint32>& records,
                          quint64 changes) const {
    // m_computedAt starts empty, so the first call always computes; later calls with the same
    // count return m_value.
    if (m_computedAt != changes) {
        m_value = compute(store, records);
        m_computedAt = changes;
    }
    return m_value;
}

Variant TAggregate::compute(const TRecordStore& store, const std::vector<qint32>& records) const {
    qint64 count = 0;
    double sum = 0;
    Variant best = Variant::null();
    for (qint32 r : records) {
        if (m_column < 0) {
            ++count;
            continue;
        }
        const Variant v = store.value(r, m_column);
        // Null and unassigned values are skipped and not counted, so COUNT of a column counts
        // assigned values only. AVG divides by that count: 2, null and 4 give an AVG of 3.
        if (!v.hasValue())
            continue;
        ++count;
        switch (m_function) {
        case Function::Sum:
        case Function::Avg:
            sum += v.toDouble();
            break;
        case Function::Min:
        case Function::Max: {
            const int c = Variant::compare(v, best);
            // The first assigned value becomes best; the comparison result against a null best is
            // ignored.
            if (!best.hasValue() || (m_function == Function::Min ? c < 0 : c > 0))
                best = v;
            break;
        }
        case Function::Count:
            break;
        }
    }
    switch (m_function) {
    case Function::Count:
        return count;
    case Function::Sum:
        // SUM and AVG of no values give null, while COUNT gives 0.
        return count ? Variant(sum) : Variant::null();
    case Function::Avg:
        return count ? Variant(sum / double(count)) : Variant::null();
    case Function::Min:
    case Function::Max:
        break;
    }
    return best;
}
