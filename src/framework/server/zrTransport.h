#pragma once

#include "framework/server/zrTransportPackage.h"
#include "platform/data/Variant.h"

#include <memory>

class TClientDataSet;
class TField;

// Datasets to and from transport packages.

// The dataset in a byte array: a data packet as it is, or a package's first dataset. Raises
// EWireError for malformed bytes, and Exception for any other value.
std::unique_ptr<TClientDataSet> DataSetFromVariant(const Variant& V);
// The dataset of the package's item at Index; null beyond the last item.
std::unique_ptr<TClientDataSet> PackageDataSet(const TzrTransportPackage& Package, int Index);
// The item's dataset; with sub-items, rebuilt with their fields, a lookup field's lookup dataset
// made from its sub-item in turn (and owned by the dataset made). Null for an item without one.
std::unique_ptr<TClientDataSet> ItemToDataSet(const TzrTransportItem& Item);
// TdmZRMB::CopyField, then the field's display and editing properties.
TField* CopyFieldWithProperties(const TField& Field, TClientDataSet* DataSet);

// The item of an open dataset: its rows, its fields as sub-items and, for each lookup field, its
// lookup dataset.
TzrTransportItem DataSetToItem(TClientDataSet& DataSet);
TzrTransportField FieldDescription(const TField& Field);
