/*
 * Recomputes a client dataset's calculated and lookup fields for one record, writing either into
 * the dataset's record store or into a caller's buffer. calculate and calculateBuffer set the
 * record the dataset reads and where the results go, then run does the work. run clears every
 * calculated field, resolves the lookups and calls OnCalcFields with the dataset in the
 * dsCalcFields state.
 */
#include "platform/data/TCalcFields.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TRecordSet.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>

namespace {
// Internal-calc fields count only while an OnCalcFields handler is set.
bool isCalculatedBy(const TField& f, const TClientDataSet& dataSet) {
    return f.isCalculated() || (f.FieldKind() == fkInternalCalc && dataSet.OnCalcFields);
}
} // namespace

bool TCalcFields::any() const {
    return std::any_of(
        m_dataSet.m_fields.begin(), m_dataSet.m_fields.end(),
        [this](const std::unique_ptr<TField>& f) { return isCalculatedBy(*f, m_dataSet); });
}

void TCalcFields::calculate(int record) {
    // Both rollbacks restore the previous record and buffer on return or throw; with no buffer,
    // results go to the store for this record.
    const QScopedValueRollback overrideRecord(m_dataSet.m_overrideRecord, record);
    const QScopedValueRollback<VariantList*> buffer(m_buffer, nullptr);
    run();
}

void TCalcFields::calculateBuffer(VariantList& buffer, int record) {
    // Does nothing when no field is calculated, or when a buffer calculation is already running,
    // so a nested call cannot take over the buffer.
    if (!any() || m_buffer)
        return;
    m_buffer = &buffer;
    m_dataSet.m_overrideRecord = record;
    // The guard resets to nullptr and -1, not to earlier values.
    const auto done = qScopeGuard([this] {
        m_buffer = nullptr;
        m_dataSet.m_overrideRecord = -1;
    });
    run();
}

void TCalcFields::run() {
    TClientDataSet& dataSet = m_dataSet;
    for (const auto& f : dataSet.m_fields)
        if (isCalculatedBy(*f, dataSet)) {
            // Calculated fields start null on each run, so a handler that sets nothing leaves them
            // null.
            if (m_buffer)
                (*m_buffer)[f->m_column] = Variant::null();
            else
                dataSet.m_data->store.setState(dataSet.m_overrideRecord, f->m_column,
                                               TRecordStore::Null);
        }
    const QScopedValueRollback state(dataSet.m_state, dsCalcFields);
    resolveLookups();
    if (dataSet.OnCalcFields)
        dataSet.OnCalcFields(dataSet);
}

void TCalcFields::resolveLookups() {
    const TFields& fields = m_dataSet.m_fields;
    for (const auto& f : fields) {
        if (f->FieldKind() != fkLookup || !f->LookupDataSet || !f->LookupDataSet->Active())
            continue;
        const QStringList keys = splitFieldNames(f->KeyFields);
        VariantList values;
        for (const QString& k : keys)
            values << fields.FieldByName(k)->Value();
        // One key field passes its value as it is; several pass a list of values in KeyFields
        // order.
        const Variant key = values.size() == 1 ? values.first() : Variant(values);
        f->setValue(f->LookupDataSet->Lookup(f->LookupKeyFields, key, f->LookupResultField));
    }
}
