#pragma once

#include "platform/ui/GridExportWriter.h"

// XML: <Results> with the captions in <Columns>, then a <Row> per row holding a <Cell> per column
// (a cell without a value is <Cell null="true"/>); the rows of a group nest in its <Row>.
class GridExportXmlWriter : public GridExportWriter {
public:
    void write(const GridExportRows& rows, const QString& path) override;
};
