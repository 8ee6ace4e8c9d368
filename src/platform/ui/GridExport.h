#pragma once

#include "platform/ui/GridExportRows.h"

#include <QString>

// The file formats of "Send To", in the order of the menu.
enum class GridExportFormat { Html, Text, Excel, Xml, DataSet };

// Exports every row of a model (collapsed groups and rows not fetched yet too) to a file. The
// file is written beside the chosen one and renamed over it when complete, so a failure leaves no
// half-written file under that name. Throws EInOutError with the reason.
class GridExport {
public:
    static void write(QAbstractItemModel& model, GridExportFormat format, const QString& fileName,
                      const GridExportColumns& columns = {});

    // "html", "txt", "xlsx", "xml", "cds".
    static QString extension(GridExportFormat format);
    // The save dialog's filters and the position (1-based) of each format among them.
    static QStringList filters();
    static int filterIndex(GridExportFormat format);
};
