#pragma once

#include "platform/data/DataSetTypes.h"
#include "platform/data/TFilterExpression.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TRecordSet;
class TRecordStore;

// A cursor's rows in the order of its index and through its filter: the records by view position.
// The index is read when it is set; the positions are built anew once per change of the rows,
// the index or the filter.
class TDataSetView {
public:
    struct IndexDef {
        QString name;
        QString fields;
        TIndexOptions options;
        QString descFields;
        QString caseInsFields;
    };
    using RecordFilter = std::function<bool(int record)>;
    using ColumnOf = std::function<int(const QString& fieldName)>;

    const QString& indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString& fields);
    const QString& indexName() const { return m_indexName; }
    // The name must be one of an index added before (or empty).
    void setIndexName(const QString& name);
    bool hasIndex(const QString& name) const;
    void addIndex(const IndexDef& index);
    void deleteIndex(const QString& name);

    const QString& filter() const { return m_filter; }
    // Throws EDatabaseError when the text cannot be read, keeping the filter it had.
    void setFilter(const QString& filter);
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered) { m_filtered = filtered; }
    TFilterOptions filterOptions() const { return m_filterOptions; }
    void setFilterOptions(TFilterOptions options);
    const TFilterExpression* filterExpression() const { return m_filterExpression.get(); }

    // Takes the index, the filter and their options of `other`.
    void copySettings(const TDataSetView& other);
    // No index and no filter; the indexes added and the filter options stay.
    void clearSettings();

    // A changed or added row may belong elsewhere, or nowhere, in the view.
    bool reorders() const { return m_filtered || !m_sortKeys.empty(); }
    // The rows of `data` that are shown and that `accepts` lets through when filtered, sorted by
    // the index; `columnOf` throws for a field of the index that is not a column of the rows.
    void rebuild(const TRecordSet& data, const RecordFilter& accepts, const ColumnOf& columnOf);

    int size() const { return int(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    qint32 record(int position) const { return m_records[size_t(position)]; }
    // The position of the record, -1 when it is not shown.
    int positionOf(qint32 record) const;
    // The first position whose values in `columns` equal `keys` (typed as the columns), -1 when
    // there is none.
    int find(const TRecordStore& store, const std::vector<int>& columns, const VariantList& keys,
             TLocateOptions options) const;
    void insert(int position, qint32 record);
    void erase(int position);
    void append(qint32 record) { m_records.push_back(record); }
    void clear() { m_records.clear(); }
    const std::vector<qint32>& records() const { return m_records; }
    size_t memoryBytes() const { return m_records.capacity() * sizeof(qint32); }

private:
    struct SortKey {
        QString fieldName;
        bool descending;
        bool caseInsensitive;
    };
    void readIndex();

    std::vector<qint32> m_records;
    QString m_indexFieldNames;
    QString m_indexName;
    QList<IndexDef> m_indexDefs;
    std::vector<SortKey> m_sortKeys;
    QString m_filter;
    bool m_filtered = false;
    TFilterOptions m_filterOptions;
    std::unique_ptr<TFilterExpression> m_filterExpression;
};
