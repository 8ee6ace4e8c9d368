/*
 * Converts client data sets to and from transport items and packages, including lookup fields
 * whose lookup data sets travel nested inside the item. dataSetToItem turns a data set into an
 * item holding its rows as a packet plus one sub-item per field with that field's description, and
 * recurses into each lookup data set. itemToDataSet reverses this by rebuilding the fields from
 * the sub-items, attaching rebuilt lookup data sets and copying the rows over. Both directions
 * stop at TzrTransportPackage::MaxDepth levels of nesting. DataSetFromVariant accepts either a
 * plain packet frame or a package frame.
 */
#include "framework/server/zrTransport.h"

#include "framework/server/zrmb_Interface.h"
#include "platform/data/Exception.h"
#include "platform/data/TClientDataSet.h"
#include "platform/data/TField.h"
#include "platform/wire/WireCodec.h"

namespace {

// Used both when copying a source field and when rebuilding one from its sub-item, so the two
// paths carry the same display and lookup properties.
void applyProperties(TField& field, const TzrTransportField& d) {
    field.setDisplayLabel(d.DisplayLabel);
    field.setDisplayWidth(d.DisplayWidth);
    field.setDisplayFormat(d.DisplayFormat);
    field.setRequired(d.Required);
    field.setReadOnly(d.ReadOnly);
    field.setVisible(d.Visible);
    field.KeyFields = d.KeyFields;
    field.LookupKeyFields = d.LookupKeyFields;
    field.LookupResultField = d.LookupResultField;
    field.Expression = d.Expression;
}

std::unique_ptr<TClientDataSet> dataSetOf(const TDataPacket& packet) {
    auto dataSet = std::make_unique<TClientDataSet>();
    dataSet->setData(packet);
    return dataSet;
}

std::unique_ptr<TClientDataSet> itemToDataSet(const TzrTransportItem& item, int depth) {
    // An item without rows, such as the sub-item of a non-lookup field, yields no data set.
    if (!item.ItemDataSet)
        return nullptr;
    std::unique_ptr<TClientDataSet> source = dataSetOf(*item.ItemDataSet);
    // Without sub-items, the packet already is the whole data set.
    if (item.SubPackages.isEmpty())
        return source;
    // The depth test comes after the leaf return, so only an item that still has sub-items beyond
    // the limit raises.
    if (depth > TzrTransportPackage::MaxDepth)
        throw EWireError(QStringLiteral("Malformed transport package: lookups nested too deeply"));

    auto result = std::make_unique<TClientDataSet>();
    // Only data fields come from the packet; calculated and lookup fields are recreated from the
    // sub-items.
    for (const auto& field : source->Fields())
        if (field->FieldKind() == fkData)
            CopyFieldWithProperties(*field, result.get());
    for (const TzrTransportItem& sub : item.SubPackages) {
        if (!sub.ItemField)
            continue;
        const TzrTransportField& d = *sub.ItemField;
        // An existing data field only takes the sub-item's properties; a missing field is added
        // with the described type, size and kind.
        TField* field = result->FindField(d.Name);
        if (!field)
            field = result->AddField(d.Name, d.DataType, d.Size, d.Kind);
        applyProperties(*field, d);
        if (d.Kind == fkLookup)
            if (std::unique_ptr<TClientDataSet> lookup = itemToDataSet(sub, depth + 1)) {
                // Released from the unique pointer once setParent has made the result its parent.
                lookup->setParent(result.get());
                field->LookupDataSet = lookup.release();
            }
    }
    // Read-only fields take the rows first and their flag after.
    QList<TField*> readOnly;
    // Read-only flags are lifted so the row copy can write, and restored after the change log is
    // merged.
    for (const auto& field : result->Fields())
        if (field->ReadOnly()) {
            readOnly << field.get();
            field->setReadOnly(false);
        }
    result->CreateDataSet();
    for (source->First(); !source->Eof(); source->Next()) {
        result->Append();
        for (const auto& field : source->Fields())
            if (TField* target = result->FindField(field->FieldName());
                target && target->FieldKind() == fkData)
                target->setValue(field->Value());
        result->Post();
    }
    // Merging the log makes the copied rows the data set's base rows rather than pending inserts.
    result->MergeChangeLog();
    for (TField* field : readOnly)
        field->setReadOnly(true);
    result->First();
    return result;
}

TzrTransportItem dataSetToItem(TClientDataSet& dataSet, int depth) {
    if (depth > TzrTransportPackage::MaxDepth)
        throw Exception(QStringLiteral("Lookups nested too deeply for a transport package"));
    TzrTransportItem item;
    item.ItemName = dataSet.Name();
    // Fetches all rows first, so the packet holds every row and not only those fetched so far.
    dataSet.FetchAll();
    item.ItemDataSet = dataSet.Data();
    for (const auto& field : dataSet.Fields()) {
        TzrTransportItem sub;
        sub.ItemName = field->FieldName();
        sub.ItemField = FieldDescription(*field);
        if (field->FieldKind() == fkLookup && field->LookupDataSet) {
            TzrTransportItem lookup = dataSetToItem(*field->LookupDataSet, depth + 1);
            // The sub-item keeps the field's name and description and takes the lookup's rows and
            // sub-items.
            sub.ItemDataSet = std::move(lookup.ItemDataSet);
            sub.SubPackages = std::move(lookup.SubPackages);
        }
        item.SubPackages.append(sub);
    }
    return item;
}

} // namespace

