/*
 * Keeps tables under upper-cased names, and providers that each name a table, key fields, a
 * filter, params, an execute hook and an update mode, and answers the provider calls against them.
 * Each call is logged in m_calls and its ownerData kept. getRecords reads through a per-provider
 * cursor that copies the matching rows when it is built. applyUpdates walks a delta and hands each
 * change to applyChange, which checks an optional refuse hook, required fields, key clashes and
 * stored values against the old ones, and restores the table when the errors pass maxErrors.
 */
#include "InMemoryAppServer.h"

#include "platform/data/Exception.h"
#include "platform/data/FieldText.h"
#include "platform/data/RequestContext.h"

namespace {
// Shared by a row that is not found and by a stored value that differs, both with error code 1.
const QString kChanged = QStringLiteral("Record not found or changed by another user");

// Copies rows from `first` up to, but not including, `last`.
TDataPacket packetOf(const TFieldDefs& defs, const std::vector<VariantList>& rows, size_t first,
                     size_t last) {
    TDataPacket packet(defs);
    for (size_t i = first; i < last; ++i)
        packet.appendRow(rows[i]);
    return packet;
}
} // namespace

// Qt's insert replaces a table already held under the same name, in any letter case; the reference
// comes from the lookup.
InMemoryTable& InMemoryAppServer::addTable(const QString& name, const TFieldDefs& fieldDefs) {
    m_tables.insert(name.toUpper(), InMemoryTable(name, fieldDefs));
    return table(name);
}

// Upper-casing makes table names case-insensitive; an unknown name throws.
InMemoryTable& InMemoryAppServer::table(const QString& name) {
    const auto it = m_tables.find(name.toUpper());
    if (it == m_tables.end())
        throw Exception(QStringLiteral("Table %1 not found").arg(name));
    return *it;
}

void InMemoryAppServer::addProvider(const QString& name, const Provider& provider) {
    // An unknown table throws here, before the provider is stored.
    table(provider.table); // must exist
    m_providers.insert(name, provider);
    // Dropping the cursor makes the next getRecords rebuild it for the new provider. Provider
    // names, unlike table names, keep their case.
    m_cursors.remove(name);
}

const InMemoryAppServer::Provider& InMemoryAppServer::provider(const QString& name) const {
    const auto it = m_providers.find(name);
    if (it == m_providers.end())
        throw Exception(QStringLiteral("Provider '%1' not found").arg(name));
    return *it;
}

// "#" and an empty string both give no key columns, which makes findRow match on the whole row.
// Names are split at ";" and trimmed, so "ID; LINE" gives the indexes of ID and LINE.
std::vector<int> InMemoryAppServer::keyColumns(const Provider& p, const InMemoryTable& t) const {
    std::vector<int> keys;
    if (p.keyFields.trimmed() == u"#")
        return keys;
    for (const QString& name : p.keyFields.split(u';', Qt::SkipEmptyParts))
        keys.push_back(t.fieldIndex(name.trimmed()));
    return keys;
}

// With no keys, a row matches only when every column equals the given value; values missing at the
// end count as null. Returns the first match, or -1.
int InMemoryAppServer::findRow(const InMemoryTable& t, const std::vector<int>& keys,
                               const VariantList& values) const {
    for (int r = 0; r < t.rowCount(); ++r) {
        bool match = true;
        if (keys.empty()) {
            for (int c = 0; c < t.fieldDefs().size() && match; ++c)
                match = Variant::sameValue(t.row(r)[c], values.value(c, Variant::null()));
        } else {
            for (int c : keys)
                match = match && Variant::sameValue(t.row(r)[c], values.value(c, Variant::null()));
        }
        if (match)
            return r;
    }
    return -1;
}

