/*
 * Writes the rows as lines of fields joined by "|", quoting a field only where it could be
 * misread.
 */
#include "platform/ui/GridExportTextWriter.h"

#include "platform/ui/GridExportRows.h"
#include "platform/ui/GridExportStream.h"

#include <QTextStream>

namespace {
const QChar kSeparator = u'|';

bool needsQuotes(const QString& text) {
    // An empty text is quoted so it is written as "" and stays distinct from a null cell, which is
    // written as nothing.
    if (text.isEmpty())
        return true;
    if (text.front().isSpace() || text.back().isSpace())
        return true;
    for (QChar c : text)
        if (c == kSeparator || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    return false;
}
} // namespace

// Example: say "hi" becomes "say ""hi""", because the text holds quotes. A text like abc is
// written as it stands.
QString GridExportTextWriter::field(const QString& text) {
    if (text.isNull())
        return {};
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void GridExportTextWriter::write(const GridExportRows& rows, const QString& path) {
    GridExportStream file(path);
    QTextStream out(&file.device());
    QStringList fields;
    for (const QString& header : rows.headers())
        fields.append(field(header));
    out << fields.join(kSeparator) << '\n';
    // Every row becomes one flat line; this format does not use depth or group.
    rows.forEach([&](const QModelIndex& row, int, bool) {
        fields.clear();
        for (int column = 0; column < rows.columnCount(); ++column)
            fields.append(field(rows.text(row, column)));
        out << fields.join(kSeparator) << '\n';
    });
    out.flush();
    file.finish();
}
