/*
 * Writes the rows to an .xlsx workbook through libxlsxwriter: one sheet, with the captions in bold
 * at row 0 and one sheet row per exported row from row 1. Numeric values are written as numbers
 * and everything else as UTF-8 strings. A unique_ptr whose deleter closes the workbook holds it,
 * so the workbook is closed even when an exception is thrown. On success it is released and closed
 * here, so a close error can raise.
 */
#include "platform/ui/GridExportXlsxWriter.h"

#include "platform/data/Exception.h"
#include "platform/ui/GridExportRows.h"

#include <QFile>
#include <memory>
#include <xlsxwriter.h>

namespace {
struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// Turns any libxlsxwriter error code into an EInOutError carrying the library's message.
void check(lxw_error error) {
    if (error != LXW_NO_ERROR)
        throw EInOutError(QString::fromUtf8(lxw_strerror(error)));
}

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        // A null value of a numeric type is not treated as a number, so it goes through the text
        // path instead.
        return !value.isNull();
    default:
        return false;
    }
}
} // namespace

void GridExportXlsxWriter::write(const GridExportRows& rows, const QString& path) {
    lxw_workbook_options options{};
    // Rows are written in order, so the sheet streams to disk instead of growing in memory.
    options.constant_memory = LXW_TRUE;
    const QByteArray fileName = QFile::encodeName(path);
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(
        workbook_new_opt(fileName.constData(), &options));
    if (!workbook)
        throw EInOutError(QStringLiteral("The workbook could not be created."));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), "Results");
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    const int columns = rows.columnCount();
    const QStringList headers = rows.headers();
    for (int column = 0; column < columns; ++column)
        check(worksheet_write_string(sheet, 0, lxw_col_t(column),
                                     headers[column].toUtf8().constData(), bold));
    // Row 0 holds the captions, so data rows start at 1 and follow the walk's order, as
    // constant-memory mode needs.
    lxw_row_t line = 1;
    QByteArray utf8;
    rows.forEach([&](const QModelIndex& row, int depth, bool) {
        if (depth > 0) {
            lxw_row_col_options outline{};
            // Excel outline levels run from 0 to 7, so a depth of 9 is written as level 7.
            // Top-level rows keep the default row settings.
            outline.level = quint8(qMin(depth, 7));
            check(worksheet_set_row_opt(sheet, line, LXW_DEF_ROW_HEIGHT, nullptr, &outline));
        }
        for (int column = 0; column < columns; ++column) {
            const QVariant value = rows.value(row, column);
            if (isNumber(value)) {
                check(worksheet_write_number(sheet, line, lxw_col_t(column), value.toDouble(),
                                             nullptr));
                continue;
            }
            const QString text = rows.text(row, column);
            // Null and empty texts both leave the cell unwritten.
            if (text.isEmpty())
                continue;
            utf8 = text.toUtf8();
            check(
                worksheet_write_string(sheet, line, lxw_col_t(column), utf8.constData(), nullptr));
        }
        ++line;
    });
    // Releasing first keeps the deleter from closing the workbook a second time.
    check(workbook_close(workbook.release()));
}
