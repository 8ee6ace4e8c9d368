/*
 * Saves the whole dataset behind a grid as wire-codec bytes. The view's columns, texts and proxy
 * filtering play no part, because the bytes come from the dataset itself and not from the exported
 * rows.
 */
#include "platform/ui/GridExportDataSetWriter.h"

#include "platform/data/Exception.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridExportRows.h"
#include "platform/ui/GridExportStream.h"
#include "platform/wire/WireCodec.h"

#include <QAbstractProxyModel>

// Walks down through any chain of proxy models until it reaches a DataSetModel. It stops with null
// at a model that is neither a DataSetModel nor a proxy.
TClientDataSet* GridExportDataSetWriter::dataSetBehind(const QAbstractItemModel* model) {
    while (model) {
        if (const auto* dataSetModel = qobject_cast<const DataSetModel*>(model))
            return dataSetModel->dataSet();
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model);
        model = proxy ? proxy->sourceModel() : nullptr;
    }
    return nullptr;
}

void GridExportDataSetWriter::write(const GridExportRows& rows, const QString& path) {
    TClientDataSet* dataSet = dataSetBehind(&rows.model());
    if (!dataSet || !dataSet->Active())
        throw EInOutError(QStringLiteral("The grid shows no open dataset."));
    // All records are fetched first, so records not yet loaded are part of the packet.
    dataSet->FetchAll();
    const QByteArray bytes = WireCodec::encode(dataSet->Data());
    GridExportStream file(path);
    // A short write counts as a failure, even when the device sets no error.
    if (file.device().write(bytes) != bytes.size())
        throw EInOutError(file.device().errorString());
    file.finish();
}