FetchResult InMemoryAppServer::getRecords(const QString& providerName, int count, bool reset,
                                          const Variant& params, Variant& ownerData) {
    m_calls << QStringLiteral("getRecords %1 %2%3")
                   .arg(providerName)
                   .arg(count)
                   .arg(reset ? " reset" : "");
    // Kept before the provider lookup, so even a call that throws leaves its ownerData here.
    m_lastOwnerData = ownerData;
    const Provider& p = provider(providerName);
    InMemoryTable& t = table(p.table);
    // Params only count when the cursor is built; a call without reset reuses the copied rows and
    // ignores new params and later table changes.
    if (reset || !m_cursors.contains(providerName)) {
        const TParams values = TParams::unpack(params);
        Cursor cursor;
        for (int r = 0; r < t.rowCount(); ++r)
            if (!p.where || p.where(t, r, values))
                cursor.rows.push_back(t.row(r));
        m_cursors.insert(providerName, std::move(cursor));
    }
    Cursor& cursor = m_cursors[providerName];
    const size_t first = cursor.next;
    // A negative count takes the rest. With 5 matching rows and count 2, calls return rows 0–1,
    // 2–3 and 4, and MoreData is true, true, false.
    const size_t last =
        count < 0 ? cursor.rows.size() : std::min(cursor.rows.size(), first + size_t(count));
    cursor.next = last;
    FetchResult result;
    result.Packet = packetOf(t.fieldDefs(), cursor.rows, first, last);
    result.MoreData = last < cursor.rows.size();
    // A request context's PagingState gets the index of the next row to read.
    if (RequestContext::isRequestContext(ownerData))
        ownerData.setAt(RequestContext::PagingState, qint64(last));
    return result;
}

Variant InMemoryAppServer::getParams(const QString& providerName, Variant& ownerData) {
    m_calls << QStringLiteral("getParams %1").arg(providerName);
    m_lastOwnerData = ownerData;
    // Gives the provider's declared params, not any values a call passed.
    return provider(providerName).params.pack();
}

Variant InMemoryAppServer::execute(const QString& providerName, const Variant& params,
                                   Variant& ownerData) {
    m_calls << QStringLiteral("execute %1").arg(providerName);
    m_lastOwnerData = ownerData;
    const Provider& p = provider(providerName);
    // The hook may change the params in place; they come back packed, which is how output params
    // reach the caller.
    TParams values = TParams::unpack(params);
    if (p.execute)
        p.execute(*this, values);
    return values.pack();
}

// Returns nothing when the change was made, or the error describing the refusal.
std::optional<TReconcileError> InMemoryAppServer::applyChange(const QString& providerName,
                                                              TUpdateKind kind,
                                                              const VariantList& oldValues,
                                                              const VariantList& newValues) {
    const Provider& p = provider(providerName);
    InMemoryTable& t = table(p.table);
    const TFieldDefs& defs = t.fieldDefs();
    TReconcileError e;
    e.UpdateKind = kind;
    // Every field is listed with its new and old values first, so any refusal reports the whole
    // row; a delete has no new values and an insert no old ones.
    for (int c = 0; c < defs.size(); ++c)
        e.Fields.append({defs[c].Name, kind == ukDelete ? Variant() : newValues.value(c),
                         kind == ukInsert ? Variant() : oldValues.value(c), Variant()});
    const auto refused = [&](const QString& message, int code) {
        e.Message = message;
        e.ErrorCode = code;
        return std::optional<TReconcileError>(e);
    };
    // The test's refuse hook runs before any other check, and its refusal wins.
    if (refuse)
        if (const auto r = refuse(providerName, kind, oldValues, newValues)) {
            e.Context = r->context;
            return refused(r->message, r->errorCode);
        }
    const std::vector<int> keys = keyColumns(p, t);
    // An insert is padded to the table's width, unassigned values become null, a required field
    // without a value gives code 3, and a key already present gives code 2. With no key columns,
    // duplicates are not checked.
    if (kind == ukInsert) {
        VariantList row = newValues;
        row.resize(defs.size());
        for (int c = 0; c < defs.size(); ++c) {
            if (row[c].isUnassigned())
                row[c] = Variant::null();
            if (defs[c].Required && !row[c].hasValue())
                return refused(QStringLiteral("Field '%1' must have a value").arg(defs[c].Name), 3);
        }
        if (!keys.empty() && findRow(t, keys, row) >= 0)
            return refused(QStringLiteral("Key violation"), 2);
        t.appendRow(row);
        return std::nullopt;
    }
    // A modify or delete finds its row by the old values of the key columns, or of all columns
    // when there are none.
    const int r = findRow(t, keys, oldValues);
    if (r < 0)
        return refused(kChanged, 1);
    bool conflict = false;
    // upWhereKeyOnly skips the comparison; upWhereChanged compares only columns the change
    // assigns; any other mode compares every non-key column. With upWhereChanged and only NAME
    // changed, a different stored NAME is a conflict, while a different stored value in any other
    // column is not.
    if (!keys.empty() && p.updateMode != TUpdateMode::upWhereKeyOnly)
        for (int c = 0; c < defs.size(); ++c) {
            if (std::find(keys.begin(), keys.end(), c) != keys.end())
                continue;
            if (p.updateMode == TUpdateMode::upWhereChanged && !newValues.value(c).isAssigned())
                continue;
            if (!Variant::sameValue(t.row(r)[c], oldValues.value(c, Variant::null()))) {
                e.Fields[c].CurValue = t.row(r)[c];
                conflict = true;
            }
        }
    // Each differing column carries its stored value as CurValue.
    if (conflict)
        return refused(kChanged, 1);
    if (kind == ukDelete) {
        t.removeRow(r);
        return std::nullopt;
    }
    // Only assigned new values are written, each checked against its Required flag.
    for (int c = 0; c < defs.size(); ++c)
        if (newValues.value(c).isAssigned()) {
            if (defs[c].Required && !newValues[c].hasValue())
                return refused(QStringLiteral("Field '%1' must have a value").arg(defs[c].Name), 3);
            t.setValue(r, c, newValues[c]);
        }
    return std::nullopt;
}

