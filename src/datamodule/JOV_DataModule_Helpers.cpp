#include "datamodule/JOV_DataModule_Unit.h"

#include "framework/settings/zrGlobals.h"
#include "framework/settings/zrStopWatch.h"
#include "platform/data/TField.h"

#include <QSet>

namespace {

// Only a dataset with a provider can be read again; an in-memory one would lose its rows.
void reopen(TClientDataSet& dataSet) {
    if (dataSet.ProviderName().isEmpty())
        return;
    dataSet.Close();
    dataSet.Open();
}

// The lookup datasets behind `dataSet`'s lookup fields, deepest first, each reopened once: lists
// that look each other up would otherwise never end.
void reopenLookups(const TClientDataSet& dataSet, QSet<const TClientDataSet*>& done) {
    for (const auto& field : dataSet.Fields()) {
        TClientDataSet* lookup =
            field->FieldKind() == fkLookup ? field->LookupDataSet.data() : nullptr;
        if (!lookup || done.contains(lookup))
            continue;
        done.insert(lookup);
        reopenLookups(*lookup, done);
        reopen(*lookup);
    }
}

// Same-named fields; only data fields of the target take values, the others are worked out.
void copySameNamed(const TClientDataSet& source, TClientDataSet& target) {
    for (const auto& field : source.Fields())
        if (TField* to = target.FindField(field->FieldName()); to && to->FieldKind() == fkData)
            to->setValue(field->Value());
}

} // namespace

void TDM::Refresh_Full_Dataset(TClientDataSet* DataSet, bool ReopenSelf) {
    TzrStopWatch watch;
    watch.Start();
    QSet<const TClientDataSet*> done{DataSet};
    reopenLookups(*DataSet, done);
    if (ReopenSelf)
        reopen(*DataSet);
    watch.Stop();
    Globals->DebugLog({this}, QStringLiteral(" Refresh_Full_Dataset ") + DataSet->Name(),
                      watch.ElapsedText());
}

void TDM::CopyDataSet(TClientDataSet* Source, TClientDataSet* Target) {
    Target->Edit();
    copySameNamed(*Source, *Target);
}

void TDM::AddRecordToDataset(TClientDataSet* Source, TClientDataSet* Target, bool FromFirst) {
    if (!Target->Active())
        Target->Open();
    if (FromFirst)
        Source->First();
    for (; !Source->Eof(); Source->Next()) {
        Target->Append();
        copySameNamed(*Source, *Target);
        Target->Post();
    }
}

void TDM::CopyDatasetStructure(TClientDataSet* Source, TClientDataSet* Target, bool Create) {
    Target->Close();
    TFieldDefs defs;
    for (const auto& field : Source->Fields())
        if (field->FieldKind() != fkAggregate)
            defs.append({field->FieldName(), field->DataType(), field->Size()});
    Target->FieldDefs() = defs;
    if (Create)
        Target->CreateDataSet();
}
