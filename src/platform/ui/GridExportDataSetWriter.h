#pragma once

#include "platform/ui/GridExportWriter.h"

class QAbstractItemModel;
class TClientDataSet;

// The dataset file: every row of the dataset behind the view (found through its proxy models),
// in the wire codec's packet form, which TClientDataSet::setData loads back.
class GridExportDataSetWriter : public GridExportWriter {
public:
    void write(const GridExportRows& rows, const QString& path) override;
    // The dataset of the first DataSetModel met from `model` down its source models; null if none.
    static TClientDataSet* dataSetBehind(const QAbstractItemModel* model);
};
