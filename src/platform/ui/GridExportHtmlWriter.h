#pragma once

#include "platform/ui/GridExportWriter.h"

// HTML: one table, a header row of captions, a row per row; group rows are marked and every row
// carries its depth. Cells keep their blanks (white-space: pre).
class GridExportHtmlWriter : public GridExportWriter {
public:
    void write(const GridExportRows& rows, const QString& path) override;
};
