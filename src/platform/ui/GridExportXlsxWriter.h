#pragma once

#include "platform/ui/GridExportWriter.h"

// A spreadsheet (.xlsx) through libxlsxwriter: a bold caption row, then a row per row with
// numbers kept as numbers; the rows of a group get the group's outline level.
class GridExportXlsxWriter : public GridExportWriter {
public:
    void write(const GridExportRows& rows, const QString& path) override;
};
