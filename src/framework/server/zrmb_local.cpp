/*
 * Helpers that drive a TClientDataSet through reopening, posting, and edit-then-set steps; each
 * one returns quietly on a null dataset or field.
 */
#include "framework/server/zrmb_local.h"

#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"

void RefreshDataSet(TClientDataSet* DataSet) {
    if (!DataSet)
        return;
    // Closing first makes the following Open read the data again from the provider.
    DataSet->Close();
    DataSet->Open();
}

bool PostIfEditing(TClientDataSet* DataSet) {
    if (!DataSet || !DataSet->Active())
        return false;
    if (DataSet->State() != dsEdit && DataSet->State() != dsInsert)
        return false;
    DataSet->Post();
    return true;
}

void SetFieldValue(TField* Field, const Variant& Value, bool Post) {
    if (!Field || !Field->DataSet())
        return;
    TClientDataSet& dataSet = *Field->DataSet();
    // Edit is called only when no edit or insert is in progress, so a pending insert stays an
    // insert.
    if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
        dataSet.Edit();
    if (!Value.hasValue())
        Field->Clear();
    else if (Value.type() == Variant::Type::Boolean &&
             storageKindOf(Field->DataType()) == TStorageKind::Text)
        Field->setAsString(Value.toBool() ? QStringLiteral("T") : QStringLiteral("F"));
    else
        Field->setValue(Value);
    if (Post)
        dataSet.Post();
}
