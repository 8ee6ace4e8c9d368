#pragma once

#include "platform/ui/GridExportWriter.h"

// Text: a line of captions, then a line per row, fields separated by "|". A field holding "|",
// a quote, a line break or blanks at its ends is quoted (quotes doubled); an empty text is "",
// a cell without a value is empty.
class GridExportTextWriter : public GridExportWriter {
public:
    void write(const GridExportRows& rows, const QString& path) override;
    static QString field(const QString& text);
};