std::unique_ptr<TClientDataSet> DataSetFromVariant(const Variant& V) {
    const QByteArray bytes = V.toBytes();
    const QString frame = TzrTransportPackage::frameName(bytes);
    if (frame == QLatin1String("DataPacket"))
        return dataSetOf(WireCodec::decodePacket(bytes));
    if (frame != QLatin1String(TzrTransportPackage::ShapeName))
        throw Exception(QStringLiteral(
            "Component in OLEVariant is not descendant of the TDataSet or TzrTransportPackage"));
    // A package yields its first item.
    return PackageDataSet(TzrTransportPackage::fromBytes(bytes), 0);
}

std::unique_ptr<TClientDataSet> PackageDataSet(const TzrTransportPackage& Package, int Index) {
    // An index outside the list, including any index into an empty package, returns null.
    if (Index < 0 || Index >= Package.Packages.size())
        return nullptr;
    return ItemToDataSet(Package.Packages[Index]);
}

std::unique_ptr<TClientDataSet> ItemToDataSet(const TzrTransportItem& Item) {
    return itemToDataSet(Item, 0);
}

TField* CopyFieldWithProperties(const TField& Field, TClientDataSet* DataSet) {
    TField* copy = TdmZRMB::CopyField(Field, DataSet);
    applyProperties(*copy, FieldDescription(Field));
    return copy;
}

TzrTransportItem DataSetToItem(TClientDataSet& DataSet) {
    return dataSetToItem(DataSet, 0);
}

TzrTransportField FieldDescription(const TField& Field) {
    TzrTransportField d;
    d.Name = Field.FieldName();
    d.DataType = Field.DataType();
    d.Size = Field.Size();
    d.Kind = Field.FieldKind();
    // A label equal to the field name is sent empty.
    d.DisplayLabel = Field.DisplayLabel() == Field.FieldName() ? QString() : Field.DisplayLabel();
    d.DisplayWidth = Field.DisplayWidth();
    d.DisplayFormat = Field.DisplayFormat();
    d.Required = Field.Required();
    d.ReadOnly = Field.ReadOnly();
    d.Visible = Field.Visible();
    d.KeyFields = Field.KeyFields;
    d.LookupKeyFields = Field.LookupKeyFields;
    d.LookupResultField = Field.LookupResultField;
    d.Expression = Field.Expression;
    return d;
}
