/*
 * Writes the rows as XML: a Results element with the captions in Columns, then a Row per row
 * holding one Cell per exported column. A group's Row stays open while its children are visited,
 * and the leave callback closes it after the last child, so nesting follows depth.
 */
#include "platform/ui/GridExportXmlWriter.h"

#include "platform/data/Exception.h"
#include "platform/ui/GridExportRows.h"
#include "platform/ui/GridExportStream.h"

#include <QXmlStreamWriter>

void GridExportXmlWriter::write(const GridExportRows& rows, const QString& path) {
    GridExportStream file(path);
    QXmlStreamWriter xml(&file.device());
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Results"));
    // Texts of blanks only are values too.
    xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    xml.writeStartElement(QStringLiteral("Columns"));
    for (const QString& header : rows.headers())
        xml.writeTextElement(QStringLiteral("Column"), header);
    xml.writeEndElement();
    const auto writeCells = [&](const QModelIndex& row) {
        for (int column = 0; column < rows.columnCount(); ++column) {
            const QString text = rows.text(row, column);
            if (text.isNull()) {
                // A null text becomes an empty Cell marked null="true". An empty string becomes a
                // Cell without that mark.
                xml.writeEmptyElement(QStringLiteral("Cell"));
                xml.writeAttribute(QStringLiteral("null"), QStringLiteral("true"));
            } else {
                xml.writeTextElement(QStringLiteral("Cell"), text);
            }
        }
    };
    rows.forEach(
        [&](const QModelIndex& row, int, bool group) {
            xml.writeStartElement(QStringLiteral("Row"));
            if (group)
                xml.writeAttribute(QStringLiteral("group"), QStringLiteral("true"));
            writeCells(row);
            // A group's Row stays open so that its children's Rows nest inside it.
            if (!group)
                xml.writeEndElement();
        },
        [&](const QModelIndex&, int) { xml.writeEndElement(); });
    xml.writeEndElement();
    xml.writeEndDocument();
    // Device write failures show up only as the writer's error flag, so the message comes from the
    // device.
    if (xml.hasError())
        throw EInOutError(file.device().errorString());
    file.finish();
}
