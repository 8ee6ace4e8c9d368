#pragma once

#include "InMemoryTable.h"
#include "platform/data/IProviderCalls.h"
#include "platform/data/TParams.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

// A server double that keeps its tables in memory, for tests of everything that talks to
// providers. A provider serves one table, filtered by its `where` over the request's parameters;
// it pages through a snapshot taken at the fetch that resets it, and applies deltas in one
// transaction, finding rows by its key fields (by all original values when it has none) and
// refusing a row that changed since it was read ("Record not found or changed by another user",
// with the server's values of the differing fields as current values).
class InMemoryAppServer : public IProviderCalls {
public:
    struct Provider {
        QString table;
        QString keyFields; // "A;B"; empty or "#": none
        TUpdateMode updateMode = TUpdateMode::upWhereAll;
        TParams params; // what a parameter fetch returns
        std::function<bool(const InMemoryTable& table, int row, const TParams& params)> where;
        std::function<void(InMemoryAppServer& server, TParams& params)> execute;
    };
    struct Refusal {
        QString message;
        int errorCode = 0;
        QString context;
    };
    // Asked before each change is written; a refusal turns the row into a reconcile error.
    std::function<std::optional<Refusal>(const QString& provider, TUpdateKind kind,
                                         const VariantList& oldValues,
                                         const VariantList& newValues)>
        refuse;

    InMemoryTable& addTable(const QString& name, const TFieldDefs& fieldDefs);
    InMemoryTable& table(const QString& name);
    void addProvider(const QString& name, const Provider& provider);
    bool hasProvider(const QString& name) const { return m_providers.contains(name); }

    // One line per call ("getRecords Orders 10 reset"), and the OwnerData each call brought.
    const QStringList& calls() const { return m_calls; }
    const Variant& lastOwnerData() const { return m_lastOwnerData; }
    void clearCalls() { m_calls.clear(); }

    FetchResult getRecords(const QString& providerName, int count, bool reset,
                           const Variant& params, Variant& ownerData) override;
    Variant getParams(const QString& providerName, Variant& ownerData) override;
    Variant execute(const QString& providerName, const Variant& params,
                    Variant& ownerData) override;
    ApplyResult applyUpdates(const QString& providerName, const TDataPacket& delta, int maxErrors,
                             Variant& ownerData) override;
    TDataPacket rowRequest(const QString& providerName, const TDataPacket& rows,
                           Variant& ownerData) override;

private:
    struct Cursor {
        std::vector<VariantList> rows;
        size_t next = 0;
    };
    const Provider& provider(const QString& name) const;
    std::vector<int> keyColumns(const Provider& p, const InMemoryTable& t) const;
    int findRow(const InMemoryTable& t, const std::vector<int>& keys,
                const VariantList& values) const;
    std::optional<TReconcileError> applyChange(const QString& providerName, TUpdateKind kind,
                                               const VariantList& oldValues,
                                               const VariantList& newValues);

    QHash<QString, InMemoryTable> m_tables;
    QHash<QString, Provider> m_providers;
    QHash<QString, Cursor> m_cursors;
    QStringList m_calls;
    Variant m_lastOwnerData;
};
