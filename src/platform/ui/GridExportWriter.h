#pragma once

#include <QString>

class GridExportRows;

// One file format of the grid export. Writes every row to `path` (a temporary file beside the
// chosen one: GridExport renames it); throws EInOutError with the reason on failure.
class GridExportWriter {
public:
    virtual ~GridExportWriter() = default;
    virtual void write(const GridExportRows& rows, const QString& path) = 0;
};
