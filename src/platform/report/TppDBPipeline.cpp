/*
 * Forwards navigation to its source's dataset only while the source is enabled and the dataset
 * active. Otherwise moves do nothing, IsEmpty and Eof are true, RecNo is -1 and RecordCount is 0.
 * FindField keeps, per name asked, the field found and its index, and trusts that entry only after
 * checking it still matches the current dataset.
 */
#include "platform/report/TppDBPipeline.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TDataSource.h"

TppDBPipeline::TppDBPipeline(const QString& userName, TDataSource* source)
    : UserName(userName), m_source(source) {}

TClientDataSet* TppDBPipeline::DataSet() const {
    return m_source && m_source->Enabled() ? m_source->DataSet() : nullptr;
}

bool TppDBPipeline::Active() const {
    TClientDataSet* ds = DataSet();
    return ds && ds->Active();
}

// An inactive pipeline counts as empty, so a band walk over it prints no records.
bool TppDBPipeline::IsEmpty() const {
    return !Active() || DataSet()->IsEmpty();
}

void TppDBPipeline::First() {
    if (Active())
        DataSet()->First();
}

void TppDBPipeline::Next() {
    if (Active())
        DataSet()->Next();
}

void TppDBPipeline::Prior() {
    if (Active())
        DataSet()->Prior();
}

// True when inactive, so a record loop over an inactive pipeline ends at once.
bool TppDBPipeline::Eof() const {
    return !Active() || DataSet()->Eof();
}

int TppDBPipeline::RecNo() const {
    return Active() ? DataSet()->RecNo() : -1;
}

int TppDBPipeline::RecordCount() const {
    return Active() ? DataSet()->RecordCount() : 0;
}

TField* TppDBPipeline::FindField(const QString& name) const {
    TClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || name.isEmpty())
        return nullptr;
    const TFields& fields = ds->Fields();
    // The field found last time counts only while it still stands there under that name: the
    // source may hold another dataset now, or the dataset other fields.
    const auto known = m_known.constFind(name);
    // The entry holds only if its index is still in range, the same field object stands at it, and
    // that field still has the name (compared without case). Otherwise a fresh lookup replaces it.
    if (known != m_known.cend() && known->index < fields.Count() &&
        fields[known->index] == known->field &&
        known->field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
        return known->field;
    // A name that is not found is not remembered, so it is looked up again on every call. Names
    // differing only in case get entries of their own.
    TField* field = ds->FindField(name);
    if (field)
        m_known.insert(name, {fields.IndexOf(field), field});
    return field;
}

// A missing field or an inactive dataset gives a null variant, and FieldText gives an empty
// string.
Variant TppDBPipeline::FieldValue(const QString& name) const {
    TField* f = FindField(name);
    return f ? f->Value() : Variant::null();
}

QString TppDBPipeline::FieldText(const QString& name) const {
    TField* f = FindField(name);
    return f ? f->DisplayText() : QString();
}