// Returns every error found; once errors pass maxErrors, the table is restored and the remaining
// rows are left unread.
ApplyResult InMemoryAppServer::applyUpdates(const QString& providerName, const TDataPacket& delta,
                                            int maxErrors, Variant& ownerData) {
    m_calls << QStringLiteral("applyUpdates %1 %2").arg(providerName).arg(maxErrors);
    m_lastOwnerData = ownerData;
    const Provider& p = provider(providerName);
    InMemoryTable& t = table(p.table);
    // The delta's columns are matched to the table's by name.
    std::vector<int> columnOf(size_t(t.fieldDefs().size()), -1);
    // A table column missing from the delta gets -1, and valuesOf gives it a default Variant().
    for (int c = 0; c < t.fieldDefs().size(); ++c)
        columnOf[size_t(c)] = delta.fieldIndex(t.fieldDefs()[c].Name);
    const auto valuesOf = [&](int row) {
        VariantList values;
        for (int c : columnOf)
            values << (c < 0 ? Variant() : delta.value(row, c));
        return values;
    };
    // The copy restores the whole table when the error limit is passed.
    const std::vector<VariantList> snapshot = t.rows();
    ApplyResult result;
    VariantList before;
    qint32 beforeId = -1;
    // A modified row must follow the unmodified row with the same row id that holds its original
    // values; a modified row without one throws.
    for (int row = 0; row < delta.rowCount(); ++row) {
        const TUpdateStatus status = delta.status(row);
        if (status == usUnmodified) {
            before = valuesOf(row);
            beforeId = delta.rowId(row);
            continue;
        }
        std::optional<TReconcileError> error;
        if (status == usModified) {
            if (beforeId != delta.rowId(row))
                throw Exception(QStringLiteral("A modified row of the delta has no original"));
            VariantList after = valuesOf(row);
            error = applyChange(providerName, ukModify, before, after);
        } else if (status == usInserted) {
            error = applyChange(providerName, ukInsert, {}, valuesOf(row));
        } else {
            error = applyChange(providerName, ukDelete, valuesOf(row), {});
        }
        if (!error)
            continue;
        error->RowId = delta.rowId(row);
        result.Errors.append(*error);
        // A negative maxErrors never stops the run. With maxErrors 0 the first error restores the
        // table; with 1, the second does.
        if (maxErrors >= 0 && result.Errors.size() > maxErrors) {
            t.rows() = snapshot;
            result.Committed = false;
            break;
        }
    }
    result.ErrorCount = int(result.Errors.size());
    return result;
}

TDataPacket InMemoryAppServer::rowRequest(const QString& providerName, const TDataPacket& rows,
                                          Variant& ownerData) {
    m_calls << QStringLiteral("rowRequest %1").arg(providerName);
    m_lastOwnerData = ownerData;
    const Provider& p = provider(providerName);
    InMemoryTable& t = table(p.table);
    // Each requested row is matched to the table's columns by name, with missing columns taken as
    // null, then looked up by key, or by the whole row when there are no keys.
    const std::vector<int> keys = keyColumns(p, t);
    TDataPacket answer(t.fieldDefs());
    for (int row = 0; row < rows.rowCount(); ++row) {
        VariantList values;
        for (const TFieldDef& d : t.fieldDefs()) {
            const int c = rows.fieldIndex(d.Name);
            values << (c < 0 ? Variant::null() : rows.value(row, c));
        }
        const int found = findRow(t, keys, values);
        // A row that is found comes back unmodified under the requester's row id; a row not found
        // is left out of the answer.
        if (found >= 0)
            answer.appendRow(t.row(found), usUnmodified, rows.rowId(row));
    }
    return answer;
}
