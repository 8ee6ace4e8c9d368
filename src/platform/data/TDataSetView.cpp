/*
 * Builds a dataset's visible rows as a list of record numbers, taken from the record set's natural
 * order. A row is left out when it is a logged deletion or, with filtering on, when the filter
 * callback rejects it. The list is then sorted by keys that readIndex derives from the chosen
 * index. readIndex runs whenever the index name, the index field names or the index definitions
 * change. Setting a name clears the field names and the other way round. Lookups scan the list;
 * insert, erase and append let callers adjust positions without a rebuild.
 */
#include "platform/data/TDataSetView.h"

#include "platform/data/TRecordSet.h"

#include <QRegularExpression>
#include <algorithm>

void TDataSetView::setIndexFieldNames(const QString& fields) {
    m_indexFieldNames = fields;
    m_indexName.clear();
    readIndex();
}

void TDataSetView::setIndexName(const QString& name) {
    m_indexName = name;
    m_indexFieldNames.clear();
    readIndex();
}

bool TDataSetView::hasIndex(const QString& name) const {
    return std::any_of(m_indexDefs.begin(), m_indexDefs.end(), [&](const IndexDef& d) {
        return d.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void TDataSetView::addIndex(const IndexDef& index) {
    // Removing any definition of the same name first, compared case-insensitively, keeps names
    // unique.
    deleteIndex(index.name);
    m_indexDefs.append(index);
    readIndex();
}

void TDataSetView::deleteIndex(const QString& name) {
    m_indexDefs.removeIf(
        [&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
    readIndex();
}

void TDataSetView::readIndex() {
    m_sortKeys.clear();
    // Each definition whose name matches adds its keys. A name that matches none leaves no keys,
    // so the view stays in natural order.
    if (!m_indexName.isEmpty()) {
        for (const IndexDef& d : m_indexDefs) {
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) != 0)
                continue;
            const QStringList desc = splitFieldNames(d.descFields);
            const QStringList ci = splitFieldNames(d.caseInsFields);
            for (const QString& name : splitFieldNames(d.fields))
                m_sortKeys.push_back({name,
                                      d.options.testFlag(TIndexOption::ixDescending) ||
                                          desc.contains(name, Qt::CaseInsensitive),
                                      d.options.testFlag(TIndexOption::ixCaseInsensitive) ||
                                          ci.contains(name, Qt::CaseInsensitive)});
        }
        return;
    }
    // Example: the part "Name:DN" gives field Name, descending and case-insensitive; "Id:A" gives
    // Id, ascending and case-sensitive, since only D and N are tested.
    static const QRegularExpression suffix(QStringLiteral(":([DdNnAa]+)$"));
    for (const QString& part : splitFieldNames(m_indexFieldNames)) {
        QString name = part;
        bool descending = false;
        bool insensitive = false;
        if (const auto m = suffix.match(part); m.hasMatch()) {
            name = part.left(m.capturedStart()).trimmed();
            descending = m.captured(1).contains(u'D', Qt::CaseInsensitive);
            insensitive = m.captured(1).contains(u'N', Qt::CaseInsensitive);
        }
        m_sortKeys.push_back({name, descending, insensitive});
    }
}

void TDataSetView::setFilter(const QString& filter) {
    // The expression is built into a local first, so a throw from its constructor leaves the
    // filter text and the expression as they were. Blank text gives no expression.
    std::unique_ptr<TFilterExpression> expression;
    if (!filter.trimmed().isEmpty())
        expression = std::make_unique<TFilterExpression>(filter, m_filterOptions);
    m_filter = filter;
    m_filterExpression = std::move(expression);
}

void TDataSetView::setFilterOptions(TFilterOptions options) {
    m_filterOptions = options;
    // Reads the filter text again so the expression follows the new options.
    setFilter(m_filter);
}

void TDataSetView::copySettings(const TDataSetView& other) {
    m_indexDefs = other.m_indexDefs;
    m_indexFieldNames = other.m_indexFieldNames;
    m_indexName = other.m_indexName;
    m_sortKeys = other.m_sortKeys;
    m_filterOptions = other.m_filterOptions;
    m_filtered = other.m_filtered;
    // Goes through setFilter so this view gets its own expression, built with the copied options.
    // The sort keys are copied, not read again.
    setFilter(other.m_filter);
}

void TDataSetView::clearSettings() {
    m_indexFieldNames.clear();
    m_indexName.clear();
    m_sortKeys.clear();
    m_filter.clear();
    m_filterExpression.reset();
    m_filtered = false;
}

void TDataSetView::rebuild(const TRecordSet& data, const RecordFilter& accepts,
                           const ColumnOf& columnOf) {
    m_records.clear();
    m_records.reserve(data.order.size());
    for (qint32 r : data.order)
        if ((data.statusOf(r) != usDeleted || !data.isLogged(r)) && (!m_filtered || accepts(r)))
            m_records.push_back(r);
    if (m_sortKeys.empty())
        return;
    struct Key {
        int column;
        bool descending;
        Qt::CaseSensitivity cs;
    };
    std::vector<Key> keys;
    for (const SortKey& k : m_sortKeys)
        keys.push_back({columnOf(k.fieldName), k.descending,
                        k.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive});
    const TRecordStore& store = data.store;
    // The stable sort keeps natural order among rows equal on every key.
    std::stable_sort(m_records.begin(), m_records.end(), [&](qint32 a, qint32 b) {
        for (const Key& k : keys) {
            int c = Variant::compare(store.value(a, k.column), store.value(b, k.column), k.cs);
            if (k.descending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

int TDataSetView::positionOf(qint32 record) const {
    const auto it = std::find(m_records.begin(), m_records.end(), record);
    return it == m_records.end() ? -1 : int(it - m_records.begin());
}

int TDataSetView::find(const TRecordStore& store, const std::vector<int>& columns,
                       const VariantList& keys, TLocateOptions options) const {
    const Qt::CaseSensitivity cs = options.testFlag(TLocateOption::loCaseInsensitive)
                                       ? Qt::CaseInsensitive
                                       : Qt::CaseSensitive;
    for (int pos = 0; pos < size(); ++pos) {
        const qint32 r = m_records[size_t(pos)];
        bool match = true;
        // The columns and keys must pair up one to one; the scan of a row stops at its first
        // mismatch.
        for (size_t i = 0; i < columns.size() && match; ++i) {
            const Variant v = store.value(r, columns[i]);
            const Variant& k = keys[qsizetype(i)];
            // A partial match applies only when both values are strings: the key "Sm" matches
            // "Smith". A null matches only a null.
            if (options.testFlag(TLocateOption::loPartialKey) &&
                k.type() == Variant::Type::String && v.type() == Variant::Type::String)
                match = v.toString().startsWith(k.toString(), cs);
            else if (!v.hasValue() || !k.hasValue())
                match = v.hasValue() == k.hasValue();
            else
                match = Variant::compare(v, k, cs) == 0;
        }
        if (match)
            return pos;
    }
    return -1;
}

void TDataSetView::insert(int position, qint32 record) {
    // position must lie in 0..size(); size() appends.
    m_records.insert(m_records.begin() + position, record);
}

void TDataSetView::erase(int position) {
    m_records.erase(m_records.begin() + position);
}
