/*
 * Keeps a dataset's fields in step with the columns of its rows. addField and addDefaultFields
 * create fields. bind() gives each field a column index in m_column: data fields search the field
 * definitions, calculated ones get new store columns, and aggregates get -1. unbind() clears those
 * indexes and frees the default fields. Each path that frees fields calls the notifier first,
 * while the fields still exist.
 */
#include "platform/data/TFieldBinding.h"

#include "platform/data/EDatabaseError.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TRecordSet.h"
#include "platform/data/TViewNotifier.h"

#include <algorithm>

// Fields made here are persistent, so bind() keeps them instead of rebuilding defaults; a name
// already present in any case throws from TFields::add.
TField* TFieldBinding::addField(const QString& name, TFieldType type, int size, TFieldKind kind) {
    return m_fields.add(
        std::unique_ptr<TField>(new TField(&m_dataSet, name, type, size, kind, true)));
}

void TFieldBinding::removeField(TField* field) {
    // A field this binding does not hold is ignored without any notice.
    if (m_fields.IndexOf(field) < 0)
        return;
    m_notify.fieldsAboutToBeRemoved();
    m_fields.remove(field);
}

void TFieldBinding::removeFields() {
    freeFields([](const TField&) { return true; });
}

bool TFieldBinding::hasPersistentFields() const {
    return std::any_of(m_fields.begin(), m_fields.end(),
                       [](const std::unique_ptr<TField>& f) { return f->isPersistent(); });
}

void TFieldBinding::freeFields(bool (*which)(const TField&)) {
    // When nothing matches, the views are not told at all.
    if (std::none_of(m_fields.begin(), m_fields.end(),
                     [&](const std::unique_ptr<TField>& f) { return which(*f); }))
        return;
    m_notify.fieldsAboutToBeRemoved();
    m_fields.removeIf(which);
}

void TFieldBinding::addDefaultFields(const TFieldDefs& defs) {
    for (const TFieldDef& d : defs) {
        // Default fields are not persistent, so unbind() and the next bind() free them.
        TField* f = m_fields.add(std::unique_ptr<TField>(
            new TField(&m_dataSet, d.Name, d.DataType, d.Size, fkData, false)));
        f->m_required = d.Required;
        f->m_readOnly = d.ReadOnly;
    }
}

void TFieldBinding::bind(TRecordSet& data) {
    // With no persistent field, the fields are rebuilt from this packet's definitions on every
    // bind.
    if (!hasPersistentFields()) {
        removeFields();
        addDefaultFields(data.fieldDefs);
    }
    const TFieldDefs& defs = data.fieldDefs;
    int position = 0;
    for (const auto& f : m_fields) {
        const int at = position++;
        if (f->FieldKind() == fkAggregate) {
            f->m_column = -1;
            continue;
        }
        if (f->FieldKind() == fkData) {
            // Default fields stand in the order of the columns: most need no search.
            const int col =
                at < defs.size() && defs[at].Name.compare(f->FieldName(), Qt::CaseInsensitive) == 0
                    ? at
                    : indexOfFieldDef(defs, f->FieldName());
            if (col < 0)
                throw EDatabaseError(QStringLiteral("%1: Field '%2' not found")
                                         .arg(m_dataSet.Name(), f->FieldName()));
            // Types are compared by storage, so an ftInteger field accepts an ftSmallint column
            // (both Int32), while an ftLargeint column throws.
            if (storageKindOf(defs[col].DataType) != storageKindOf(f->DataType()))
                throw EDatabaseError(
                    QStringLiteral("Type mismatch for field '%1', expecting: %2 actual: %3")
                        .arg(f->FieldName(), fieldTypeName(f->DataType()),
                             fieldTypeName(defs[col].DataType)));
            f->m_column = col;
            continue;
        }
        // Calculated, lookup and internal calc fields each get a fresh store column, whose index
        // is the new last one.
        data.store.addColumn(storageKindOf(f->DataType()));
        f->m_column = data.store.columnCount() - 1;
    }
}

void TFieldBinding::bindClone(const TRecordSet& data) {
    // Defaults left by a failed open are not the source's.
    freeFields([](const TField& f) { return !f.isPersistent(); });
    if (!hasPersistentFields())
        addDefaultFields(data.fieldDefs);
    for (const auto& f : m_fields) {
        // Every field must be a data field found among the source's definitions; a calculated or
        // lookup field throws here.
        const int col = indexOfFieldDef(data.fieldDefs, f->FieldName());
        if (col < 0 || f->FieldKind() != fkData)
            throw EDatabaseError(
                QStringLiteral("%1: Field '%2' not found").arg(m_dataSet.Name(), f->FieldName()));
        f->m_column = col;
    }
}

void TFieldBinding::unbind() {
    for (const auto& f : m_fields)
        f->m_column = -1;
    if (!hasPersistentFields())
        removeFields();
}

int TFieldBinding::columnOf(const QString& fieldName) const {
    const TField* f = m_fields.FieldByName(fieldName);
    // FieldByName throws first for an unknown name; an aggregate or unbound field reaches the
    // second throw.
    if (f->m_column < 0)
        throw EDatabaseError(
            QStringLiteral("Field '%1' is not a column of the rows").arg(fieldName));
    return f->m_column;
}

int TFieldBinding::findColumn(const QString& fieldName) const {
    const TField* f = m_fields.FindField(fieldName);
    return f ? f->m_column : -1;
}
