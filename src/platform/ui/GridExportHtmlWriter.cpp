/*
 * Writes the rows as a single HTML table with escaped captions and cells. The rows are written
 * flat: depth shows only as a data-level attribute, and group rows as a class.
 */
#include "platform/ui/GridExportHtmlWriter.h"

#include "platform/ui/GridExportRows.h"
#include "platform/ui/GridExportStream.h"

#include <QTextStream>

void GridExportHtmlWriter::write(const GridExportRows& rows, const QString& path) {
    GridExportStream file(path);
    QTextStream out(&file.device());
    out << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>Results</title>\n"
           "<style>\ntable{border-collapse:collapse}\n"
           "th,td{white-space:pre;border:1px solid #a0a0a0;padding:1px 4px}\n"
           "th{background:#e0e0e0}\ntr.group td{font-weight:bold;background:#f0f0f0}\n"
           "</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (const QString& header : rows.headers())
        out << "<th>" << header.toHtmlEscaped() << "</th>";
    out << "</tr>\n</thead>\n<tbody>\n";
    rows.forEach([&](const QModelIndex& row, int depth, bool group) {
        out << "<tr" << (group ? " class=\"group\"" : "") << " data-level=\"" << depth << "\">";
        for (int column = 0; column < rows.columnCount(); ++column)
            out << "<td>" << rows.text(row, column).toHtmlEscaped() << "</td>";
        out << "</tr>\n";
    });
    out << "</tbody>\n</table>\n</body>\n</html>\n";
    // The text stream's buffer has to reach the file before finish checks the file for errors.
    out.flush();
    file.finish();
}
